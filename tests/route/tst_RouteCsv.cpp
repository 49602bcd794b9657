#include "RouteFixture.h"
#include "route/RouteCsv.h"
#include "route/RouteFile.h"

#include <QTest>

class tst_RouteCsv : public QObject {
  Q_OBJECT
private slots:
  void roundTripThroughCsv();
  void parse_data();
  void parse();
};

void tst_RouteCsv::roundTripThroughCsv() {
  const QByteArray file = RouteFixture(4)
                              .stop(QStringLiteral("バスセンター（東口）"), 1, 160)
                              .stop(QStringLiteral("A,\"B\""), -1, -200)
                              .stop(QStringLiteral("#1番のりば"), 3)
                              .stop(QString(), 4)
                              .bytes;
  const RouteCsv::ParseResult r = RouteCsv::parse(RouteCsv::write(RouteFile::parse(file)));
  QVERIFY2(r.ok(), qPrintable(r.error));
  QCOMPARE(RouteFile::serialize(r.stops), file);
}

void tst_RouteCsv::parse_data() {
  QTest::addColumn<QString>("csv");
  QTest::addColumn<int>("stops");
  QTest::addColumn<int>("errorLine");
  QTest::addColumn<QString>("firstName");
  QTest::addColumn<int>("lastFare");

  QTest::newRow("comments and blank lines") << "# header\n\n駅,1,170\n# note\n森,2,190,170\n"
                                            << 2 << 0 << "駅" << 0;
  QTest::newRow("quoted name over two lines") << "\"上\n下\",1,5\n" << 1 << 0 << "上\n下" << 0;
  QTest::newRow("all 150 fares") << QStringLiteral("駅,1") + QStringLiteral(",9").repeated(150) << 1
                                 << 0 << "駅" << 9;
  QTest::newRow("151 fares refused")
      << QStringLiteral("#\n駅,1") + QStringLiteral(",9").repeated(151) << 0 << 2 << "" << 0;
  QTest::newRow("fare beyond 16 bits") << "駅,1,170\n森,2,32768\n" << 0 << 2 << "" << 0;
  QTest::newRow("ticket not a number") << "駅,x,170\n" << 0 << 1 << "" << 0;
  QTest::newRow("name code page 932 cannot hold") << "\n\n한국,1,170\n" << 0 << 3 << "" << 0;
  QTest::newRow("CRLF line ends") << "駅,1,170\r\n森,2,190\r\n" << 2 << 0 << "駅" << 0;
}

void tst_RouteCsv::parse() {
  QFETCH(QString, csv);
  QFETCH(int, stops);
  QFETCH(int, errorLine);
  QFETCH(QString, firstName);
  QFETCH(int, lastFare);
  const RouteCsv::ParseResult r = RouteCsv::parse(csv);
  QCOMPARE(r.errorLine, errorLine);
  QCOMPARE(r.stops.size(), stops);
  if (stops > 0) {
    QCOMPARE(r.stops.first().StopName, firstName);
    QCOMPARE(int(r.stops.first().fare(150)), lastFare);
  }
}

QTEST_APPLESS_MAIN(tst_RouteCsv)
#include "tst_RouteCsv.moc"
