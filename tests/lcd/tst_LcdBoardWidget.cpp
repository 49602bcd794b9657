/*
 * Tests what the LCD board's widget draws and what it tells a screen reader. A ManualClock and an
 * LcdBoardModel feed the LcdBoardWidget, whose scene() lays out the present moment as items with a
 * part, a text and a rectangle; the tests look up items by part instead of comparing pictures.
 * Whole frames are rendered just for pixel density and brightness. Moving the clock between two
 * calls of scene() is enough to reach a later language, page or scroll position. The screen reader
 * test also needs the window shown, since it compares positions on the screen.
 */
#include "lcd/LcdAccessible.h"
#include "lcd/LcdBoardModel.h"
#include "lcd/LcdBoardWidget.h"
#include "support/LogCapture.h"
#include "support/ManualClock.h"

#include <QAccessible>
#include <QtTest>

using namespace soratobi;

namespace {

// Route 3 to 動物園前 at 市役所前: ticket numbers 1..n in use, fares from 150
// up by 10, a reading and three translations.
void showCityHall(LcdBoardModel &m, int n = 40, const QString &korean = QStringLiteral("시청 앞")) {
  m.setRoute(QStringLiteral("3"), QStringLiteral("動物園前"));
  for (int k = 1; k <= 40; ++k)
    m.setCell(k, QVariant(int16_t(150 + 10 * (k - 1))));
  m.setStopName(QStringLiteral("市役所前"));
  LcdStopDetails d;
  d.names.reading = QStringLiteral("しやくしょまえ");
  d.names.english = QStringLiteral("City Hall");
  d.names.simplified = QStringLiteral("市政府前");
  d.names.korean = korean;
  d.lastTicket = n;
  // The cells end at 40, so higher ticket numbers get their fares through the details: 41 costs
  // 600 and 42 costs 610. For n up to 40 the loop does nothing.
  for (int k = 41; k <= n; ++k)
    d.faresAbove40[k] = 600 + 10 * (k - 41);
  m.setStopDetails(d);
}

// An empty list leaves a null rectangle, which QRectF::contains does not accept as inside. A part
// that was not drawn therefore fails a containment check instead of passing unnoticed.
QRectF unite(const QList<LcdItem> &items) {
  QRectF r;
  for (const LcdItem &i : items)
    r = r.united(i.rect);
  return r;
}

} // namespace

class TstLcdBoardWidget : public QObject {
  Q_OBJECT
private slots:
  void drawsWhatTheStopShows();
  void nextStopInEachLanguage_data();
  void nextStopInEachLanguage();
  void pageMarkAndPages_data();
  void pageMarkAndPages();
  void longNameNarrowsThenScrolls();
  void hidesTheChildColumn();
  void framesAreDrawnAtTheirDensity();
  void screenReaderReadsTheBoard();
  void dimsAtTheLowerLevels();
  void aMissingFaceIsSaidOnce();
};

