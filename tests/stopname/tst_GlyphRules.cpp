/*
 * Pins down the rules that decide how one cell of a stop name is printed: the character, offset
 * and turning from lookup(), the character code from cellCode(), the typeface from faceFor() and
 * the JIS code from jisCode(). Codes are CP932 values, with the lead byte of a double-byte
 * character in the high byte. The tables concentrate on the edges of code ranges, where a wrong
 * comparison would show. The functions are called without any object or shared setup, so the tests
 * do not depend on their order.
 */
#include "stopname/GlyphRules.h"

#include <QTest>

using namespace soratobi;

using Face = GlyphRules::Face;
// Lets Face be used as a column type in the data table and be fetched from it.
Q_DECLARE_METATYPE(GlyphRules::Face)

class tst_GlyphRules : public QObject {
  Q_OBJECT
private slots:
  void characterTable_data();
  void characterTable();
  void turnedCharactersAreTransposed();
  void cellCode_data();
  void cellCode();
  void faceTable_data();
  void faceTable();
  void jisCode_data();
  void jisCode();
};

void tst_GlyphRules::characterTable_data() {
  QTest::addColumn<QString>("cell");
  QTest::addColumn<int>("fontMode");
  QTest::addColumn<QString>("printed");
  QTest::addColumn<int>("dx");
  QTest::addColumn<int>("dy");
  QTest::addColumn<bool>("transposed");
  QTest::newRow("long vowel mark as vertical stroke") << "ー" << 0 << "丨" << 0 << 0 << false;
  // The shift of 山 appears in FontMode 0 and 2, the modes that print kanji in Gothic. It does not
  // follow from the face alone: FontMode -1 also gives Gothic in faceFor(), yet has no shift.
  QTest::newRow("山 FontMode 0") << "山" << 0 << "山" << 1 << 0 << false;
  QTest::newRow("山 FontMode 1") << "山" << 1 << "山" << 0 << 0 << false;
  QTest::newRow("山 FontMode 2") << "山" << 2 << "山" << 1 << 0 << false;
  QTest::newRow("山 FontMode 3") << "山" << 3 << "山" << 0 << 0 << false;
  QTest::newRow("山 FontMode 4") << "山" << 4 << "山" << 0 << 0 << false;
  QTest::newRow("山 FontMode -1") << "山" << -1 << "山" << 0 << 0 << false;
  QTest::newRow("申 FontMode 2") << "申" << 2 << "申" << 1 << 0 << false;
  QTest::newRow("申 FontMode -1") << "申" << -1 << "申" << 0 << 0 << false;
  // A negative dy moves up, so full-width punctuation goes to the upper right of its cell; the
  // half-width full stop keeps its place.
  QTest::newRow("full stop") << "。" << 0 << "。" << 10 << -10 << false;
  QTest::newRow("comma") << "、" << 3 << "、" << 10 << -10 << false;
  QTest::newRow("half-width full stop stays") << "｡" << 0 << "｡" << 0 << 0 << false;
  QTest::newRow("opening bracket turned") << "（" << 0 << "（" << 0 << 0 << true;
  QTest::newRow("half-width bracket not turned") << "(" << 0 << "(" << 0 << 0 << false;
  QTest::newRow("plain kanji") << "東" << 0 << "東" << 0 << 0 << false;
  QTest::newRow("two half-width letters") << "AB" << 0 << "AB" << 0 << 0 << false;
  QTest::newRow("pair starting with a turned character") << "(A" << 0 << "(A" << 0 << 0 << false;
}

void tst_GlyphRules::characterTable() {
  QFETCH(QString, cell);
  QFETCH(int, fontMode);
  QFETCH(QString, printed);
  QFETCH(int, dx);
  QFETCH(int, dy);
  QFETCH(bool, transposed);
  const GlyphRules::GlyphShape spec = GlyphRules::lookup(cell, fontMode);
  QCOMPARE(spec.text, printed);
  QCOMPARE(spec.dx, dx);
  QCOMPARE(spec.dy, dy);
  QCOMPARE(spec.transposed, transposed);
}

// The full-width tilde is turned, but the wave dash in the second list, which looks much the same,
// is another code point and stays upright.
void tst_GlyphRules::turnedCharactersAreTransposed() {
  const QString turned = QStringLiteral("（）『』〔〕「」［］＜＞｛｝〈〉《》【】～＝→←⇒⇔");
  // Each of these is a single UTF-16 unit, so the size equals the number of characters and a loop
  // over QChar never splits one.
  QCOMPARE(turned.size(), 26);
  for (QChar c : turned) {
    const GlyphRules::GlyphShape spec = GlyphRules::lookup(QString(c), 0);
    QVERIFY2(spec.transposed, qPrintable(QString(c)));
    QCOMPARE(spec.text, QString(c));
    QCOMPARE(spec.dx, 0);
  }
  // Neighbours in the same blocks stay upright.
  for (QChar c : QStringLiteral("・〜↑↓＋"))
    QVERIFY2(!GlyphRules::lookup(QString(c), 0).transposed, qPrintable(QString(c)));
}

