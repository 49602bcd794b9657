/*
 * Decides how one cell is printed in vertical writing. lookup may swap the character, shift it or
 * ask for mirroring; cellCode then encodes the resulting text, and that number selects the face in
 * faceFor and, through jisCode, the glyph's place in the bitmap fonts. The functions keep no state
 * between calls.
 */
#include "stopname/GlyphRules.h"

#include "common/Cp932.h"

#include <array>

namespace soratobi {

namespace {

// The full-width brackets, arrows and symbols that vertical writing turns.
constexpr std::array<char16_t, 26> TurnedCharacters = {
    0xFF08, 0xFF09, 0x300E, 0x300F, 0x3014, 0x3015, 0x300C, 0x300D, 0xFF3B,
    0xFF3D, 0xFF1C, 0xFF1E, 0xFF5B, 0xFF5D, 0x3008, 0x3009, 0x300A, 0x300B,
    0x3010, 0x3011, 0xFF5E, 0xFF1D, 0x2192, 0x2190, 0x21D2, 0x21D4};

constexpr char16_t LongVowelMark = 0x30FC;
constexpr char16_t VerticalStroke = 0x4E28; // 丨
constexpr char16_t Saru = 0x7533;           // 申
constexpr char16_t Yama = 0x5C71;           // 山
constexpr char16_t FullStop = 0x3002;
constexpr char16_t Comma = 0x3001;

constexpr int FirstKanji = 0x889F;
constexpr int FirstFullWidthAlnum = 0x824F;
constexpr int LastFullWidthAlnum = 0x829A;

bool isTurned(char16_t c) {
  for (char16_t t : TurnedCharacters)
    if (t == c)
      return true;
  return false;
}

// Half-width codes and the 0 of an empty text count with the kanji; kana and full-width symbols,
// such as 0x82A0, lie between the two bounds.
bool goesWithKanji(int code) { return code >= FirstKanji || code <= 0xFF; }

} // namespace

GlyphRules::GlyphShape GlyphRules::lookup(const QString &cellText, int fontMode) {
  GlyphShape spec{cellText};
  if (cellText.size() != 1)
    return spec;
  const char16_t c = cellText.at(0).unicode();
  if (c == LongVowelMark) {
    spec.text = QString(QChar(VerticalStroke));
    return spec;
  }
  if (c == Saru || c == Yama) {
    // FontMode 0 and 2 print these two kanji in the gothic face; one scratch pixel here is two
    // pixels on the strip.
    spec.dx = (fontMode == 0 || fontMode == 2) ? 1 : 0;
    return spec;
  }
  if (c == FullStop || c == Comma) {
    // Moves the mark from the lower left of its cell to the upper right; Glyph16 drops pixels
    // pushed above row 0.
    spec.dx = 10;
    spec.dy = -10;
    return spec;
  }
  spec.transposed = isTurned(c);
  return spec;
}

int GlyphRules::cellCode(const QString &text) {
  const QByteArray bytes = Cp932::encode(text);
  if (bytes.isEmpty())
    return 0;
  const int lead = uint8_t(bytes.at(0));
  const bool doubleByte = (lead >= 0x81 && lead <= 0x9F) || (lead >= 0xE0 && lead <= 0xFC);
  if (!doubleByte || bytes.size() < 2)
    return lead;
  return lead * 256 + uint8_t(bytes.at(1));
}

GlyphRules::Face GlyphRules::faceFor(int fontMode, int cellCode) {
  switch (fontMode) {
  case 1: return Face::Mincho;
  case 2: return goesWithKanji(cellCode) ? Face::Gothic : Face::Mincho;
  case 3: return goesWithKanji(cellCode) ? Face::Mincho : Face::Gothic;
  case 4:
    return (cellCode >= FirstFullWidthAlnum && cellCode <= LastFullWidthAlnum) ? Face::Gothic
                                                                               : Face::Mincho;
  default: return Face::Gothic;
  }
}

QString GlyphRules::faceName(Face face) {
  return face == Face::Mincho ? QStringLiteral("ＭＳ 明朝") : QStringLiteral("ＭＳ ゴシック");
}

// For 0x889F the lead byte gives row (0x88 - 0x70) * 2 = 0x30 and the trail byte cell 0x9F - 0x7E
// = 0x21, so the result is 0x3021.
int GlyphRules::jisCode(int cellCode) {
  const int lead = cellCode >> 8;
  const int trail = cellCode & 0xFF;
  const bool leadOk = (lead >= 0x81 && lead <= 0x9F) || (lead >= 0xE0 && lead <= 0xEF);
  const bool trailOk = trail >= 0x40 && trail <= 0xFC && trail != 0x7F;
  if (!leadOk || !trailOk)
    return 0;
  // Each lead byte covers two JIS rows: trail bytes below 0x9F the odd
  // row, from 0x9F on the even one.
  int row = (lead <= 0x9F ? lead - 0x70 : lead - 0xB0) * 2;
  int cell;
  if (trail >= 0x9F) {
    cell = trail - 0x7E;
  } else {
    --row;
    // 0x7F is no trail byte, so one more is taken off from 0x80 on: 0x7E gives 0x5F and 0x80 gives
    // 0x60.
    cell = trail - (trail >= 0x80 ? 0x20 : 0x1F);
  }
  if (row < 0x21 || row > 0x7E || cell < 0x21 || cell > 0x7E)
    return 0;
  return row * 256 + cell;
}

} // namespace soratobi