void TstLcdBoardWidget::drawsWhatTheStopShows() {
  ManualClock clock(QDateTime(QDate(2026, 4, 1), QTime(9, 41, 5)));
  LcdBoardModel m(clock);
  LcdBoardWidget w(m);
  w.resize(1280, 720);
  showCityHall(w.model());
  const LcdScene s = w.scene();
  const LcdLayout &l = s.layout;
  QCOMPARE(s.texts(LcdItem::Part::RouteNumber), QStringList{"3"});
  QCOMPARE(s.texts(LcdItem::Part::Destination), QStringList{"動物園前 行"});
  // The clock reads 9:41:05; the seconds are dropped and the hour gets no leading zero.
  QCOMPARE(s.texts(LcdItem::Part::Clock), QStringList{"9:41"});
  QVERIFY(l.header.contains(unite(s.find(LcdItem::Part::RouteNumber))));
  QVERIFY(l.header.contains(unite(s.find(LcdItem::Part::Clock))));
  QCOMPARE(s.texts(LcdItem::Part::NextLabel), QStringList{"次は"});
  QCOMPARE(s.texts(LcdItem::Part::StopName), QStringList{"市役所前"});
  QCOMPARE(s.texts(LcdItem::Part::Reading), QStringList{"しやくしょまえ"});
  const QRectF name = unite(s.find(LcdItem::Part::StopName));
  const QRectF reading = unite(s.find(LcdItem::Part::Reading));
  QVERIFY(l.nextStop.contains(name));
  QVERIFY(reading.bottom() <= name.top() + 0.01); // the kana above the name
  // Forty fares on one page, each in its cell, in order down the columns.
  const QList<LcdItem> tickets = s.find(LcdItem::Part::TicketNumber);
  const QList<LcdItem> adults = s.find(LcdItem::Part::AdultFare);
  const QList<LcdItem> children = s.find(LcdItem::Part::ChildFare);
  QCOMPARE(tickets.size(), 40);
  QCOMPARE(s.pages, 1);
  QVERIFY(s.texts(LcdItem::Part::PageMark).isEmpty());
  for (int i = 0; i < 40; ++i) {
    QCOMPARE(tickets[i].text, QString::number(i + 1));
    QCOMPARE(adults[i].text, QString::number(150 + 10 * i));
    // The first fare of 150 gives 75, rounded up to 80.
    QCOMPARE(children[i].text, QString::number(childFareByRule(150 + 10 * i)));
    const QRectF cell = l.cellAt(i);
    QVERIFY(cell.contains(tickets[i].rect));
    QVERIFY(cell.contains(adults[i].rect));
    QVERIFY(cell.contains(children[i].rect));
    QVERIFY(adults[i].rect.right() <= children[i].rect.left()); // 大人 / 小児 side by side
    // The cell is shrunk by a hundredth of a pixel, so that rounding at the table's edge does not
    // count as sticking out.
    QVERIFY(l.fares.contains(cell.adjusted(0.01, 0.01, -0.01, -0.01)));
  }
  QCOMPARE(s.texts(LcdItem::Part::Heading).mid(0, 3), (QStringList{"整理券", "大人", "小児"}));
  QVERIFY(!s.moving);
}

// A language stays for 5 s. With four names, 20000 ms is turn 4, and 4 % 4 is Japanese again;
// without the Korean one three remain, so 15000 ms is turn 3 and already starts the next round.
void TstLcdBoardWidget::nextStopInEachLanguage_data() {
  QTest::addColumn<QString>("korean");
  QTest::addColumn<qint64>("ms");
  QTest::addColumn<QString>("caption");
  QTest::addColumn<QString>("name");
  QTest::newRow("Japanese") << "시청 앞" << qint64(0) << "次は"
                            << "市役所前";
  QTest::newRow("English") << "시청 앞" << qint64(5000) << "Next:"
                           << "City Hall";
  QTest::newRow("Chinese") << "시청 앞" << qint64(10000) << "下一站"
                           << "市政府前";
  QTest::newRow("Korean") << "시청 앞" << qint64(15000) << "다음 정류장"
                          << "시청 앞";
  QTest::newRow("round again") << "시청 앞" << qint64(20000) << "次は"
                               << "市役所前";
  QTest::newRow("no Korean: Japanese again") << "" << qint64(15000) << "次は"
                                             << "市役所前";
}

void TstLcdBoardWidget::nextStopInEachLanguage() {
  QFETCH(QString, korean);
  QFETCH(qint64, ms);
  QFETCH(QString, caption);
  QFETCH(QString, name);
  ManualClock clock;
  LcdBoardModel m(clock);
  LcdBoardWidget w(m);
  showCityHall(m, 40, korean);
  clock.advance(ms);
  const LcdScene s = w.scene();
  QCOMPARE(s.texts(LcdItem::Part::NextLabel), QStringList{caption});
  QCOMPARE(s.texts(LcdItem::Part::StopName), QStringList{name});
  // The reading belongs to the Japanese name alone.
  QCOMPARE(s.texts(LcdItem::Part::Reading).size(), caption == QStringLiteral("次は") ? 1 : 0);
}

