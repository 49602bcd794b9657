/*
 * Checks the CSV reading of feed files in its two forms: CsvTable, which parses a whole text into
 * rows, and CsvReader, which pulls one row at a time from a byte source. The field cases go
 * through both and must give the same rows and line numbers. The other tests cover the choice of
 * columns by header name and the errors, which carry file, line and, where known, column. Some of
 * those look for Japanese words, so the catalogue is installed before any test runs.
 */
#include "common/ProgramLanguage.h"
#include "gtfs/CsvReader.h"
#include "gtfs/CsvTable.h"

#include <QTest>

using namespace soratobi;

class tst_CsvTable : public QObject {
  Q_OBJECT
private slots:
  // The messages in Japanese, from the programs' catalogue, as the simulator
  // always shows them.
  void initTestCase() {
    QVERIFY(installLanguage(*QCoreApplication::instance(), ProgramLanguage::Japanese));
  }
  void readsFields_data();
  void readsFields();
  void columnsByHeaderName();
  void keepsOnlyTheColumnsAskedFor();
  void openQuoteIsAnErrorAtItsLine();
  void missingColumnIsNamed();
  void notUtf8IsAnErrorAtItsLine_data();
  void notUtf8IsAnErrorAtItsLine();
  void refusedRecords_data();
  void refusedRecords();
  void recordPastTheLimitIsAnError();
  void readErrorStopsTheRows();
};

namespace {

// A source that gives the bytes a few at a time.
ByteSource inPieces(const QByteArray &bytes, qint64 piece) {
  // The position sits behind a shared pointer, so copies of the source go on from one place and
  // the lambda can change it without being mutable.
  auto at = std::make_shared<qsizetype>(0);
  return [bytes, piece, at](char *buffer, qint64 size) -> Expected<qint64, GtfsError> {
    // The smallest of the room in the buffer, the piece and what is left: five bytes in pieces of
    // two come as 2, 2, 1 and then 0, which marks the end.
    const qint64 n = std::min({size, piece, qint64(bytes.size() - *at)});
    std::copy_n(bytes.constData() + *at, n, buffer);
    *at += qsizetype(n);
    return n;
  };
}

} // namespace

// Each case: the file, then the expected rows as "a|b|c" with the line
// where each begins.
void tst_CsvTable::readsFields_data() {
  QTest::addColumn<QByteArray>("csv");
  QTest::addColumn<QStringList>("rows");
  QTest::addColumn<QList<int>>("lines");

  QTest::newRow("LF") << QByteArray("a,b\n1,2\n3,4\n") << QStringList{"1|2", "3|4"}
                      << QList<int>{2, 3};
  QTest::newRow("CR LF, no final line end")
      << QByteArray("a,b\r\n1,2\r\n3,4") << QStringList{"1|2", "3|4"} << QList<int>{2, 3};
  // The literal is split after the mark because the a would otherwise be read as one more hex
  // digit of \xBF.
  QTest::newRow("byte order mark") << QByteArray("\xEF\xBB\xBF"
                                                 "a,b\n駅,2\n")
                                   << QStringList{"駅|2"} << QList<int>{2};
  QTest::newRow("quoted comma, quote and line break")
      << QByteArray("a,b\n\"x,y\",\"say \"\"hi\"\"\"\n\"two\r\nlines\",z\n5,6\n")
      << QStringList{"x,y|say \"hi\"", "two\r\nlines|z", "5|6"} << QList<int>{2, 3, 5};
  QTest::newRow("blank lines skipped")
      << QByteArray("a,b\n\n1,2\r\n\r\n3,4\n\n") << QStringList{"1|2", "3|4"} << QList<int>{3, 5};
  QTest::newRow("short row padded")
      << QByteArray("a,b,c\n1\n1,2\n") << QStringList{"1||", "1|2|"} << QList<int>{2, 3};
  // More fields than the header has are accepted as long as the extra ones are empty or blank.
  QTest::newRow("empty fields past the header's")
      << QByteArray("a,b\n1,2,,\n3,4, \n") << QStringList{"1|2", "3|4"} << QList<int>{2, 3};
  QTest::newRow("empty fields") << QByteArray("a,b\n,\n\"\",x\ny,\n") << QStringList{"|x", "y|"}
                                << QList<int>{3, 4};
  // The bytes E3 80 80 are the ideographic space U+3000, dropped like a blank or a tab.
  QTest::newRow("blanks around values dropped")
      << QByteArray("a,b,c\n 1 ,\t2, \xE3\x80\x80駅\xE3\x80\x80\n") << QStringList{"1|2|駅"}
      << QList<int>{2};
  // A quote still opens a quoted value after a blank, and the blank between the closing quote and
  // the comma is dropped.
  QTest::newRow("blank before an opening quote")
      << QByteArray("a,b,c\n1, \"x,y\" ,\"z\"\n") << QStringList{"1|x,y|z"} << QList<int>{2};
  QTest::newRow("rows of empty fields skipped, as spreadsheets leave them")
      << QByteArray("a,b,c\r\n1,2,3\r\n,,\r\n, ,\"\"\r\n4,5,6\r\n,,\r\n")
      << QStringList{"1|2|3", "4|5|6"} << QList<int>{2, 5};
  QTest::newRow("header only") << QByteArray("a,b\r\n") << QStringList{} << QList<int>{};
  QTest::newRow("empty file") << QByteArray() << QStringList{} << QList<int>{};
}

