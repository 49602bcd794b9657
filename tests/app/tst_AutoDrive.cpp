// The board driven by itself in the simulator: a trip of the timetable on
// the manual clock (the Reset, each departure's step, the board clock on
// the trip's time, the driver's own press), a recorded track played to the
// last stop with the lost-fix mark, gpsd's reports on a loopback socket,
// and the board's menu with what it says when there is nothing to run.
#include "app/AutoDrive.h"
#include "app/AutoDriveDialogs.h"
#include "board/BoardWindow.h"
#include "common/ProgramLanguage.h"
#include "panel/ControlPanel.h"
#include "panel/PanelActions.h"
#include "tests/support/RouteFileWriter.h"
#include "tests/support/SimulatorFixture.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

#include <memory>

using namespace soratobi;

namespace {

constexpr int H = 3600;

// Four stops a thousandth of a degree apart to the north-east.
std::vector<StopPlace> places() {
  std::vector<StopPlace> out;
  out.reserve(4);
  for (int i = 0; i < 4; ++i)
    out.push_back(StopPlace{QStringLiteral("s%1").arg(i), QStringLiteral("停留所%1").arg(i),
                            35.0 + 0.001 * i, 139.0 + 0.001 * i, true});
  return out;
}

TimetableTrip trip815() {
  return TimetableTrip{QStringLiteral("t815"),
                       {},
                       {{0, 8 * H + 900, 8 * H + 900},
                        {1, 8 * H + 1080, 8 * H + 1080},
                        {2, 8 * H + 1260, 8 * H + 1320},
                        {3, 8 * H + 1500, 8 * H + 1500}}};
}

// A track from the first stop to the last, a fix every second, 10 m apart.
Track rideAlong(qint64 gapAfterMs = -1) {
  Track t;
  const std::vector<StopPlace> p = places();
  qint64 at = 0;
  for (size_t i = 0; i + 1 < p.size(); ++i) {
    for (int k = 0; k < 16; ++k) {
      const double f = k / 16.0;
      t.fixes.push_back(Fix{at,
                            {p[i].latitude + (p[i + 1].latitude - p[i].latitude) * f,
                             p[i].longitude + (p[i + 1].longitude - p[i].longitude) * f}});
      at += 1000;
      if (gapAfterMs >= 0 && at == gapAfterMs)
        at += 30000;
    }
  }
  t.fixes.push_back(Fix{at, {p.back().latitude, p.back().longitude}});
  return t;
}

struct Rig {
  Rig() {
    fixture.write(QStringLiteral("12.hy3"),
                  RouteFileWriter(RouteFileWriter::numberedStops(4)).bytes());
    fixture.clock.setNow(QDateTime(QDate(2027, 1, 4), QTime(7, 0)));
  }
  // Moves the clock to ms and lets the drive press what is due.
  void at(qint64 ms) {
    fixture.clock.advance(ms - fixture.clock.elapsedMs());
    drive.poll();
  }
  QStringList menu() {
    QStringList out;
    const std::unique_ptr<QMenu> m = sim.board().buildMenu();
    for (QAction *a : m->actions())
      out << a->text();
    return out;
  }

  SimulatorFixture fixture;
  Simulator &sim = fixture.simulator;
  AutoDrive &drive = sim.autoDrive();
  int stop() { return sim.route().currentStop; }
};

} // namespace

class tst_AutoDrive : public QObject {
  Q_OBJECT
private slots:
  // The messages in Japanese, from the programs' catalogue, as the simulator
  // always shows them.
  void initTestCase() {
    QVERIFY(installLanguage(*QCoreApplication::instance(), ProgramLanguage::Japanese));
  }
  void timetableRunsTheTrip();
  void driverPressesCount();
  void onTheClockPastMidnight();
  void trackToTheLastStop();
  void lostFixIsMarked();
  void gpsdOnLoopback();
  void menuAndRefusals();
  void timetableDialog();
};

void tst_AutoDrive::timetableRunsTheTrip() {
  Rig rig;
  QSignalSpy ended(&rig.drive, &AutoDrive::finished);
  rig.drive.runTimetable(trip815(), {10, false, 10}, AutoDrive::Start::Now, QStringLiteral("12"),
                         1);
  QCOMPARE(rig.sim.route().routeNumber, QStringLiteral("12"));
  QCOMPARE(rig.stop(), 0);
  // The trip's clock on the board: 5 s before 08:15 at x10.
  QCOMPARE(rig.sim.board().clock().now().time(), QTime(8, 14, 10));
  rig.at(4999);
  QCOMPARE(rig.stop(), 0);
  rig.at(5000);
  QCOMPARE(rig.stop(), 1);
  QCOMPARE(rig.sim.board().clock().now().time(), QTime(8, 15));
  rig.at(5000 + 18000 - 1);
  QCOMPARE(rig.stop(), 1);
  rig.at(5000 + 18000);
  QCOMPARE(rig.stop(), 2);
  rig.drive.pause();
  rig.at(100000);
  QCOMPARE(rig.stop(), 2);
  rig.drive.resume();
  rig.at(100000 + 47000 - 23000); // the last departure, 77 s later for the pause
  QCOMPARE(rig.stop(), 3);
  QCOMPARE(ended.count(), 0);
  rig.at(100000 + 65000 - 23000); // the arrival at the last stop, 08:25:00
  QCOMPARE(ended.count(), 1);
  QVERIFY(!rig.drive.running());
  // The board's clock is the program's again.
  QCOMPARE(rig.sim.board().clock().now(), rig.fixture.clock.now());
}