// The first ticket number follows from the page size. 1280x720 and 1920x1080 hold 6 columns of 7
// rows, 42 fares, so 100 fares start their pages at 1, 43 and 85. 2560x720 holds 13 columns, 91
// fares, so its second page starts at 92.
void TstLcdBoardWidget::pageMarkAndPages_data() {
  QTest::addColumn<QSize>("size");
  QTest::addColumn<int>("tickets");
  QTest::addColumn<qint64>("ms");
  QTest::addColumn<QString>("mark");
  QTest::addColumn<int>("firstTicket");
  QTest::newRow("1280x720, 42 fit") << QSize(1280, 720) << 42 << qint64(0) << "" << 1;
  QTest::newRow("1280x720, 100: first") << QSize(1280, 720) << 100 << qint64(0) << "1/3" << 1;
  QTest::newRow("1280x720, 100: second") << QSize(1280, 720) << 100 << qint64(5000) << "2/3" << 43;
  QTest::newRow("1280x720, 100: third") << QSize(1280, 720) << 100 << qint64(10000) << "3/3" << 85;
  QTest::newRow("1920x1080, 100: second")
      << QSize(1920, 1080) << 100 << qint64(5000) << "2/3" << 43;
  QTest::newRow("2560x720, 100: second") << QSize(2560, 720) << 100 << qint64(5000) << "2/2" << 92;
}

void TstLcdBoardWidget::pageMarkAndPages() {
  QFETCH(QSize, size);
  QFETCH(int, tickets);
  QFETCH(qint64, ms);
  QFETCH(QString, mark);
  QFETCH(int, firstTicket);
  ManualClock clock;
  LcdBoardModel m(clock);
  LcdBoardWidget w(m);
  w.resize(size);
  showCityHall(m, tickets);
  clock.advance(ms);
  const LcdScene s = w.scene();
  QCOMPARE(s.texts(LcdItem::Part::PageMark), mark.isEmpty() ? QStringList{} : QStringList{mark});
  const QStringList numbers = s.texts(LcdItem::Part::TicketNumber);
  QCOMPARE(numbers.value(0), QString::number(firstTicket));
  QVERIFY(numbers.size() <= s.layout.perPage());
  // Without a mark the united rectangle is null and contains() is false, hence the second
  // condition.
  QVERIFY(s.layout.notice.contains(unite(s.find(LcdItem::Part::PageMark))) || mark.isEmpty());
}

void TstLcdBoardWidget::longNameNarrowsThenScrolls() {
  ManualClock clock;
  LcdBoardModel m(clock);
  LcdBoardWidget w(m);
  w.resize(1280, 720);
  m.setCell(1, QVariant(int16_t(150)));
  m.setStopName(QStringLiteral("市役所前"));
  QCOMPARE(w.scene().find(LcdItem::Part::StopName).front().scale, 1.0);
  m.setStopName(QStringLiteral("中央公園前・県立美術館入口"));
  const LcdItem narrowed = w.scene().find(LcdItem::Part::StopName).front();
  QVERIFY(narrowed.scale < 1.0 && narrowed.scale >= TextFit::MinScale);
  // A period of 0 goes with a name that stands still: narrowing alone made it fit.
  QCOMPARE(narrowed.period, 0.0);
  m.setStopName(QStringLiteral("県立総合運動公園・市民体育館・陸上競技場・野球場前"));
  const LcdScene still = w.scene();
  QVERIFY(still.moving);
  QCOMPARE(still.find(LcdItem::Part::StopName).front().offset, 0.0);
  // A scrolling name rests for PauseMs before it moves, so the clock has to pass the pause; the
  // extra second gives an offset above 0.
  clock.advance(TextFit::PauseMs + 1000);
  const LcdItem moved = w.scene().find(LcdItem::Part::StopName).front();
  QCOMPARE(moved.scale, TextFit::MinScale);
  QVERIFY(moved.offset > 0);
}

