/*
 * These tests check how the tables of a GTFS feed become a GtfsFeed, and how its trips are then
 * grouped into patterns. Each test changes the minimal fixture and reads it from a ZIP archive in
 * memory, mostly through the helper load(), which brings errors from opening and from parsing into
 * one GtfsError. What is checked is either where an error points, by file, line and column, or the
 * values that come out. Stops and trips are referred to by their index in the feed's vectors, so
 * the expected numbers follow the order of rows in the fixture's files.
 */
#include "FeedFixture.h"
#include "common/ProgramLanguage.h"
#include "gtfs/FeedSource.h"
#include "gtfs/GtfsFeed.h"
#include "gtfs/GtfsImport.h"
#include "gtfs/GtfsPattern.h"

#include <QTest>

using namespace soratobi;

using FeedFiles = QMap<QString, QByteArray>;

// The slots with a _data partner run once per row of its table; load() is private but no slot, so
// Qt Test does not run it as a test.
class tst_GtfsFeed : public QObject {
  Q_OBJECT
private slots:
  // The messages in Japanese, from the programs' catalogue, as the simulator
  // always shows them.
  void initTestCase() {
    QVERIFY(installLanguage(*QCoreApplication::instance(), ProgramLanguage::Japanese));
  }
  void errorsNameFileLineAndColumn_data();
  void errorsNameFileLineAndColumn();
  void listingNeedsNoFares();
  void zoneFromParentStation();
  void readingsInBothForms_data();
  void readingsInBothForms();
  void stopOrderFollowsSequence();
  void patternsOfARoute();
  void cancelledReadStops();
  void publishedFeedShapes_data();
  void publishedFeedShapes();

private:
  // Returns false with error filled when opening or parsing fails. The feed is assigned only on
  // success, so after a failure the caller still has its former contents.
  static bool load(const FeedFixture &f, GtfsFeed &feed, GtfsError &error,
                   GtfsFeed::Parts parts = GtfsFeed::Parts::All) {
    const FeedSource s = FeedSource::openZipData(f.zip(), error);
    // Opening reports through the argument and parsing through Expected, so the two need separate
    // checks.
    if (error.isSet())
      return false;
    Expected<GtfsFeed, GtfsError> loaded = GtfsFeed::load(s, parts);
    if (!loaded) {
      error = loaded.error();
      return false;
    }
    feed = std::move(*loaded);
    return true;
  }
};

