/*
 * Checks which price a fare table gives for a pair of zones on one route, and whether it reports
 * the choice as ambiguous. One fixed rule set serves all rows; lookup() builds a table from it for
 * the row's route and asks for a single origin and destination. The rows together pin down the
 * precedence: the route's own pair rule, then a pair rule for every route, then the route's flat
 * fare, then nothing.
 */
#include "gtfs/FareTable.h"
#include "gtfs/GtfsFeed.h"

#include <QTest>

using namespace soratobi;

using Fare = FareTable::Fare;
Q_DECLARE_METATYPE(Fare)

class tst_FareTable : public QObject {
  Q_OBJECT
private slots:
  // Qt Test pairs the two slots by name: lookup_data() fills the rows, and lookup() runs once for
  // each.
  void lookup_data();
  void lookup();
};

namespace {

GtfsFareRule rule(int price, const char *route, const char *origin, const char *destination,
                  bool contains = false) {
  return GtfsFareRule{price, QString::fromUtf8(route), QString::fromUtf8(origin),
                      QString::fromUtf8(destination), contains};
}

const std::vector<GtfsFareRule> rules{
    rule(170, "R", "1", "2"),     rule(210, "", "1", "2"),       // the route's own wins
    rule(230, "", "1", "3"),                                     // any route
    rule(190, "Q", "1", "4"),                                    // another route's
    rule(200, "R", "", ""),                                      // the route's flat fare
    rule(999, "R", "", "", true), rule(50, "R", "2", "3", true), // contains_id: ignored
    rule(300, "R", "5", "6"),     rule(260, "R", "5", "6"),      // loop: two rules, lowest wins
    rule(260, "R", "6", "6"),     rule(260, "R", "6", "6"),      // the same price twice
    rule(120, "", "7", "8"),      rule(140, "", "7", "8"),
};

} // namespace

void tst_FareTable::lookup_data() {
  QTest::addColumn<QString>("route");
  QTest::addColumn<QString>("origin");
  QTest::addColumn<QString>("destination");
  QTest::addColumn<Fare>("fare");

  QTest::newRow("route's rule") << "R"
                                << "1"
                                << "2" << Fare{170, false};
  QTest::newRow("rule for every route") << "R"
                                        << "1"
                                        << "3" << Fare{230, false};
  // The only rule for 1 to 4 is Q's 190, so R falls back to its flat 200.
  QTest::newRow("other route's rule not used, flat fare") << "R"
                                                          << "1"
                                                          << "4" << Fare{200, false};
  // Counting the contains rules would give 50 for the pair, or make the flat fare ambiguous
  // through the 999 rule.
  QTest::newRow("contains rule ignored") << "R"
                                         << "2"
                                         << "3" << Fare{200, false};
  QTest::newRow("several rules: lowest, ambiguous") << "R"
                                                    << "5"
                                                    << "6" << Fare{260, true};
  QTest::newRow("same rule twice is ambiguous too") << "R"
                                                    << "6"
                                                    << "6" << Fare{260, true};
  QTest::newRow("several rules for every route") << "R"
                                                 << "7"
                                                 << "8" << Fare{120, true};
  QTest::newRow("other route: every-route rule") << "Q"
                                                 << "1"
                                                 << "2" << Fare{210, false};
  // Q may not borrow R's flat 200. Fare{} stands for "no fare found".
  QTest::newRow("other route: no flat fare, missing") << "Q"
                                                      << "2"
                                                      << "3" << Fare{};
  // Asked for Q because R's flat fare would answer any pair; the rule for 1 to 2 must not serve 2
  // to 1.
  QTest::newRow("direction matters") << "Q"
                                     << "2"
                                     << "1" << Fare{};
  QTest::newRow("route without rules") << "S"
                                       << "1"
                                       << "4" << Fare{};
}

void tst_FareTable::lookup() {
  QFETCH(QString, route);
  QFETCH(QString, origin);
  QFETCH(QString, destination);
  QFETCH(Fare, fare);
  // The route is fixed when the table is built; only the zones vary per question.
  const FareTable table(rules, route);
  const Fare got = table.fare(origin, destination);
  QCOMPARE(got.price, fare.price);
  QCOMPARE(got.ambiguous, fare.ambiguous);
}

QTEST_GUILESS_MAIN(tst_FareTable)
#include "tst_FareTable.moc"
