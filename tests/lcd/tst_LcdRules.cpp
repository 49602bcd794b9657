/*
 * Tests the rules the LCD board is built on, apart from model and widget: child fares, the turn of
 * languages, the table layout, paging and the fitting of long names. Time goes in as plain
 * milliseconds, so the tests can look at the last moment of a turn and the first of the next. The
 * data functions hold the worked cases, and the test functions run each row through the rule and
 * compare the results.
 */
#include "lcd/LcdLayout.h"
#include "lcd/LcdRules.h"

#include <QtTest>

using namespace soratobi;

Q_DECLARE_METATYPE(QList<soratobi::LcdLanguage>)

class TstLcdRules : public QObject {
  Q_OBJECT
private slots:
  void childFare_data();
  void childFare();
  void rotation_data();
  void rotation();
  void rotationTurnsOnTheClock();
  void perPage_data();
  void perPage();
  void cellsStayInTheTable_data();
  void cellsStayInTheTable();
  void paging_data();
  void paging();
  void textFit_data();
  void textFit();
};

// The child fare is half the adult fare rounded up to a multiple of 10: 170 gives 85, then 90, and
// even 1 gives 10. Zero stays 0, and -1, which means no fare, passes through unchanged. The
// largest 16-bit fare, 32767, gives 16383.5 and so 16390.
void TstLcdRules::childFare_data() {
  QTest::addColumn<int>("adult");
  QTest::addColumn<int>("child");
  QTest::newRow("160") << 160 << 80;
  QTest::newRow("170") << 170 << 90;
  QTest::newRow("190") << 190 << 100;
  QTest::newRow("210") << 210 << 110;
  QTest::newRow("200") << 200 << 100;
  QTest::newRow("10") << 10 << 10;
  QTest::newRow("1") << 1 << 10;
  QTest::newRow("0") << 0 << 0;
  QTest::newRow("no fare") << -1 << -1;
  QTest::newRow("32767") << 32767 << 16390;
}

void TstLcdRules::childFare() {
  QFETCH(int, adult);
  QFETCH(int, child);
  QCOMPARE(childFareByRule(adult), child);
}

void TstLcdRules::rotation_data() {
  QTest::addColumn<QString>("english");
  QTest::addColumn<QString>("chinese");
  QTest::addColumn<QString>("korean");
  QTest::addColumn<QList<LcdLanguage>>("turns");
  using L = LcdLanguage;
  QTest::newRow("all four") << "City Hall"
                            << "市政府"
                            << "시청" << QList<L>{L::Japanese, L::English, L::Chinese, L::Korean};
  QTest::newRow("no Chinese") << "City Hall"
                              << ""
                              << "시청" << QList<L>{L::Japanese, L::English, L::Korean};
  QTest::newRow("only Korean") << ""
                               << ""
                               << "시청" << QList<L>{L::Japanese, L::Korean};
  // A name of blanks counts as missing, so its language gets no turn.
  QTest::newRow("blank English skipped") << "  "
                                         << "市政府"
                                         << "" << QList<L>{L::Japanese, L::Chinese};
  QTest::newRow("none") << ""
                        << ""
                        << "" << QList<L>{L::Japanese};
}

void TstLcdRules::rotation() {
  QFETCH(QString, english);
  QFETCH(QString, chinese);
  QFETCH(QString, korean);
  QFETCH(QList<LcdLanguage>, turns);
  LanguageRotation r(5000);
  r.start({QStringLiteral("市役所前"), {}, english, chinese, korean}, 1000);
  QCOMPARE(r.languages(), turns);
  // Each language for five seconds, then round again.
  for (int i = 0; i < 2 * int(turns.size()); ++i) {
    // The stop starts at 1000, so turn 1 runs from 6000 to 10999. Both ends of a turn are checked,
    // and the second round shows the wrap to the first language.
    const qint64 at = 1000 + i * 5000;
    QCOMPARE(r.at(at), turns[i % turns.size()]);
    QCOMPARE(r.at(at + 4999), turns[i % turns.size()]);
    // With Japanese alone nothing is going to change, which is reported as -1.
    QCOMPARE(r.nextChange(at), turns.size() == 1 ? -1 : at + 5000);
  }
}

