#pragma once

#include <QString>
#include <QVariant>

namespace soratobi {

// The formatting rules of a digit cell: which text a value shows in a cell of
// `digitCount` positions with a given zero mode, zero fill and shift. The cell
// draws this text right-aligned over its row of unlit eights.
namespace DigitFormat {

// A number, or a text that reads as a number (surrounding blanks allowed).
bool isNumeric(const QVariant &value, double *number = nullptr);
// True for the empty text (an invalid value counts as empty).
bool isEmptyText(const QVariant &value);
// A value as text: numbers in plain decimal notation, texts unchanged.
QString toText(const QVariant &value);

// The zero rule (mode 0..3; other modes change nothing).
QVariant applyZeroMode(const QVariant &value, int zeroMode);
// Pads a numeric value to at least fillZero digits; -5 with 2 gives -05.
// Texts that do not read as a number, and fillZero <= 0, leave it unchanged.
QVariant applyFillZero(const QVariant &value, int fillZero);

// The whole rule: zero rule, zero fill, shift spaces, then the rightmost
// digitCount characters.
QString visibleText(const QVariant &value, int zeroMode, int fillZero, int shift, int digitCount);

// How a cell formats its value: the zero rule, the zero fill and the shift.
struct Format {
  int zeroMode = 0;
  int fillZero = 0;
  int shift = 0;
  bool operator==(const Format &) const = default;

  // The ranges a cell of digitCount positions keeps each to: a zero mode of 4 or
  // more is mode 0, the zero fill at most digitCount, the shift 0 to digitCount - 1.
  static int zeroModeWithin(int zeroMode);
  static int fillZeroWithin(int fillZero, int digitCount);
  static int shiftWithin(int shift, int digitCount);
  // This format with each value in its range for digitCount positions.
  Format within(int digitCount) const;
};
QString visibleText(const QVariant &value, const Format &format, int digitCount);

// The size classes of a cell (digit size 0..3; any other value is class 0):
// width of one digit position and height in twips, and the face size.
struct SizeClass {
  int widthTwips;
  int heightTwips;
  int pointSize;
};
SizeClass sizeClass(int digitSize);

} // namespace DigitFormat

} // namespace soratobi
