// Reading route fare files record by record: what is handed over, what the
// reading found, and that nothing after the claimed records is read.
#include "route/RouteFile.h"
#include "tests/support/RouteFileWriter.h"

#include <QBuffer>
#include <QTest>

using namespace soratobi;

class tst_RouteFile : public QObject {
  Q_OBJECT
private slots:
  void readRecords_data();
  void readRecords();
  void readingStopsWhenAsked();
  void serializedBytes();
};

void tst_RouteFile::readRecords_data() {
  QTest::addColumn<QByteArray>("bytes");
  QTest::addColumn<int>("handed");
  QTest::addColumn<int>("wholeRecords");
  QTest::addColumn<bool>("whole");
  QTest::addColumn<qint64>("readUpTo"); // the device position afterwards
  const QByteArray two = RouteFileWriter(2).stops(2).bytes();
  QTest::newRow("whole") << two << 2 << 2 << true << qint64(two.size());
  QTest::newRow("bytes after the records stay unread")
      << two + "tail" << 2 << 2 << true << qint64(two.size());
  // The three missing bytes belong to the last fares, so the second stop is still handed over with
  // its name, but only one record counts as whole.
  QTest::newRow("last record cut")
      << RouteFileWriter(2).stops(2).cut(3).bytes() << 2 << 1 << false << qint64(two.size() - 3);
  // The claimed count decides how many stops are handed over: 32767 here, those after the second
  // with empty names. Only the two records present count as whole.
  QTest::newRow("count beyond the data")
      << RouteFileWriter(32767).stops(2).bytes() << 32767 << 2 << false << qint64(two.size());
  QTest::newRow("no count") << QByteArray() << 0 << 0 << true << qint64(0);
  // A negative count is taken as no records: the two count bytes are read and the stop behind them
  // is left alone.
  QTest::newRow("negative count") << RouteFileWriter(-3).stops(1).bytes() << 0 << 0 << true
                                  << qint64(2);
}

void tst_RouteFile::readRecords() {
  QFETCH(QByteArray, bytes);
  QFETCH(int, handed);
  QFETCH(int, wholeRecords);
  QFETCH(bool, whole);
  QFETCH(qint64, readUpTo);
  // The buffer reads from bytes itself, not a copy, so bytes must outlive it.
  QBuffer buf(&bytes);
  QVERIFY(buf.open(QIODevice::ReadOnly));
  RouteFile::Extent extent;
  QList<RouteStop> stops;
  QCOMPARE(RouteFile::readRecords(buf, extent,
                                  [&stops](const RouteStop &s) {
                                    stops << s;
                                    return true;
                                  }),
           RouteFile::ReadStatus::Ok);
  QCOMPARE(stops.size(), handed);
  QCOMPARE(extent.wholeRecords, wholeRecords);
  QCOMPARE(extent.whole(), whole);
  QCOMPARE(buf.pos(), readUpTo);
  if (handed > 1) {
    QCOMPARE(stops[1].stopName, QStringLiteral("停留所2"));
    QCOMPARE(stops.last().stopName, handed > 2 ? QString() : QStringLiteral("停留所2"));
  }
}

void tst_RouteFile::readingStopsWhenAsked() {
  QByteArray bytes = RouteFileWriter(5).stops(5).bytes();
  QBuffer buf(&bytes);
  QVERIFY(buf.open(QIODevice::ReadOnly));
  RouteFile::Extent extent;
  int handed = 0;
  // The callback returns true for the first stop and false for the second, which ends the reading.
  RouteFile::readRecords(buf, extent, [&handed](const RouteStop &) { return ++handed < 2; });
  QCOMPARE(handed, 2);
  QCOMPARE(extent.count, int16_t(5));
  // The count takes two bytes whatever its value, so a file with two stops is as long as the part
  // read: the count and two records, with nothing read ahead.
  QCOMPARE(buf.pos(), qint64(RouteFileWriter(5).stops(2).bytes().size()));
}

// The serializer's bytes, spelt out once: the tests write their route files
// with it.
void tst_RouteFile::serializedBytes() {
  RouteStop s;
  s.stopName = QStringLiteral("駅A");
  s.ticketNumber = -2;
  s.setFare(1, 230);
  s.setFare(150, -1);
  // The length 11 is given because the bytes contain zeros, where a plain string constructor would
  // stop. The "A" is a literal of its own, or it would be read as a further hex digit of \x77.
  QByteArray expected("\x01\x00"         // one record
                      "\x03\x00\x89\x77" // the name's length, then "駅A" in code page 932
                      "A"
                      "\xfe\xff"  // ticket number -2
                      "\xe6\x00", // value 1: 230
                      11);
  // Fares never set are written as 0, two bytes each, so a record has 150 fares however few are
  // used.
  expected.append(QByteArray(2 * 148, '\0')); // values 2..149
  expected.append("\xff\xff", 2);             // value 150: -1
  QCOMPARE(RouteFile::serialize({s}), expected);
  // The way back must give an equal stop, negative ticket and fare included.
  QCOMPARE(RouteFile::parse(expected), QList<RouteStop>{s});
}

QTEST_APPLESS_MAIN(tst_RouteFile)
#include "tst_RouteFile.moc"
