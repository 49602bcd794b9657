/*
 * Checks how a route file on disk becomes the stops of a RouteTable, and what is left in the table
 * when a load is refused. Each case starts in init with a 20-stop route already in table_; a case
 * writes its own bytes into the shared temporary folder, loads them over that route and compares
 * the result code, the counts and the entries. The cases differ in how far a load gets: a path
 * that can't be opened changes nothing, a refused section changes the stop count alone, and a file
 * with too many stops still replaces the entries. Route keys and the bounds of setRouteField are
 * checked without a file.
 */
#include "route/RouteFile.h"
#include "route/RouteTable.h"
#include "tests/support/RouteFileWriter.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace soratobi;

// Lets the enum travel through the QVariant that addColumn and QFETCH use for a data column.
Q_DECLARE_METATYPE(RouteLoadCode)

class tst_RouteTable : public QObject {
  Q_OBJECT
private slots:
  void init();
  void load_data();
  void load();
  // Qt Test runs the slots in the order they are declared. The missing-file row needs 9.hy3 to be
  // absent from dir_, and loadCountsWholeRecords writes a file of that name, so this case has to
  // stay ahead of it.
  void pathFailures_data();
  void pathFailures();
  void shorterRouteClearsTheRest();
  void fileCutShortReadsZeros();
  void loadCountsWholeRecords_data();
  void loadCountsWholeRecords();
  void caseInsensitiveName();
  void routeKey_data();
  void routeKey();
  void setRouteFieldBounds();

private:
  QString write(const QString &name, const QByteArray &bytes);
  // One folder for the whole run, removed with the test object. Files of earlier cases stay in it,
  // so a reused name is truncated and written again.
  QTemporaryDir dir_;
  RouteTable table_;
};

// f is closed by its destructor on return, so the bytes are flushed before the caller hands the
// path to load.
QString tst_RouteTable::write(const QString &name, const QByteArray &bytes) {
  QString path = dir_.filePath(name);
  QFile f(path);
  f.open(QIODevice::WriteOnly | QIODevice::Truncate);
  f.write(bytes);
  return path;
}

// Every case starts from a loaded 20-stop route at section 3, so "unchanged"
// can be seen.
void tst_RouteTable::init() {
  // A fresh table first, so that nothing from the case before can pass for a result of this load.
  // Section 3 is held as current stop 2, the value refused loads must leave behind.
  table_ = RouteTable();
  const QString p = write(QStringLiteral("old.hy3"), RouteFileWriter(20).stops(20, 1000).bytes());
  QCOMPARE(table_.load(p, 3).code, RouteLoadCode::RouteLoaded);
}

void tst_RouteTable::load_data() {
  QTest::addColumn<QByteArray>("bytes");
  QTest::addColumn<int>("section");
  QTest::addColumn<RouteLoadCode>("code");
  QTest::addColumn<int>("stopCount");
  QTest::addColumn<int>("curStop");
  QTest::addColumn<int>("stored");
  QTest::addColumn<QString>("firstName");

  const QString oldName = QStringLiteral("停留所1");
  using C = RouteLoadCode;
  // A section is taken only when it is below the stop count: 9 of 10 loads and gives current stop
  // 8, while 10 of 10 in the next row is refused. The refused rows expect the file's count in
  // stopCount but the old current stop 2 and the old 20 entries.
  QTest::newRow("ten stops, section 9")
      << RouteFileWriter(10).stops(10).bytes() << 9 << C::RouteLoaded << 10 << 8 << 10 << oldName;
  QTest::newRow("ten stops, section 10") << RouteFileWriter(10).stops(10).bytes() << 10
                                         << C::SectionBeyondData << 10 << 2 << 20 << oldName;
  QTest::newRow("one stop accepts no section") << RouteFileWriter(1).stops(1).bytes() << 1
                                               << C::SectionBeyondData << 1 << 2 << 20 << oldName;
  QTest::newRow("count zero") << RouteFileWriter(0).bytes() << 1 << C::RouteEmpty << 0 << 2 << 20
                              << oldName;
  // With no bytes to read, the count comes out as 0, so an empty file ends like a file that says
  // zero.
  QTest::newRow("empty file") << QByteArray() << 1 << C::RouteEmpty << 0 << 2 << 20 << oldName;
  QTest::newRow("negative count") << RouteFileWriter(-5).bytes() << 1 << C::SectionBeyondData << -5
                                  << 2 << 20 << oldName;
  // Unlike -5, the lowest 16-bit count does not end as a section beyond the data but as a read
  // error, still with current stop and entries untouched.
  QTest::newRow("count -32768 overflows")
      << RouteFileWriter(-32768).bytes() << 1 << C::RouteReadError << -32768 << 2 << 20 << oldName;
  // The table holds 301 entries. The section is applied and 301 stops are stored before the error,
  // so current stop is 4 and the old route is gone despite the error code.
  QTest::newRow("302 stops: first 301 stored")
      << RouteFileWriter(302).stops(302).bytes() << 5 << C::RouteReadError << 302 << 4 << 301
      << QStringLiteral("停留所1");
  QTest::newRow("empty name")
      << RouteFileWriter(2).stop(QString(), 7).stop(QStringLiteral("駅"), 8).bytes() << 1
      << C::RouteLoaded << 2 << 0 << 2 << QString();
  // The entries are filled up to the table's limit although the file holds one record, so 301
  // count as stored.
  QTest::newRow("hostile count on a tiny file")
      << RouteFileWriter(32767).stop(QStringLiteral("駅"), 1).bytes() << 1 << C::RouteReadError
      << 32767 << 0 << 301 << QStringLiteral("駅");
}

