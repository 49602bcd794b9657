// The virtual time of a render: which frames a move or a wait hands over,
// at which moment each one is seen, and when a wait with a condition ends.
#include "render/VirtualTimeline.h"

#include <QTest>

#include <vector>

using namespace soratobi;

namespace {

// A timeline that writes down every frame (its index and the time it saw)
// and every tick.
struct Watched {
  explicit Watched(int fps) : timeline(QDateTime(QDate(2026, 4, 1), QTime(9, 0)), fps) {
    timeline.setFrameHandler([this](qint64 frame) {
      frames.push_back(frame);
      frameTimes.push_back(timeline.elapsedMs());
    });
    timeline.setTickHandler([this] { tickTimes.push_back(timeline.elapsedMs()); });
  }
  VirtualTimeline timeline;
  std::vector<qint64> frames;
  std::vector<qint64> frameTimes;
  std::vector<qint64> tickTimes;
};

} // namespace

class TestVirtualTimeline : public QObject {
  Q_OBJECT
private slots:
  void framesBefore_data() {
    QTest::addColumn<int>("fps");
    QTest::addColumn<qint64>("ms");
    QTest::addColumn<qint64>("frames");
    QTest::newRow("nothing at 0") << 30 << qint64(0) << qint64(0);
    QTest::newRow("frame 0 before 1 ms") << 30 << qint64(1) << qint64(1);
    QTest::newRow("33 ms: frame 1 stands at 33") << 30 << qint64(33) << qint64(1);
    QTest::newRow("34 ms") << 30 << qint64(34) << qint64(2);
    QTest::newRow("one second at 30") << 30 << qint64(1000) << qint64(30);
    QTest::newRow("30 s at 30") << 30 << qint64(30000) << qint64(900);
    QTest::newRow("one second at 1") << 1 << qint64(1000) << qint64(1);
    QTest::newRow("just past a second at 1") << 1 << qint64(1001) << qint64(2);
    QTest::newRow("2.5 s at 60") << 60 << qint64(2500) << qint64(150);
    QTest::newRow("1 s at 7 (frames at 0,142,...,857)") << 7 << qint64(1000) << qint64(7);
  }
  void framesBefore() {
    QFETCH(int, fps);
    QFETCH(qint64, ms);
    QFETCH(qint64, frames);
    Watched w(fps);
    QCOMPARE(w.timeline.framesBefore(ms), frames);
    // Moving there hands over exactly those.
    w.timeline.advanceTo(ms);
    QCOMPARE(qint64(w.frames.size()), frames);
    QCOMPARE(w.timeline.elapsedMs(), ms);
  }

  // Each frame is seen at its own moment, in order and once, whether time
  // moves by advanceTo or by waits, in whatever pieces.
  void framesSeenAtTheirMoment() {
    Watched w(30);
    w.timeline.advanceTo(50);
    w.timeline.wait(3000);
    w.timeline.advanceTo(2000); // already passed: nothing
    w.timeline.wait(0);
    w.timeline.advanceTo(3100);
    QCOMPARE(qint64(w.frames.size()), w.timeline.framesBefore(3100));
    for (size_t k = 0; k < w.frames.size(); ++k) {
      QCOMPARE(w.frames[k], qint64(k));
      QCOMPARE(w.frameTimes[k], w.timeline.frameMs(qint64(k)));
    }
    QCOMPARE(w.timeline.elapsedMs(), qint64(3100));
  }

  // The frame at the very moment time is moved to is not handed over: it
  // shows what is done at that moment.
  void frameAtTheTargetWaits() {
    Watched w(10);
    w.timeline.advanceTo(100);
    QCOMPARE(w.frames, (std::vector<qint64>{0}));
    w.timeline.advanceTo(101);
    QCOMPARE(w.frames, (std::vector<qint64>{0, 1}));
  }

  // A wait with a condition ends at the first millisecond it holds, and the
  // frames on the way are handed over; the condition is asked with the
  // clock at each millisecond.
  void waitUntil() {
    Watched w(30);
    w.timeline.advanceTo(10);
    w.timeline.wait(5000, [&] { return w.timeline.elapsedMs() >= 1234; });
    QCOMPARE(w.timeline.elapsedMs(), qint64(1234));
    QCOMPARE(qint64(w.frames.size()), w.timeline.framesBefore(1234));
    // True at once: no time passes.
    w.timeline.wait(5000, [] { return true; });
    QCOMPARE(w.timeline.elapsedMs(), qint64(1234));
    // Never true: the whole wait.
    w.timeline.wait(100, [] { return false; });
    QCOMPARE(w.timeline.elapsedMs(), qint64(1334));
  }

  // Ticks every TickMs even where frames are far apart (1 fps), so the
  // animations never fall behind; a tick at a frame's moment comes first.
  void ticksBetweenFrames() {
    Watched w(1);
    w.timeline.advanceTo(1001);
    QCOMPARE(w.frames, (std::vector<qint64>{0, 1}));
    QCOMPARE(qint64(w.tickTimes.size()), qint64(1000 / VirtualTimeline::TickMs));
    for (size_t i = 0; i < w.tickTimes.size(); ++i)
      QCOMPARE(w.tickTimes[i], qint64(i + 1) * VirtualTimeline::TickMs);
  }

  void waitingWhileAWaitRuns() {
    Watched w(30);
    bool seenWaiting = false;
    w.timeline.setFrameHandler([&](qint64) { seenWaiting = w.timeline.waiting(); });
    QVERIFY(!w.timeline.waiting());
    w.timeline.wait(100);
    QVERIFY(seenWaiting);
    QVERIFY(!w.timeline.waiting());
    w.timeline.advanceTo(200);
    QVERIFY(!seenWaiting);
  }

  void wallTimeFollows() {
    Watched w(30);
    w.timeline.wait(61500);
    QCOMPARE(w.timeline.now(), QDateTime(QDate(2026, 4, 1), QTime(9, 1, 1, 500)));
  }
};

QTEST_GUILESS_MAIN(TestVirtualTimeline)
#include "tst_VirtualTimeline.moc"
