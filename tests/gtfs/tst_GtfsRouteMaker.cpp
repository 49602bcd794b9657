/*
 * Each test shapes a small GTFS feed in memory, sends it through make(), which zips it, loads it,
 * builds its stop patterns and turns one of them into a route, and then checks the resulting
 * ticket numbers, fares, warnings and announcements. Where a slot has a partner ending in _data,
 * Qt Test runs the partner first and then the slot once for each of its rows, so the columns added
 * there and the names fetched must agree in name and type. The tests share no state except the
 * message language, which has to be installed before the first of them because warnings and errors
 * are compared as Japanese text.
 */
#include "FeedFixture.h"
#include "common/Cp932.h"
#include "common/ProgramLanguage.h"
#include "gtfs/FeedSource.h"
#include "gtfs/GtfsFeed.h"
#include "gtfs/GtfsPattern.h"
#include "gtfs/GtfsRouteMaker.h"

#include <QTest>

#include <functional>

using namespace soratobi;

// Lets a whole feed travel as a column of a test table, which stores its values as QVariant. It
// has to stand at global scope and before the first addColumn or QFETCH of this type.
Q_DECLARE_METATYPE(FeedFixture)

class tst_GtfsRouteMaker : public QObject {
  Q_OBJECT
private slots:
  // The messages in Japanese, from the programs' catalogue, as the simulator
  // always shows them.
  void initTestCase() {
    // The application object already exists here, since the main macro at the end creates it
    // before the slots run. If this check fails, Qt Test runs none of the tests, which would
    // otherwise compare text in the wrong language.
    QVERIFY(installLanguage(*QCoreApplication::instance(), ProgramLanguage::Japanese));
  }
  void rowsCarryTheFirstStopsFares();
  void boardShowsForty();
  void childFaresOfTheFeed_data();
  void childFaresOfTheFeed();
  void refusals_data();
  void refusals();
  void missingFaresCountedAndZero();
  void publishedFareShapes_data();
  void publishedFareShapes();
  void announcements();
  void loopsAreBoundForTheirHeadsign_data();
  void loopsAreBoundForTheirHeadsign();
  void jisFormsBecomeCodePage932s_data();
  void jisFormsBecomeCodePage932s();
  void announcementField_data();
  void announcementField();

private:
  // The pattern is an index from 0 into the patterns built from the feed, and at() throws when
  // there is none. A feed that does not load ends the program with qFatal, because QVERIFY can
  // only leave a function that returns nothing. A route that is refused still comes back, for the
  // caller to check with ok().
  static GtfsMadeRoute make(const FeedFixture &f, int pattern = 0) {
    GtfsError error;
    const FeedSource s = FeedSource::openZipData(f.zip(), error);
    const Expected<GtfsFeed, GtfsError> feed = GtfsFeed::load(s, GtfsFeed::Parts::All);
    if (!feed)
      qFatal("feed: %s", qPrintable(feed.error().text()));
    return GtfsRouteMaker::make(*feed, GtfsPattern::build(*feed).at(size_t(pattern)));
  }
  // A line of n stops "停留所1" …, stop k in zone k, with the fare from zone
  // a to zone b given by price (none for 0).
  static FeedFixture line(int n, const std::function<int(int, int)> &price) {
    // Files not replaced below, such as the one that defines trip t1 and route R, stay as the
    // minimal feed has them, so the rows written here must keep using those two ids.
    FeedFixture f = FeedFixture::minimal();
    QByteArray stops = "stop_id,stop_name,zone_id\n", times = "trip_id,stop_id,stop_sequence\n";
    QByteArray attributes = "fare_id,price\n",
               rules = "fare_id,route_id,origin_id,destination_id\n";
    // Fares are named after their price, so a price shared by several pairs of zones gets one row
    // in fare_attributes.txt and one rule for each pair. With prices 100, 150 and 200 the ids are
    // f100, f150 and f200.
    QSet<int> prices;
    for (int a = 1; a <= n; ++a) {
      const QByteArray id = QByteArray::number(a);
      stops += "s" + id + ",停留所" + id + "," + id + "\n";
      times += "t1,s" + id + "," + id + "\n";
      // Only pairs in the direction of travel get a rule: b starts one past a.
      for (int b = a + 1; b <= n; ++b) {
        const int p = price(a, b);
        if (p == 0)
          continue;
        if (!prices.contains(p))
          attributes += "f" + QByteArray::number(p) + "," + QByteArray::number(p) + "\n";
        prices.insert(p);
        rules += "f" + QByteArray::number(p) + ",R," + id + "," + QByteArray::number(b) + "\n";
      }
    }
    return f.set("stops.txt", stops)
        .set("stop_times.txt", times)
        .set("fare_attributes.txt", attributes)
        .set("fare_rules.txt", rules);
  }
};