void tst_RouteTable::load() {
  QFETCH(QByteArray, bytes);
  QFETCH(int, section);
  QFETCH(RouteLoadCode, code);
  QFETCH(int, stopCount);
  QFETCH(int, curStop);
  QFETCH(int, stored);
  QFETCH(QString, firstName);

  const RouteLoadResult r = table_.load(write(QStringLiteral("1.hy3"), bytes), section);
  QCOMPARE(r.code, code);
  QCOMPARE(int(table_.stopCount), stopCount);
  QCOMPARE(int(table_.currentStop), curStop);
  // Old and new routes can share the first name 停留所1, so the stored count is what tells a kept
  // table from a replaced one in those rows.
  QCOMPARE(table_.storedCount(), stored);
  QCOMPARE(table_.entry(1).stopName, firstName);
  if (code == RouteLoadCode::RouteReadError)
    QVERIFY(!r.description.isEmpty());
  // Nothing is ever addressable beyond what was stored.
  QVERIFY(table_.storedCount() <= RouteTable::MaxEntries);
  QVERIFY(!table_.hasEntry(table_.storedCount() + 1));
}

void tst_RouteTable::pathFailures_data() {
  QTest::addColumn<QString>("relPath");
  QTest::addColumn<RouteLoadCode>("code");
  QTest::newRow("missing file") << QStringLiteral("9.hy3") << RouteLoadCode::RouteFileMissing;
  QTest::newRow("missing folder") << QStringLiteral("nowhere/9.hy3")
                                  << RouteLoadCode::RouteReadError;
  QTest::newRow("a folder, not a file")
      << QStringLiteral("sub.hy3") << RouteLoadCode::RouteReadError;
}

void tst_RouteTable::pathFailures() {
  QFETCH(QString, relPath);
  QFETCH(RouteLoadCode, code);
  // Runs for both later rows too, when the folder is already there; mkdir then just returns false.
  QDir(dir_.path()).mkdir(QStringLiteral("sub.hy3"));
  const RouteLoadResult r = table_.load(dir_.filePath(relPath), 1);
  QCOMPARE(r.code, code);
  // A path failure comes before any count is read, so here even stopCount keeps its 20, unlike
  // after a refused section.
  QCOMPARE(int(table_.stopCount), 20);
  QCOMPARE(int(table_.currentStop), 2);
  QCOMPARE(table_.storedCount(), 20);
}

void tst_RouteTable::shorterRouteClearsTheRest() {
  QCOMPARE(table_.load(write(QStringLiteral("5.hy3"), RouteFileWriter(5).stops(5).bytes()), 1).code,
           RouteLoadCode::RouteLoaded);
  // The writer's fares here are ten times the stop number plus the fare number: stop 5, fare 1
  // gives 51.
  QCOMPARE(table_.entry(5).fare(1), int16_t(51));
  for (int i = 6; i <= 20; ++i) {
    // Entries past the new count must equal a default stop, or stops of the longer route would
    // show through.
    QCOMPARE(table_.entry(i), RouteStop{});
  }
  QCOMPARE(table_.storedCount(), 5);
}

