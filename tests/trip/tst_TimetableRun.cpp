// A trip of the timetable on a manual clock: which press comes at which
// moment, at each speed, past midnight, with and without announcements, a
// linked announcement stepping once, the driver's own presses, a start in
// the middle of the trip and a pause.
#include "trip/TimetableRun.h"

#include <QTest>

#include <limits>

using namespace soratobi;

namespace {

constexpr int H = 3600;
constexpr int M = 60;

TimetableTrip tripOf(std::vector<TimetableStop> times) {
  return TimetableTrip{QStringLiteral("t"), {}, std::move(times)};
}

// A driver's press at a time: +1 a step forward, -1 back.
using DriverPresses = QList<QPair<qint64, int>>;

// Plays the run against a board that starts at stop 0, waking at each time
// the run asks for or the driver presses: "ms step" / "ms announce" for
// each press the run makes.
QStringList play(TimetableRun &run, bool linked, DriverPresses driver = {}) {
  QStringList out;
  int board = 0;
  for (int guard = 0; guard < 1000; ++guard) {
    const std::optional<qint64> due = run.nextDueMs();
    if (!due && driver.isEmpty())
      break;
    qint64 now = due.value_or(std::numeric_limits<qint64>::max());
    if (!driver.isEmpty() && driver.front().first <= now) {
      now = driver.front().first;
      board += driver.takeFirst().second;
    }
    while (const std::optional<TimetableRun::Press> p = run.due(now, board, linked)) {
      if (*p == TimetableRun::Press::StepForward) {
        out << QStringLiteral("%1 step").arg(now);
        ++board;
      } else {
        out << QStringLiteral("%1 announce").arg(now);
        if (linked)
          ++board;
      }
    }
  }
  return out;
}

const TimetableTrip threeStops = tripOf(
    {{0, 8 * H, 8 * H}, {1, 8 * H + 3 * M, 8 * H + 3 * M}, {2, 8 * H + 6 * M, 8 * H + 6 * M}});

} // namespace

Q_DECLARE_METATYPE(soratobi::TimetableTrip)

class tst_TimetableRun : public QObject {
  Q_OBJECT
private slots:
  void startedNow_data();
  void startedNow();
  void driverPresses_data();
  void driverPresses();
  void onTheClockMidTrip();
  void pauseAndSpeed();
};

void tst_TimetableRun::startedNow_data() {
  QTest::addColumn<TimetableTrip>("trip");
  QTest::addColumn<int>("speed");
  QTest::addColumn<bool>("announce");
  QTest::addColumn<bool>("linked");
  QTest::addColumn<int>("delay");
  QTest::addColumn<QStringList>("presses");
  QTest::newRow("x1, equal arrival and departure")
      << threeStops << 1 << true << false << 10
      << QStringList{"5000 step", "15000 announce", "185000 step", "195000 announce"};
  QTest::newRow("x10") << threeStops << 10 << true << false << 10
                       << QStringList{"5000 step", "6000 announce", "23000 step", "24000 announce"};
  QTest::newRow("x60 across midnight")
      << tripOf({{0, 24 * H + 58 * M, 24 * H + 58 * M},
                 {1, 25 * H + 10 * M, 25 * H + 11 * M},
                 {2, 25 * H + 20 * M, 25 * H + 20 * M}})
      << 60 << true << false << 10
      << QStringList{"5000 step", "5167 announce", "18000 step", "18167 announce"};
  QTest::newRow("a wait at a stop")
      << tripOf(
             {{0, 8 * H, 8 * H}, {1, 8 * H + M, 8 * H + 3 * M}, {2, 8 * H + 4 * M, 8 * H + 4 * M}})
      << 1 << true << false << 10
      << QStringList{"5000 step", "15000 announce", "185000 step", "195000 announce"};
  QTest::newRow("without announcements")
      << threeStops << 1 << false << false << 10 << QStringList{"5000 step", "185000 step"};
  QTest::newRow("linked announcements step once")
      << threeStops << 1 << true << true << 10 << QStringList{"5000 announce", "185000 announce"};
  QTest::newRow("delay past the next arrival")
      << tripOf({{0, 8 * H, 8 * H}, {1, 8 * H + 5, 8 * H + 5}, {2, 8 * H + 60, 8 * H + 60}}) << 1
      << true << false << 10
      << QStringList{"5000 step", "10000 announce", "10000 step", "20000 announce"};
  QTest::newRow("one stop only") << tripOf({{0, 8 * H, 8 * H}}) << 1 << true << false << 10
                                 << QStringList{};
}

