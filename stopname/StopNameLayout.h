#pragma once

#include <QString>
#include <QStringList>

namespace soratobi {

// Where the cells of a stop name go on the strip. A cell is two bytes of
// the name in code page 932: one full-width character or two half-width
// ones. Names of up to six cells stand still with a spacing that depends
// on their length; from seven cells on the strip grows to 32 pixels a cell
// and scrolls.
class StopNameLayout {
public:
  static constexpr int WindowHeight = 192;
  static constexpr int CellPitch = 32;
  static constexpr int ScrollCells = 7;

  int top = 0;   // S: the first cell's top
  int pitch = 0; // P: from one cell's top to the next
  int stripHeight = WindowHeight;

  // The layout for n whole 2-byte cells; mode is the widget's Mode, which
  // only matters for two cells.
  static StopNameLayout forCells(int n, int mode);

  // n: the number of whole 2-byte cells of name.
  static int cellCount(const QString &name);
  // The cells of name in order: bytes 2i-1 and 2i of its code page 932
  // form (the last cell of an odd length holds one byte). A cut through a
  // double-byte character gives whatever those bytes decode to.
  static QStringList cellTexts(const QString &name);

  bool scrolls() const { return stripHeight > WindowHeight; }
  int cellTop(int i) const { return top + pitch * i; }
};

} // namespace soratobi
