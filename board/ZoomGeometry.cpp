/*
 * Fits a board enlarged by a whole factor into an area and converts between its pixels and the
 * window's, holding no state. The top-left of the rectangle from centred can serve as the origin
 * for toBoard and toWindow, which undo each other only with the same origin and factor.
 */
#include "board/ZoomGeometry.h"

#include <algorithm>

namespace soratobi {

namespace ZoomGeometry {

int fittingFactor(QSize area, QSize board) {
  if (board.isEmpty() || area.isEmpty())
    return MinFactor;
  const int across = area.width() / board.width();
  const int down = area.height() / board.height();
  return std::max(MinFactor, std::min(across, down));
}

int largestWindowFactor(QSize area, QSize board) {
  if (board.isEmpty())
    return MinFactor;
  // An empty area needs no check of its own: its quotient of zero or less is clamped up to
  // MinFactor.
  const int fits = std::min(area.width() / board.width(), area.height() / board.height());
  return std::clamp(fits, MinFactor, MaxWindowFactor);
}

int fullScreenChoice(const QList<QRect> &screens, QPoint boardCentre,
                     const std::optional<QRect> &panel) {
  if (screens.isEmpty())
    return -1;
  int seen = 0;
  for (int i = 0; i < screens.size(); ++i)
    if (screens[i].contains(boardCentre)) {
      seen = i;
      break;
    }
  if (!panel || !screens[seen].intersects(*panel))
    return seen;
  // The screen at seen fails this test too, so it is returned only when the panel touches every
  // screen.
  for (int i = 0; i < screens.size(); ++i)
    if (!screens[i].intersects(*panel))
      return i;
  return seen;
}

namespace {

// Where a span of length inside an extent of space starts when centred;
// a negative start when it is longer (floor of the half, so the odd pixel
// goes to the far side either way).
int centredStart(int space, int length) {
  const int rest = space - length;
  // Integer division drops the fraction towards zero, so the negative case rounds by hand: space
  // 10 and length 15 give -3, not -2.
  return rest >= 0 ? rest / 2 : -((-rest + 1) / 2);
}

int keptInside(int wanted, int length, int start, int extent) {
  // Also keeps the clamp below valid, as its upper bound would otherwise fall under start.
  if (length >= extent)
    return start;
  return std::clamp(wanted, start, start + extent - length);
}

} // namespace

QRect centred(QSize area, QSize board, int factor) {
  const QSize size = board * factor;
  return {
      QPoint(centredStart(area.width(), size.width()), centredStart(area.height(), size.height())),
      size};
}

QPoint keptOnScreen(QPoint wanted, QSize size, const QRect &screen) {
  if (screen.isEmpty())
    return wanted;
  return {keptInside(wanted.x(), size.width(), screen.left(), screen.width()),
          keptInside(wanted.y(), size.height(), screen.top(), screen.height())};
}

QPointF toBoard(QPointF windowPoint, QPoint origin, int factor) {
  return (windowPoint - QPointF(origin)) / factor;
}

QRect toWindow(const QRect &boardRect, QPoint origin, int factor) {
  // The origin is in window pixels, so it is added after scaling.
  return {boardRect.topLeft() * factor + origin, boardRect.size() * factor};
}

QList<QRect> toWindow(const QList<QRect> &boardRects, QPoint origin, int factor) {
  QList<QRect> rects;
  rects.reserve(boardRects.size());
  for (const QRect &r : boardRects)
    rects.append(toWindow(r, origin, factor));
  return rects;
}

} // namespace ZoomGeometry

} // namespace soratobi
