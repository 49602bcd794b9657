#pragma once

#include <QRectF>
#include <QSizeF>

namespace soratobi {

// Where the LCD board draws what, for a window of any size. Every length
// is in units of the window's height (1 unit = 1 pixel at 720 pixels high),
// so that the board looks the same at every size of one shape and a wider
// window shows more fares in a row.
struct LcdLayout {
  static constexpr double DesignHeight = 720.0;
  static constexpr double HeaderHeight = 64.0;
  static constexpr double NextStopHeight = 208.0;
  static constexpr double NoticeHeight = 48.0;
  static constexpr double HeadingHeight = 32.0;
  static constexpr double RowHeight = 46.0;
  static constexpr double CellWidthWithChild = 184.0;
  static constexpr double CellWidthAdultOnly = 120.0;
  static constexpr double Margin = 8.0;

  QSizeF size;
  double unit = 1.0;
  QRectF header;
  QRectF nextStop;
  QRectF fares; // the fare table with its headings
  QRectF notice;
  int columns = 0;
  int rows = 0;
  QSizeF cell;

  static LcdLayout of(QSizeF size, bool childColumn);

  int perPage() const { return columns * rows; }
  // The heading over column c.
  QRectF heading(int column) const;
  // The place of the i-th fare of a page (down each column, then across).
  QRectF cellAt(int i) const;
};

} // namespace soratobi