void TstLcdBoardWidget::hidesTheChildColumn() {
  ManualClock clock;
  LcdBoardModel m(clock);
  LcdBoardWidget w(m);
  w.resize(1280, 720);
  // With child fares a page of this size holds 42, so finding all 60 adult fares in one scene
  // shows that the freed width became more columns.
  showCityHall(m, 60);
  m.setChildColumnShown(false);
  const LcdScene s = w.scene();
  QVERIFY(s.find(LcdItem::Part::ChildFare).isEmpty());
  QVERIFY(!s.texts(LcdItem::Part::Heading).contains(QStringLiteral("小児")));
  QCOMPARE(s.find(LcdItem::Part::AdultFare).size(), 60); // 70 a page without children
}

void TstLcdBoardWidget::framesAreDrawnAtTheirDensity() {
  ManualClock clock;
  LcdBoardModel m(clock);
  LcdBoardWidget w(m);
  showCityHall(m);
  // Both frames have the same logical size; the second argument multiplies the pixels, not the
  // layout.
  const QImage one = w.frame(QSize(640, 360));
  const QImage two = w.frame(QSize(640, 360), 2.0);
  QCOMPARE(one.size(), QSize(640, 360));
  QCOMPARE(two.size(), QSize(1280, 720));
  // Drawn, not enlarged: at twice the density the edges of the glyphs are
  // twice as fine, so the picture has more distinct colours than the
  // small one scaled up.
  const QImage scaled = one.scaled(two.size(), Qt::IgnoreAspectRatio, Qt::FastTransformation);
  // QImage treats pictures of different formats as unequal whatever they show. Matching the format
  // first makes the check depend on the pixels.
  QVERIFY(scaled != two.convertToFormat(scaled.format()));
  // Pixel (10, 700) at density 2 is the same logical point as (5, 350) at density 1.
  QCOMPARE(two.pixelColor(10, 700), one.pixelColor(5, 350)); // the notice band's ground
}

void TstLcdBoardWidget::screenReaderReadsTheBoard() {
  ManualClock clock(QDateTime(QDate(2026, 4, 1), QTime(9, 41)));
  LcdBoardModel m(clock);
  LcdBoardWidget w(m);
  w.resize(1280, 720);
  m.setNotice(QStringLiteral("車内では座席におつかまりください"));
  showCityHall(m, 42, QString());
  w.show();
  QVERIFY(QTest::qWaitForWindowExposed(&w));
  QAccessibleInterface *board = QAccessible::queryAccessibleInterface(&w);
  QVERIFY(board);
  QStringList texts;
  QAccessibleInterface *table = nullptr;
  for (int i = 0; i < board->childCount(); ++i) {
    QAccessibleInterface *c = board->child(i);
    QVERIFY(c);
    // An interface has to find its children under the same index it hands them out by, or a screen
    // reader loses its place.
    QCOMPARE(board->indexOfChild(c), i);
    if (c->role() == QAccessible::Table)
      table = c;
    else
      texts << c->text(QAccessible::Name);
  }
  // The names of all given languages are read out together, although the board shows Japanese at
  // this moment. The empty Korean name leaves no line behind.
  QCOMPARE(texts, (QStringList{"3系統 動物園前 行 9:41", "次は 市役所前（しやくしょまえ）",
                               "Next: City Hall", "下一站 市政府前",
                               "お知らせ 車内では座席におつかまりください"}));
  QVERIFY(table);
  QAccessibleTableInterface *t = table->tableInterface();
  QVERIFY(t);
  QCOMPARE(t->rowCount(), 42);
  QCOMPARE(t->columnCount(), 3);
  QCOMPARE(t->columnDescription(2), QStringLiteral("小児"));
  QCOMPARE(t->cellAt(0, 1)->text(QAccessible::Name), QStringLiteral("150円"));
  QCOMPARE(t->cellAt(0, 2)->text(QAccessible::Name), QStringLiteral("80円"));
  QCOMPARE(t->cellAt(41, 0)->text(QAccessible::Name), QStringLiteral("42"));
  QCOMPARE(t->cellAt(41, 1)->text(QAccessible::Name), QStringLiteral("610円"));
  // Half of 610 is 305, rounded up to 310; the row comes from the fares above 40.
  QCOMPARE(t->cellAt(41, 2)->text(QAccessible::Name), QStringLiteral("310円"));
  QAccessibleTableCellInterface *cell = t->cellAt(3, 1)->tableCellInterface();
  QVERIFY(cell);
  QCOMPARE(cell->rowIndex(), 3);
  QCOMPARE(cell->columnHeaderCells().value(0)->text(QAccessible::Name), QStringLiteral("大人"));
  // The cell lies where the board draws its fare.
  const QRect onScreen = t->cellAt(3, 0)->rect();
  const QRectF drawn = w.scene().find(LcdItem::Part::TicketNumber)[3].rect;
  // Overlap is enough here, because the drawn rectangle has fractions that are lost when it is
  // turned into whole pixels.
  QVERIFY(
      onScreen.intersects(QRect(w.mapToGlobal(drawn.topLeft().toPoint()), drawn.size().toSize())));
}