void tst_GtfsRouteMaker::rowsCarryTheFirstStopsFares() {
  // Zones rise 1, 1, 2, 3: stops 1 and 2 share number 1.
  const GtfsMadeRoute r = make(line(4, [](int a, int b) {
    // Indexed by stop number, so the entry at 0 is a filler. From stop 1 to stop 4 the fare is 100
    // + 50 * (3 - 1) = 200, and from stop 2 it is the same; as stops 1 and 2 also agree on stop 3
    // (150), one ticket number serves both.
    const int zone[] = {0, 1, 1, 2, 3};
    return 100 + 50 * (zone[b] - zone[a]);
  }));
  QVERIFY2(r.ok(), qPrintable(r.error.text()));
  QCOMPARE(r.ticketNumbers, 2);
  // Column 0 is the ticket number given at the stop and column k the fare shown for ticket number
  // k, so k indexes the table and fare() alike. Column 3 stays 0 because only two numbers exist.
  const int expected[4][4] = {
      {1, 100, 0, 0},   // first stop: the fare to the next stop
      {1, 100, 0, 0},   // f(1, 2)
      {2, 150, 150, 0}, // f(1, 3), then f(3, 4): boarded here, pays at least that
      {2, 200, 150, 0}, // the last stop keeps the number before it
  };
  for (int j = 0; j < 4; ++j) {
    QCOMPARE(int(r.stops[j].ticketNumber), expected[j][0]);
    for (int k = 1; k <= 3; ++k)
      QCOMPARE(int(r.stops[j].fare(k)), expected[j][k]);
  }
  QCOMPARE(r.stops[0].stopName, QStringLiteral("停留所1"));
  QCOMPARE(r.missingFares, 0);
  QVERIFY(r.warnings.isEmpty());
}

void tst_GtfsRouteMaker::boardShowsForty() {
  // Every stop its own number: 44 numbers, a warning; values above 40 stay 0.
  const GtfsMadeRoute r = make(line(45, [](int a, int b) { return 100 + 10 * (b - a); }));
  QVERIFY2(r.ok(), qPrintable(r.error.text()));
  QCOMPARE(r.ticketNumbers, 44);
  QCOMPARE(r.warnings.size(), 1);
  QVERIFY(r.warnings[0].contains(QStringLiteral("40")));
  const RouteStop &last = r.stops.last();
  QCOMPARE(int(last.ticketNumber), 44);
  QCOMPARE(int(last.fare(1)), 100 + 10 * 44);
  // Ticket number 40 is handed out at stop 40, five stops before the last one: 100 + 10 * 5 = 150.
  QCOMPARE(int(last.fare(40)), 100 + 10 * 5);
  for (int k = 41; k <= RouteStop::FareCount; ++k)
    QCOMPARE(int(last.fare(k)), 0);
  QCOMPARE(r.missingFares, 0);
  // The fares of ticket numbers 41..44 go to the side file, for the LCD board.
  const StopExtras *beyond = r.extras.stop(45);
  QVERIFY(beyond);
  QCOMPARE(beyond->faresAbove40,
           (std::map<int, int>{
               {41, 100 + 10 * 4}, {42, 100 + 10 * 3}, {43, 100 + 10 * 2}, {44, 100 + 10 * 1}}));
  // Stop 40 shows the fares of numbers 1 to 40, which still fit its row, so it needs no entry in
  // the side file.
  QVERIFY(!r.extras.stop(40));
  QVERIFY(r.sideFile().contains("fare41,fare42,fare43,fare44"));
}

