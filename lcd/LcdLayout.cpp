/*
 * Splits a window into header, next-stop band, fare table and notice line, then cuts the table
 * into equal cells. An empty size gives a layout without rows or columns.
 */
#include "lcd/LcdLayout.h"

#include <algorithm>
#include <cmath>

namespace soratobi {

LcdLayout LcdLayout::of(QSizeF size, bool childColumn) {
  LcdLayout l;
  l.size = size;
  if (size.width() <= 0 || size.height() <= 0)
    return l;
  const double u = size.height() / DesignHeight;
  l.unit = u;
  const double w = size.width();
  l.header = QRectF(0, 0, w, HeaderHeight * u);
  l.nextStop = QRectF(0, l.header.bottom(), w, NextStopHeight * u);
  l.notice = QRectF(0, size.height() - NoticeHeight * u, w, NoticeHeight * u);
  l.fares = QRectF(Margin * u, l.nextStop.bottom() + Margin * u, w - 2 * Margin * u,
                   l.notice.top() - l.nextStop.bottom() - 2 * Margin * u);
  const double cellWidth = (childColumn ? CellWidthWithChild : CellWidthAdultOnly) * u;
  const double rowHeight = RowHeight * u;
  // A hair of rounding slack, so that a window of exactly n cells fits n.
  l.columns = std::max(1, int(std::floor(l.fares.width() / cellWidth + 1e-9)));
  // All heights scale with the window's, so this comes to 7 at any size: (384 - 32) / 46 = 7.65.
  l.rows = std::max(0, int(std::floor((l.fares.height() - HeadingHeight * u) / rowHeight + 1e-9)));
  // The columns share the left-over width: 1264 units with child fares hold 6 columns of 210.7,
  // not 184.
  l.cell = QSizeF(l.fares.width() / l.columns, rowHeight);
  return l;
}

QRectF LcdLayout::heading(int column) const {
  return QRectF(fares.left() + column * cell.width(), fares.top(), cell.width(),
                HeadingHeight * unit);
}

QRectF LcdLayout::cellAt(int i) const {
  if (rows <= 0)
    return {};
  // With 7 rows, fare 9 lands in column 1, row 2.
  const int column = i / rows;
  const int row = i % rows;
  return QRectF(fares.left() + column * cell.width(),
                fares.top() + HeadingHeight * unit + row * cell.height(), cell.width(),
                cell.height());
}

} // namespace soratobi
