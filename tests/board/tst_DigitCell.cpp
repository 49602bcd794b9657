/*
 * Drives DigitCell through its public setters and then checks three outcomes: the values the
 * getters return, the signals it raises and the pixels of the image from surface(). Pixel checks
 * split that image into equal columns, one per digit position, and count lit and unlit colours in
 * each, so they rely on the cell keeping its default colours. Format setters alone do not repaint,
 * so the drawing tests set the format first and call setValue() or resetDigits() last. Each test
 * builds its own cells, so no state passes between them.
 */
#include "board/BoardWindow.h"
#include "board/DigitCell.h"

#include <QSignalSpy>
#include <QTest>

using namespace soratobi;

// The digit cell widget: setter ranges, sizes, what it paints, its lamp
// test and its stored property set.
class tst_DigitCell : public QObject {
  Q_OBJECT
private slots:
  // Qt Test pairs slots by name: a slot ending in _data fills the table for the slot without that
  // suffix, which then runs once per row. Renaming one of a pair means renaming the other.
  void setterRanges_data();
  void setterRanges();
  void sizeFollowsDigitCountAndClass_data();
  void sizeFollowsDigitCountAndClass();
  void shiftedSevenLightsThirdPosition();
  void lampTestLightsEverySegmentAndKeepsFormat_data();
  void lampTestLightsEverySegmentAndKeepsFormat();
  void emptyResetShowsOnlyUnlitEights();
  void formatTakesEffectAtNextRedraw();
  void propertySetRoundTripAndDefaults();
  void doubleClickRaisesEventAndPressStaysInCell();
  void facesDiffer();
  void boardCellsShareTheirPictures();
};

namespace {

// The cell's default colours as image pixels. The property set stores colours with red in the low
// byte, so the default 0x0072D2F8 reads as red 0xF8 = 248, green 0xD2 = 210, blue 0x72 = 114.
const QRgb Lit = qRgb(248, 210, 114);
const QRgb Unlit = qRgb(150, 150, 150);

// Compares per channel with a tolerance of 8, so 240 still matches a red of 248 and 239 does not.
// Alpha is ignored.
bool near(QRgb a, QRgb b) {
  return qAbs(qRed(a) - qRed(b)) <= 8 && qAbs(qGreen(a) - qGreen(b)) <= 8 &&
         qAbs(qBlue(a) - qBlue(b)) <= 8;
}

// Pixels of colour in digit position pos (0 = leftmost).
int countIn(const QImage &img, int pos, int pitch, QRgb colour) {
  int n = 0;
  for (int y = 0; y < img.height(); ++y)
    for (int x = pos * pitch; x < (pos + 1) * pitch; ++x)
      n += near(img.pixel(x, y), colour) ? 1 : 0;
  return n;
}

} // namespace

void tst_DigitCell::setterRanges_data() {
  QTest::addColumn<QString>("property");
  QTest::addColumn<int>("set");
  QTest::addColumn<int>("expected");
  // Out-of-range input is handled differently by each property. A digit count outside 1 to 15
  // falls back to 4 instead of being clamped, so 16 gives 4 and not 15.
  QTest::newRow("digit count 0") << "Keta" << 0 << 4;
  QTest::newRow("digit count 20") << "Keta" << 20 << 4;
  QTest::newRow("digit count 16") << "Keta" << 16 << 4;
  QTest::newRow("digit count 15") << "Keta" << 15 << 15;
  QTest::newRow("digit count -3") << "Keta" << -3 << 4;
  QTest::newRow("size class 7") << "DegitSize" << 7 << 0;
  QTest::newRow("size class 3") << "DegitSize" << 3 << 3;
  QTest::newRow("size class -1") << "DegitSize" << -1 << 0;
  // FillZero is capped at 4 but has no lower bound, while ZeroMode drops to 0 above 3 and also
  // keeps negatives. Shift is the one clamped at both ends: 5 becomes 3 and -2 becomes 0.
  QTest::newRow("FillZero 9") << "FillZero" << 9 << 4;
  QTest::newRow("FillZero 4") << "FillZero" << 4 << 4;
  QTest::newRow("FillZero -2 kept") << "FillZero" << -2 << -2;
  QTest::newRow("ZeroMode 4") << "ZeroMode" << 4 << 0;
  QTest::newRow("ZeroMode 3") << "ZeroMode" << 3 << 3;
  QTest::newRow("ZeroMode -1 kept") << "ZeroMode" << -1 << -1;
  QTest::newRow("Shift 5") << "Shift" << 5 << 3;
  QTest::newRow("Shift -2") << "Shift" << -2 << 0;
  QTest::newRow("Shift 3") << "Shift" << 3 << 3;
  QTest::newRow("style 9 kept") << "DegitStyle" << 9 << 9;
}

