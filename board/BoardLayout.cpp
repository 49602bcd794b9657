/*
 * Works out the places of the board's children from tables and constants in twips. A cell or label
 * number counted from 1 becomes a row and a column of a grid of 4 by 10, and twipsRect rounds
 * left, top, width and height separately.
 */
#include "board/BoardLayout.h"

#include <array>

namespace soratobi {

namespace BoardLayout {

namespace {

constexpr std::array<int, 10> CellLeft{1635, 2523, 3411, 4299, 5187, 6075, 6963, 7851, 8739, 9630};
constexpr std::array<int, 10> LabelLeft{1635, 2520, 3405, 4305, 5190, 6075, 6960, 7845, 8745, 9630};
constexpr std::array<int, 4> CellTop{540, 1290, 2055, 2805};
constexpr std::array<int, 4> LabelTop{225, 960, 1725, 2490};

constexpr int CellWidth = 780;
constexpr int CellHeight = 300;
constexpr int LabelHeight = 240;

// Needs i of at least 1: 10 gives row 0, column 9, and 11 gives row 1, column 0.
int row(int i) { return (i - 1) / 10; }
int column(int i) { return (i - 1) % 10; }

} // namespace

int toPixels(int twips) {
  const int half = TwipsPerPixel / 2;
  // Integer division cuts towards 0, so negatives are mirrored: 2523 gives 2530 / 15 = 168, and
  // -105 gives -(112 / 15) = -7.
  return twips >= 0 ? (twips + half) / TwipsPerPixel : -((-twips + half) / TwipsPerPixel);
}

QRect twipsRect(int left, int top, int width, int height) {
  return QRect(toPixels(left), toPixels(top), toPixels(width), toPixels(height));
}

QRect fareCellRect(int i) {
  // Keeps the table lookups in bounds; other numbers get a null rectangle.
  if (i < 1 || i > 40)
    return QRect();
  return twipsRect(CellLeft[column(i)], CellTop[row(i)], CellWidth, CellHeight);
}

QRect labelRect(int i) {
  if (i < 1 || i > 40)
    return QRect();
  int left = LabelLeft[column(i)];
  int top = LabelTop[row(i)];
  // Two labels stand slightly off the grid.
  if (i == 1)
    left = 1650;
  if (i == 2)
    top = 210;
  return twipsRect(left, top, CellWidth, LabelHeight);
}

QRect spareCellRect() { return twipsRect(2100, -105, CellWidth, CellHeight); }

QRect timeCellRect(int i) { return twipsRect(i == 0 ? 5445 : 5850, -105, 390, CellHeight); }

QRect spareLabelRect() { return twipsRect(1185, -90, CellWidth, LabelHeight); }

QRect stopNameRect() { return twipsRect(510, 270, 525, 2880); }

} // namespace BoardLayout

} // namespace soratobi