void tst_CsvTable::readsFields() {
  QFETCH(QByteArray, csv);
  QFETCH(QStringList, rows);
  QFETCH(QList<int>, lines);
  GtfsError error;
  const CsvTable t = CsvTable::parse(csv, QStringLiteral("x.txt"), error);
  QVERIFY2(!error.isSet(), qPrintable(error.text()));
  QCOMPARE(t.rowCount(), rows.size());
  for (int r = 0; r < t.rowCount(); ++r) {
    QStringList fields;
    for (int c = 0; c < t.header().size(); ++c)
      fields << t.field(r, c);
    QCOMPARE(fields.join(QLatin1Char('|')), rows[r]);
    QCOMPARE(t.line(r), lines[r]);
  }
  // The same rows from a stream that gives a byte at a time (a character,
  // a CR LF and a doubled quote cut between two reads).
  CsvReader reader(QStringLiteral("x.txt"), inPieces(csv, 1));
  // Goes one step past the last row on purpose: that call to next() must succeed and give false,
  // the sign of the end, and not an error.
  for (qsizetype r = 0; r <= rows.size(); ++r) {
    const Expected<bool, GtfsError> got = reader.next();
    QVERIFY2(got, qPrintable(got ? QString() : got.error().text()));
    QCOMPARE(*got, r < rows.size());
    if (!*got)
      break;
    QStringList fields;
    for (int c = 0; c < reader.header().size(); ++c)
      fields << reader.field(c);
    QCOMPARE(fields.join(QLatin1Char('|')), rows[r]);
    QCOMPARE(reader.line(), lines[r]);
  }
}

// Names are matched with the blanks around them dropped. An absent column gives -1, and field()
// answers -1 with an empty text, so an optional column can be read without a check of its own.
void tst_CsvTable::columnsByHeaderName() {
  GtfsError error;
  const CsvTable t = CsvTable::parse(" stop_name ,extra,stop_id\n駅,?,s1\n", "stops.txt", error);
  QCOMPARE(t.column(QStringLiteral("stop_id")), 2);
  QCOMPARE(t.field(0, t.column(QStringLiteral("stop_name"))), QStringLiteral("駅"));
  QCOMPARE(t.column(QStringLiteral("zone_id")), -1);
  QCOMPARE(t.field(0, -1), QString());
}

