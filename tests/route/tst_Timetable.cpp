// The trips beside a route: service times past midnight, the days a service
// runs, today's trips in the order of their departures, and the two side
// files written and read back with their refusals.
#include "common/ProgramLanguage.h"
#include "route/Timetable.h"

#include <QTemporaryDir>
#include <QTest>

using namespace soratobi;

namespace {

// Trips without days get a default ServiceDays. Each stop is given as its index from 0, then
// arrival and departure in seconds of the service day.
TimetableTrip trip(const QString &id, std::vector<TimetableStop> times, ServiceDays days = {}) {
  return TimetableTrip{id, std::move(days), std::move(times)};
}

// Takes seven characters, Monday first, where 1 means the service runs. The loop reads exactly
// seven, so a shorter text is not allowed.
ServiceDays weekdaysOf(const QString &days, QDate start, QDate end) {
  ServiceDays s;
  for (int i = 0; i < 7; ++i)
    s.weekdays[size_t(i)] = days[i] == QLatin1Char('1');
  s.start = start;
  s.end = end;
  return s;
}

} // namespace

class tst_Timetable : public QObject {
  Q_OBJECT
private slots:
  // The messages in Japanese, from the programs' catalogue, as the simulator
  // always shows them.
  void initTestCase() {
    // Runs once before the other slots. badTrips and readFromFolder compare Japanese texts, so the
    // catalogue must be installed by then.
    QVERIFY(installLanguage(*QCoreApplication::instance(), ProgramLanguage::Japanese));
  }
  void serviceTime_data();
  void serviceTime();
  void runsOn_data();
  void runsOn();
  void tripsOnADate();
  void filesReadBack();
  void badTrips_data();
  void badTrips();
  void readFromFolder();
};

void tst_Timetable::serviceTime_data() {
  QTest::addColumn<QString>("text");
  QTest::addColumn<int>("seconds"); // -1: no time
  QTest::addColumn<QString>("written");
  QTest::newRow("morning") << "08:15:00" << 8 * 3600 + 15 * 60 << "08:15:00";
  QTest::newRow("one hour digit") << "7:05:09" << 7 * 3600 + 5 * 60 + 9 << "07:05:09";
  // Hours are not wrapped at 24: 25:10:00 is 90600 seconds and is written back as 25:10:00, not
  // 01:10:00.
  QTest::newRow("past midnight kept") << "25:10:00" << 25 * 3600 + 10 * 60 << "25:10:00";
  // Blanks and a single hour digit are accepted on reading, but the written form has neither, so
  // text and result differ in these rows.
  QTest::newRow("blanks around") << " 09:00:00 " << 9 * 3600 << "09:00:00";
  QTest::newRow("minutes 60") << "08:60:00" << -1 << "";
  QTest::newRow("no seconds") << "08:15" << -1 << "";
  QTest::newRow("letters") << "ab:cd:ef" << -1 << "";
  QTest::newRow("empty") << "" << -1 << "";
}

void tst_Timetable::serviceTime() {
  QFETCH(QString, text);
  QFETCH(int, seconds);
  QFETCH(QString, written);
  const std::optional<int> got = ServiceTime::parse(text);
  // -1 stands for a failed parse, which works because none of the accepted rows gives a negative
  // time.
  QCOMPARE(got.value_or(-1), seconds);
  if (got)
    QCOMPARE(ServiceTime::format(*got), written);
}

void tst_Timetable::runsOn_data() {
  QTest::addColumn<QDate>("date");
  QTest::addColumn<bool>("runs");
  // Weekdays of 2027 (1 January is a Friday), with a holiday taken out and
  // a Saturday put in.
  QTest::newRow("a weekday") << QDate(2027, 1, 4) << true;
  QTest::newRow("a Sunday") << QDate(2027, 1, 3) << false;
  QTest::newRow("a holiday removed") << QDate(2027, 1, 11) << false;
  QTest::newRow("a Saturday added") << QDate(2027, 1, 16) << true;
  // 31 December 2026 is a Thursday and 1 April 2027 too, so in both rows it is the range, not the
  // weekday, that says no.
  QTest::newRow("before the range") << QDate(2026, 12, 31) << false;
  QTest::newRow("the range's last day") << QDate(2027, 3, 31) << true;
  QTest::newRow("after the range") << QDate(2027, 4, 1) << false;
  // 1 May 2027 is a Saturday after the end of the range: an added date counts against both the
  // weekday pattern and the range.
  QTest::newRow("added outside the range") << QDate(2027, 5, 1) << true;
}

void tst_Timetable::runsOn() {
  QFETCH(QDate, date);
  QFETCH(bool, runs);
  ServiceDays s = weekdaysOf(QStringLiteral("1111100"), QDate(2027, 1, 1), QDate(2027, 3, 31));
  // 11 January is a Monday inside the range, so only its removal stops the service that day.
  s.removed << QDate(2027, 1, 11);
  s.added << QDate(2027, 1, 16) << QDate(2027, 5, 1);
  QCOMPARE(s.runsOn(date), runs);
}

