#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

#include <optional>

namespace soratobi {

// Where the board (and the control panel beside it, when it is shown) stands
// in a video frame, and at what density each is drawn: their own drawing at
// that many frame pixels to one of theirs. Plain geometry, no widget.
struct FrameLayout {
  // The frame, even in both directions.
  QSize frame;
  QRect board;
  // Empty when the panel is not shown.
  QRect panel;
  double density = 1.0;

  // The room left between the board and the panel, and around them, in the
  // board's own pixels.
  static constexpr int Gap = 8;

  // The frame of the board's own size times scale, padded to an even width
  // and height, with the board at its top-left.
  static FrameLayout ownSize(QSize board, int scale);
  // The board (and the panel, beside it or below it, whichever leaves
  // them larger) at the largest size that fits frame, centred in it; at a
  // whole scale instead when one is given (centred, or with its top-left
  // at place).
  static FrameLayout fitted(QSize frame, QSize board, std::optional<QSize> panel = std::nullopt,
                            std::optional<int> scale = std::nullopt,
                            std::optional<QPoint> place = std::nullopt);
};

} // namespace soratobi