void tst_GtfsFeed::errorsNameFileLineAndColumn_data() {
  QTest::addColumn<QString>("file");
  QTest::addColumn<QByteArray>("text"); // empty: the file is removed
  QTest::addColumn<int>("line");
  QTest::addColumn<QString>("column");

  QTest::newRow("no stops.txt") << "stops.txt" << QByteArray() << 0 << "";
  QTest::newRow("no fare_rules.txt") << "fare_rules.txt" << QByteArray() << 0 << "";
  QTest::newRow("no stop_name column")
      << "stops.txt" << QByteArray("stop_id,zone_id\nA,1\n") << 1 << "stop_name";
  QTest::newRow("no agency_name column")
      << "agency.txt" << QByteArray("agency_id\na\n") << 1 << "agency_name";
  QTest::newRow("sequence not a number")
      << "stop_times.txt" << QByteArray("trip_id,stop_id,stop_sequence\nt1,A,1\nt1,B,二\n") << 3
      << "stop_sequence";
  QTest::newRow("negative sequence")
      << "stop_times.txt" << QByteArray("stop_sequence,trip_id,stop_id\n-1,t1,A\n") << 2
      << "stop_sequence";
  // The stops differ, so this is a conflict and not a repeated row; publishedFeedShapes has an
  // identical row twice, which is accepted.
  QTest::newRow("sequence twice") << "stop_times.txt"
                                  << QByteArray("trip_id,stop_id,stop_sequence\nt1,A,1\nt1,B,1\n")
                                  << 3 << "stop_sequence";
  // The blank line is skipped but still counted: header 1, A 2, blank 3, Z 4. The number has to
  // match what an editor shows.
  QTest::newRow("unknown stop") << "stop_times.txt"
                                << QByteArray("trip_id,stop_id,stop_sequence\nt1,A,1\n\nt1,Z,2\n")
                                << 4 << "stop_id";
  // The quotes keep 2,00 together as one field, so the error is about the price and not about an
  // extra column.
  QTest::newRow("price not a number")
      << "fare_attributes.txt" << QByteArray("fare_id,price\nf150,150\nf200,\"2,00\"\n") << 3
      << "price";
  // Only a price with a real fraction is refused; 200.0 is accepted in publishedFeedShapes.
  QTest::newRow("fractional price")
      << "fare_attributes.txt" << QByteArray("fare_id,price\nf150,150.5\nf200,200\n") << 2
      << "price";
  QTest::newRow("direction not 0 or 1")
      << "trips.txt" << QByteArray("route_id,trip_id,direction_id\nR,t1,2\n") << 2
      << "direction_id";
  // 0x89 is a continuation byte in UTF-8 and cannot begin a character. The error still names the
  // column, so the check is made field by field or can be traced back to one.
  QTest::newRow("not UTF-8") << "stops.txt"
                             << QByteArray("stop_id,stop_name,zone_id\r\nA,\x89\x77,1\r\n") << 2
                             << "stop_name";
  QTest::newRow("one stop at two places in a trip")
      << "stop_times.txt" << QByteArray("trip_id,stop_id,stop_sequence\nt1,A,1\nt1,B,2\nt1,C,2\n")
      << 4 << "stop_sequence";
  QTest::newRow("translations of neither form")
      << "translations.txt" << QByteArray("id,text\n") << 1 << "translation";
}

void tst_GtfsFeed::errorsNameFileLineAndColumn() {
  QFETCH(QString, file);
  QFETCH(QByteArray, text);
  QFETCH(int, line);
  QFETCH(QString, column);
  FeedFixture f = FeedFixture::minimal();
  // Empty text stands for a removed file, so this table cannot describe a file that is present but
  // empty.
  if (text.isEmpty())
    f.remove(file);
  else
    f.set(file, text);
  GtfsFeed feed;
  GtfsError error;
  QVERIFY(!load(f, feed, error));
  QVERIFY(error.isSet());
  QCOMPARE(error.file, file);
  QCOMPARE(error.line, line);
  QCOMPARE(error.column, column);
  QVERIFY(error.text().startsWith(file));
}

void tst_GtfsFeed::listingNeedsNoFares() {
  FeedFixture f = FeedFixture::minimal();
  f.remove("fare_attributes.txt").remove("fare_rules.txt");
  GtfsFeed feed;
  GtfsError error;
  // With Parts::Stops, the stops and trips must load although both fare files are gone.
  QVERIFY2(load(f, feed, error, GtfsFeed::Parts::Stops), qPrintable(error.text()));
  QCOMPARE(feed.agency, QStringLiteral("テスト交通"));
  QCOMPARE(feed.trips.size(), size_t(1));
  QVERIFY(!feed.hasFares);
  // Read whole, a feed without fares lists as well; it only makes no route.
  QVERIFY2(load(f, feed, error, GtfsFeed::Parts::All), qPrintable(error.text()));
  QCOMPARE(feed.trips.size(), size_t(1));
  QVERIFY(!feed.hasFares);
  // One fare file without the other is a feed missing a file.
  f = FeedFixture::minimal().remove("fare_attributes.txt");
  // Without both files the feed merely has no fares, but with just one of them it is refused, and
  // the error names the absent one.
  QVERIFY(!load(f, feed, error, GtfsFeed::Parts::All));
  QCOMPARE(error.file, QStringLiteral("fare_attributes.txt"));
}

