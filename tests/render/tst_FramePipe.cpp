// Frames through the pipe to a real program: with any number of workers,
// and frames whose work takes longer or shorter, what reaches the program
// is each frame's bytes in the order the frames were handed over, as a
// serial conversion gives them (runs of equal frames included); a program
// that stops reading and a frame that cannot be made are reported, not lost
// in a thread; a pipe given up mid-stream ends at once.
#include "render/FramePipe.h"

#include <QColor>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>

using namespace soratobi;

namespace {

QByteArray pixels(const QImage &frame) {
  return QByteArray(reinterpret_cast<const char *>(frame.constBits()), frame.sizeInBytes());
}

Expected<QByteArray, QString> frameBytes(const QImage &frame) { return pixels(frame); }

// Frame index: runs of three equal frames, each run a colour of its own.
QImage frameAt(int index) {
  QImage frame(64, 16, QImage::Format_RGB32);
  frame.fill(QColor::fromHsv((index / 3) * 37 % 360, 200, 200));
  frame.setPixel(index / 3 % 64, 0, qRgb(255, 255, 255));
  return frame;
}

// The work that finishes frame index: now and then much more of it than
// for the frames around, so that later frames are done first.
QImage madeFrame(int index) {
  if (index % 5 == 0) {
    const QImage big =
        frameAt(index).scaled(1024, 256, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    if (big.isNull())
      return {};
  }
  return frameAt(index);
}

QString shell() { return QStringLiteral("/bin/sh"); }

} // namespace

class TestFramePipe : public QObject {
  Q_OBJECT
private slots:
  void framesInOrder_data() {
    QTest::addColumn<int>("workers");
    QTest::addColumn<bool>("asWork");
    QTest::newRow("one worker, pictures") << 1 << false;
    QTest::newRow("one worker, work") << 1 << true;
    QTest::newRow("three workers, work") << 3 << true;
    QTest::newRow("six workers, work") << 6 << true;
  }
  void framesInOrder() {
    QFETCH(int, workers);
    QFETCH(bool, asWork);
    QTemporaryDir dir;
    const QString out = dir.filePath(QStringLiteral("out"));
    FramePipe pipe;
    QVERIFY(!pipe.start(shell(), {QStringLiteral("-c"), QStringLiteral("cat > \"$0\""), out},
                        dir.filePath(QStringLiteral("log")), &frameBytes, workers));
    QCOMPARE(pipe.queueFrames(), workers + 3);
    constexpr int Frames = 90;
    QByteArray serial;
    for (int i = 0; i < Frames; ++i) {
      serial += pixels(frameAt(i));
      if (asWork)
        QVERIFY(pipe.push([i] { return madeFrame(i); }));
      else
        QVERIFY(pipe.push(frameAt(i)));
      if (i == Frames / 2) {
        // Bytes as they are, in their place among the frames.
        QVERIFY(pipe.pushBytes("between"));
        serial += "between";
      }
    }
    QVERIFY2(pipe.finish(), qPrintable(pipe.failure()));
    QFile written(out);
    QVERIFY(written.open(QIODevice::ReadOnly));
    const QByteArray bytes = written.readAll();
    QCOMPARE(bytes.size(), serial.size());
    QVERIFY(bytes == serial);
  }

  // A program that stops reading: the frames after are refused, and the
  // end tells why.
  void programThatStopsIsReported() {
    QTemporaryDir dir;
    FramePipe pipe;
    QVERIFY(!pipe.start(
        shell(),
        {QStringLiteral("-c"), QStringLiteral("head -c 100 > /dev/null; echo broken >&2; exit 3")},
        dir.filePath(QStringLiteral("log")), &frameBytes, 3));
    bool refused = false;
    for (int i = 0; i < 10000 && !refused; ++i)
      refused = !pipe.push([i] { return madeFrame(i); });
    QVERIFY(refused);
    QVERIFY(!pipe.finish());
    QVERIFY(!pipe.failure().isEmpty());
    QFile log(dir.filePath(QStringLiteral("log")));
    QVERIFY(log.open(QIODevice::ReadOnly));
    QCOMPARE(log.readAll().trimmed(), QByteArray("broken"));
  }

  // A frame whose bytes cannot be made stops the pipe with its reason.
  void frameRefusedIsReported() {
    QTemporaryDir dir;
    FramePipe pipe;
    QVERIFY(!pipe.start(
        shell(), {QStringLiteral("-c"), QStringLiteral("cat > /dev/null")},
        dir.filePath(QStringLiteral("log")),
        [](const QImage &frame) -> Expected<QByteArray, QString> {
          if (frame.pixel(1, 1) == qRgb(1, 2, 3))
            return Unexpected{QStringLiteral("refused")};
          return pixels(frame);
        },
        4));
    bool refused = false;
    for (int i = 0; i < 1000 && !refused; ++i) {
      QImage frame = frameAt(i);
      if (i == 20)
        frame.setPixel(1, 1, qRgb(1, 2, 3));
      refused = !pipe.push(frame);
    }
    QVERIFY(!pipe.finish());
    QCOMPARE(pipe.frameFailure(), QStringLiteral("refused"));
    QCOMPARE(pipe.failure(), QStringLiteral("refused"));
  }

  // Given up while the program reads nothing and the pipe is full: the
  // program is killed and every thread joined.
  void givenUpMidStream() {
    QTemporaryDir dir;
    auto pipe = std::make_unique<FramePipe>();
    QVERIFY(!pipe->start(shell(), {QStringLiteral("-c"), QStringLiteral("exec sleep 600")},
                         dir.filePath(QStringLiteral("log")), &frameBytes, 2));
    // More than the pipe holds: the writer waits on the program, the
    // queue full behind it.
    for (int i = 0; i < pipe->queueFrames(); ++i)
      QVERIFY(pipe->push(frameAt(i).scaled(512, 512)));
    pipe.reset();
  }
};

QTEST_GUILESS_MAIN(TestFramePipe)
#include "tst_FramePipe.moc"