void TstLcdRules::rotationTurnsOnTheClock() {
  LanguageRotation r(3000);
  r.start({QStringLiteral("駅"), {}, QStringLiteral("Station"), {}, {}}, 0);
  QCOMPARE(r.at(2999), LcdLanguage::Japanese);
  QCOMPARE(r.at(3000), LcdLanguage::English);
  // At 4000 the English turn is running, and it began at 3000.
  QCOMPARE(r.shownSince(4000), 3000);
  r.setDwellMs(10000);
  // The new dwell counts from the stop's start, so 3000 falls back into the first turn.
  QCOMPARE(r.at(3000), LcdLanguage::Japanese);
  // A stop without a name has nothing to translate.
  r.start({{}, {}, QStringLiteral("Station"), {}, {}}, 0);
  QCOMPARE(r.languages(), QList<LcdLanguage>{LcdLanguage::Japanese});
}

// The layout grows with the picture: three 16:9 sizes give the same 6 by 7. A squarer picture
// loses a column, a wider one gains some, and leaving out child fares makes room for 10. A width
// of 100 pixels still gets one column.
void TstLcdRules::perPage_data() {
  QTest::addColumn<QSizeF>("size");
  QTest::addColumn<bool>("child");
  QTest::addColumn<int>("columns");
  QTest::addColumn<int>("rows");
  QTest::newRow("1280x720") << QSizeF(1280, 720) << true << 6 << 7;
  QTest::newRow("1280x720 adult only") << QSizeF(1280, 720) << false << 10 << 7;
  QTest::newRow("1920x1080") << QSizeF(1920, 1080) << true << 6 << 7;
  QTest::newRow("3840x2160") << QSizeF(3840, 2160) << true << 6 << 7;
  QTest::newRow("1024x768 (4:3)") << QSizeF(1024, 768) << true << 5 << 7;
  QTest::newRow("2560x720 (wide)") << QSizeF(2560, 720) << true << 13 << 7;
  QTest::newRow("narrow") << QSizeF(100, 720) << true << 1 << 7;
}

void TstLcdRules::perPage() {
  QFETCH(QSizeF, size);
  QFETCH(bool, child);
  QFETCH(int, columns);
  QFETCH(int, rows);
  const LcdLayout l = LcdLayout::of(size, child);
  QCOMPARE(l.columns, columns);
  QCOMPARE(l.rows, rows);
  QCOMPARE(l.perPage(), columns * rows);
}

void TstLcdRules::cellsStayInTheTable_data() {
  QTest::addColumn<QSizeF>("size");
  QTest::newRow("1280x720") << QSizeF(1280, 720);
  QTest::newRow("1000x1000") << QSizeF(1000, 1000);
  QTest::newRow("3840x2160") << QSizeF(3840, 2160);
}

void TstLcdRules::cellsStayInTheTable() {
  QFETCH(QSizeF, size);
  for (bool child : {true, false}) {
    const LcdLayout l = LcdLayout::of(size, child);
    const QRectF table = l.fares.adjusted(-0.01, -0.01, 0.01, 0.01);
    QVERIFY(table.contains(l.cellAt(0)));
    QVERIFY(table.contains(l.cellAt(l.perPage() - 1)));
    // Neighbours may share an edge; QRectF does not count touching as intersecting.
    QVERIFY(!l.cellAt(0).intersects(l.cellAt(1)));
    QVERIFY(!l.fares.intersects(l.notice));
    QVERIFY(!l.fares.intersects(l.nextStop));
  }
}

