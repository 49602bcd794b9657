#include "route/RouteCsv.h"
#include "route/RouteFile.h"
#include "tests/support/RouteFileWriter.h"

#include <QTest>

using namespace soratobi;

class tst_RouteCsv : public QObject {
  Q_OBJECT
private slots:
  void roundTripThroughCsv();
  void parse_data();
  void parse();
  void parseUtf8_data();
  void parseUtf8();
};

void tst_RouteCsv::roundTripThroughCsv() {
  // The names hold what a sheet could damage: a comma and quotes, a leading # that could pass for
  // a comment, and no text at all. Negative numbers have to survive as well.
  const QByteArray file = RouteFileWriter(4)
                              .stop(QStringLiteral("バスセンター（東口）"), 1, 160)
                              .stop(QStringLiteral("A,\"B\""), -1, -200)
                              .stop(QStringLiteral("#1番のりば"), 3)
                              .stop(QString(), 4)
                              .bytes();
  const RouteCsv::ParseResult r = RouteCsv::parse(RouteCsv::write(RouteFile::parse(file)));
  QVERIFY2(r.ok(), qPrintable(r.error));
  QCOMPARE(RouteFile::serialize(r.stops), file);
}

// lastFare is what fare(150) gives for the first stop, so a row with fewer fares expects 0 there.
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
  // 32767 is the highest 16-bit value. The good first row is not kept either.
  QTest::newRow("fare beyond 16 bits") << "駅,1,170\n森,2,32768\n" << 0 << 2 << "" << 0;
  QTest::newRow("ticket not a number") << "駅,x,170\n" << 0 << 1 << "" << 0;
  QTest::newRow("name code page 932 cannot hold") << "\n\n한국,1,170\n" << 0 << 3 << "" << 0;
  // Code page 932 drops these without a word: the fare file would lose them.
  QTest::newRow("byte order mark inside a name")
      << QStringLiteral("駅,1,170\n森\uFEFF,2,190\n") << 0 << 2 << "" << 0;
  QTest::newRow("unpaired surrogate in a name")
      << QStringLiteral("駅,1,170\n森") + QChar(0xD800) + QStringLiteral(",2,190\n") << 0 << 2 << ""
      << 0;
  QTest::newRow("zero-width space in a name")
      << QStringLiteral("駅\u200B前,1,170\n") << 0 << 1 << "" << 0;
  QTest::newRow("CRLF line ends") << "駅,1,170\r\n森,2,190\r\n" << 2 << 0 << "駅" << 0;
  QTest::newRow("lone CR line ends, one inside quotes counted")
      << "\"上\r下\",1,5\r森,x\r" << 0 << 3 << "" << 0;
  // The line reported is where the quote opens, not the last one it swallowed.
  QTest::newRow("unterminated quote") << "駅,1,150\n\"森,2,150\n町,3,150\n" << 0 << 2 << "" << 0;
  QTest::newRow("unterminated quote after a closed one")
      << "\"上\n下\",1,5\n\"駅" << 0 << 3 << "" << 0;
  QTest::newRow("quote inside an unquoted field") << "駅\"前,1,150\n" << 1 << 0 << "駅\"前" << 0;
  QTest::newRow("301 rows") << QStringLiteral("# h\n") + QStringLiteral("駅,1\n").repeated(301)
                            << 301 << 0 << "駅" << 0;
  QTest::newRow("302 rows refused at the 302nd")
      << QStringLiteral("# h\n") + QStringLiteral("駅,1\n").repeated(302) << 0 << 303 << "" << 0;
  // There are 302 rows here too, but the bad ticket in row 5 is reported, not the count.
  QTest::newRow("302 rows, the fault of row 5 first")
      << QStringLiteral("駅,1\n").repeated(4) + QStringLiteral("駅,x\n") +
             QStringLiteral("駅,1\n").repeated(297)
      << 0 << 5 << "" << 0;
}

void tst_RouteCsv::parse() {
  QFETCH(QString, csv);
  QFETCH(int, stops);
  QFETCH(int, errorLine);
  QFETCH(QString, firstName);
  QFETCH(int, lastFare);
  const RouteCsv::ParseResult r = RouteCsv::parse(csv);
  QCOMPARE(r.errorLine, errorLine);
  // A mismatch ends the test here, so first() below is not reached with an empty list.
  QCOMPARE(r.stops.size(), stops);
  if (stops > 0) {
    QCOMPARE(r.stops.first().stopName, firstName);
    QCOMPARE(int(r.stops.first().fare(150)), lastFare);
  }
}

void tst_RouteCsv::parseUtf8_data() {
  QTest::addColumn<QByteArray>("bytes");
  QTest::addColumn<int>("stops");
  QTest::addColumn<int>("errorLine");
  QTest::addColumn<QString>("error");
  QTest::newRow("UTF-8") << QByteArray("駅,1,150\n") << 1 << 0 << QString();
  QTest::newRow("byte order mark skipped")
      << QByteArray("\xEF\xBB\xBF駅,1,150\n") << 1 << 0 << QString();
  QTest::newRow("Shift_JIS on line 2")
      << QByteArray("# c\n\x89\x77,1,150\n") << 0 << 2 << "not UTF-8: save the sheet as CSV UTF-8";
  // The line of a bad byte is counted with lone CRs as line ends, just as parse counts them.
  QTest::newRow("Shift_JIS after lone CR line ends")
      << QByteArray("# c\r駅,1\r\x89\x77,1,150\r") << 0 << 3
      << "not UTF-8: save the sheet as CSV UTF-8";
  QTest::newRow("cut character at the end")
      << QByteArray("駅,1,150\n\xE9\xA7") << 0 << 2 << "not UTF-8: save the sheet as CSV UTF-8";
}

// Compares the whole message, which parse() above does not: it tells the user how to save the
// sheet.
void tst_RouteCsv::parseUtf8() {
  QFETCH(QByteArray, bytes);
  QFETCH(int, stops);
  QFETCH(int, errorLine);
  QFETCH(QString, error);
  const RouteCsv::ParseResult r = RouteCsv::parseUtf8(bytes);
  QCOMPARE(r.errorLine, errorLine);
  QCOMPARE(r.error, error);
  QCOMPARE(r.stops.size(), stops);
  if (stops > 0)
    QCOMPARE(r.stops.first().stopName, QStringLiteral("駅"));
}

QTEST_APPLESS_MAIN(tst_RouteCsv)
#include "tst_RouteCsv.moc"
