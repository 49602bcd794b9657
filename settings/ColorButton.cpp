/*
 * Paints a button entirely from one stored colour value, without the style's own button drawing.
 * setValue is the single way in: it stores the value, refreshes the spoken description and the
 * face, and signals only a real change.
 */
#include "settings/ColorButton.h"

#include <QPainter>

namespace soratobi {

ColorButton::ColorButton(QWidget *parent) : QPushButton(parent) {
  setAutoFillBackground(true);
  // The value is already 0, so this emits nothing but gives the description its first text.
  setValue(0);
}

void ColorButton::setValue(uint32_t v) {
  const bool changed = v != value_;
  value_ = v;
  const QColor c = color();
  setAccessibleDescription(
      QStringLiteral("赤 %1、緑 %2、青 %3").arg(c.red()).arg(c.green()).arg(c.blue()));
  update();
  if (changed)
    emit valueChanged(v);
}

void ColorButton::paintEvent(QPaintEvent *) {
  QPainter p(this);
  const QRect r = rect();
  p.fillRect(r, color());
  p.setPen(QColor(0x40, 0x40, 0x40));
  p.drawRect(r.adjusted(0, 0, -1, -1));
  if (!hasFocus())
    return;
  // Dark on light colours, light on dark ones.
  p.setPen(QPen(color().lightness() > 128 ? Qt::black : Qt::white, 1, Qt::DotLine));
  p.drawRect(r.adjusted(3, 3, -4, -4));
}

} // namespace soratobi