// Times are absolute, and the test starts the stop at 1000. With 57 fares at 56 a page, 6000 is 5
// s in and shows page 1 until 11000. A time before the start counts as the first page. A page size
// of 0 must give page 0 and no change, not a division by zero.
void TstLcdRules::paging_data() {
  QTest::addColumn<int>("fares");
  QTest::addColumn<int>("perPage");
  QTest::addColumn<qint64>("ms");
  QTest::addColumn<int>("page");
  QTest::addColumn<QString>("mark");
  QTest::addColumn<qint64>("next");
  QTest::newRow("one page") << 40 << 56 << qint64(60000) << 0 << "" << qint64(-1);
  QTest::newRow("just full") << 56 << 56 << qint64(60000) << 0 << "" << qint64(-1);
  QTest::newRow("two pages, start") << 57 << 56 << qint64(1000) << 0 << "1/2" << qint64(6000);
  QTest::newRow("two pages, 5 s") << 57 << 56 << qint64(6000) << 1 << "2/2" << qint64(11000);
  QTest::newRow("two pages, 10 s") << 57 << 56 << qint64(11000) << 0 << "1/2" << qint64(16000);
  QTest::newRow("three pages, 14.9 s") << 150 << 56 << qint64(15999) << 2 << "3/3" << qint64(16000);
  QTest::newRow("before the start") << 150 << 56 << qint64(0) << 0 << "1/3" << qint64(6000);
  QTest::newRow("no room") << 10 << 0 << qint64(20000) << 0 << "" << qint64(-1);
}

void TstLcdRules::paging() {
  QFETCH(int, fares);
  QFETCH(int, perPage);
  QFETCH(qint64, ms);
  QFETCH(int, page);
  QFETCH(QString, mark);
  QFETCH(qint64, next);
  const qint64 start = 1000;
  const int got = FarePaging::pageAt(fares, perPage, start, ms);
  QCOMPARE(got, page);
  QCOMPARE(FarePaging::mark(got, FarePaging::pageCount(fares, perPage)), mark);
  QCOMPARE(FarePaging::nextChange(fares, perPage, start, ms), next);
}

void TstLcdRules::textFit_data() {
  QTest::addColumn<double>("textWidth");
  QTest::addColumn<qint64>("ms");
  QTest::addColumn<double>("scale");
  QTest::addColumn<bool>("scrolls");
  QTest::addColumn<double>("offset");
  // A band of 1000 pixels, scrolled at 100 pixels a second.
  QTest::newRow("fits") << 800.0 << qint64(9000) << 1.0 << false << 0.0;
  QTest::newRow("narrowed") << 1250.0 << qint64(9000) << 0.8 << false << 0.0;
  // The longest text that still fits by narrowing. Its scale lands on the limit of 0.6, so a
  // rounding error must not tip it into scrolling.
  QTest::newRow("narrowed to the limit") << 1000.0 / 0.6 << qint64(9000) << 0.6 << false << 0.0;
  QTest::newRow("scrolls, pausing") << 2000.0 << qint64(1500) << 0.6 << true << 0.0;
  // The first 1500 ms are a pause; the remaining 2000 ms at 100 pixels a second give 200.
  QTest::newRow("scrolls, moving") << 2000.0 << qint64(3500) << 0.6 << true << 200.0;
  // 2000 * 0.6 + 1000 / 3 = 1533.3 pixels a round.
  QTest::newRow("scrolls, round again")
      << 2000.0 << qint64(1500 + 16000) << 0.6 << true << 1600.0 - (1200.0 + 1000.0 / 3);
}

void TstLcdRules::textFit() {
  QFETCH(double, textWidth);
  QFETCH(qint64, ms);
  QFETCH(double, scale);
  QFETCH(bool, scrolls);
  QFETCH(double, offset);
  // In the last row 16 s of movement make 1600 pixels: one round of 1533.3 and 66.7 into the next.
  const TextFit fit = TextFit::of(textWidth, 1000, ms, 100);
  QVERIFY(qAbs(fit.scale - scale) < 1e-9);
  QCOMPARE(fit.scrolls, scrolls);
  QVERIFY2(qAbs(fit.offset - offset) < 1e-6, qPrintable(QString::number(fit.offset)));
}

QTEST_GUILESS_MAIN(TstLcdRules)
#include "tst_LcdRules.moc"