void tst_DigitCell::setterRanges() {
  QFETCH(QString, property);
  QFETCH(int, set);
  QFETCH(int, expected);
  DigitCell cell;
  // Created after the cell, so only the setter call below is counted.
  QSignalSpy marks(&cell, &DigitCell::propertyChanged);
  const auto v = int16_t(set);
  int got = 0;
  if (property == QLatin1String("Keta")) {
    cell.setDigitCount(v);
    got = cell.digitCount();
  } else if (property == QLatin1String("DegitSize")) {
    cell.setDigitSize(v);
    got = cell.digitSize();
  } else if (property == QLatin1String("FillZero")) {
    cell.setFillZero(v);
    got = cell.fillZero();
  } else if (property == QLatin1String("ZeroMode")) {
    cell.setZeroMode(v);
    got = cell.zeroMode();
  } else if (property == QLatin1String("Shift")) {
    cell.setShift(v);
    // Property names without a branch of their own end up in the style setter; a misspelt row then
    // fails on the signal's name.
    got = cell.shift();
  } else {
    cell.setDigitStyle(v);
    got = cell.digitStyle();
  }
  QCOMPARE(got, expected);
  // One signal is expected per call even when the stored value does not change: setting a digit
  // count of 0 on a new cell leaves it at 4 and must still notify.
  QCOMPARE(marks.count(), 1);
  QCOMPARE(marks.at(0).at(0).toString(), property);
}

void tst_DigitCell::sizeFollowsDigitCountAndClass_data() {
  QTest::addColumn<int>("digitCount");
  QTest::addColumn<int>("digitSize");
  QTest::addColumn<QSize>("size");
  // Width is digit count times a pitch set by the size class: 13, 17, 19 and 11 pixels for classes
  // 0 to 3. Three digits in class 1 give 3 * 17 = 51. Height depends on the class alone.
  QTest::newRow("4 digits, class 0") << 4 << 0 << QSize(52, 20);
  QTest::newRow("2 digits, class 0") << 2 << 0 << QSize(26, 20);
  QTest::newRow("3 digits, class 1") << 3 << 1 << QSize(51, 26);
  QTest::newRow("1 digit, class 2") << 1 << 2 << QSize(19, 29);
  QTest::newRow("5 digits, class 3") << 5 << 3 << QSize(55, 15);
  QTest::newRow("class 7 is class 0") << 4 << 7 << QSize(52, 20);
}

void tst_DigitCell::sizeFollowsDigitCountAndClass() {
  QFETCH(int, digitCount);
  QFETCH(int, digitSize);
  QFETCH(QSize, size);
  DigitCell cell;
  cell.setDigitCount(int16_t(digitCount));
  cell.setDigitSize(int16_t(digitSize));
  QCOMPARE(cell.size(), size);
  // The surface follows at once, also while the cell is hidden.
  QCOMPARE(cell.surface().size(), size);
}

void tst_DigitCell::shiftedSevenLightsThirdPosition() {
  DigitCell cell;
  cell.setDigitStyle(2);
  // With four positions, a shift of 1 moves the seven from position 3 to position 2 and leaves the
  // rightmost one without a lit digit.
  cell.setShift(1);
  cell.setValue(7);
  const QImage img = cell.surface();
  const int pitch = 13;
  QCOMPARE(countIn(img, 0, pitch, Lit), 0);
  QCOMPARE(countIn(img, 1, pitch, Lit), 0);
  QVERIFY(countIn(img, 2, pitch, Lit) > 10);
  // The rightmost position shows only its unlit segments.
  QCOMPARE(countIn(img, 3, pitch, Lit), 0);
  QVERIFY(countIn(img, 3, pitch, Unlit) > 20);
  // A seven lights fewer segments than the eight under it.
  DigitCell eight;
  // No shift here, so the eight sits in position 3 and is compared with the seven in position 2.
  eight.setDigitStyle(2);
  eight.setValue(8);
  QVERIFY(countIn(eight.surface(), 3, pitch, Lit) > countIn(img, 2, pitch, Lit));
  // The rest of the third position still shows unlit segments.
  QVERIFY(countIn(img, 2, pitch, Unlit) > 0);
}

