// The trips and stop places an import writes beside the route: times past
// midnight kept, a stop without times filled in between, the service days
// of calendar.txt with calendar_dates.txt's exceptions, and the files read
// back as the simulator reads them.
#include "gtfs/GtfsImport.h"
#include "gtfs/GtfsTimetable.h"

#include "FeedFixture.h"

#include <QTemporaryDir>
#include <QTest>

using namespace soratobi;

// One test goes through the files, writing an import and reading it back, and the other builds the
// timetable straight from the feed to check which trips run on a date.
class tst_GtfsTimetable : public QObject {
  Q_OBJECT
private slots:
  void importWritesTheTimetable();
  void serviceDays_data();
  void serviceDays();
};

namespace {

// Three trips of route R: t1 has no times at B, late runs past midnight, and t3 stops short at B.
// Stop C has no position.
FeedFixture timedFeed() {
  FeedFixture f = FeedFixture::minimal();
  f.set("stops.txt", "stop_id,stop_name,stop_lat,stop_lon,zone_id\nA,甲,35.1,139.1,1\n"
                     "B,乙,35.2,139.2,2\nC,丙,,,3\n");
  f.set("trips.txt", "route_id,service_id,trip_id,trip_headsign,direction_id\n"
                     "R,weekday,t1,丙,0\nR,weekday,late,丙,0\nR,other,t3,丙,0\n");
  // GTFS counts hours on from the start of the service day, so 24:50:00 is ten minutes to one the
  // next morning.
  f.set("stop_times.txt", "trip_id,arrival_time,departure_time,stop_id,stop_sequence\n"
                          "t1,08:15:00,08:15:00,A,1\nt1,,,B,2\nt1,08:25:00,08:26:00,C,3\n"
                          "late,24:50:00,24:50:00,A,1\nlate,25:00:00,25:01:00,B,2\n"
                          "late,25:10:00,25:10:00,C,3\n"
                          "t3,09:00:00,09:00:00,A,1\nt3,09:05:00,09:05:00,B,2\n");
  f.set("calendar.txt", "service_id,monday,tuesday,wednesday,thursday,friday,saturday,sunday,"
                        "start_date,end_date\nweekday,1,1,1,1,1,0,0,20270101,20271231\n");
  // Exception type 2 takes the service out on a date and type 1 puts it in. The first date is a
  // Monday and the second a Saturday, so each goes against the weekly plan.
  f.set("calendar_dates.txt", "service_id,date,exception_type\nweekday,20270111,2\n"
                              "weekday,20270116,1\n");
  return f;
}

} // namespace

void tst_GtfsTimetable::importWritesTheTimetable() {
  QTemporaryDir dir;
  timedFeed().writeFolder(dir.filePath("feed"));
  const auto loaded = GtfsImport::loadFeed(dir.filePath("feed"), GtfsFeed::Parts::All);
  QVERIFY2(loaded, loaded ? "" : qPrintable(loaded.error().text()));
  const GtfsPattern *pattern = loaded->pattern(QStringLiteral("R#1"));
  QVERIFY(pattern);
  const GtfsImport::Targets t = GtfsImport::targets(QStringLiteral("10"), dir.path(), {});
  const auto made = GtfsImport::importPattern(loaded->feed, *pattern, t, {});
  QVERIFY2(made, made ? "" : qPrintable(made.error().text()));

  // Found again by folder and route key alone, so the key must be the one the targets were made
  // with.
  const Expected<RouteTimetable> tt = TimetableFile::read(dir.path(), QStringLiteral("10"));
  QVERIFY2(tt, tt ? "" : qPrintable(tt.error().description));
  QCOMPARE(tt->trips.size(), size_t(2)); // t3 calls at other stops: another pattern
  const TimetableTrip &t1 = tt->trips[0];
  QCOMPARE(t1.id, QStringLiteral("t1"));
  // Each entry holds the stop's index from 0, then arrival and departure in seconds. B lies
  // halfway between leaving A at 29700 and reaching C at 30300, so it gets 30000, which is 08:20.
  QCOMPARE(t1.times, (std::vector<TimetableStop>{{0, 8 * 3600 + 15 * 60, 8 * 3600 + 15 * 60},
                                                 {1, 8 * 3600 + 20 * 60, 8 * 3600 + 20 * 60},
                                                 {2, 8 * 3600 + 25 * 60, 8 * 3600 + 26 * 60}}));
  // 25:10:00 stays 90600 seconds and is not wrapped to 01:10, which would put the arrival before
  // the departure.
  QCOMPARE(tt->trips[1].times.back().arrival, 25 * 3600 + 10 * 60);
  QVERIFY(TimetableFile::tripsFile(tt->trips).contains("25:10:00"));
  QCOMPARE(tt->stops.size(), size_t(3));
  QCOMPARE(tt->stops[1].name, QStringLiteral("乙"));
  QCOMPARE(tt->stops[1].latitude, 35.2);
  // C has blank coordinates and must be marked as having no position, not placed at zero.
  QVERIFY(!tt->stops[2].placed);
}

void tst_GtfsTimetable::serviceDays_data() {
  QTest::addColumn<QDate>("date");
  QTest::addColumn<QStringList>("trips");
  // The order of the ids counts: t1 comes before late.
  QTest::newRow("a Monday") << QDate(2027, 1, 4) << QStringList{"t1", "late"};
  QTest::newRow("a Sunday") << QDate(2027, 1, 3) << QStringList{};
  QTest::newRow("a holiday taken out") << QDate(2027, 1, 11) << QStringList{};
  QTest::newRow("a Saturday put in") << QDate(2027, 1, 16) << QStringList{"t1", "late"};
}

void tst_GtfsTimetable::serviceDays() {
  QFETCH(QDate, date);
  QFETCH(QStringList, trips);
  QTemporaryDir dir;
  timedFeed().writeFolder(dir.path());
  const auto loaded = GtfsImport::loadFeed(dir.path(), GtfsFeed::Parts::All);
  QVERIFY(loaded);
  // The pattern belongs to the loaded feed, so loaded has to stay alive while it is used.
  const RouteTimetable tt =
      GtfsTimetable::make(loaded->feed, *loaded->pattern(QStringLiteral("R#1")));
  QStringList ids;
  for (const TimetableTrip *t : tt.tripsOn(date))
    ids << t->id;
  QCOMPARE(ids, trips);
}

// No application object is created, as nothing here installs a language or compares message text.
QTEST_APPLESS_MAIN(tst_GtfsTimetable)
#include "tst_GtfsTimetable.moc"