void tst_GtfsRouteMaker::childFaresOfTheFeed_data() {
  QTest::addColumn<FeedFixture>("feed");
  QTest::addColumn<QString>("children"); // entry:ticket=fare, in order
  // The minimal feed: 甲 -> 乙 150, 甲 -> 丙 200, 乙 -> 丙 150 (fares f150, f200).
  const QString everyF150 = "1:1=70 2:1=70 2:2=70 3:2=70";
  QTest::newRow("named categories")
      << FeedFixture::minimal()
             .set("rider_categories.txt",
                  "rider_category_id,rider_category_name\nadult,大人\nkid,小児\n")
             .set("fare_rider_categories.txt",
                  "fare_id,rider_category_id,price\nf150,kid,70\nf200,kid,100\nf150,adult,150\n")
      << everyF150; // 100 for 200 is the rule's: not written
  // Without a category file the number itself decides: 3 is taken as the child fare, while the 90
  // given for category 2 must not show up for f200.
  QTest::newRow("GTFS+ number 3, no category file")
      << FeedFixture::minimal().set("fare_rider_categories.txt",
                                    "fare_id,rider_category_id,price\nf150,3,70\nf200,2,90\n")
      << everyF150;
  // Half of 150 is 75, which rounded up to tens gives 80, the very fare the feed states, so the
  // side file has nothing to add.
  QTest::newRow("the rule's own fares")
      << FeedFixture::minimal().set("fare_rider_categories.txt",
                                    "fare_id,rider_category_id,price\nf150,child,80\n")
      << "";
  QTest::newRow("none") << FeedFixture::minimal() << "";
}

void tst_GtfsRouteMaker::childFaresOfTheFeed() {
  QFETCH(FeedFixture, feed);
  QFETCH(QString, children);
  const GtfsMadeRoute r = make(feed);
  QVERIFY2(r.ok(), qPrintable(r.error.text()));
  QStringList got;
  // The comparison below is with one joined string, so it checks the order of entries and of
  // ticket numbers as well as the fares.
  for (const auto &[entry, stop] : r.extras.stops) {
    for (const auto &[k, fare] : stop.childFares)
      got << QStringLiteral("%1:%2=%3").arg(entry).arg(k).arg(fare);
  }
  QCOMPARE(got.join(QLatin1Char(' ')), children);
  // The adult fares stay in the fare file.
  QCOMPARE(int(r.stops[1].fare(1)), 150);
}

void tst_GtfsRouteMaker::refusals_data() {
  QTest::addColumn<FeedFixture>("feed");
  QTest::addColumn<QString>("named");

  // No pair has a fare here, so the stop count alone has to cause the refusal, and the message
  // must give that count.
  QTest::newRow("more than 301 stops") << line(302, [](int, int) { return 0; }) << "302";
  // Each boarding stop needs a number of its own, so stop 151 is the first one past the limit and
  // the one the message must name.
  QTest::newRow("more than 150 ticket numbers")
      << line(160, [](int a, int b) { return 100 + (b - a); }) << "停留所151";
  // 32768 is one more than the largest signed 16-bit value. Only the fare from stop 1 to stop 3
  // has it, and the message must name the stop where it would be paid.
  QTest::newRow("fare beyond 16 bits")
      << line(3, [](int a, int b) { return a == 1 && b == 3 ? 32768 : 200; }) << "停留所3";
  QTest::newRow("name code page 932 cannot hold")
      << FeedFixture::minimal().set("stops.txt",
                                    "stop_id,stop_name,zone_id\nA,甲,1\nB,서울,2\nC,丙,3\n")
      << "서";
  // The name of the stop can be encoded and only its reading cannot. The message must still name
  // the stop, so that the row to correct can be found.
  QTest::newRow("reading code page 932 cannot hold")
      << FeedFixture::minimal().set("translations.txt",
                                    "trans_id,lang,translation\n丙,ja-Hrkt,へい🚏\n")
      << "丙";
  // With one stop there is no later stop to pay a fare to. The message gives the pattern's id.
  QTest::newRow("a single stop") << FeedFixture::minimal().set(
                                        "stop_times.txt", "trip_id,stop_id,stop_sequence\nt1,A,1\n")
                                 << "R#1";
}