void tst_CsvTable::keepsOnlyTheColumnsAskedFor() {
  GtfsError error;
  // The list picks columns but does not order them: the header keeps the file's order. Of the two
  // stop_id columns the first counts, so the value is s1 and not s9, and parent_station, which the
  // file lacks, is no error.
  const CsvTable t =
      CsvTable::parse("stop_name,stop_id,stop_desc,stop_id,zone_id\n駅,s1,長い説明,s9,Z\n停,s2\n",
                      "stops.txt", error, {}, {"stop_id", "zone_id", "parent_station"});
  QVERIFY2(!error.isSet(), qPrintable(error.text()));
  QCOMPARE(t.header(), (QStringList{"stop_id", "zone_id"}));
  QCOMPARE(t.column(QStringLiteral("stop_name")), -1);
  QCOMPARE(t.rowCount(), 2);
  QCOMPARE(t.field(0, t.column(QStringLiteral("stop_id"))), QStringLiteral("s1"));
  QCOMPARE(t.field(0, t.column(QStringLiteral("zone_id"))), QStringLiteral("Z"));
  QCOMPARE(t.field(1, t.column(QStringLiteral("stop_id"))), QStringLiteral("s2"));
  // The second row ends before zone_id, so its value is empty although the columns were
  // renumbered.
  QCOMPARE(t.field(1, t.column(QStringLiteral("zone_id"))), QString());
  QCOMPARE(t.line(1), 3);
}

void tst_CsvTable::openQuoteIsAnErrorAtItsLine() {
  GtfsError error;
  CsvTable::parse("a,b\n1,2\n3,\"open\n\n", "trips.txt", error);
  QVERIFY(error.isSet());
  QCOMPARE(error.file, QStringLiteral("trips.txt"));
  // The line is where the record with the open quote begins, not the end of the file, where the
  // missing quote is noticed.
  QCOMPARE(error.line, 3);
}

void tst_CsvTable::missingColumnIsNamed() {
  GtfsError error;
  const CsvTable t = CsvTable::parse("stop_id\ns1\n", "stops.txt", error);
  QCOMPARE(t.requireColumn(QStringLiteral("stop_name"), error), -1);
  QCOMPARE(error.file, QStringLiteral("stops.txt"));
  QCOMPARE(error.line, 1);
  QCOMPARE(error.column, QStringLiteral("stop_name"));
  QVERIFY(error.text().contains(QStringLiteral("stop_name")));
}

void tst_CsvTable::notUtf8IsAnErrorAtItsLine_data() {
  QTest::addColumn<QByteArray>("csv");
  QTest::addColumn<int>("line");
  QTest::addColumn<QString>("column");
  // 駅前 in Shift_JIS, as a feed saved from a spreadsheet may hold it.
  QTest::newRow("Shift_JIS name") << QByteArray(
                                         "stop_id,stop_name\r\nA,x\r\nB,\x89\x77\x91\x4F\r\n")
                                  << 3 << "stop_name";
  QTest::newRow("after a quoted line break") << QByteArray("a,b\n\"one\ntwo\",\xFF\n") << 3 << "b";
  // The first two of the three bytes of 駅: a sequence cut off by the end of the file is an error
  // too.
  QTest::newRow("cut sequence at the end") << QByteArray("a,b\n1,\xE9\xA7") << 2 << "b";
  // A bad byte in the header gives no column name.
  QTest::newRow("in the header") << QByteArray("a,\x96\xBC\n1,2\n") << 1 << "";
}

void tst_CsvTable::notUtf8IsAnErrorAtItsLine() {
  QFETCH(QByteArray, csv);
  QFETCH(int, line);
  QFETCH(QString, column);
  GtfsError error;
  const CsvTable t = CsvTable::parse(csv, QStringLiteral("stops.txt"), error);
  QVERIFY(error.isSet());
  QCOMPARE(error.file, QStringLiteral("stops.txt"));
  QCOMPARE(error.line, line);
  QCOMPARE(error.column, column);
  QVERIFY2(error.text().contains(QStringLiteral("UTF-8")), qPrintable(error.text()));
  QCOMPARE(t.rowCount(), 0);
  // Text that is UTF-8, replacement character included, reads.
  error = {};
  // These bytes are a properly encoded U+FFFD, the character decoders put in for bad bytes.
  // Finding it in the decoded text is therefore no proof of a fault.
  CsvTable::parse("a\n\xEF\xBF\xBD\n", QStringLiteral("stops.txt"), error);
  QVERIFY(!error.isSet());
}