void tst_GtfsFeed::zoneFromParentStation() {
  FeedFixture f = FeedFixture::minimal();
  f.set("stops.txt", "stop_id,stop_name,zone_id,parent_station,location_type\n"
                     "P,駅,7,,1\nA,駅 1番のりば,,P,0\nB,駅 2番のりば,8,P,0\nC,丙,,,0\n");
  GtfsFeed feed;
  GtfsError error;
  QVERIFY2(load(f, feed, error), qPrintable(error.text()));
  // The argument is the row's index in stops.txt: P is 0, A 1, B 2, C 3. A has no zone and takes 7
  // from its parent P; B keeps its own 8 over P's 7; C has neither and gives an empty string.
  QCOMPARE(feed.zone(1), QStringLiteral("7"));
  QCOMPARE(feed.zone(2), QStringLiteral("8"));
  QCOMPARE(feed.zone(3), QString());
}

void tst_GtfsFeed::readingsInBothForms_data() {
  QTest::addColumn<QByteArray>("translations");
  // In this form trans_id is the stop's name itself. 乙 has only ja and en rows, which are no
  // readings, and JA-HRKT must match despite its capitals.
  QTest::newRow("older form, by the text")
      << QByteArray("trans_id,lang,translation\n甲,ja-Hrkt,こう\n乙,ja,おつ\n乙,en,Otsu\n"
                    "丙,JA-HRKT,へい\n");
  // A is matched by record_id, 丙 by field_value. The routes row carries the id B as well, so a
  // lookup that ignored table_name would give stop B the reading おつ.
  QTest::newRow("newer form, by record id and by value")
      << QByteArray("table_name,field_name,language,translation,record_id,field_value\n"
                    "stops,stop_name,ja-Hrkt,こう,A,\n"
                    "stops,stop_name,en,Otsu,B,\n"
                    "routes,route_long_name,ja-Hrkt,おつ,B,\n"
                    "stops,stop_name,ja-Hrkt,へい,,丙\n");
}

void tst_GtfsFeed::readingsInBothForms() {
  QFETCH(QByteArray, translations);
  GtfsFeed feed;
  GtfsError error;
  QVERIFY2(load(FeedFixture::minimal().set("translations.txt", translations), feed, error),
           qPrintable(error.text()));
  QCOMPARE(feed.reading(0), QStringLiteral("こう"));
  QCOMPARE(feed.reading(1), QStringLiteral("乙")); // no ja-Hrkt reading: the name
  QCOMPARE(feed.reading(2), QStringLiteral("へい"));
}

void tst_GtfsFeed::stopOrderFollowsSequence() {
  FeedFixture f = FeedFixture::minimal();
  // Sorted by sequence, t1 runs 5, 10, 30, that is A, B, C, or indices 0, 1, 2. Sorted as text, 10
  // would come before 5. The row of the trip "other", which the feed does not list, must be passed
  // over without an error.
  f.set("stop_times.txt", "stop_sequence,stop_id,trip_id\n30,C,t1\n5,A,t1\n10,B,t1\n1,A,other\n");
  GtfsFeed feed;
  GtfsError error;
  QVERIFY2(load(f, feed, error), qPrintable(error.text()));
  QCOMPARE(feed.trips[0].stops, (std::vector<int>{0, 1, 2}));
}

void tst_GtfsFeed::patternsOfARoute() {
  FeedFixture f = FeedFixture::minimal();
  // Trips with the same route and the same stops share a pattern, and the number after # counts
  // within the route. t1 opens R#1, t2 Q#1, t3 R#2, t4 joins R#1, and t5 has no stops to form one.
  f.set("trips.txt", "route_id,trip_id,trip_headsign\nR,t1,丙\nQ,t2,甲\nR,t3,乙\nR,t4,丙\nR,t5,\n");
  f.set("stop_times.txt", "trip_id,stop_id,stop_sequence\n"
                          "t1,A,1\nt1,B,2\nt1,C,3\n" // R#1
                          "t2,C,1\nt2,A,2\n"         // Q#1
                          "t3,A,1\nt3,B,2\n"         // R#2
                          "t4,A,1\nt4,B,2\nt4,C,3\n" // R#1 again
  );                                                 // t5: no stop times, no pattern
  GtfsFeed feed;
  GtfsError error;
  QVERIFY2(load(f, feed, error), qPrintable(error.text()));
  const std::vector<GtfsPattern> p = GtfsPattern::build(feed);
  // Patterns stand in the order of their first trips, which is why Q#1 comes between the two of
  // route R.
  QCOMPARE(p.size(), size_t(3));
  QCOMPARE(p[0].id, QStringLiteral("R#1"));
  QCOMPARE(p[0].tripCount, 2);
  QCOMPARE(p[1].id, QStringLiteral("Q#1"));
  QCOMPARE(p[2].id, QStringLiteral("R#2"));
  // An index into feed.trips: t3 is the third row of trips.txt.
  QCOMPARE(p[2].firstTrip, 2);
  QCOMPARE(p[2].stops, (std::vector<int>{0, 1}));
}

