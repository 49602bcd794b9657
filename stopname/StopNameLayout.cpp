/*
 * Converts a name's length in code page 932 bytes into cell positions and a strip height, and cuts
 * the name into matching two-byte pieces.
 */
#include "stopname/StopNameLayout.h"

#include "common/Cp932.h"

namespace soratobi {

StopNameLayout StopNameLayout::forCells(int n, int mode) {
  // Standing names are centred: three cells lie at 16, 80 and 144, leaving 16 pixels at both ends.
  switch (n) {
  case 0: return {0, 0, WindowHeight};
  case 1: return {80, 0, WindowHeight};
  case 2:
    return mode == 2 ? StopNameLayout{48, 64, WindowHeight} : StopNameLayout{32, 96, WindowHeight};
  case 3: return {16, 64, WindowHeight};
  case 4: return {8, 48, WindowHeight};
  case 5: return {4, 38, WindowHeight};
  case 6: return {0, CellPitch, WindowHeight};
  default:
    if (n < 0)
      return {0, 0, WindowHeight};
    return {0, CellPitch, CellPitch * n};
  }
}

int StopNameLayout::cellCount(const QString &name) { return lengthInBytes(name) / 2; }

QStringList StopNameLayout::cellTexts(const QString &name) {
  const int length = lengthInBytes(name);
  QStringList cells;
  // Rounding up keeps an odd last byte: 5 bytes give 3 cells.
  for (int i = 1; i <= (length + 1) / 2; ++i)
    cells << midBytes(name, 2 * i - 1, 2);
  return cells;
}

} // namespace soratobi
