#include "settings/ColorButton.h"

ColorButton::ColorButton(QWidget *parent) : QPushButton(parent) {
  setAutoFillBackground(true);
  setValue(0);
}

QColor ColorButton::toQColor(uint32_t v) {
  return QColor(int(v & 0xFF), int((v >> 8) & 0xFF), int((v >> 16) & 0xFF));
}

uint32_t ColorButton::fromQColor(const QColor &c) {
  return uint32_t(c.red()) | (uint32_t(c.green()) << 8) | (uint32_t(c.blue()) << 16);
}

void ColorButton::setValue(uint32_t v) {
  const bool changed = v != value_;
  value_ = v;
  const QColor c = toQColor(v);
  setStyleSheet(QStringLiteral("QPushButton { background-color: %1; border: 1px solid #404040; }")
                    .arg(c.name()));
  if (changed)
    emit valueChanged(v);
}