void tst_GtfsFeed::cancelledReadStops() {
  FeedFixture f = FeedFixture::minimal();
  QByteArray times = "trip_id,stop_id,stop_sequence\n";
  // With this many rows the reading has work to break off, even if it looks at the flag only now
  // and then.
  for (int i = 1; i <= 20000; ++i)
    times += "t1,A," + QByteArray::number(i) + "\n";
  f.set("stop_times.txt", times);
  // Set before loading starts, so the result does not depend on timing. GtfsProgress holds only a
  // pointer, so the flag must live as long as the load.
  std::atomic_bool cancel = true;
  GtfsProgress progress;
  progress.cancel = &cancel;
  GtfsError error;
  const FeedSource s = FeedSource::openZipData(f.zip(), error);
  const Expected<GtfsFeed, GtfsError> feed = GtfsFeed::load(s, GtfsFeed::Parts::All, progress);
  QVERIFY(!feed);
  // Cancelling comes back as an error too; cancelled() tells it from a feed that could not be
  // read.
  QVERIFY(feed.error().cancelled());
}

// Shapes seen in operators' published feeds, each over the minimal feed;
// expected: the first pattern as "agency|route name|headsign|trips|" and
// its stops as "id:name:zone:reading" joined by blanks.
void tst_GtfsFeed::publishedFeedShapes_data() {
  QTest::addColumn<FeedFiles>("files");
  QTest::addColumn<QString>("expected");
  // Without translations the reading falls back to the name, so 甲 stands twice in the first stop.
  // Rows that expect this string assert that their odd shape changes nothing.
  const QString plain = "テスト交通|10|丙|1|A:甲:1:甲 B:乙:2:乙 C:丙:3:丙";

  QTest::newRow("the minimal feed") << FeedFiles{} << plain;
  // The BOM comes before the opening quote of stop_id; left in place, it would spoil both the
  // quoting and the column's name. Times past 24:00:00, used for trips running over midnight, must
  // not be refused.
  QTest::newRow("every field quoted, BOM, CR LF, extra columns")
      << FeedFiles{{"stops.txt",
                    "\xEF\xBB\xBF\"stop_id\",\"stop_name\",\"stop_lat\",\"zone_id\","
                    "\"location_type\"\r\n\"A\",\"甲\",\"35.1\",\"1\",\"0\"\r\n"
                    "\"B\",\"乙\",\"35.2\",\"2\",\"\"\r\n\"C\",\"丙\",\"35.3\",\"3\",\"0\"\r\n"},
                   {"stop_times.txt",
                    "trip_id,arrival_time,departure_time,stop_id,stop_sequence,pickup_type\r\n"
                    "t1,24:58:00,24:58:00,A,1,0\r\nt1,25:03:00,25:03:00,B,2,\r\n"
                    "t1,25:10:00,25:10:00,C,3,0\r\n"}}
      << plain;
  // Blanks are trimmed from headers and values alike, and a quote after a blank still opens a
  // quoted field. Otherwise " t1" would be another trip than t1.
  QTest::newRow("blanks around values, a blank before a quote")
      << FeedFiles{{"stops.txt",
                    "stop_id, stop_name, zone_id\nA , \"甲\" ,1\nB, 乙 , 2\nC,丙,3 \n"},
                   {"stop_times.txt",
                    "trip_id,stop_id,stop_sequence\nt1, A , 1 \nt1,B,2\n t1,C, 3\n"},
                   {"fare_attributes.txt", "fare_id,price\n f150 , 150 \nf200,200\n"}}
      << plain;
  // 7.0 counts as 7 and 0 is a valid sequence, so the order is 0, 7, 40: A, B, C. The unused X
  // takes index 0 and moves the others up by one, yet must not appear in the pattern.
  QTest::newRow("sequence gaps, decimals, rows out of order, unused stops")
      << FeedFiles{{"stops.txt", "stop_id,stop_name,zone_id\nX,未使用,9\nA,甲,1\nB,乙,2\nC,丙,3\n"},
                   {"stop_times.txt", "trip_id,stop_id,stop_sequence\nt1,C,40\nt1,A,0\nt1,B,7.0\n"}}
      << plain;
  // Rows of nothing but commas are skipped like blank lines; taken as data, their empty price
  // would be no number.
  QTest::newRow("rows of empty fields a spreadsheet left")
      << FeedFiles{{"fare_attributes.txt", "fare_id,price,currency_type\r\nf150,150,JPY\r\n"
                                           "f200,200.0,JPY\r\n,,\r\n,,\r\n"},
                   {"trips.txt", "route_id,service_id,trip_id,trip_headsign,direction_id\n"
                                 "R,s,t1,丙,0\n,,,,\n"}}
      << plain;
  // The empty short name gives way to the long one, 本線. t0 has no stop times, so neither its
  // headsign なし nor its count shows: t1 and t2 make 2.
  QTest::newRow("several agencies, short name empty, trips without stop times")
      << FeedFiles{{"agency.txt", "agency_id,agency_name\n1,甲バス\n2,乙バス\n"},
                   {"routes.txt",
                    "route_id,agency_id,route_short_name,route_long_name\nR,1,,本線\n"},
                   {"trips.txt",
                    "route_id,service_id,trip_id,trip_headsign\nR,s,t0,なし\nR,s,t1,丙\n"
                    "R,s,t2,丙\n"},
                   {"stop_times.txt", "trip_id,stop_id,stop_sequence\nt1,A,1\nt1,B,2\nt1,C,3\n"
                                      "t2,A,1\nt2,B,2\nt2,C,3\n"}}
      << "甲バス|本線|丙|2|A:甲:1:甲 B:乙:2:乙 C:丙:3:丙";
  // Three rows but two trips. The headsign is that of t1, first in trips.txt, although t2 comes
  // first in stop_times.txt.
  QTest::newRow("a trip listed twice counts once, where it first stands")
      << FeedFiles{{"trips.txt", "route_id,trip_id,trip_headsign\nR,t1,丙\nR,t2,乙行\nR,t1,丙\n"},
                   {"stop_times.txt", "trip_id,stop_id,stop_sequence\nt2,A,1\nt2,B,2\nt2,C,3\n"
                                      "t1,A,1\nt1,B,2\nt1,C,3\n"}}
      << "テスト交通|10|丙|2|A:甲:1:甲 B:乙:2:乙 C:丙:3:丙";
  QTest::newRow("a stop time row repeated")
      << FeedFiles{{"stop_times.txt",
                    "trip_id,stop_id,stop_sequence\nt1,A,1\nt1,B,2\nt1,B,2\nt1,C,3\n"}}
      << plain;
  // Were the later row to win, B would show the zone 5 and the longer name.
  QTest::newRow("a stop listed twice: the first row holds")
      << FeedFiles{{"stops.txt",
                    "stop_id,stop_name,zone_id\nA,甲,1\nB,乙,2\nC,丙,3\nB,乙（重複）,5\n"}}
      << plain;
  // A has no zone and takes 1 from PA, while B keeps its own 2 over the 9 of PB.
  QTest::newRow("zones on platforms or on their station")
      << FeedFiles{{"stops.txt", "stop_id,stop_name,zone_id,location_type,parent_station\n"
                                 "PA,甲,1,1,\nA,甲,,0,PA\nPB,乙,9,1,\nB,乙,2,0,PB\nC,丙,3,0,\n"}}
      << plain;
  // こう is recorded for the station PA and reaches A through parent_station. B is found by its own
  // id and 丙 by its name, with the blanks around へい trimmed. The ja, en and routes rows must leave
  // the readings alone.
  QTest::newRow("readings by record id of the stop or of its station, and by value")
      << FeedFiles{{"stops.txt", "stop_id,stop_name,zone_id,location_type,parent_station\n"
                                 "PA,甲,,1,\nA,甲,1,0,PA\nB,乙,2,0,\nC,丙,3,0,\n"},
                   {"translations.txt",
                    "table_name,field_name,language,translation,record_id,record_sub_id,field_"
                    "value\r\n"
                    "stops,stop_name,ja,甲,PA,,\r\nstops,stop_name,ja-Hrkt,こう,PA,,\r\n"
                    "stops,stop_name,en,Ko,PA,,\r\nstops,stop_name,ja-Hrkt,おつ,B,,\r\n"
                    "stops,stop_name,ja-Hrkt, へい "
                    ",,,丙\r\nroutes,route_long_name,ja-Hrkt,ほんせん,R,,\r\n"}}
      << "テスト交通|10|丙|1|A:甲:1:こう B:乙:2:おつ C:丙:3:へい";
  // "甲 " must match 甲 once trimmed, and so must the padded language of 乙. The ja and en rows
  // around it do not replace こう, and 丙, which has no row, keeps its name.
  QTest::newRow("older translations, with blanks")
      << FeedFiles{{"translations.txt", "trans_id,lang,translation\n甲,ja,甲\n甲 ,ja-Hrkt, こう\n"
                                        "甲,en,Ko\n乙, ja-Hrkt ,おつ\n"}}
      << "テスト交通|10|丙|1|A:甲:1:こう B:乙:2:おつ C:丙:3:丙";
}

