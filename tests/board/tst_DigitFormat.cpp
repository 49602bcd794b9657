/*
 * Checks, as tables of inputs and expected results, how a board value becomes the characters of a
 * digit cell, which segments light for a character, and how ticket numbers are written as
 * captions. Qt Test runs each slot that has a _data partner once per row, and QFETCH picks the
 * row's values by column name and type, so both functions must agree on them. The calls under test
 * are static or free functions, so no state passes from one row to the next.
 */
#include "board/DigitFormat.h"
#include "board/Numbering.h"
#include "board/SevenSegment.h"

#include <QTest>

using namespace soratobi;

// The formatting rules of a digit cell and the ticket-number captions,
// without any widget.
class tst_DigitFormat : public QObject {
  Q_OBJECT
private slots:
  void visibleText_data();
  void visibleText();
  void numericValues_data();
  void numericValues();
  void segmentsOfCharacters();
  void captionForm_data();
  void captionForm();
};

void tst_DigitFormat::visibleText_data() {
  QTest::addColumn<QVariant>("value");
  QTest::addColumn<int>("zeroMode");
  QTest::addColumn<int>("fillZero");
  QTest::addColumn<int>("shift");
  QTest::addColumn<int>("digitCount");
  // The plain literals in the rows fit this column because Qt Test stores a const char * as a
  // QString.
  QTest::addColumn<QString>("shown");

  // The cell keeps the rightmost digitCount characters, so the leading 1 of 12345 is lost without
  // any overflow mark.
  QTest::newRow("12345 in four digits") << QVariant(12345) << 0 << 0 << 0 << 4 << "2345";
  QTest::newRow("empty, mode 0") << QVariant(QString()) << 0 << 0 << 0 << 4 << "";
  QTest::newRow("empty, mode 1") << QVariant(QString()) << 1 << 0 << 0 << 4 << "0";
  // The zero that mode 1 puts in place of an empty value is padded like a real one: empty becomes
  // 0, then 00.
  QTest::newRow("empty, mode 1, fill 2") << QVariant(QString()) << 1 << 2 << 0 << 4 << "00";
  QTest::newRow("empty, mode 2") << QVariant(QString()) << 2 << 0 << 0 << 4 << "";
  QTest::newRow("empty, mode 3") << QVariant(QString()) << 3 << 0 << 0 << 4 << "0";
  // Mode 0 blanks a zero before padding is considered. Padding first would give 000 here.
  QTest::newRow("zero before fill, mode 0") << QVariant(0) << 0 << 3 << 0 << 4 << "";
  QTest::newRow("zero, mode 1") << QVariant(0) << 1 << 0 << 0 << 4 << "0";
  QTest::newRow("zero, mode 2") << QVariant(0) << 2 << 0 << 0 << 4 << "";
  QTest::newRow("zero text, mode 3") << QVariant(QStringLiteral("000")) << 3 << 0 << 0 << 4 << "0";
  QTest::newRow("-1, mode 0") << QVariant(-1) << 0 << 0 << 0 << 4 << "-1";
  QTest::newRow("-1, mode 1") << QVariant(-1) << 1 << 0 << 0 << 4 << "-1";
  // Under modes 2 and 3, -1 stands for a zero that is to be seen, while a real 0 is blank in mode
  // 2. Modes 0 and 1 print -1 as it is.
  QTest::newRow("-1, mode 2") << QVariant(-1) << 2 << 0 << 0 << 4 << "0";
  QTest::newRow("-1, mode 3") << QVariant(-1) << 3 << 0 << 0 << 4 << "0";
  QTest::newRow("-1 text, mode 2") << QVariant(QStringLiteral(" -1 ")) << 2 << 0 << 0 << 4 << "0";
  QTest::newRow("negative mode changes nothing") << QVariant(0) << -1 << 0 << 0 << 4 << "0";
  QTest::newRow("7 shifted once") << QVariant(7) << 0 << 0 << 1 << 4 << "7 ";
  // The shift appends blanks on the right before the cut to the cell's width: 120 becomes "120"
  // and two blanks, five characters, of which the last four stay.
  QTest::newRow("120 shifted twice, cut") << QVariant(120) << 0 << 0 << 2 << 4 << "20  ";
  QTest::newRow("7, fill 3") << QVariant(7) << 0 << 3 << 0 << 4 << "007";
  // The fill counts digits and not the sign, so -5 gets one zero behind the minus and ends up
  // three characters long.
  QTest::newRow("-5, fill 2") << QVariant(-5) << 0 << 2 << 0 << 4 << "-05";
  // Numeric text is reduced to its number first, which drops the leading zeros. Fill 2 is a
  // minimum width, so the three digits of 123 are not cut.
  QTest::newRow("text 00123, fill 2")
      << QVariant(QStringLiteral("00123")) << 0 << 2 << 0 << 4 << "123";
  QTest::newRow("text 12A, fill 3") << QVariant(QStringLiteral("12A")) << 0 << 3 << 0 << 4 << "12A";
  QTest::newRow("negative fill pads nothing") << QVariant(7) << 0 << -2 << 0 << 4 << "7";
  QTest::newRow("16-bit fare") << QVariant(int16_t(230)) << 0 << 0 << 0 << 4 << "230";
  QTest::newRow("eights of a lamp test")
      << QVariant(QStringLiteral("8888")) << 0 << 0 << 0 << 4 << "8888";
  QTest::newRow("two-digit clock cell") << QVariant(int16_t(9)) << 0 << 0 << 0 << 2 << "9";
  QTest::newRow("clock at 12:00") << QVariant(int16_t(0)) << 0 << 0 << 0 << 2 << "";
}