void tst_TimetableRun::startedNow() {
  QFETCH(TimetableTrip, trip);
  QFETCH(int, speed);
  QFETCH(bool, announce);
  QFETCH(bool, linked);
  QFETCH(int, delay);
  QFETCH(QStringList, presses);
  TimetableRun run(trip, {speed, announce, delay});
  run.startNow(0);
  QCOMPARE(play(run, linked), presses);
  QVERIFY(run.finished());
}

void tst_TimetableRun::driverPresses_data() {
  QTest::addColumn<DriverPresses>("driver");
  QTest::addColumn<QStringList>("presses");
  QTest::newRow("driver steps ahead: that departure is not stepped again")
      << DriverPresses{{100000, +1}}
      << QStringList{"5000 step", "15000 announce", "195000 announce"};
  QTest::newRow("driver steps back: the next departure steps from there")
      << DriverPresses{{100000, -1}} << QStringList{"5000 step", "15000 announce", "185000 step"};
  QTest::newRow("driver steps before the first departure")
      << DriverPresses{{1000, +1}}
      << QStringList{"15000 announce", "185000 step", "195000 announce"};
}

void tst_TimetableRun::driverPresses() {
  QFETCH(DriverPresses, driver);
  QFETCH(QStringList, presses);
  TimetableRun run(threeStops, {});
  run.startNow(0);
  QCOMPARE(play(run, false, driver), presses);
}

void tst_TimetableRun::onTheClockMidTrip() {
  // Started at 08:04:00 by the clock: both departures so far step at once,
  // their announcements are left out; the trip goes on by the clock.
  const TimetableTrip trip = tripOf({{0, 8 * H, 8 * H},
                                     {1, 8 * H + 3 * M, 8 * H + 3 * M},
                                     {2, 8 * H + 6 * M, 8 * H + 6 * M},
                                     {3, 8 * H + 9 * M, 8 * H + 9 * M}});
  TimetableRun run(trip, {});
  run.start(1000, qint64(8 * H + 4 * M) * 1000);
  QCOMPARE(play(run, false),
           QStringList({"1000 step", "1000 step", "121000 step", "131000 announce"}));
  QCOMPARE(run.tripMs(121000), qint64(8 * H + 6 * M) * 1000);
}

void tst_TimetableRun::pauseAndSpeed() {
  TimetableRun run(threeStops, {});
  run.startNow(0);
  run.pause(3000);
  QVERIFY(!run.nextDueMs());
  QCOMPARE(run.tripMs(50000), run.tripMs(3000));
  run.resume(10000); // seven seconds later, the first departure follows
  QCOMPARE(run.nextDueMs(), std::optional<qint64>(12000));
  QVERIFY(!run.due(11999, 0, false));
  QCOMPARE(run.due(12000, 0, false), std::optional(TimetableRun::Press::StepForward));
  run.setSpeed(10, 12000);
  QCOMPARE(run.nextDueMs(), std::optional<qint64>(13000));
  QCOMPARE(run.tripMs(13000), qint64(8 * H + 10) * 1000);
  run.setSpeed(99, 13000);
  QCOMPARE(run.speed(), TimetableRun::MaxSpeed);
}

QTEST_APPLESS_MAIN(tst_TimetableRun)
#include "tst_TimetableRun.moc"