void tst_GtfsFeed::publishedFeedShapes() {
  // The alias FeedFiles is needed here: the comma in QMap<QString, QByteArray> would split the
  // macro's arguments.
  QFETCH(FeedFiles, files);
  QFETCH(QString, expected);
  FeedFixture f = FeedFixture::minimal();
  // Files are replaced whole, not merged, so a row has to give the full text of each file it
  // names; the others stay as in the minimal feed.
  for (auto it = files.cbegin(); it != files.cend(); ++it)
    f.set(it.key(), it.value());
  GtfsFeed feed;
  GtfsError error;
  QVERIFY2(load(f, feed, error), qPrintable(error.text()));
  const std::vector<GtfsPattern> patterns = GtfsPattern::build(feed);
  QCOMPARE(patterns.size(), size_t(1));
  const GtfsImport::PatternSummary s = GtfsImport::summarize(feed, patterns[0]);
  QStringList stops;
  // The same index serves feed.stops, zone() and reading(), so zones and readings taken from a
  // parent station show up under the stop itself.
  for (int i : patterns[0].stops)
    stops << QStringList{feed.stops[size_t(i)].id, feed.stops[size_t(i)].name, feed.zone(i),
                         feed.reading(i)}
                 .join(QLatin1Char(':'));
  // Joined into one string so that a failure shows the whole pattern at once, not just the first
  // value that differs.
  QCOMPARE(QStringList({feed.agency, s.routeName, s.headsign, QString::number(s.trips),
                        stops.join(QLatin1Char(' '))})
               .join(QLatin1Char('|')),
           expected);
  // The table's rows all keep the route id R and form a single pattern, so its number is 1.
  QCOMPARE(s.id, QStringLiteral("R#1"));
}

QTEST_GUILESS_MAIN(tst_GtfsFeed)
#include "tst_GtfsFeed.moc"