void tst_GlyphRules::cellCode_data() {
  QTest::addColumn<QString>("text");
  QTest::addColumn<int>("code");
  QTest::newRow("empty") << QString() << 0;
  QTest::newRow("ASCII letter") << "A" << 0x41;
  QTest::newRow("pair: first character counts") << "AB" << 0x41;
  QTest::newRow("half-width katakana") << "ｱ" << 0xB1;
  QTest::newRow("first kanji") << "亜" << 0x889F;
  QTest::newRow("kanji") << "東" << 0x938C;
  QTest::newRow("vertical stroke substitute (IBM row)") << "丨" << 0xFA68;
  QTest::newRow("full-width A") << "Ａ" << 0x8260;
  QTest::newRow("hiragana") << "あ" << 0x82A0;
  // The result is the code of the question mark itself, not 0, which stands for an empty cell.
  QTest::newRow("unencodable becomes ?") << "한" << 0x3F;
}

void tst_GlyphRules::cellCode() {
  QFETCH(QString, text);
  QFETCH(int, code);
  QCOMPARE(GlyphRules::cellCode(text), code);
}

// FontMode 0 is Gothic throughout and 1 is Mincho. Mode 2 gives Gothic to single bytes and to
// codes from 0x889F up, Mincho to the double-byte codes between; mode 3 is the exact reverse. Mode
// 4 gives Gothic only from 0x824F to 0x829A, so 0x824E and 0x829B are Mincho.
void tst_GlyphRules::faceTable_data() {
  QTest::addColumn<int>("fontMode");
  QTest::addColumn<int>("code");
  QTest::addColumn<Face>("face");
  const Face G = Face::Gothic, M = Face::Mincho;
  struct Row {
    const char *name;
    int code;
    // Indexed by FontMode, so the order of the entries matters.
    Face byMode[5];
  };
  // Columns: FontMode 0, 1, 2, 3, 4.
  const Row rows[] = {
      {"kanji 0x889F", 0x889F, {G, M, G, M, M}},
      {"last code 0xFC4B", 0xFC4B, {G, M, G, M, M}},
      {"hiragana 0x82A0", 0x82A0, {G, M, M, G, M}},
      {"just below kanji 0x889E", 0x889E, {G, M, M, G, M}},
      {"full-width 0 0x824F", 0x824F, {G, M, M, G, G}},
      {"full-width A 0x8260", 0x8260, {G, M, M, G, G}},
      {"full-width z 0x829A", 0x829A, {G, M, M, G, G}},
      {"after z 0x829B", 0x829B, {G, M, M, G, M}},
      {"before 0 0x824E", 0x824E, {G, M, M, G, M}},
      {"half-width A 0x41", 0x41, {G, M, G, M, M}},
      {"half-width katakana 0xB1", 0xB1, {G, M, G, M, M}},
      {"byte 0xFF", 0xFF, {G, M, G, M, M}},
      {"first double byte 0x8140", 0x8140, {G, M, M, G, M}},
  };
  for (const Row &row : rows)
    for (int mode = 0; mode < 5; ++mode)
      QTest::addRow("%s, FontMode %d", row.name, mode) << mode << row.code << row.byMode[mode];
  // Modes outside 0 to 4 fall back to Gothic for single-byte, full-width and kanji codes alike.
  for (int mode : {-1, 5, 99})
    for (int code : {0x41, 0x8260, 0x889F})
      QTest::addRow("FontMode %d, code %x", mode, code) << mode << code << G;
}

void tst_GlyphRules::faceTable() {
  QFETCH(int, fontMode);
  QFETCH(int, code);
  QFETCH(Face, face);
  QCOMPARE(GlyphRules::faceFor(fontMode, code), face);
}

// Each lead byte covers two JIS rows. For 0x8E52, lead 0x8E is 13 after 0x81, so the row byte is
// 0x21 + 26 = 0x3B; trail 0x52 is 18 after 0x40, giving 0x21 + 18 = 0x33. Trails from 0x9F belong
// to the second row: 0x82A0 gives 0x2422.
void tst_GlyphRules::jisCode_data() {
  QTest::addColumn<int>("cp932");
  QTest::addColumn<int>("jis");
  QTest::newRow("ideographic space") << 0x8140 << 0x2121;
  // Trail 0x7F is not used, so later trails in the first row count one less: 0x80 - 0x40 - 1 = 63,
  // and 0x21 + 63 = 0x60.
  QTest::newRow("trail 0x80") << 0x8180 << 0x2160;
  QTest::newRow("hiragana a, even row") << 0x82A0 << 0x2422;
  QTest::newRow("yama") << 0x8E52 << 0x3B33;
  QTest::newRow("first kanji") << 0x889F << 0x3021;
  QTest::newRow("end of lead 0x9F") << 0x9FFC << 0x5E7E;
  // Lead bytes jump from 0x9F to 0xE0, but the JIS rows run on: 0x5E is followed by 0x5F.
  QTest::newRow("lead 0xE0") << 0xE040 << 0x5F21;
  QTest::newRow("last JIS X 0208 kanji") << 0xEAA4 << 0x7426;
  QTest::newRow("NEC row 13") << 0x8740 << 0x2D21;
  // From here on 0 means that there is no JIS code, be it an extension, a user-defined code, an
  // impossible trail byte or a single byte.
  QTest::newRow("IBM extension") << 0xFA40 << 0;
  QTest::newRow("user-defined") << 0xF040 << 0;
  QTest::newRow("trail 0x7F is no character") << 0x887F << 0;
  QTest::newRow("trail below 0x40") << 0x8830 << 0;
  QTest::newRow("single byte") << 0x41 << 0;
}

void tst_GlyphRules::jisCode() {
  QFETCH(int, cp932);
  QFETCH(int, jis);
  QCOMPARE(GlyphRules::jisCode(cp932), jis);
}

QTEST_APPLESS_MAIN(tst_GlyphRules)
#include "tst_GlyphRules.moc"