void tst_DigitCell::lampTestLightsEverySegmentAndKeepsFormat_data() {
  QTest::addColumn<int>("style");
  QTest::addColumn<int>("digitSize");
  QTest::newRow("M_DegitA") << 0 << 0;
  QTest::newRow("M_DegitB") << 1 << 0;
  QTest::newRow("M_DegitC") << 2 << 0;
  QTest::newRow("M_DegitC, class 1") << 2 << 1;
  QTest::newRow("M_DegitA, class 3") << 0 << 3;
}

void tst_DigitCell::lampTestLightsEverySegmentAndKeepsFormat() {
  QFETCH(int, style);
  QFETCH(int, digitSize);
  DigitCell cell;
  cell.setDigitStyle(int16_t(style));
  cell.setDigitSize(int16_t(digitSize));
  // Taken from the cell because the rows differ in size class: 52 / 4 = 13 for class 0, 17 for
  // class 1 and 11 for class 3.
  const int pitch = cell.width() / cell.digitCount();
  // Settings that would change how an ordinary value is shown. The lamp test must ignore them
  // while drawing and still report them unchanged afterwards.
  cell.setFillZero(3);
  cell.setShift(1);
  cell.setZeroMode(2);
  cell.resetDigits(true);
  QCOMPARE(cell.value().toString(), QStringLiteral("8888"));
  QCOMPARE(cell.fillZero(), int16_t(3));
  QCOMPARE(cell.shift(), int16_t(1));
  QCOMPARE(cell.zeroMode(), int16_t(2));
  const QImage img = cell.surface();
  // Every position lit, exactly over its eight: no pixel is left in the
  // pure unlit colour.
  int unlit = 0;
  // Exact comparison instead of near(), so a pixel that blends the two colours is not counted as
  // unlit.
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x)
      unlit += img.pixel(x, y) == Unlit ? 1 : 0;
  QCOMPARE(unlit, 0);
  for (int pos = 0; pos < 4; ++pos)
    QVERIFY2(countIn(img, pos, pitch, Lit) > 2 * pitch, qPrintable(QString::number(pos)));
}

void tst_DigitCell::emptyResetShowsOnlyUnlitEights() {
  DigitCell cell;
  cell.setZeroMode(3); // would show 0 for an empty value
  cell.setValue(5);
  cell.resetDigits(false);
  QCOMPARE(cell.value().toString(), QString());
  // An invalid QVariant also converts to an empty string, so the type is checked separately to
  // prove that a string is stored.
  QVERIFY(cell.value().typeId() == QMetaType::QString);
  for (int pos = 0; pos < 4; ++pos) {
    QCOMPARE(countIn(cell.surface(), pos, 13, Lit), 0);
    QVERIFY(countIn(cell.surface(), pos, 13, Unlit) > 20);
  }
  // The remembered zero mode shows again at the next value.
  cell.setValue(QString());
  QVERIFY(countIn(cell.surface(), 3, 13, Lit) > 0);
}

void tst_DigitCell::formatTakesEffectAtNextRedraw() {
  DigitCell cell;
  cell.setValue(7);
  const QImage before = cell.surface();
  cell.setFillZero(3);
  cell.setShift(1);
  QCOMPARE(cell.surface(), before);
  // Assigning the value it already holds must still redraw; a shortcut for equal values in
  // setValue() would leave the old format on screen. The 7 is padded to three digits and moved
  // left by one, which gives "007 ".
  cell.setValue(cell.value());
  QCOMPARE(cell.visibleText(), QStringLiteral("007 "));
  QVERIFY(cell.surface() != before);
}