// Records that are refused, with the line and, where known, the column:
// more values than the header names (a header cut short would shift every
// value out of its column), a NUL character.
void tst_CsvTable::refusedRecords_data() {
  QTest::addColumn<QByteArray>("csv");
  QTest::addColumn<int>("line");
  QTest::addColumn<QString>("column");
  QTest::addColumn<QString>("says");
  QTest::newRow("more values than the header")
      << QByteArray("fare_id,price\nf1,150\nf2,R,1,2\n") << 3 << ""
      << "値が 4";
  // Empty fields past the header are let through, but the x in the fourth place has no column to
  // belong to.
  QTest::newRow("a value past the header after empty ones")
      << QByteArray("a,b\r\n1,2,,x\r\n") << 2 << ""
      << "見出しの列は 2";
  // QByteArrayLiteral takes the length from the literal; a QByteArray made from a plain char
  // pointer would end at the NUL.
  QTest::newRow("NUL in a value") << QByteArrayLiteral("stop_id,stop_name\nA,駅\nB,駅\0前\n") << 3
                                  << "stop_name"
                                  << "NUL";
  QTest::newRow("NUL after a quoted line break")
      << QByteArrayLiteral("stop_id,stop_name\n\"A\",\"一\n\0\"\n") << 3 << "stop_name"
      << "NUL";
}

void tst_CsvTable::refusedRecords() {
  QFETCH(QByteArray, csv);
  QFETCH(int, line);
  QFETCH(QString, column);
  QFETCH(QString, says);
  GtfsError error;
  const CsvTable t = CsvTable::parse(csv, QStringLiteral("fare_rules.txt"), error);
  QVERIFY(error.isSet());
  QCOMPARE(error.file, QStringLiteral("fare_rules.txt"));
  QCOMPARE(error.line, line);
  QCOMPARE(error.column, column);
  QVERIFY2(error.text().contains(says), qPrintable(error.text()));
  QCOMPARE(t.rowCount(), 0);
}

// A quote that is never closed would take the rest of the file as one
// value: the record stops at 4 MiB, at its line.
void tst_CsvTable::recordPastTheLimitIsAnError() {
  // Ten bytes more than the limit in the value alone, given in pieces of 64 KiB, so the size has
  // to be added up over many reads.
  const QByteArray csv = "a,b\n1,2\n3,\"" + QByteArray(CsvReader::MaxRecordBytes + 10, 'x') + "\n";
  CsvReader reader(QStringLiteral("stop_times.txt"), inPieces(csv, 64 * 1024));
  // The good row comes out before the oversized record is met: an error ends the reading there but
  // does not take back earlier rows.
  QCOMPARE(reader.next().value(), true);
  const Expected<bool, GtfsError> got = reader.next();
  QVERIFY(!got);
  QCOMPARE(got.error().file, QStringLiteral("stop_times.txt"));
  QCOMPARE(got.error().line, 3);
  QVERIFY2(got.error().message.contains(QStringLiteral("4 MiB")), qPrintable(got.error().text()));
}

// The rows before a read fails are read; then the source's own error.
void tst_CsvTable::readErrorStopsTheRows() {
  const QByteArray csv = "a,b\n1,2\n3,";
  bool given = false;
  // The source holds csv and given by reference, so both are declared before the reader and
  // outlive it. Its first call gives the whole text, the next one fails.
  CsvReader reader(
      QStringLiteral("stops.txt"), [&](char *buffer, qint64 size) -> Expected<qint64, GtfsError> {
        if (given)
          return Unexpected{GtfsError::input(QStringLiteral("the archive is cut short"),
                                             QStringLiteral("stops.txt"))};
        given = true;
        std::copy_n(csv.constData(), std::min<qint64>(size, csv.size()), buffer);
        return csv.size();
      });
  QCOMPARE(reader.next().value(), true);
  QCOMPARE(reader.field(1), QStringLiteral("2"));
  // The "3," left at the end is not handed out as a row: the read failed, so nobody can tell
  // whether the record was complete.
  const Expected<bool, GtfsError> got = reader.next();
  QVERIFY(!got);
  // The source's error comes through with its own message and kind, not replaced by one of the
  // reader's.
  QCOMPARE(got.error().message, QStringLiteral("the archive is cut short"));
  QCOMPARE(got.error().kind, GtfsError::Kind::Input);
}

QTEST_GUILESS_MAIN(tst_CsvTable)
#include "tst_CsvTable.moc"
