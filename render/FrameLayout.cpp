/*
 * Computes the rectangles of the board and the optional panel within a video frame of even sides.
 * ownSize derives the frame from the board, while fitted starts from a given frame, picks the
 * arrangement and the density, and then places the scaled rectangles. Sizes stay in the board's
 * own pixels until the density is known, and are rounded to frame pixels after that.
 */
#include "render/FrameLayout.h"

#include <algorithm>
#include <cmath>

namespace soratobi {

namespace {

// Rounds each odd side up by one: 303 x 150 becomes 304 x 150.
QSize evenSize(QSize size) {
  return {size.width() + size.width() % 2, size.height() + size.height() % 2};
}

QSize scaled(QSize size, double density) {
  return {int(std::lround(size.width() * density)), int(std::lround(size.height() * density))};
}

// The board and the panel side by side (beside) or one above the other,
// in their own pixels, with the gap between them.
QSize together(QSize board, QSize panel, bool beside) {
  if (beside)
    return {board.width() + FrameLayout::Gap + panel.width(),
            std::max(board.height(), panel.height())};
  return {std::max(board.width(), panel.width()),
          board.height() + FrameLayout::Gap + panel.height()};
}

// The tighter direction decides. A 1920 x 1080 frame with content of 200 x 100 gives 1904 / 200 =
// 9.52 and 1064 / 100 = 10.64, so 9.52. The floor of 0.01 keeps the density positive when the
// frame is no larger than its margins.
double fittingDensity(QSize frame, QSize content) {
  const double w = double(frame.width() - 2 * FrameLayout::Gap) / content.width();
  const double h = double(frame.height() - 2 * FrameLayout::Gap) / content.height();
  return std::max(0.01, std::min(w, h));
}

} // namespace

FrameLayout FrameLayout::ownSize(QSize board, int scale) {
  FrameLayout layout;
  layout.density = scale;
  layout.board = QRect(QPoint(0, 0), board * scale);
  layout.frame = evenSize(layout.board.size());
  return layout;
}

FrameLayout FrameLayout::fitted(QSize frame, QSize board, std::optional<QSize> panel,
                                std::optional<int> scale, std::optional<QPoint> place) {
  FrameLayout layout;
  layout.frame = evenSize(frame);
  bool beside = true;
  QSize content = board;
  if (panel) {
    const QSize row = together(board, *panel, true);
    const QSize column = together(board, *panel, false);
    // For a 200 x 200 board and a 100 x 200 panel in 1920 x 1080, the row (308 x 200) reaches 5.32
    // and the column (200 x 408) only 2.61, so they stand side by side. A tie also goes to the
    // row.
    beside = fittingDensity(layout.frame, row) >= fittingDensity(layout.frame, column);
    content = beside ? row : column;
  }
  // A given scale is used without a test of whether the content fits; content larger than the
  // frame then gets a negative origin when it is centred.
  layout.density = scale ? double(*scale) : fittingDensity(layout.frame, content);
  const QSize drawn = scaled(content, layout.density);
  const QPoint origin = place ? *place
                              : QPoint((layout.frame.width() - drawn.width()) / 2,
                                       (layout.frame.height() - drawn.height()) / 2);
  const QSize boardSize = scaled(board, layout.density);
  if (!panel) {
    layout.board = QRect(origin, boardSize);
    return layout;
  }
  const QSize panelSize = scaled(*panel, layout.density);
  const int gap = int(std::lround(Gap * layout.density));
  if (beside) {
    layout.board = QRect(origin + QPoint(0, (drawn.height() - boardSize.height()) / 2), boardSize);
    // QRect's right() is the last column inside the board, hence the + 1: a board from x = 0 and
    // 100 wide ends at 99, and with a gap of 8 the panel starts at 108. bottom() below works the
    // same way.
    layout.panel = QRect(QPoint(layout.board.right() + 1 + gap,
                                origin.y() + (drawn.height() - panelSize.height()) / 2),
                         panelSize);
  } else {
    layout.board = QRect(origin + QPoint((drawn.width() - boardSize.width()) / 2, 0), boardSize);
    layout.panel = QRect(QPoint(origin.x() + (drawn.width() - panelSize.width()) / 2,
                                layout.board.bottom() + 1 + gap),
                         panelSize);
  }
  return layout;
}

} // namespace soratobi