void TstLcdBoardWidget::dimsAtTheLowerLevels() {
  ManualClock clock;
  LcdBoardModel m(clock);
  LcdBoardWidget w(m);
  showCityHall(m);
  // The same pixel is sampled at all three levels, so a change in its lightness comes from the
  // dimming. The model starts at the brightest level, which has no dimming item at all.
  const QColor bright = w.frame(QSize(320, 180)).pixelColor(2, 178);
  QVERIFY(w.scene().find(LcdItem::Part::Dimming).isEmpty());
  m.setBrightness(1);
  const QColor middle = w.frame(QSize(320, 180)).pixelColor(2, 178);
  m.setBrightness(0);
  const QColor dim = w.frame(QSize(320, 180)).pixelColor(2, 178);
  QVERIFY(bright.lightness() > middle.lightness());
  QVERIFY(middle.lightness() > dim.lightness());
}

void TstLcdBoardWidget::aMissingFaceIsSaidOnce() {
  // The faces must be installed for the count below to hold: a font object built earlier with a
  // face missing could already have used up the single warning.
  QVERIFY2(LcdFonts().missing().isEmpty(), "fonts-noto-cjk is installed");
  LogCapture log("soratobi.fonts");
  const LcdFonts japaneseOnly(QStringList{QStringLiteral("Noto Sans CJK JP")});
  QCOMPARE(japaneseOnly.missing(),
           (QStringList{"Noto Sans CJK SC", "Noto Sans CJK TC", "Noto Sans CJK KR"}));
  // The Japanese face draws the others' names.
  QCOMPARE(japaneseOnly.font(LcdFonts::Script::Korean, 20).families().value(0),
           QStringLiteral("Noto Sans CJK JP"));
  QCOMPARE(log.warnings().size(), 1);
  QVERIFY2(log.warnings()[0].contains(QStringLiteral("fonts-noto-cjk")),
           qPrintable(log.warnings()[0]));
  QVERIFY(log.warnings()[0].contains(QStringLiteral("Noto Sans CJK KR")));
  const LcdFonts none{QStringList{}};
  QCOMPARE(none.missing().size(), 4);
  // A second LcdFonts with even more faces missing adds no warning, so the memory of having warned
  // outlives the object.
  QCOMPARE(log.warnings().size(), 1); // said once
}

// Widgets need a QApplication, so the main without a GUI does not do here.
QTEST_MAIN(TstLcdBoardWidget)
#include "tst_LcdBoardWidget.moc"
