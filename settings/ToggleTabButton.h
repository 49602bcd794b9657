#pragma once

#include <QRadioButton>

namespace soratobi {

// An option button drawn as a flat tab without an indicator: a grey face in
// a grey frame, darker while chosen, with its caption at the left.
class ToggleTabButton : public QRadioButton {
  Q_OBJECT
public:
  using QRadioButton::QRadioButton;

protected:
  void paintEvent(QPaintEvent *event) override;
  bool hitButton(const QPoint &pos) const override;
};

} // namespace soratobi
