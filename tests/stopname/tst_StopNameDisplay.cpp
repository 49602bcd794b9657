/*
 * Drives the stop name display through names, property bags and clock steps, and compares the
 * picture on its strip with glyphs rendered directly by GlyphRasterizer. The two dotsOf overloads
 * reduce both sides to sets of lit points, so a mismatch means a dot that is missing, extra or out
 * of place. The scroll tests move a ManualClock and then call advanceScroll(), since advancing
 * that clock moves nothing by itself; only the timer test lets SystemClock and the event loop do
 * the work. The rasterizer is made once in initTestCase, which Qt Test runs before the other
 * slots, while displays and clocks are local to their tests.
 */
#include "stopname/StopNameDisplay.h"
#include "tests/support/ManualClock.h"

#include "common/Clock.h"
#include "common/WindowsColor.h"
#include "stopname/GlyphRasterizer.h"
#include "stopname/StopNameStrip.h"

#include <QFrame>
#include <QSignalSpy>
#include <QTest>

using namespace soratobi;

namespace {

using Dots = QSet<QPoint>;

// The low byte is red: 0x0080C0FF gives red 0xFF, green 0xC0 and blue 0x80.
QRgb rgbOf(uint32_t colorref) { return WindowsColor::toQRgb(colorref); }

// The lit dots of the strip: every pixel in the foreground colour.
Dots dotsOf(const StopNameDisplay &ctl) {
  const QImage &img = ctl.strip()->image();
  // The ink is the fore colour at the time of the call, not the one the name was drawn in. Take
  // the dots before changing the colour, as setterSideEffects does, or the old dots are no longer
  // found.
  const QRgb ink = rgbOf(ctl.foreColor());
  Dots dots;
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x)
      if (img.pixel(x, y) == ink)
        dots.insert(QPoint(x, y));
  return dots;
}

// The dots a glyph gives with its top-left dot at (x, y), upright.
Dots dotsOf(const Glyph16 &glyph, int x, int y) {
  // Dots stand two pixels apart with an unlit pixel between them: dot (3, 1) of a glyph placed at
  // (2, 80) is expected at pixel (8, 82).
  Dots dots;
  for (int b = 0; b < Glyph16::Size; ++b)
    for (int a = 0; a < Glyph16::Size; ++a)
      if (glyph.at(a, b))
        dots.insert(QPoint(x + 2 * a, y + 2 * b));
  return dots;
}

Dots moved(const Dots &dots, int dx, int dy) {
  Dots out;
  for (const QPoint &p : dots)
    out.insert(p + QPoint(dx, dy));
  return out;
}

bool stripIsBlank(const StopNameDisplay &ctl) { return dotsOf(ctl).isEmpty(); }

} // namespace

class tst_StopNameDisplay : public QObject {
  Q_OBJECT
private slots:
  void initTestCase();
  void creationAndStoredDefaults();
  void storedPropertiesRoundTrip();
  void setterSideEffects();
  void emptyNameClears();
  void namesLandOnTheirCells_data();
  void namesLandOnTheirCells();
  void longVowelAndBracketsTurn();
  void fullStopSitsUpperRight();
  void yamaShiftPerFontMode_data();
  void yamaShiftPerFontMode();
  void faceChoicePerCell();
  void scrollSequence();
  void newNamesEndOrReplaceTheScroll();
  void clearingKeepsTheScrollRunning();
  void timerDrivesTheScroll();
  void grabShowsDotsInTheWindow();

private:
  std::unique_ptr<GlyphRasterizer> glyphs_;
};

void tst_StopNameDisplay::initTestCase() { glyphs_ = std::make_unique<GlyphRasterizer>(); }

