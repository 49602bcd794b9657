#include "stopname/StopNameScroll.h"

#include <QTest>

using namespace soratobi;

namespace {

// The display's side of the scroll: plain values a test can change while
// the scroll runs, as the panel's sliders do.
struct Display : StopNameScroll::Host {
  int16_t speed = 200; // one pixel a pass
  int32_t wait = 1500;
  int frame = 192;
  int strip = 224; // seven cells
  int speedSets = 0;

  int16_t scrollSpeed() const override { return speed; }
  void setScrollSpeed(int16_t value) override {
    speed = value;
    ++speedSets;
  }
  int32_t scrollStartWait() const override { return wait; }
  int frameHeight() const override { return frame; }
  int stripHeight() const override { return strip; }
};

using Phase = StopNameScroll::Phase;

// Moves the clock to target in steps a display-rate timer would make.
void tickTo(StopNameScroll &scroll, qint64 from, qint64 target) {
  for (qint64 t = from; t < target; t += 16)
    scroll.advanceTo(t);
  scroll.advanceTo(target);
}

} // namespace

class tst_StopNameScroll : public QObject {
  Q_OBJECT
private slots:
  void pauseRiseWrapPause();
  void passRate_data();
  void passRate();
  void zeroSpeedBecomesOne();
  void slidersTakeEffectWhileRunning();
  void noPauseWithZeroWait();
  void negativeWaitIsNoPause();
  void heldThreadDropsMissedPasses();
  void stopEnds();
};

void tst_StopNameScroll::pauseRiseWrapPause() {
  Display d;
  StopNameScroll scroll(d);
  QVERIFY(!scroll.running());
  scroll.start(1000);
  QCOMPARE(scroll.phase(), Phase::StartPause);
  QCOMPARE(scroll.top(), 192);

  // Blank for ScrollStartWait: the strip waits below the window.
  scroll.advanceTo(2499);
  QCOMPARE(scroll.top(), 192);
  QCOMPARE(scroll.phase(), Phase::StartPause);

  // The first pass at the end of the pause, then one a millisecond.
  scroll.advanceTo(2500);
  QCOMPARE(scroll.phase(), Phase::Rising);
  QCOMPARE(scroll.top(), 191);
  scroll.advanceTo(2550);
  QCOMPARE(scroll.top(), 141);

  // Rising until Top + 224 <= -192: the wrap comes at Top -416.
  tickTo(scroll, 2550, 3106);
  QCOMPARE(scroll.top(), -415);
  QCOMPARE(scroll.phase(), Phase::Rising);
  scroll.advanceTo(3107);
  QCOMPARE(scroll.phase(), Phase::WrapPause);
  QCOMPARE(scroll.top(), 192);

  // The pause again, then the next cycle from the bottom edge.
  scroll.advanceTo(3107 + 1500);
  QCOMPARE(scroll.top(), 192);
  QCOMPARE(scroll.phase(), Phase::WrapPause);
  scroll.advanceTo(3108 + 1500);
  QCOMPARE(scroll.phase(), Phase::Rising);
  QCOMPARE(scroll.top(), 191);
}

void tst_StopNameScroll::passRate_data() {
  QTest::addColumn<int>("speed");
  QTest::addColumn<int>("passes");
  QTest::addColumn<double>("position");
  QTest::newRow("Speed 200: one pixel a pass") << 200 << 10 << 182.0;
  QTest::newRow("Speed 1: 200 passes a pixel") << 1 << 100 << 191.5;
  QTest::newRow("Speed 1, steps add up") << 1 << 200 << 191.0;
  QTest::newRow("default Speed 5 for 1 s: 25 pixels") << 5 << 1000 << 167.0;
  QTest::newRow("Speed 2000") << 2000 << 3 << 162.0;
}

void tst_StopNameScroll::passRate() {
  QFETCH(int, speed);
  QFETCH(int, passes);
  QFETCH(double, position);
  Display d;
  d.speed = int16_t(speed);
  d.wait = 0;
  d.strip = 6400;
  StopNameScroll scroll(d);
  scroll.start(0);
  tickTo(scroll, 0, passes - 1);
  QCOMPARE(scroll.position(), position);
  QCOMPARE(scroll.top(), qRound(position));
}

