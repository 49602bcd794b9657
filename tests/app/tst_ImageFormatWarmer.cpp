// The image plug-ins loaded on a worker thread serve the main thread.
#include "app/ImageFormatWarmer.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QTest>

using namespace soratobi;

class tst_ImageFormatWarmer : public QObject {
  Q_OBJECT
private slots:
  // First, before anything of this process has asked for a picture.
  void loadsThePluginsOnItsThread();
  void picturesReadAfterWarming_data();
  void picturesReadAfterWarming();
  void endsWhenLeftAtOnce();
};

namespace {

// The image format plug-ins mapped into this process.
QStringList loadedImagePlugins() {
  QFile maps(QStringLiteral("/proc/self/maps"));
  if (!maps.open(QIODevice::ReadOnly))
    return {};
  QStringList plugins;
  for (const QByteArray &line : maps.readAll().split('\n')) {
    const qsizetype at = line.indexOf("/imageformats/");
    if (at >= 0) {
      const QString name = QString::fromLocal8Bit(line.mid(at + 14));
      if (!plugins.contains(name))
        plugins << name;
    }
  }
  return plugins;
}

} // namespace

// The plug-ins are in the process once the warmer is done, loaded by it:
// none were before, and the main thread has asked for nothing meanwhile.
void tst_ImageFormatWarmer::loadsThePluginsOnItsThread() {
  QCOMPARE(loadedImagePlugins(), QStringList());
  ImageFormatWarmer warmer;
  QVERIFY(warmer.wait());
  const QStringList loaded = loadedImagePlugins();
  QVERIFY2(loaded.contains(QStringLiteral("libqjpeg.so")), qPrintable(loaded.join(' ')));
}

void tst_ImageFormatWarmer::picturesReadAfterWarming_data() {
  QTest::addColumn<QByteArray>("format");
  // A built-in format and one of a plug-in.
  QTest::newRow("png") << QByteArrayLiteral("png");
  QTest::newRow("jpeg") << QByteArrayLiteral("jpeg");
}

void tst_ImageFormatWarmer::picturesReadAfterWarming() {
  QFETCH(QByteArray, format);
  ImageFormatWarmer warmer;
  QVERIFY(warmer.wait());
  QImage picture(16, 8, QImage::Format_RGB32);
  picture.fill(Qt::white);
  QByteArray data;
  QBuffer out(&data);
  QVERIFY(out.open(QIODevice::WriteOnly));
  QVERIFY(picture.save(&out, format.constData()));
  // Read back by content on the main thread, through the warmed plug-ins.
  QBuffer in(&data);
  QVERIFY(in.open(QIODevice::ReadOnly));
  QImageReader reader(&in);
  QCOMPARE(reader.format(), format);
  const QImage read = reader.read();
  QCOMPARE(read.size(), picture.size());
  QCOMPARE(read.pixelColor(3, 3), QColor(Qt::white));
}

void tst_ImageFormatWarmer::endsWhenLeftAtOnce() {
  // The destructor waits for the worker: nothing is left running.
  { ImageFormatWarmer warmer; }
  ImageFormatWarmer again;
  QVERIFY(again.wait());
  QVERIFY(!QImageReader::supportedImageFormats().isEmpty());
}

QTEST_GUILESS_MAIN(tst_ImageFormatWarmer)
#include "tst_ImageFormatWarmer.moc"