// Two sets of defaults are at work. A newly built control has back colour 0x00404040 and fore
// colour 0x0080C0FF, while properties absent from a bag are read as 0x00808080 and 0x0000BEFF.
void tst_StopNameDisplay::creationAndStoredDefaults() {
  StopNameDisplay fresh;
  QCOMPARE(fresh.backColor(), 0x00404040u);
  QCOMPARE(fresh.foreColor(), 0x0080C0FFu);
  QCOMPARE(fresh.speed(), int16_t(5));
  QCOMPARE(fresh.scrollStartWait(), 1500);
  QCOMPARE(fresh.mode(), int16_t(2));
  QCOMPARE(fresh.appearance(), int16_t(1));
  QCOMPARE(fresh.fontMode(), int16_t(0));
  QCOMPARE(fresh.fontBold(), false);
  QCOMPARE(fresh.size(), QSize(35, 192));
  // The control is 35 pixels wide, the frame 36 and the strip 37, so a dot can lie on the strip
  // and yet outside the control; grabShowsDotsInTheWindow leaves such dots out.
  QCOMPARE(fresh.frame()->geometry(), QRect(0, 0, 36, 192));
  QCOMPARE(fresh.strip()->geometry(), QRect(0, 0, 37, 192));
  QCOMPARE(fresh.frame()->palette().color(QPalette::Window), QColor(64, 64, 64));
  QVERIFY(!fresh.isScrolling());

  // The board's instance: fore colour and a flat frame stored, the rest at
  // the stored defaults; reading does not resize the frame.
  StopNameDisplay board;
  board.readProperties({{"ForeColor", 0x0080C0FFu}, {"Appearance", 0}});
  QCOMPARE(board.backColor(), 0x00808080u);
  QCOMPARE(board.foreColor(), 0x0080C0FFu);
  QCOMPARE(board.appearance(), int16_t(0));
  QCOMPARE(board.frame()->size(), QSize(36, 192));
  QCOMPARE(board.frame()->palette().color(QPalette::Window), QColor(128, 128, 128));
  QCOMPARE(board.strip()->image().pixel(5, 5), qRgb(128, 128, 128));

  StopNameDisplay empty;
  empty.readProperties({});
  QCOMPARE(empty.foreColor(), 0x0000BEFFu);
  QCOMPARE(empty.speed(), int16_t(5));
  QCOMPARE(empty.appearance(), int16_t(1));
}

void tst_StopNameDisplay::storedPropertiesRoundTrip() {
  StopNameDisplay a;
  // Reading an empty bag first is needed: a fresh control's colours are not the stored defaults,
  // so it would not stand for an unchanged one.
  a.readProperties({});
  QVariantMap bag;
  a.writeProperties(bag);
  QVERIFY2(bag.isEmpty(), "values at their defaults are not written");

  // Each value differs from its stored default, otherwise it would be left out and the bag would
  // hold fewer than eight entries. 70000 does not fit in 16 bits, so it also shows that the wait
  // keeps its full width.
  a.setBackColor(0x00112233);
  a.setForeColor(0x00445566);
  a.setSpeed(-7);
  a.setScrollStartWait(70000);
  a.setMode(0);
  a.setAppearance(0);
  a.setFontMode(-1);
  a.setFontBold(true);
  a.writeProperties(bag);
  QCOMPARE(bag.size(), 8);

  StopNameDisplay b;
  b.readProperties(bag);
  QCOMPARE(b.backColor(), 0x00112233u);
  QCOMPARE(b.foreColor(), 0x00445566u);
  QCOMPARE(b.speed(), int16_t(-7));
  QCOMPARE(b.scrollStartWait(), 70000);
  QCOMPARE(b.mode(), int16_t(0));
  QCOMPARE(b.appearance(), int16_t(0));
  QCOMPARE(b.fontMode(), int16_t(-1));
  QCOMPARE(b.fontBold(), true);
}