void tst_DigitFormat::visibleText() {
  QFETCH(QVariant, value);
  QFETCH(int, zeroMode);
  QFETCH(int, fillZero);
  QFETCH(int, shift);
  QFETCH(int, digitCount);
  QFETCH(QString, shown);
  QCOMPARE(DigitFormat::visibleText(value, zeroMode, fillZero, shift, digitCount), shown);
}

void tst_DigitFormat::numericValues_data() {
  QTest::addColumn<QVariant>("value");
  QTest::addColumn<bool>("numeric");
  QTest::addColumn<QString>("text");
  QTest::newRow("integer") << QVariant(120) << true << "120";
  QTest::newRow("minus one") << QVariant(-1) << true << "-1";
  // Blanks around a number do not stop it from being numeric, yet toText keeps them. Code that
  // needs the bare number has to strip them itself.
  QTest::newRow("padded text") << QVariant(QStringLiteral(" 42")) << true << " 42";
  QTest::newRow("letters") << QVariant(QStringLiteral("12A")) << false << "12A";
  QTest::newRow("empty text") << QVariant(QString()) << false << "";
  QTest::newRow("blank text") << QVariant(QStringLiteral(" ")) << false << " ";
  QTest::newRow("fraction") << QVariant(2.5) << true << "2.5";
}

void tst_DigitFormat::numericValues() {
  QFETCH(QVariant, value);
  QFETCH(bool, numeric);
  QFETCH(QString, text);
  QCOMPARE(DigitFormat::isNumeric(value), numeric);
  QCOMPARE(DigitFormat::toText(value), text);
}

void tst_DigitFormat::segmentsOfCharacters() {
  using namespace SevenSegment;
  QCOMPARE(segmentsFor(QLatin1Char('8')), All);
  // Combining flags with | yields an int, so the cast brings the expected value back to uint8_t
  // for the comparison.
  QCOMPARE(segmentsFor(QLatin1Char('1')), uint8_t(B | C));
  QCOMPARE(segmentsFor(QLatin1Char('7')), uint8_t(A | B | C));
  QCOMPARE(segmentsFor(QLatin1Char('-')), uint8_t(G));
  QCOMPARE(segmentsFor(QLatin1Char(' ')), uint8_t(0));
  // Letters with one shape are shown alike in both cases.
  QCOMPARE(segmentsFor(QLatin1Char('e')), segmentsFor(QLatin1Char('E')));
  QVERIFY(segmentsFor(QLatin1Char('b')) != segmentsFor(QLatin1Char('8')));
  // What no seven-segment display can show stays dark.
  QCOMPARE(segmentsFor(QLatin1Char('W')), uint8_t(0));
  // A code point above 0xFF does not fit QLatin1Char, hence the QChar. It must give no segments
  // rather than be cut down to its low byte.
  QCOMPARE(segmentsFor(QChar(0x904B)), uint8_t(0));
}

void tst_DigitFormat::captionForm_data() {
  QTest::addColumn<int>("number");
  QTest::addColumn<bool>("pad");
  QTest::addColumn<QString>("caption");
  QTest::newRow("1") << 1 << false << "１";
  QTest::newRow("12") << 12 << false << "１２";
  QTest::newRow("1 padded") << 1 << true << "０１";
  // Padding means at least two full-width digits, and zero is a number like the others here, not a
  // blank as in a mode 0 digit cell.
  QTest::newRow("0 padded") << 0 << true << "００";
  QTest::newRow("10 padded") << 10 << true << "１０";
  QTest::newRow("40") << 40 << false << "４０";
}

void tst_DigitFormat::captionForm() {
  QFETCH(int, number);
  QFETCH(bool, pad);
  QFETCH(QString, caption);
  QCOMPARE(Numbering::caption(number, pad), caption);
}

// The guiless main creates only a QCoreApplication, so the test runs without a display.
QTEST_GUILESS_MAIN(tst_DigitFormat)
#include "tst_DigitFormat.moc"
