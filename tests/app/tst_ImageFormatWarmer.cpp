// The image plug-ins loaded on a worker thread serve the main thread.
#include "app/ImageFormatWarmer.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <QTest>

using namespace soratobi;

class tst_ImageFormatWarmer : public QObject {
  Q_OBJECT
private slots:
  void picturesReadAfterWarming_data();
  void picturesReadAfterWarming();
  void endsWhenLeftAtOnce();
};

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