void tst_RouteTable::fileCutShortReadsZeros() {
  // Three stops announced, the third cut in the middle of its fares.
  const QByteArray bytes = RouteFileWriter(3).stops(3).cut(200).bytes();
  QCOMPARE(table_.load(write(QStringLiteral("3.hy3"), bytes), 1).code, RouteLoadCode::RouteLoaded);
  const RouteStop &third = table_.entry(3);
  QCOMPARE(third.stopName, QStringLiteral("停留所3"));
  QCOMPARE(third.fare(1), int16_t(31));
  QCOMPARE(third.fare(150), int16_t(0));
  QCOMPARE(table_.entry(2).fare(150), int16_t(170));
}

void tst_RouteTable::loadCountsWholeRecords_data() {
  QTest::addColumn<QByteArray>("bytes");
  QTest::addColumn<int>("claimed");
  QTest::addColumn<int>("whole");
  // Three two-byte characters and one digit. Stops 1 to 3 have names of equal length, so cutting
  // two records leaves exactly the first.
  const int record = 7 + RouteFile::RecordFixedBytes; // "停留所1" is 7 bytes
  QTest::newRow("whole file") << RouteFileWriter(3).stops(3).bytes() << 3 << 3;
  QTest::newRow("last fare cut") << RouteFileWriter(3).stops(3).cut(2).bytes() << 3 << 2;
  QTest::newRow("two records missing")
      << RouteFileWriter(3).stops(3).cut(2 * record).bytes() << 3 << 1;
  QTest::newRow("count alone") << RouteFileWriter(4).bytes() << 4 << 0;
  // Records beyond the claimed count are not counted: three are written, two claimed, two whole.
  QTest::newRow("more records than claimed") << RouteFileWriter(2).stops(3).bytes() << 2 << 2;
}

void tst_RouteTable::loadCountsWholeRecords() {
  QFETCH(QByteArray, bytes);
  QFETCH(int, claimed);
  QFETCH(int, whole);
  const RouteLoadResult r = table_.load(write(QStringLiteral("9.hy3"), bytes), 1);
  // A short file still loads; only the counts and cutShort tell the caller that data was missing.
  QCOMPARE(r.code, RouteLoadCode::RouteLoaded);
  QCOMPARE(r.claimedRecords, claimed);
  QCOMPARE(r.wholeRecords, whole);
  QCOMPARE(r.cutShort(), whole < claimed);
}

void tst_RouteTable::caseInsensitiveName() {
  // Written in capitals and asked for in small letters, so on a case-sensitive file system load
  // itself has to find the match.
  write(QStringLiteral("120.HY3"), RouteFileWriter(4).stops(4).bytes());
  const RouteLoadResult r = table_.load(dir_.filePath(QStringLiteral("120.hy3")), 2);
  QCOMPARE(r.code, RouteLoadCode::RouteLoaded);
  QCOMPARE(int(table_.currentStop), 1);
}

void tst_RouteTable::routeKey_data() {
  QTest::addColumn<QString>("routeNo");
  QTest::addColumn<QString>("key");
  QTest::newRow("leading zeros") << QStringLiteral("00012") << QStringLiteral("12");
  QTest::newRow("empty") << QString() << QStringLiteral("0");
  // Leading zeros go, but one 0 is left when nothing else remains, as for the empty number.
  QTest::newRow("all zeros") << QStringLiteral("000") << QStringLiteral("0");
  QTest::newRow("five digits") << QStringLiteral("12345") << QStringLiteral("12345");
}

void tst_RouteTable::routeKey() {
  QFETCH(QString, routeNo);
  QFETCH(QString, key);
  QCOMPARE(RouteTable::routeKeyOf(routeNo), key);
}

void tst_RouteTable::setRouteFieldBounds() {
  RouteTable t;
  // The highest row and field allowed. Field 1 is the name and field 2 the ticket number, so fare
  // n is field n + 2 and field 152 is fare 150.
  t.setRouteField(301, 152, 7LL);
  QCOMPARE(t.entry(301).fare(150), int16_t(7));
  QVERIFY_THROWS_EXCEPTION(RouteFieldError, t.setRouteField(302, 1, QStringLiteral("x")));
  QVERIFY_THROWS_EXCEPTION(RouteFieldError, t.setRouteField(1, 153, 1LL));
  QVERIFY_THROWS_EXCEPTION(RouteFieldError, t.setRouteField(1, 0, 1LL));
  // Values must fit in 16 signed bits: 32768 is one too many, while -32768 below is still taken.
  QVERIFY_THROWS_EXCEPTION(RouteFieldError, t.setRouteField(1, 2, 32768LL));
  t.setRouteField(1, 2, -32768LL);
  QCOMPARE(t.entry(1).ticketNumber, int16_t(-32768));
}

QTEST_GUILESS_MAIN(tst_RouteTable)
#include "tst_RouteTable.moc"