void tst_StopNameDisplay::setterSideEffects() {
  StopNameDisplay ctl;
  QSignalSpy changed(&ctl, &StopNameDisplay::propertyChanged);
  ctl.setStopName("駅前");
  QVERIFY(!stripIsBlank(ctl));

  // A new fore colour leaves the drawn dots as they are.
  const Dots before = dotsOf(ctl);
  // The old ink must be saved before the setter runs. Any dot will do for the check, and the blank
  // test above makes sure that there is one to dereference.
  const uint32_t oldInk = ctl.foreColor();
  ctl.setForeColor(0x0000FF00);
  QCOMPARE(ctl.strip()->image().pixel(*before.begin()), rgbOf(oldInk));

  // A new back colour erases the strip and colours the frame.
  ctl.setBackColor(0x00000080);
  QCOMPARE(ctl.strip()->image().pixel(*before.begin()), qRgb(0x80, 0, 0));
  QCOMPARE(ctl.frame()->palette().color(QPalette::Window), QColor(0x80, 0, 0));

  // Unlike reading the property, setting it resizes the frame. Going back to 1 gives 37 by 195,
  // not the 36 by 192 of a fresh control.
  ctl.setAppearance(0);
  QCOMPARE(ctl.frame()->size(), QSize(35, 185));
  ctl.setAppearance(1);
  QCOMPARE(ctl.frame()->size(), QSize(37, 195));
  // Four setters that signal have run: fore colour, back colour and appearance twice. setStopName
  // adds no signal, which is why index 1 is the back colour.
  QCOMPARE(changed.size(), 4);
  QCOMPARE(changed.at(1).at(0).toString(), QStringLiteral("BackColor"));
}

void tst_StopNameDisplay::emptyNameClears() {
  // The display reads this clock while it lives, so the clock is declared first and destroyed
  // last.
  ManualClock clock;
  StopNameDisplay ctl(clock);
  ctl.setStopName("市役所前");
  ctl.setStopName("");
  QVERIFY(stripIsBlank(ctl));
  QCOMPARE(ctl.strip()->y(), 0);
  QCOMPARE(ctl.strip()->height(), 192);
  // Also while a long name waits below the window.
  ctl.setStopName("一二三四五六七");
  QCOMPARE(ctl.strip()->y(), 192);
  // The clock has not moved, so the scroll is still in its starting pause and clearing returns the
  // strip to Top 0. Once the strip is rising, clearing leaves it moving, as
  // clearingKeepsTheScrollRunning shows.
  ctl.setStopName("");
  QVERIFY(stripIsBlank(ctl));
  QCOMPARE(ctl.strip()->y(), 0);
}

void tst_StopNameDisplay::namesLandOnTheirCells_data() {
  QTest::addColumn<QString>("name");
  QTest::addColumn<int>("mode");
  QTest::addColumn<QStringList>("cells");
  QTest::addColumn<QList<int>>("tops");
  QTest::newRow("one cell centred") << "駅" << 2 << QStringList{"駅"} << QList<int>{80};
  QTest::newRow("two, Mode 2") << "本町" << 2 << QStringList{"本", "町"} << QList<int>{48, 112};
  QTest::newRow("two, Mode 1") << "本町" << 1 << QStringList{"本", "町"} << QList<int>{32, 128};
  QTest::newRow("東京AB: letters side by side in the third cell")
      << "東京AB" << 2 << QStringList{"東", "京", "AB"} << QList<int>{16, 80, 144};
  // Three bytes in code page 932 make one whole cell, so the layout is that of a single cell at
  // Top 80 and the leftover letter is drawn over it.
  QTest::newRow("駅A: the letter over the first cell")
      << "駅A" << 2 << QStringList{"駅", "A"} << QList<int>{80, 80};
  QTest::newRow("five") << "市役所前町" << 2 << QStringList{"市", "役", "所", "前", "町"}
                        << QList<int>{4, 42, 80, 118, 156};
  QTest::newRow("six fill the window")
      << "大学病院前町" << 2 << QStringList{"大", "学", "病", "院", "前", "町"}
      << QList<int>{0, 32, 64, 96, 128, 160};
  // One byte makes no whole cell, so there is nothing to centre and the text goes to Top 0.
  QTest::newRow("one half-width character at the top")
      << "A" << 2 << QStringList{"A"} << QList<int>{0};
}

void tst_StopNameDisplay::namesLandOnTheirCells() {
  QFETCH(QString, name);
  QFETCH(int, mode);
  QFETCH(QStringList, cells);
  QFETCH(QList<int>, tops);
  StopNameDisplay ctl;
  ctl.setMode(int16_t(mode));
  ctl.setStopName(name);
  // The expected picture is a union, so where two texts share a cell, a dot lit by both counts
  // once. The 2 passed as x is the left margin of the glyphs on the strip.
  Dots expected;
  for (int i = 0; i < cells.size(); ++i)
    expected +=
        dotsOf(glyphs_->render(cells.at(i), GlyphRules::Face::Gothic, false), 2, tops.at(i));
  QCOMPARE(dotsOf(ctl), expected);
  QCOMPARE(ctl.strip()->y(), 0);
  QVERIFY(!ctl.isScrolling());
  // -1 stands for no scroll; while a name scrolls the value is 0.
  QCOMPARE(ctl.scrollStop(), int16_t(-1));
}