void tst_GtfsRouteMaker::refusals() {
  QFETCH(FeedFixture, feed);
  QFETCH(QString, named);
  const GtfsMadeRoute r = make(feed);
  QVERIFY(!r.ok());
  QVERIFY2(r.error.text().contains(named), qPrintable(r.error.text()));
  // A refusal leaves no stops behind, so a caller cannot take a partly built route for a whole
  // one.
  QVERIFY(r.stops.isEmpty());
}

void tst_GtfsRouteMaker::missingFaresCountedAndZero() {
  // No fare reaches zone 3; a flat fare of another route does not count.
  FeedFixture f = FeedFixture::minimal();
  // The rule for Q leaves both zones blank and so would fit every pair of zones; only its route
  // keeps it from filling the gap to zone 3.
  f.set("fare_rules.txt", "fare_id,route_id,origin_id,destination_id\nf150,R,1,2\nf200,Q,,\n");
  const GtfsMadeRoute r = make(f);
  QVERIFY2(r.ok(), qPrintable(r.error.text()));
  // Stops 1 and 2 both lack a fare to C, so they share number 1.
  QCOMPARE(r.ticketNumbers, 1);
  QCOMPARE(int(r.stops[0].fare(1)), 150);
  QCOMPARE(int(r.stops[1].fare(1)), 150);
  QCOMPARE(int(r.stops[2].fare(1)), 0);
  // The missing fare is counted once for the shared number and not once for each of the two stops
  // that hand it out; the warning names the first of them.
  QCOMPARE(r.missingFares, 1);
  QCOMPARE(r.warnings.size(), 1);
  QVERIFY(r.warnings[0].contains(QStringLiteral("「甲」から「丙」")));
}

// Fares as operators publish them, over the minimal feed (stops A, B, C);
// expected: each row as "ticket number:fare 1 fare 2".
void tst_GtfsRouteMaker::publishedFareShapes_data() {
  QTest::addColumn<FeedFixture>("feed");
  QTest::addColumn<QStringList>("rows");

  // The price arrives quoted and with decimals, the lines end in CR LF and the rules have no zone
  // columns. Every pair costs 200, so one ticket number covers the whole line.
  QTest::newRow("flat fare, rules of fare_id and route_id only, price with decimals")
      << FeedFixture::minimal()
             .set("fare_attributes.txt",
                  "fare_id,price,currency_type,payment_method,transfers\r\n1,\"200.0\",JPY,0,0\r\n")
             .set("fare_rules.txt", "fare_id,route_id\r\n1,R\r\n1,Q\r\n")
      << QStringList{"1:200 0", "1:200 0", "1:200 0"};
  // A and C take their zones from their parent stations, and ZC stands after C in the file, so the
  // lookup cannot depend on row order. A blank route_id fits every route. The rules from 2 to 1
  // and from 3 to 1 run against the travel direction and change nothing.
  QTest::newRow("zones on stations, rules for every route, blanks and quotes")
      << FeedFixture::minimal()
             .set("stops.txt", "stop_id,stop_name,zone_id,location_type,parent_station\n"
                               "ZA,甲,1,1,\nA,甲,,0,ZA\nB,乙,2,0,\nC,丙,,0,ZC\nZC,丙,3,1,\n")
             .set("fare_rules.txt", "fare_id, route_id, origin_id, destination_id\n"
                                    "\"f150\", , \"1\" , 2\nf200,,1,3\nf150,,2,3\n"
                                    "f150,,2,1\nf200,,3,1\n")
      << QStringList{"1:150 0", "2:150 150", "2:200 150"};
  // If the rule with contains_id counted, the last row would read 100 for ticket number 1 instead
  // of 200.
  QTest::newRow("a cheaper rule with contains_id takes no part")
      << FeedFixture::minimal()
             .set("fare_attributes.txt", "fare_id,price\nf150,150\nf200,200\nf100,100\n")
             .set("fare_rules.txt", "fare_id,route_id,origin_id,destination_id,contains_id\n"
                                    "f150,R,1,2,\nf200,R,1,3,\nf150,R,2,3,\nf100,R,1,3,2\n")
      << QStringList{"1:150 0", "2:150 150", "2:200 150"};
}