void tst_AutoDrive::driverPressesCount() {
  Rig rig;
  rig.drive.runTimetable(trip815(), {60, false, 10}, AutoDrive::Start::Now, QStringLiteral("12"),
                         1);
  rig.at(5000);
  QCOMPARE(rig.stop(), 1);
  // The driver steps ahead: the next departure is not stepped again.
  QVERIFY(rig.sim.panel().actions().press(TripAction::Kind::StepForward));
  QCOMPARE(rig.stop(), 2);
  rig.at(5000 + 3000);
  QCOMPARE(rig.stop(), 2);
  rig.at(5000 + 7000);
  QCOMPARE(rig.stop(), 3);
}

void tst_AutoDrive::onTheClockPastMidnight() {
  // At five past midnight, the trip of the day before from 23:50 to 24:30:
  // the departures at 23:50 and 24:00 are caught up at once, 24:10 comes by
  // the clock.
  Rig rig;
  rig.fixture.clock.setNow(QDateTime(QDate(2027, 1, 5), QTime(0, 5)));
  const TimetableTrip night{QStringLiteral("t2350"),
                            {},
                            {{0, 23 * H + 3000, 23 * H + 3000},
                             {1, 24 * H, 24 * H},
                             {2, 24 * H + 600, 24 * H + 600},
                             {3, 24 * H + 1800, 24 * H + 1800}}};
  rig.drive.runTimetable(night, {1, false, 10}, AutoDrive::Start::OnTheClock, QStringLiteral("12"),
                         1);
  QCOMPARE(rig.stop(), 2);
  QCOMPARE(rig.drive.tripMs(), std::optional<qint64>(qint64(24 * H + 300) * 1000));
  QCOMPARE(rig.sim.board().clock().now(), QDateTime(QDate(2027, 1, 5), QTime(0, 5)));
  rig.at(299999);
  QCOMPARE(rig.stop(), 2);
  rig.at(300000);
  QCOMPARE(rig.stop(), 3);
}

void tst_AutoDrive::trackToTheLastStop() {
  Rig rig;
  QSignalSpy ended(&rig.drive, &AutoDrive::finished);
  PositionFollower::Settings s;
  s.announce = false;
  rig.drive.followTrack(rideAlong(), 10, s, places(), QStringLiteral("12"), 1);
  QCOMPARE(rig.stop(), 0);
  QList<int> seen;
  for (qint64 ms = 0; ms <= 11000 && rig.drive.running(); ms += 100) {
    rig.at(ms);
    if (seen.isEmpty() || seen.back() != rig.stop())
      seen << rig.stop();
  }
  QCOMPARE(seen, QList<int>({0, 1, 2, 3}));
  QCOMPARE(ended.count(), 1);
}

void tst_AutoDrive::lostFixIsMarked() {
  Rig rig;
  PositionFollower::Settings s;
  s.announce = false;
  rig.drive.followTrack(rideAlong(10000), 1, s, places(), QStringLiteral("12"), 1);
  QLabel &mark = rig.sim.lostFixMark();
  QCOMPARE(mark.text(), QStringLiteral("GPS 位置不明"));
  QVERIFY(mark.isHidden());
  rig.at(14000); // the track's first fix at 5 s, its tenth at 14 s
  QVERIFY(mark.isHidden());
  rig.at(23999); // lost from 24 s
  QVERIFY(mark.isHidden());
  rig.at(24000);
  QVERIFY(!mark.isHidden());
  QVERIFY(rig.drive.fixLost());
  const int held = rig.stop();
  rig.at(44000);
  QCOMPARE(rig.stop(), held);
  rig.at(45000); // fixes again
  QVERIFY(mark.isHidden());
  rig.drive.stop();
  QVERIFY(mark.isHidden());
}

void tst_AutoDrive::gpsdOnLoopback() {
  Rig rig;
  QTcpServer gpsd;
  QVERIFY(gpsd.listen(QHostAddress::LocalHost, 0));
  QByteArray asked;
  std::unique_ptr<QTcpSocket> client;
  connect(&gpsd, &QTcpServer::newConnection, [&] {
    client.reset(gpsd.nextPendingConnection());
    connect(client.get(), &QTcpSocket::readyRead, [&] {
      asked += client->readAll();
      if (!asked.contains('\n'))
        return;
      client->write(R"({"class":"VERSION","release":"3.22"})"
                    "\n");
      client->write(R"({"class":"TPV","mode":1})"
                    "\n");
      for (const StopPlace &p : places()) {
        client->write(QStringLiteral(R"({"class":"TPV","mode":3,"lat":%1,"lon":%2})"
                                     "\n")
                          .arg(p.latitude, 0, 'f', 6)
                          .arg(p.longitude, 0, 'f', 6)
                          .toUtf8());
      }
    });
  });
  PositionFollower::Settings s;
  s.announce = false;
  s.jumpMetres = 1000;
  rig.drive.followGpsd(QStringLiteral("127.0.0.1"), gpsd.serverPort(), s, places(),
                       QStringLiteral("12"), 1);
  QVERIFY(rig.sim.lostFixMark().isHidden()); // not lost before the first ten seconds
  QTRY_COMPARE_WITH_TIMEOUT(rig.stop(), 3, 10000);
  QVERIFY(asked.startsWith("?WATCH={\"enable\":true,\"json\":true};"));
  QVERIFY(rig.sim.lostFixMark().isHidden());
  rig.drive.stop();
}