void tst_StopNameDisplay::longVowelAndBracketsTurn() {
  StopNameDisplay ctl;
  ctl.setStopName("（ー）");
  // Brackets are turned by transposing their own glyph, but the long vowel mark is drawn with the
  // glyph of another character, the upright stroke 丨. Three cells put them at 16, 80 and 144.
  const Glyph16 open = glyphs_->render("（", GlyphRules::Face::Gothic, false);
  const Glyph16 close = glyphs_->render("）", GlyphRules::Face::Gothic, false);
  const Glyph16 stroke = glyphs_->render("丨", GlyphRules::Face::Gothic, false);
  QCOMPARE(dotsOf(ctl), dotsOf(open.transposed(), 2, 16) + dotsOf(stroke, 2, 80) +
                            dotsOf(close.transposed(), 2, 144));
  // The turned bracket opens downward: its dots spread over the width.
  QVERIFY(open.transposed() != open);
}

void tst_StopNameDisplay::fullStopSitsUpperRight() {
  StopNameDisplay ctl;
  ctl.setStopName("。");
  const Dots dots = dotsOf(ctl);
  QVERIFY(!dots.isEmpty());
  // The single cell starts at (2, 80), so these bounds admit dot columns from 10 on and dot rows 0
  // to 5: x from 22, y from 80 to 91.
  for (const QPoint &p : dots) {
    QVERIFY(p.x() >= 2 + 2 * 10);
    QVERIFY(p.y() >= 80 && p.y() < 80 + 2 * 6);
  }
  const Glyph16 plain = glyphs_->render("。", GlyphRules::Face::Gothic, false);
  // An equal count shows that moving the mark into the corner pushed no dot off the cell.
  QCOMPARE(dots.size(), plain.count());
}

void tst_StopNameDisplay::yamaShiftPerFontMode_data() {
  QTest::addColumn<int>("fontMode");
  // This is a font mode that draws the kanji in the same face but without the shift, so the two
  // pictures can differ only by the shift. Two pixels are one dot column.
  QTest::addColumn<int>("sameFaceUnshifted");
  QTest::addColumn<int>("shift");
  QTest::newRow("FontMode 0 shifts") << 0 << -1 << 2;
  QTest::newRow("FontMode 2 shifts (kanji in gothic)") << 2 << -1 << 2;
  QTest::newRow("FontMode 1 does not") << 1 << 3 << 0;
  QTest::newRow("FontMode -1 does not") << -1 << 7 << 0;
}

void tst_StopNameDisplay::yamaShiftPerFontMode() {
  QFETCH(int, fontMode);
  QFETCH(int, sameFaceUnshifted);
  QFETCH(int, shift);
  StopNameDisplay ctl, reference;
  ctl.setFontMode(int16_t(fontMode));
  reference.setFontMode(int16_t(sameFaceUnshifted));
  for (const QString &name : {QStringLiteral("山"), QStringLiteral("申")}) {
    ctl.setStopName(name);
    reference.setStopName(name);
    QCOMPARE(dotsOf(ctl), moved(dotsOf(reference), shift, 0));
  }
}

void tst_StopNameDisplay::faceChoicePerCell() {
  using Face = GlyphRules::Face;
  // Mode is left at its initial 2, which puts two cells at 48 and 112.
  StopNameDisplay ctl;
  ctl.setFontMode(4);
  ctl.setStopName("Ａ駅");
  QCOMPARE(dotsOf(ctl), dotsOf(glyphs_->render("Ａ", Face::Gothic, false), 2, 48) +
                            dotsOf(glyphs_->render("駅", Face::Mincho, false), 2, 112));
  // Face and weight are set before the name because setStopName is what draws. In mode 3 the kanji
  // is Mincho and the kana Gothic, and bold applies to both.
  ctl.setFontMode(3);
  ctl.setFontBold(true);
  ctl.setStopName("駅は");
  QCOMPARE(dotsOf(ctl), dotsOf(glyphs_->render("駅", Face::Mincho, true), 2, 48) +
                            dotsOf(glyphs_->render("は", Face::Gothic, true), 2, 112));
}

