// What a Reset takes as its route number and section, for the panel and the
// trip scripts alike.
#include "route/RouteNumber.h"

#include <QTest>

using namespace soratobi;

class tst_RouteNumber : public QObject {
  Q_OBJECT
private slots:
  void route_data();
  void route();
  void section_data();
  void section();
};

// A number is up to five digits, and entering none is allowed too. Leading zeros count as digits:
// 00120 has five and is taken, 123456 has six and is not.
void tst_RouteNumber::route_data() {
  QTest::addColumn<QString>("route");
  QTest::addColumn<bool>("taken");
  QTest::newRow("none entered") << "" << true;
  QTest::newRow("one digit") << "7" << true;
  QTest::newRow("five digits") << "99999" << true;
  QTest::newRow("leading zeros") << "00120" << true;
  QTest::newRow("six digits") << "123456" << false;
  QTest::newRow("a letter") << "12a" << false;
  QTest::newRow("a sign") << "-12" << false;
  QTest::newRow("a space") << "1 2" << false;
  // QChar::isDigit would accept this digit and the next row's, so the rule has to test for 0 to 9
  // itself.
  QTest::newRow("full-width digit") << "１２" << false;
  QTest::newRow("Arabic-Indic digit") << "\u0661" << false;
}

void tst_RouteNumber::route() {
  QFETCH(QString, route);
  // QTEST compares the result with the row's column of that name, so no QFETCH is needed for it.
  QTEST(RouteNumber::isRoute(route), "taken");
}

// Sections run from 1 to 300; the rows stand on both sides of each end.
void tst_RouteNumber::section_data() {
  QTest::addColumn<int>("section");
  QTest::addColumn<bool>("taken");
  QTest::newRow("0") << 0 << false;
  QTest::newRow("first") << 1 << true;
  QTest::newRow("last") << 300 << true;
  QTest::newRow("301") << 301 << false;
  QTest::newRow("three digits beyond") << 999 << false;
  QTest::newRow("negative") << -1 << false;
}

void tst_RouteNumber::section() {
  QFETCH(int, section);
  QTEST(RouteNumber::isSection(section), "taken");
}

QTEST_APPLESS_MAIN(tst_RouteNumber)
#include "tst_RouteNumber.moc"
