#pragma once

#include <QRadioButton>

namespace soratobi {

// An option button whose caption wraps onto further lines beside its
// indicator, for the options' long explanatory choices.
class WrapRadioButton : public QRadioButton {
  Q_OBJECT
public:
  using QRadioButton::QRadioButton;

protected:
  void paintEvent(QPaintEvent *event) override;
  bool hitButton(const QPoint &pos) const override;
};

} // namespace soratobi
