#pragma once

#include <QList>
#include <QPoint>
#include <QPointF>
#include <QRect>
#include <QSize>

#include <optional>

namespace soratobi {

// The board shown enlarged by a whole factor: each of its pixels stands as
// factor x factor pixels of the window showing it, with the board's top-left
// at the window's origin (a window of the enlarged board's size) or centred
// in a larger area (full screen). Plain geometry, no widget.
namespace ZoomGeometry {

// The factors a window of the board's own size can be chosen at.
constexpr int MinFactor = 1;
constexpr int MaxWindowFactor = 4;

// The largest whole factor at which board fits inside area; 1 when even the
// board's own size does not fit.
int fittingFactor(QSize area, QSize board);
// The board at factor centred in area, in the area's pixels. Where it does
// not fit, it reaches beyond the area evenly on both sides (a left-over odd
// pixel goes to the right and the bottom).
QRect centred(QSize area, QSize board, int factor);
// The largest factor (MinFactor to MaxWindowFactor) at which a window of the
// board's enlarged size fits whole inside area.
int largestWindowFactor(QSize area, QSize board);
// The screen (an index into screens) the board goes full screen on: the one
// it is seen on, unless the control panel stands there and another screen
// is free of it; the first such screen then, so that the panel stays in
// sight. Where no screen holds the board's centre, the first screen.
int fullScreenChoice(const QList<QRect> &screens, QPoint boardCentre,
                     const std::optional<QRect> &panel);
// The top-left of a window of size that should stand at wanted: moved back
// inside screen where the window would reach beyond its right or bottom
// edge, and flush with its left or top edge where the window is larger than
// the screen.
QPoint keptOnScreen(QPoint wanted, QSize size, const QRect &screen);

// A point of the window in the board's own pixels, with the board's top-left
// at origin of the window.
QPointF toBoard(QPointF windowPoint, QPoint origin, int factor);
// A rectangle of the board in the window's pixels.
QRect toWindow(const QRect &boardRect, QPoint origin, int factor);
// The rectangles of a region of the board (its window shape, a part to
// repaint) in the window's pixels.
QList<QRect> toWindow(const QList<QRect> &boardRects, QPoint origin, int factor);

} // namespace ZoomGeometry

} // namespace soratobi
