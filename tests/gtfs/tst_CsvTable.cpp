#include "gtfs/CsvTable.h"

#include <QTest>

class tst_CsvTable : public QObject {
  Q_OBJECT
private slots:
  void readsFields_data();
  void readsFields();
  void columnsByHeaderName();
  void openQuoteIsAnErrorAtItsLine();
  void missingColumnIsNamed();
};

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
  QTest::newRow("byte order mark") << QByteArray("\xEF\xBB\xBF"
                                                 "a,b\n駅,2\n")
                                   << QStringList{"駅|2"} << QList<int>{2};
  QTest::newRow("quoted comma, quote and line break")
      << QByteArray("a,b\n\"x,y\",\"say \"\"hi\"\"\"\n\"two\r\nlines\",z\n5,6\n")
      << QStringList{"x,y|say \"hi\"", "two\r\nlines|z", "5|6"} << QList<int>{2, 3, 5};
  QTest::newRow("blank lines skipped")
      << QByteArray("a,b\n\n1,2\r\n\r\n3,4\n\n") << QStringList{"1|2", "3|4"} << QList<int>{3, 5};
  QTest::newRow("short row padded, long row cut")
      << QByteArray("a,b,c\n1\n1,2,3,4\n") << QStringList{"1||", "1|2|3"} << QList<int>{2, 3};
  QTest::newRow("empty fields") << QByteArray("a,b\n,\n\"\",x\n") << QStringList{"|", "|x"}
                                << QList<int>{2, 3};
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
}

void tst_CsvTable::columnsByHeaderName() {
  GtfsError error;
  const CsvTable t = CsvTable::parse(" stop_name ,extra,stop_id\n駅,?,s1\n", "stops.txt", error);
  QCOMPARE(t.column(QStringLiteral("stop_id")), 2);
  QCOMPARE(t.field(0, t.column(QStringLiteral("stop_name"))), QStringLiteral("駅"));
  QCOMPARE(t.column(QStringLiteral("zone_id")), -1);
  QCOMPARE(t.field(0, -1), QString());
}

void tst_CsvTable::openQuoteIsAnErrorAtItsLine() {
  GtfsError error;
  CsvTable::parse("a,b\n1,2\n3,\"open\n\n", "trips.txt", error);
  QVERIFY(error.isSet());
  QCOMPARE(error.file, QStringLiteral("trips.txt"));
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

QTEST_GUILESS_MAIN(tst_CsvTable)
#include "tst_CsvTable.moc"