void tst_Timetable::tripsOnADate() {
  const ServiceDays weekdays =
      weekdaysOf(QStringLiteral("1111100"), QDate(2027, 1, 1), QDate(2027, 12, 31));
  const ServiceDays holidays =
      weekdaysOf(QStringLiteral("0000011"), QDate(2027, 1, 1), QDate(2027, 12, 31));
  RouteTimetable tt;
  // Ten past midnight, kept as 24:10 of the service day it began on. At 87000 seconds it sorts
  // after 8:15 (29700), where a wrapped time of 600 would come first.
  tt.trips.push_back(trip("late", {{0, 24 * 3600 + 600, 24 * 3600 + 600}}, weekdays));
  tt.trips.push_back(trip("815", {{0, 8 * 3600 + 900, 8 * 3600 + 900}}, weekdays));
  tt.trips.push_back(trip("sun", {{0, 9 * 3600, 9 * 3600}}, holidays));
  tt.trips.push_back(trip("700", {{0, 7 * 3600, 7 * 3600}}, weekdays));
  QStringList ids;
  for (const TimetableTrip *t : tt.tripsOn(QDate(2027, 1, 4)))
    ids << t->id;
  QCOMPARE(ids, QStringList({"700", "815", "late"}));
  ids.clear();
  for (const TimetableTrip *t : tt.tripsOn(QDate(2027, 1, 3)))
    ids << t->id;
  QCOMPARE(ids, QStringList({"sun"}));
  // The trip is found in place, not copied, so the pointer holds only while the trips vector is
  // left unchanged.
  QCOMPARE(tt.trip(QStringLiteral("815")), &tt.trips[1]);
  QVERIFY(!tt.trip(QStringLiteral("none")));
}

void tst_Timetable::filesReadBack() {
  ServiceDays s = weekdaysOf(QStringLiteral("1010100"), QDate(2027, 1, 1), QDate(2027, 6, 30));
  s.added << QDate(2027, 2, 6) << QDate(2027, 2, 7);
  s.removed << QDate(2027, 2, 11);
  const std::vector<TimetableTrip> trips = {
      trip("t,1 \"quoted\"", {{0, 8 * 3600, 8 * 3600}, {1, 8 * 3600 + 180, 8 * 3600 + 240}}, s),
      trip("night",
           {{0, 24 * 3600 + 3000, 24 * 3600 + 3000}, {2, 25 * 3600 + 600, 25 * 3600 + 600}}),
  };
  const auto back = TimetableFile::parseTrips(TimetableFile::tripsFile(trips));
  QVERIFY2(back, back ? "" : qPrintable(back.error().description));
  QCOMPARE(*back, trips);
  // The hours past 24 must also stand in the file as they are, which the round trip alone would
  // not show.
  QVERIFY(TimetableFile::tripsFile(trips).contains(",25:10:00,25:10:00\n"));

  const std::vector<StopPlace> stops = {{"st_1", "駅前", 35.0001, 139.0001},
                                        {"st_2", "市役所, 前", -33.5, -70.25},
                                        {"st_3", "中町", 0, 0, false}};
  const auto places = TimetableFile::parseStops(TimetableFile::stopsFile(stops));
  QVERIFY(places);
  QCOMPARE(*places, stops);
}

void tst_Timetable::badTrips_data() {
  QTest::addColumn<QByteArray>("body");
  QTest::addColumn<QString>("error");
  QTest::newRow("bad days") << QByteArray("t,11111,,,,,1,08:00:00,08:00:00\n") << "2 行目: 曜日";
  QTest::newRow("bad date") << QByteArray("t,1111100,2027011,,,,1,08:00:00,08:00:00\n")
                            << "2 行目: 日付";
  // The file counts stops from 1 while the trips in memory count from 0, so 0 is no stop here.
  QTest::newRow("stop 0") << QByteArray("t,1111100,,,,,0,08:00:00,08:00:00\n") << "2 行目: 停留所";
  QTest::newRow("departure before arrival")
      << QByteArray("t,1111100,,,,,1,08:00:00,07:59:00\n") << "2 行目: 時刻";
  QTest::newRow("going back in time")
      << QByteArray("t,1111100,,,,,1,08:00:00,08:00:00\nt,1111100,,,,,2,07:00:00,07:00:00\n")
      << "3 行目: 時刻が前の停留所より前";
  QTest::newRow("too few fields") << QByteArray("t,1111100,1\n") << "2 行目: 項目が 9 個";
  // The quote is never closed and swallows the commas, so the row falls short of nine fields.
  QTest::newRow("open quote") << QByteArray("\"t,1111100,,,,,1,08:00:00,08:00:00\n")
                              << "2 行目: 項目が 9 個";
}

void tst_Timetable::badTrips() {
  QFETCH(QByteArray, body);
  QFETCH(QString, error);
  // Writing an empty list gives the header alone, so these rows follow the writer if its columns
  // change.
  const QByteArray header = TimetableFile::tripsFile({});
  const auto got = TimetableFile::parseTrips(header + body);
  QVERIFY(!got);
  QVERIFY2(got.error().description.contains(error), qPrintable(got.error().description));
  // The header is checked as well: under other column names the file is refused, whatever the rows
  // hold.
  QVERIFY(!TimetableFile::parseTrips("trip,days\n" + body));
}

void tst_Timetable::readFromFolder() {
  QTemporaryDir dir;
  const auto missing = TimetableFile::read(dir.path(), QStringLiteral("12"));
  QVERIFY(!missing);
  QVERIFY(missing.error().description.contains(QStringLiteral("系統 12 の時刻表がありません")));

  QFile f(TimetableFile::tripsPath(dir.path(), QStringLiteral("12")));
  QVERIFY(f.open(QIODevice::WriteOnly));
  f.write(TimetableFile::tripsFile({trip("a", {{0, 100, 100}, {1, 200, 200}})}));
  // Closed before reading, so the buffered bytes are in the file when read opens it.
  f.close();
  const auto got = TimetableFile::read(dir.path(), QStringLiteral("12"));
  QVERIFY(got);
  QCOMPARE(got->trips.size(), size_t(1));
  // Only the trips file is required. Without a stops file the read still succeeds, with no places.
  QVERIFY(got->stops.empty());
  QVERIFY(f.fileName().endsWith(QStringLiteral("/12trips.csv")));
}

QTEST_GUILESS_MAIN(tst_Timetable)
#include "tst_Timetable.moc"