// The scroll of a seven-cell name with a hand-moved clock: blank pause,
// rise from the bottom edge, wrap at -416, pause, and a new short name
// standing at Top 0.
void tst_StopNameDisplay::scrollSequence() {
  ManualClock clock;
  StopNameDisplay ctl(clock);
  // At Speed 200 a pass moves the strip one pixel, and passes come one a millisecond, so
  // milliseconds can be read as pixels below.
  ctl.setSpeed(200);
  ctl.setStopName("次は　市役所前");
  QCOMPARE(ctl.strip()->height(), 224);
  QCOMPARE(ctl.strip()->y(), 192);
  QVERIFY(ctl.isScrolling());
  QCOMPARE(ctl.scrollStop(), int16_t(0));

  // The first pass falls on the last millisecond of the 1500 ms pause: nothing moves at 1499, and
  // at 1500 the strip is at 191.
  clock.advance(1499);
  ctl.advanceScroll();
  QCOMPARE(ctl.strip()->y(), 192);
  clock.advance(1);
  ctl.advanceScroll();
  QCOMPARE(ctl.strip()->y(), 191);

  const Dots drawn = dotsOf(ctl);
  // Steps of 6 ms stay within the scroll's catch-up limit, which drops passes after a long gap.
  // 101 steps make 606 passes, ending at -415, one short of the wrap.
  for (int ms = 0; ms < 606; ms += 6) {
    clock.advance(6);
    ctl.advanceScroll();
  }
  QCOMPARE(ctl.strip()->y(), 191 - 606);
  // Scrolling moves the strip widget and leaves its image untouched.
  QCOMPARE(dotsOf(ctl), drawn);
  clock.advance(1);
  ctl.advanceScroll();
  QCOMPARE(ctl.strip()->y(), 192);

  clock.advance(1500);
  ctl.advanceScroll();
  QCOMPARE(ctl.strip()->y(), 192);
  // The wrap came at 2107 ms, so passes resume at 3608. The clock now reaches 3658, which makes 51
  // passes: 192 - 51 = 141.
  clock.advance(51); // passes resume one millisecond after the pause
  ctl.advanceScroll();
  QCOMPARE(ctl.strip()->y(), 141);

  ctl.setStopName("市役所前");
  QCOMPARE(ctl.strip()->y(), 0);
  QCOMPARE(ctl.strip()->height(), 192);
  QVERIFY(!ctl.isScrolling());
  clock.advance(5000);
  ctl.advanceScroll();
  QCOMPARE(ctl.strip()->y(), 0);
}

void tst_StopNameDisplay::newNamesEndOrReplaceTheScroll() {
  ManualClock clock;
  StopNameDisplay ctl(clock);
  ctl.setSpeed(0);
  ctl.setScrollStartWait(0);
  ctl.setStopName("一二三四五六七");
  clock.advance(1000);
  ctl.advanceScroll();
  // Speed 0 would never move the strip, so the running scroll writes 1 back to the property. How
  // many passes one jump of 1000 ms yields depends on the catch-up limit, so only some movement is
  // asked for.
  QCOMPARE(ctl.speed(), int16_t(1));
  QVERIFY(ctl.strip()->y() < 192);

  // A longer name starts its own scroll from below the window.
  ctl.setScrollStartWait(300);
  ctl.setStopName("一二三四五六七八九");
  QCOMPARE(ctl.strip()->height(), 288);
  QCOMPARE(ctl.strip()->y(), 192);
  clock.advance(299);
  ctl.advanceScroll();
  QCOMPARE(ctl.strip()->y(), 192);
  clock.advance(100);
  ctl.advanceScroll();
  QCOMPARE(ctl.strip()->y(), 192); // 100 passes at Speed 1: half a pixel
  // Passes have run from 300 to 401 ms after the name was set, 102 in all: 192 - 102 / 200 =
  // 191.49, which rounds to 191, while 191.5 still rounded up to 192.
  clock.advance(2);
  ctl.advanceScroll();
  QCOMPARE(ctl.strip()->y(), 191);

  // A six-cell name stands still at Top 0.
  ctl.setStopName("一二三四五六");
  QVERIFY(!ctl.isScrolling());
  QCOMPARE(ctl.strip()->y(), 0);
}

