/*
 * Checks the layout rules without a widget or an application object. forCells turns a cell count
 * and a mode into tops and a strip height, while cellCount and cellTexts cut a name by its code
 * page 932 bytes, two to a cell. Each _data function fills the table from which the test of the
 * same name fetches its rows.
 */
#include "stopname/StopNameLayout.h"

#include "common/Cp932.h"

#include <QTest>

using namespace soratobi;

class tst_StopNameLayout : public QObject {
  Q_OBJECT
private slots:
  void cellPositions_data();
  void cellPositions();
  void staticNamesFitTheWindow();
  void cuts_data();
  void cuts();
};

using Tops = QList<int>;

// Up to six cells, the tops follow (192 - (n - 1) * pitch - 32) / 2. Five cells have pitch 38, the
// whole part of 192 / 5, so the first top is (192 - 152 - 32) / 2 = 4. Two cells in Mode 2 use
// pitch 64 instead of 96, hence 48 and 112.
void tst_StopNameLayout::cellPositions_data() {
  QTest::addColumn<int>("cells");
  QTest::addColumn<int>("mode");
  QTest::addColumn<Tops>("tops");
  QTest::addColumn<int>("stripHeight");
  QTest::newRow("half-width only") << 0 << 2 << Tops{0} << 192;
  QTest::newRow("one, centred") << 1 << 2 << Tops{80} << 192;
  QTest::newRow("two, Mode 2") << 2 << 2 << Tops{48, 112} << 192;
  QTest::newRow("two, Mode 0") << 2 << 0 << Tops{32, 128} << 192;
  QTest::newRow("two, Mode 1") << 2 << 1 << Tops{32, 128} << 192;
  QTest::newRow("two, Mode -1") << 2 << -1 << Tops{32, 128} << 192;
  QTest::newRow("three") << 3 << 2 << Tops{16, 80, 144} << 192;
  QTest::newRow("three, Mode 0 alike") << 3 << 0 << Tops{16, 80, 144} << 192;
  QTest::newRow("four") << 4 << 2 << Tops{8, 56, 104, 152} << 192;
  QTest::newRow("five") << 5 << 2 << Tops{4, 42, 80, 118, 156} << 192;
  QTest::newRow("six") << 6 << 2 << Tops{0, 32, 64, 96, 128, 160} << 192;
  QTest::newRow("seven scrolls") << 7 << 2 << Tops{0, 32, 64, 96, 128, 160, 192} << 224;
  QTest::newRow("seven, Mode 0") << 7 << 0 << Tops{0, 32, 64, 96, 128, 160, 192} << 224;
  // Only the tops listed are compared, so three stand for all twenty; the height is 20 * 32.
  QTest::newRow("twenty") << 20 << 2 << Tops{0, 32, 64} << 640;
}

void tst_StopNameLayout::cellPositions() {
  QFETCH(int, cells);
  QFETCH(int, mode);
  QFETCH(Tops, tops);
  QFETCH(int, stripHeight);
  const StopNameLayout layout = StopNameLayout::forCells(cells, mode);
  QCOMPARE(layout.stripHeight, stripHeight);
  QCOMPARE(layout.scrolls(), cells >= 7);
  for (int i = 0; i < tops.size(); ++i)
    QCOMPARE(layout.cellTop(i), tops.at(i));
}

// A cell's dots cover 31 rows; every static layout keeps them inside the
// 192-row window, symmetric about its middle.
void tst_StopNameLayout::staticNamesFitTheWindow() {
  for (int n = 1; n <= 6; ++n) {
    for (int mode : {0, 2}) {
      const StopNameLayout layout = StopNameLayout::forCells(n, mode);
      const int first = layout.cellTop(0);
      // The last dot row is 30 below the cell's top. One cell spans 80 to 110, and 80 + 110 = 190.
      const int lastRow = layout.cellTop(n - 1) + 30;
      QVERIFY2(first >= 0 && lastRow <= 191, qPrintable(QString::number(n)));
      QCOMPARE(first + lastRow, 190); // equal margins above and below
    }
  }
}

void tst_StopNameLayout::cuts_data() {
  QTest::addColumn<QString>("name");
  QTest::addColumn<int>("cellCount");
  QTest::addColumn<QStringList>("cells");
  QTest::newRow("empty") << QString() << 0 << QStringList{};
  QTest::newRow("東京AB: letters share a cell")
      << QStringLiteral("東京AB") << 3 << QStringList{"東", "京", "AB"};
  // The count rounds down but the texts do not: three bytes give one cell and two texts.
  QTest::newRow("駅A: odd length, one whole cell")
      << QStringLiteral("駅A") << 1 << QStringList{"駅", "A"};
  QTest::newRow("one half-width character") << QStringLiteral("A") << 0 << QStringList{"A"};
  QTest::newRow("half-width katakana pairs")
      << QStringLiteral("ﾊﾞｽ") << 1 << QStringList{"ﾊﾞ", "ｽ"};
  // The replacement is a single byte, so it shares a cell with the letter after it.
  QTest::newRow("character without a code page 932 form")
      << QStringLiteral("한A") << 1 << QStringList{"?A"};
  QTest::newRow("long vowel mark kept for the glyph table")
      << QStringLiteral("バスセンター") << 6 << QStringList{"バ", "ス", "セ", "ン", "タ", "ー"};
  // 41 | 89 77 | 42: the cuts split 駅 and give whatever the bytes decode to.
  QTest::newRow("cut through a double-byte character")
      << QStringLiteral("A駅B") << 2
      << QStringList{Cp932::decode("\x41\x89"), Cp932::decode("\x77\x42")};
}

void tst_StopNameLayout::cuts() {
  QFETCH(QString, name);
  QFETCH(int, cellCount);
  QFETCH(QStringList, cells);
  QCOMPARE(StopNameLayout::cellCount(name), cellCount);
  QCOMPARE(StopNameLayout::cellTexts(name), cells);
}

QTEST_APPLESS_MAIN(tst_StopNameLayout)
#include "tst_StopNameLayout.moc"
