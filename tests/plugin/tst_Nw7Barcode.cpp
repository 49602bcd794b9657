#include "ticket/Nw7Barcode.h"

#include <QTest>

using namespace soratobi;

namespace {

QString picture(const QList<bool> &columns) {
  QString s;
  for (bool bar : columns)
    s += bar ? u'#' : u'.';
  return s;
}

} // namespace

class tst_Nw7Barcode : public QObject {
  Q_OBJECT
private slots:
  void knownPattern();
  void roundTrip_data();
  void roundTrip();
  void rejects_data();
  void rejects();
  void damagedRows();
};

// Start A (narrow narrow wide wide narrow wide narrow), gap, digit 1
// (five narrow, then wide narrow), gap, stop B.
void tst_Nw7Barcode::knownPattern() {
  const QList<bool> row = Nw7Barcode::columns("A1B", 1, 2);
  QCOMPARE(picture(row), QStringLiteral("#.##..#..#") + u'.' + QStringLiteral("#.#.##..#") + u'.' +
                             QStringLiteral("#..#..#.##"));
  QCOMPARE(Nw7Barcode::width("A1B", 1, 2), row.size());
}

void tst_Nw7Barcode::roundTrip_data() {
  QTest::addColumn<QByteArray>("symbol");
  QTest::addColumn<int>("narrow");
  QTest::addColumn<int>("wide");
  QTest::newRow("ticket digits") << QByteArray("A120007A") << 2 << 5;
  QTest::newRow("every character") << QByteArray("B0123456789-$:/.+C") << 1 << 3;
  QTest::newRow("wide ratio 2") << QByteArray("D31415D") << 3 << 6;
  QTest::newRow("start and stop only") << QByteArray("AB") << 1 << 2;
}

void tst_Nw7Barcode::roundTrip() {
  QFETCH(QByteArray, symbol);
  QFETCH(int, narrow);
  QFETCH(int, wide);
  QList<bool> row(7, false); // quiet zones around the symbol
  row += Nw7Barcode::columns(symbol, narrow, wide);
  row += QList<bool>(9, false);
  QCOMPARE(Nw7Barcode::decode(row), symbol);
}

void tst_Nw7Barcode::rejects_data() {
  QTest::addColumn<QByteArray>("symbol");
  QTest::addColumn<bool>("valid");
  QTest::newRow("no start") << QByteArray("123A") << false;
  QTest::newRow("letter inside") << QByteArray("A1A2A") << false;
  QTest::newRow("lower case") << QByteArray("a1a") << false;
  QTest::newRow("one character") << QByteArray("A") << false;
  QTest::newRow("valid") << QByteArray("A1A") << true;
}

void tst_Nw7Barcode::rejects() {
  QFETCH(QByteArray, symbol);
  QFETCH(bool, valid);
  QCOMPARE(Nw7Barcode::isValidSymbol(symbol), valid);
  QCOMPARE(Nw7Barcode::columns(symbol, 1, 3).isEmpty(), !valid);
}

void tst_Nw7Barcode::damagedRows() {
  QVERIFY(Nw7Barcode::columns("A1A", 2, 2).isEmpty());
  // A row cut in the middle of a character, and an empty row, decode to nothing.
  QList<bool> cut = Nw7Barcode::columns("A12A", 1, 3);
  cut.resize(cut.size() - 4);
  QVERIFY(Nw7Barcode::decode(cut).isEmpty());
  QVERIFY(Nw7Barcode::decode(QList<bool>(40, false)).isEmpty());
  // Every element equally wide: nothing to tell narrow from wide.
  QList<bool> even;
  for (int i = 0; i < 31; ++i)
    even << (i % 2 == 0);
  QVERIFY(Nw7Barcode::decode(even).isEmpty());
}

QTEST_APPLESS_MAIN(tst_Nw7Barcode)
#include "tst_Nw7Barcode.moc"