void tst_AutoDrive::menuAndRefusals() {
  Rig rig;
  QStringList menu = rig.menu();
  QVERIFY(menu.contains(Simulator::TimetableCaption));
  QVERIFY(menu.contains(Simulator::PositionCaption));
  QVERIFY(!menu.contains(Simulator::PauseCaption));
  // Nothing reset yet.
  rig.sim.openTimetableRun();
  QCOMPARE(rig.fixture.messages.texts().value(0),
           QStringLiteral("先に系統を設定してリセットしてください"));
  // Reset, but no timetable beside the route.
  TripAction reset;
  reset.kind = TripAction::Kind::Reset;
  reset.route = QStringLiteral("12");
  reset.section = 1;
  QVERIFY(rig.sim.panel().actions().press(reset));
  rig.sim.openTimetableRun();
  QVERIFY(rig.fixture.messages.texts().value(1).startsWith(
      QStringLiteral("系統 12 の時刻表がありません")));
  // A timetable without trips.
  rig.fixture.write(QStringLiteral("12trips.csv"), TimetableFile::tripsFile({}));
  rig.sim.openTimetableRun();
  QCOMPARE(rig.fixture.messages.texts().value(2),
           QStringLiteral("系統 12 には時刻表の便がありません"));
  // While a run goes: pause, stop.
  rig.drive.runTimetable(trip815(), {}, AutoDrive::Start::Now, QStringLiteral("12"), 1);
  menu = rig.menu();
  QVERIFY(menu.contains(Simulator::PauseCaption));
  QVERIFY(menu.contains(Simulator::StopCaption));
  rig.drive.pause();
  QVERIFY(rig.menu().contains(Simulator::ResumeCaption));
}

void tst_AutoDrive::timetableDialog() {
  ManualClock clock(QDateTime(QDate(2027, 1, 4), QTime(8, 30))); // a Monday
  ServiceDays weekdays;
  weekdays.weekdays = {true, true, true, true, true, false, false};
  weekdays.start = QDate(2027, 1, 1);
  weekdays.end = QDate(2027, 12, 31);
  RouteTimetable tt;
  TimetableTrip late = trip815();
  late.id = QStringLiteral("t2350");
  for (TimetableStop &s : late.times) {
    s.arrival += 15 * H + 35 * 60;
    s.departure += 15 * H + 35 * 60;
  }
  late.service = weekdays;
  TimetableTrip morning = trip815();
  morning.service = weekdays;
  tt.trips = {late, morning};
  TimetableDialog dialog(tt, clock);
  auto *trips = dialog.findChild<QListWidget *>(QStringLiteral("trips"));
  auto *date = dialog.findChild<QDateEdit *>(QStringLiteral("date"));
  auto *start = dialog.findChild<QComboBox *>(QStringLiteral("start"));
  auto *speed = dialog.findChild<QSpinBox *>(QStringLiteral("speed"));
  auto *note = dialog.findChild<QLabel *>(QStringLiteral("note"));
  QVERIFY(trips && date && start && speed && note);
  // Today's trips by their first departure.
  QCOMPARE(trips->count(), 2);
  QCOMPARE(trips->item(0)->text(), QStringLiteral("08:15:00 発  →  08:25:00 着   便 t815"));
  QCOMPARE(trips->item(1)->text(), QStringLiteral("23:50:00 発  →  24:00:00 着   便 t2350"));
  // By the clock, at x1 only; the 8:15 is over at 8:30.
  start->setCurrentIndex(1);
  QVERIFY(!speed->isEnabled());
  dialog.accept();
  QCOMPARE(note->text(), TimetableDialog::Ended);
  QVERIFY(!dialog.choice());
  trips->setCurrentRow(1);
  dialog.accept();
  QVERIFY(dialog.choice());
  QCOMPARE(dialog.choice()->trip.id, QStringLiteral("t2350"));
  QCOMPARE(dialog.choice()->start, AutoDrive::Start::OnTheClock);
  // A Sunday: none, and no start by the clock on another day.
  date->setDate(QDate(2027, 1, 3));
  QCOMPARE(trips->count(), 0);
  QCOMPARE(note->text(), TimetableDialog::NoTrips);
  QVERIFY(!start->isEnabled());
}

QTEST_MAIN(tst_AutoDrive)
#include "tst_AutoDrive.moc"