void tst_StopNameScroll::zeroSpeedBecomesOne() {
  Display d;
  d.speed = 0;
  StopNameScroll scroll(d);
  scroll.start(0);
  scroll.advanceTo(1499);
  QCOMPARE(d.speed, int16_t(0));
  tickTo(scroll, 1499, 1500 + 399);
  QCOMPARE(d.speed, int16_t(1));
  QCOMPARE(d.speedSets, 1);
  QCOMPARE(scroll.position(), 190.0);
}

void tst_StopNameScroll::slidersTakeEffectWhileRunning() {
  Display d;
  d.wait = 100;
  d.strip = 32 * 7;
  StopNameScroll scroll(d);
  scroll.start(0);
  scroll.advanceTo(109); // 10 passes
  QCOMPARE(scroll.top(), 182);
  d.speed = 400; // from the next pass
  scroll.advanceTo(110);
  QCOMPARE(scroll.top(), 180);
  // The pause is read at the wrap: 2 px a pass from 180 to -416 takes 298
  // passes, the last at 408.
  d.wait = 700;
  tickTo(scroll, 110, 407);
  QCOMPARE(scroll.phase(), Phase::Rising);
  scroll.advanceTo(408);
  QCOMPARE(scroll.phase(), Phase::WrapPause);
  scroll.advanceTo(408 + 700);
  QCOMPARE(scroll.phase(), Phase::WrapPause);
  scroll.advanceTo(409 + 700);
  QCOMPARE(scroll.top(), 190);
}

void tst_StopNameScroll::noPauseWithZeroWait() {
  Display d;
  d.wait = 0;
  d.speed = 2000; // 10 px a pass
  StopNameScroll scroll(d);
  scroll.start(0);
  scroll.advanceTo(0);
  QCOMPARE(scroll.top(), 182);
  // 192 -> -416 is 608 px: 61 passes, the wrap on the 61st (at 60 ms).
  scroll.advanceTo(59);
  QCOMPARE(scroll.top(), -408);
  scroll.advanceTo(60);
  QCOMPARE(scroll.top(), 192);
  scroll.advanceTo(61);
  QCOMPARE(scroll.phase(), Phase::Rising);
  QCOMPARE(scroll.top(), 182);
}

void tst_StopNameScroll::negativeWaitIsNoPause() {
  Display d;
  d.wait = -1;
  StopNameScroll scroll(d);
  scroll.start(50);
  scroll.advanceTo(50);
  QCOMPARE(scroll.phase(), Phase::Rising);
  QCOMPARE(scroll.top(), 191);
}

void tst_StopNameScroll::heldThreadDropsMissedPasses() {
  Display d;
  d.wait = 0;
  d.strip = 6400;
  StopNameScroll scroll(d);
  scroll.start(0);
  scroll.advanceTo(10);
  QCOMPARE(scroll.top(), 181);
  // Five seconds without a tick: the name moves on by at most the
  // catch-up allowance, not by 5000 pixels.
  scroll.advanceTo(5010);
  QCOMPARE(scroll.top(), 181 - StopNameScroll::MaxCatchUpMs - 1);
  scroll.advanceTo(5011);
  QCOMPARE(scroll.top(), 181 - StopNameScroll::MaxCatchUpMs - 2);
}

void tst_StopNameScroll::stopEnds() {
  Display d;
  StopNameScroll scroll(d);
  scroll.start(0);
  scroll.advanceTo(1600);
  scroll.stop();
  QVERIFY(!scroll.running());
  const double at = scroll.position();
  scroll.advanceTo(5000);
  QCOMPARE(scroll.position(), at);
  // A negative Speed sinks the strip but never runs away.
  d.speed = -32768;
  d.wait = 0;
  scroll.start(0);
  for (qint64 t = 0; t < 200000; t += 100)
    scroll.advanceTo(t);
  QVERIFY(scroll.position() <= double(1 << 20));
  QVERIFY(scroll.running());
}

QTEST_APPLESS_MAIN(tst_StopNameScroll)
#include "tst_StopNameScroll.moc"
