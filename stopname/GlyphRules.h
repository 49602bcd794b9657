#pragma once

#include <QString>

namespace soratobi {

// How one cell of a stop name becomes a glyph: the character table of
// vertical writing (long-vowel mark as a vertical stroke, turned brackets
// and arrows, the small full stop and comma in the upper right) and the
// choice of face by FontMode and the cell's code page 932 code.
class GlyphRules {
public:
  enum class Face { Gothic, Mincho };

  // What to print for a cell, where on the scratch, and whether the
  // sampled glyph is mirrored at its main diagonal.
  struct GlyphShape {
    QString text;
    int dx = 0;
    int dy = 0;
    bool transposed = false;
  };

  static GlyphShape lookup(const QString &cellText, int fontMode);

  // The code page 932 code of the first character of text: its byte for a
  // single-byte character, lead byte * 256 + trail byte for a double-byte
  // one; 0 for an empty text.
  static int cellCode(const QString &text);

  static Face faceFor(int fontMode, int cellCode);
  // The display names of the two faces.
  static QString faceName(Face face);

  // The JIS X 0208 code (row + 0x20) * 256 + (cell + 0x20) of a
  // double-byte code page 932 code, or 0 when the code lies outside the
  // 94 x 94 table (user-defined and IBM extension rows, single bytes).
  static int jisCode(int cellCode);
};

} // namespace soratobi
