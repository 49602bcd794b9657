#pragma once

#include <QPushButton>

namespace soratobi {

// A push button whose caption wraps onto several lines when it is wider
// than the button, as the panel's narrow buttons ("データ送り") need.
class WrapButton : public QPushButton {
  Q_OBJECT
public:
  using QPushButton::QPushButton;

protected:
  void paintEvent(QPaintEvent *event) override;
};

} // namespace soratobi
