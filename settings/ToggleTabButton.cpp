/*
 * Paints a radio button as a flat tab, from the background up to the focus mark.
 */
#include "settings/ToggleTabButton.h"

#include <QPainter>

namespace soratobi {

void ToggleTabButton::paintEvent(QPaintEvent *) {
  QPainter p(this);
  const QRect r = rect();
  p.fillRect(r, isChecked() ? QColor(0xa8, 0xa8, 0xa8) : QColor(0xd4, 0xd4, 0xd4));
  p.setPen(QColor(0x80, 0x80, 0x80));
  // A one-pixel outline extends one pixel past the rectangle's size, so the rectangle is shrunk to
  // keep the right and bottom edges visible.
  p.drawRect(r.adjusted(0, 0, -1, -1));
  p.setPen(
      palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText));
  p.drawText(r.adjusted(7, 1, -1, -1), Qt::AlignLeft | Qt::AlignVCenter, text());
  if (hasFocus()) {
    p.setPen(QPen(Qt::black, 1, Qt::DotLine));
    p.drawRect(r.adjusted(2, 2, -3, -3));
  }
}

// The whole face takes the click, not only the caption.
bool ToggleTabButton::hitButton(const QPoint &pos) const { return rect().contains(pos); }

} // namespace soratobi
