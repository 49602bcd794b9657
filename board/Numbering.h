#pragma once

#include <QString>

#include <array>
#include <optional>

namespace soratobi {

// Ticket-number captions of the forty labels above the fare cells, by the
// numbering scheme chosen in the options (0..11, the list position).
namespace Numbering {

enum class LabelFace {
  Num5,     // "M_Num5" 12 pt, the labels' own face
  PGothic11 // "ＭＳ Ｐゴシック" 11 pt, for a caption of passengers without ticket
};

// What one numbering pass writes: the face of label 1, and per label 1..40
// (index 0..39) the new caption or nothing when that label keeps its own.
struct Plan {
  LabelFace firstFace = LabelFace::Num5;
  std::array<std::optional<QString>, 40> captions{};
};

// A number in caption form: decimal, two digits at least when padOneDigit,
// every digit full-width (１２, ０１).
QString caption(int number, bool padOneDigit);
// Label 1's caption for the schemes without a ticket ("な し", "無 券",
// "券なし", "券無し"); empty for 10, 11 and anything else.
QString firstCellText(int scheme);
Plan plan(int scheme, bool padOneDigit);

} // namespace Numbering

} // namespace soratobi