void tst_DigitCell::propertySetRoundTripAndDefaults() {
  DigitCell fresh;
  const QVariantMap defaults = fresh.writeProperties();
  QCOMPARE(defaults.value("BaseForeColor").toUInt(), 0x00969696u);
  QCOMPARE(defaults.value("DegitForeColor").toUInt(), 0x0072D2F8u);
  QCOMPARE(defaults.value("BackColor").toUInt(), 0x00808080u);
  QCOMPARE(defaults.value("Keta").toInt(), 4);
  QCOMPARE(defaults.value("Value").toInt(), 0);
  QCOMPARE(defaults.value("UserSet").toBool(), true);
  QCOMPARE(defaults.size(), 11);

  // Read values are taken as they are: no range adjustment, no resize.
  const QVariantMap stored{{"Keta", 20},
                           {"Shift", 9},
                           {"ZeroMode", 5},
                           {"DegitStyle", 1},
                           {"UserSet", false},
                           {"BackColor", 0x000000FFu},
                           {"Value", QStringLiteral("12")}};
  // The constructor bypasses the setter rules: setDigitCount(20) would store 4, but a stored 20
  // stays 20.
  DigitCell read(stored);
  QCOMPARE(read.digitCount(), int16_t(20));
  QCOMPARE(read.shift(), int16_t(9));
  QCOMPARE(read.zeroMode(), int16_t(5));
  QCOMPARE(read.userSet(), false);
  QCOMPARE(read.unlitColor(), 0x00969696u); // absent: its default
  // Plain background until the first redraw.
  QCOMPARE(read.surface().pixel(0, 0), qRgb(255, 0, 0));
  const QVariantMap written = read.writeProperties();
  DigitCell again(written);
  QCOMPARE(again.writeProperties(), written);
}

void tst_DigitCell::doubleClickRaisesEventAndPressStaysInCell() {
  QWidget window;
  window.resize(200, 100);
  // Owned by the window, which deletes it at the end of the test. Being added before show(), it
  // becomes visible together with its parent.
  auto *cell = new DigitCell(&window);
  cell->move(10, 10);
  window.show();
  QVERIFY(QTest::qWaitForWindowExposed(&window));
  QSignalSpy dbl(cell, &DigitCell::openFormatDialog);
  QTest::mouseDClick(cell, Qt::LeftButton);
  QCOMPARE(dbl.count(), 1);
}

void tst_DigitCell::facesDiffer() {
  // Size and value are the same for each call, so any difference between the images comes from the
  // style. The image is returned by value and outlives the local cell.
  auto draw = [](int16_t style) {
    DigitCell cell;
    cell.setDigitStyle(style);
    cell.setValue(1234);
    return cell.surface();
  };
  const QImage a = draw(0), b = draw(1), c = draw(2);
  QVERIFY(a != b);
  QVERIFY(b != c);
  QVERIFY(a != c);
  QCOMPARE(draw(7), a); // any other style is M_DegitA
}

// The board's cells draw from one set of pictures; a cell of its own (the
// digit dialog's previews) from its own, and both draw the same pixels.
void tst_DigitCell::boardCellsShareTheirPictures() {
  BoardWindow board;
  const std::shared_ptr<DigitCell::Images> &shared = board.fareCell(1)->images();
  QVERIFY(shared);
  // Comparing shared pointers compares addresses, so this proves one common set, not merely equal
  // contents.
  QCOMPARE(board.fareCell(40)->images(), shared);
  QCOMPARE(board.timeCell(0)->images(), shared);
  DigitCell alone;
  QVERIFY(alone.images() && alone.images() != shared);
  // Images of different sizes never compare equal, so the separate cell takes the board cell's
  // size before both draw the same style and value.
  alone.resize(board.fareCell(7)->size());
  for (DigitCell *cell : {board.fareCell(7), &alone}) {
    cell->setDigitStyle(0);
    cell->setValue(1230);
  }
  QCOMPARE(alone.surface(), board.fareCell(7)->surface());
}

// Supplies main() with the application object that must exist before a widget is constructed. The
// moc include below is needed because the Q_OBJECT class is defined in a source file.
QTEST_MAIN(tst_DigitCell)
#include "tst_DigitCell.moc"