void tst_GtfsRouteMaker::publishedFareShapes() {
  QFETCH(FeedFixture, feed);
  QFETCH(QStringList, rows);
  const GtfsMadeRoute r = make(feed);
  QVERIFY2(r.ok(), qPrintable(r.error.text()));
  QStringList got;
  for (const RouteStop &s : r.stops)
    got << QStringLiteral("%1:%2 %3").arg(s.ticketNumber).arg(s.fare(1)).arg(s.fare(2));
  QCOMPARE(got, rows);
  QCOMPARE(r.missingFares, 0);
  QCOMPARE(r.ambiguousFares, 0);
}

void tst_GtfsRouteMaker::announcements() {
  FeedFixture f = FeedFixture::minimal();
  // 乙 is left without a reading on purpose: its announcement must fall back to the stop name,
  // while the last stop is read as へい.
  f.set("translations.txt", "trans_id,lang,translation\n甲,ja-Hrkt,こう\n丙,ja-Hrkt,へい\n");
  const GtfsMadeRoute r = make(f);
  QVERIFY2(r.ok(), qPrintable(r.error.text()));
  QCOMPARE(
      r.announcements,
      (QStringList{QStringLiteral("ご乗車ありがとうございます。このバスは、へい行きです。,0,3"),
                   QStringLiteral("次は、乙です。,1,1"),
                   QStringLiteral("次は、終点、へいです。,1,1")}));
  const QByteArray file = r.announcementFile();
  // Three announcements need two line breaks: CR LF separates them and does not end the file.
  QCOMPARE(file.count("\r\n"), 2);
  QVERIFY(!file.endsWith('\n'));
  QCOMPARE(Cp932::decode(file), r.announcements.join(QStringLiteral("\r\n")));
}

// A loop ends where it began: the welcome names the headsign its first trip
// gives (read as the feed reads it), not its own first stop; without a
// headsign, or on a trip that is no loop, it names the last stop.
void tst_GtfsRouteMaker::loopsAreBoundForTheirHeadsign_data() {
  QTest::addColumn<QByteArray>("times");
  QTest::addColumn<QByteArray>("headsign");
  QTest::addColumn<QByteArray>("translations");
  QTest::addColumn<QString>("bound");
  // Only the first and last calls are at the same stop, which is what makes this a loop.
  const QByteArray loop = "trip_id,stop_id,stop_sequence\nt1,A,1\nt1,B,2\nt1,C,3\nt1,A,4\n";
  const QByteArray line = "trip_id,stop_id,stop_sequence\nt1,A,1\nt1,B,2\nt1,C,3\n";
  QTest::newRow("loop with a headsign")
      << loop << QByteArray("市内循環") << QByteArray() << QStringLiteral("市内循環");
  QTest::newRow("loop, headsign read by the older translations")
      << loop << QByteArray("市内循環")
      << QByteArray("trans_id,lang,translation\n市内循環,ja-Hrkt,しないじゅんかん\n")
      << QStringLiteral("しないじゅんかん");
  // The record_id is blank, so the translation is found through the original text in field_value.
  QTest::newRow("loop, headsign read by the newer translations")
      << loop << QByteArray("市内循環")
      << QByteArray("table_name,field_name,language,translation,record_id,field_value\n"
                    "trips,trip_headsign,ja-Hrkt,しないじゅんかん,,市内循環\n")
      << QStringLiteral("しないじゅんかん");
  QTest::newRow("loop without a headsign")
      << loop << QByteArray() << QByteArray() << QStringLiteral("甲");
  // The headsign is set here as well, so this row shows that a trip ending elsewhere than it began
  // ignores it.
  QTest::newRow("no loop") << line << QByteArray("市内循環") << QByteArray()
                           << QStringLiteral("丙");
}

