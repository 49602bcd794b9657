#pragma once

#include "common/WindowsColor.h"

#include <QPushButton>

#include <cstdint>

namespace soratobi {

// A push button that shows a colour as its face and holds it as its value.
// Values are in the settings file's order: red in the lowest byte, then
// green, then blue. Assistive technology reads the colour as the button's
// description ("赤 205、緑 209、青 134"); its name is the owner's to give.
class ColorButton : public QPushButton {
  Q_OBJECT
public:
  explicit ColorButton(QWidget *parent = nullptr);

  uint32_t value() const { return value_; }
  void setValue(uint32_t value);
  QColor color() const { return QColor(WindowsColor::toQRgb(value_)); }

signals:
  void valueChanged(uint32_t value);

protected:
  // The face is the colour in a thin dark frame; a dotted line inside it
  // shows the keyboard focus.
  void paintEvent(QPaintEvent *event) override;

private:
  uint32_t value_ = 0;
};

} // namespace soratobi