void tst_StopNameDisplay::clearingKeepsTheScrollRunning() {
  ManualClock clock;
  StopNameDisplay ctl(clock);
  ctl.setSpeed(200);
  ctl.setScrollStartWait(10);
  ctl.setStopName("一二三四五六七");
  // With a 10 ms wait, passes run at 10 to 20 ms inclusive, which is 11 passes and Top 181.
  clock.advance(20);
  ctl.advanceScroll();
  const int top = ctl.strip()->y();
  QCOMPARE(top, 181);

  ctl.setStopName("");
  QVERIFY(stripIsBlank(ctl));
  QVERIFY(ctl.isScrolling());
  QCOMPARE(ctl.scrollStop(), int16_t(0));
  clock.advance(10);
  ctl.advanceScroll();
  QCOMPARE(ctl.strip()->y(), top - 10);
  // The strip keeps the height of the seven-cell name, so the wrap point stays at -416.
  QCOMPARE(ctl.strip()->height(), 224);
  // The blank strip wraps and pauses like the name did: 587 more passes
  // reach Top -416 (at 617 ms); the pause holds until the pass at 628.
  for (int i = 0; i < 587; i += 7) {
    clock.advance(7);
    ctl.advanceScroll();
  }
  // The loop makes 84 steps, 588 ms in all, which puts the clock at 618, just past the wrap. Nine
  // more reach 627, still paused; three more reach 630, after the passes at 628, 629 and 630.
  QCOMPARE(ctl.strip()->y(), 192);
  clock.advance(9);
  ctl.advanceScroll();
  QCOMPARE(ctl.strip()->y(), 192);
  clock.advance(3);
  ctl.advanceScroll();
  QCOMPARE(ctl.strip()->y(), 189);
  ctl.setStopName("駅");
  QVERIFY(!ctl.isScrolling());
  QCOMPARE(ctl.strip()->y(), 0);
}

// setStopName returns at once; the widget's own timer moves the strip while
// the event loop runs.
void tst_StopNameDisplay::timerDrivesTheScroll() {
  SystemClock clock;
  StopNameDisplay ctl(clock);
  ctl.setSpeed(2000);
  ctl.setScrollStartWait(0);
  ctl.setStopName("一二三四五六七八九十");
  // Even with no wait, setStopName makes no pass itself; the first comes with the event loop.
  QCOMPARE(ctl.strip()->y(), 192);
  QTRY_VERIFY(ctl.strip()->y() < 150);
  ctl.setStopName("");
  QTRY_VERIFY(ctl.strip()->y() < 0);
  ctl.setStopName("駅");
  // The event loop must run here, or a timer that went on moving the strip would go unnoticed.
  QTest::qWait(50);
  QCOMPARE(ctl.strip()->y(), 0);
}

void tst_StopNameDisplay::grabShowsDotsInTheWindow() {
  StopNameDisplay ctl;
  ctl.readProperties({{"ForeColor", 0x0080C0FFu}, {"Appearance", 0}});
  ctl.show();
  QVERIFY(QTest::qWaitForWindowExposed(&ctl));
  // The long name starts a scroll that the short one must end at once, leaving the strip at Top 0,
  // where image and window coordinates agree.
  ctl.setStopName("バスセンター（東口）");
  ctl.setStopName("市役所");
  const QImage shot = ctl.grab().toImage();
  QCOMPARE(shot.size(), QSize(35, 192));
  const Dots dots = dotsOf(ctl);
  QVERIFY(!dots.isEmpty());
  for (const QPoint &p : dots)
    if (p.x() < 35)
      QCOMPARE(shot.pixel(p), rgbOf(0x0080C0FF));
  // Between the dots the background shows.
  QCOMPARE(shot.pixel(3, 17), qRgb(128, 128, 128));
}

QTEST_MAIN(tst_StopNameDisplay)
#include "tst_StopNameDisplay.moc"