void tst_GtfsRouteMaker::loopsAreBoundForTheirHeadsign() {
  QFETCH(QByteArray, times);
  QFETCH(QByteArray, headsign);
  QFETCH(QByteArray, translations);
  QFETCH(QString, bound);
  FeedFixture f = FeedFixture::minimal();
  f.set("stop_times.txt", times);
  f.set("trips.txt", "route_id,service_id,trip_id,trip_headsign\nR,s,t1," + headsign + "\n");
  // An empty column leaves the minimal feed's own state alone, instead of adding a translations
  // file with no header.
  if (!translations.isEmpty())
    f.set("translations.txt", translations);
  const GtfsMadeRoute r = make(f);
  QVERIFY2(r.ok(), qPrintable(r.error.text()));
  QCOMPARE(r.announcements.first(),
           QStringLiteral("ご乗車ありがとうございます。このバスは、%1行きです。,0,3").arg(bound));
  // The headsign changes the welcome only; the announcement of the terminus still names the stop
  // itself.
  QCOMPARE(r.announcements.last(),
           QStringLiteral("次は、終点、%1です。,1,1").arg(r.stops.last().stopName));
}

// Characters that JIS-based tools write where code page 932 has a sibling
// of the same look: names and readings take the sibling instead of being
// refused.
void tst_GtfsRouteMaker::jisFormsBecomeCodePage932s_data() {
  QTest::addColumn<QString>("written");
  QTest::addColumn<QString>("stored");
  // The two strings of a row look alike but hold different characters. An editor or tool that
  // normalises text would make them equal, and the test would then prove nothing.
  QTest::newRow("wave dash") << "駅前〜本町"
                             << "駅前～本町";
  QTest::newRow("minus sign") << "1−2丁目"
                              << "1－2丁目";
  QTest::newRow("double vertical line") << "東‖西"
                                        << "東∥西";
  QTest::newRow("em dash") << "北—南"
                           << "北―南";
  QTest::newRow("cent, pound, not, yen, broken bar") << "¢£¬¥¦"
                                                     << "￠￡￢￥￤";
}

void tst_GtfsRouteMaker::jisFormsBecomeCodePage932s() {
  QFETCH(QString, written);
  QFETCH(QString, stored);
  FeedFixture f = FeedFixture::minimal();
  // The same text is used as the name of B and as the reading of 丙, so it reaches the
  // announcements by both ways.
  f.set("stops.txt", "stop_id,stop_name,zone_id\nA,甲,1\nB," + written.toUtf8() + ",2\nC,丙,3\n");
  f.set("translations.txt", "trans_id,lang,translation\n丙,ja-Hrkt," + written.toUtf8() + "\n");
  const GtfsMadeRoute r = make(f);
  QVERIFY2(r.ok(), qPrintable(r.error.text()));
  QCOMPARE(r.stops[1].stopName, stored);
  QCOMPARE(r.announcements[1], QStringLiteral("次は、%1です。,1,1").arg(stored));
  QCOMPARE(r.announcements[2], QStringLiteral("次は、終点、%1です。,1,1").arg(stored));
  QCOMPARE(Cp932::decode(r.announcementFile()), r.announcements.join(QStringLiteral("\r\n")));
}

void tst_GtfsRouteMaker::announcementField_data() {
  QTest::addColumn<QString>("text");
  QTest::addColumn<QString>("field");
  QTest::newRow("plain") << "次は、駅前です。"
                         << "次は、駅前です。";
  // An ASCII comma would split the field when the file is read, so the text is put in quotes; the
  // Japanese comma in the row above needs none.
  QTest::newRow("comma quoted") << "次は、A,Bです。"
                                << "\"次は、A,Bです。\"";
  QTest::newRow("leading blank quoted") << " 駅"
                                        << "\" 駅\"";
  // ASCII quotes are replaced, not doubled, and after that nothing is left that calls for quotes
  // around the field.
  QTest::newRow("double quote made full-width") << "\"北\"口"
                                                << "”北”口";
}

void tst_GtfsRouteMaker::announcementField() {
  QFETCH(QString, text);
  QFETCH(QString, field);
  QCOMPARE(GtfsRouteMaker::announcementField(text), field);
}

// Creates a QCoreApplication without a display, which initTestCase needs. The moc file is included
// below because the class with Q_OBJECT is defined in this source file.
QTEST_GUILESS_MAIN(tst_GtfsRouteMaker)
#include "tst_GtfsRouteMaker.moc"
