#pragma once

#include <QList>
#include <QObject>

class QAbstractButton;
class QButtonGroup;

namespace soratobi {

// The keyboard for a group of push-style option buttons, one of them
// chosen (the backlight's OFF / ON1 / ON2, the options' page buttons): the
// group is one Tab stop, at the chosen button, and the given keys choose
// the button before or after the focused one, round the group and past
// disabled ones, as a click on it would; the focus goes with the choice.
// Qt leaves such a group with one Tab stop but no key to move within it.
class ButtonGroupKeys : public QObject {
  Q_OBJECT
public:
  // Lives as long as group.
  ButtonGroupKeys(QButtonGroup &group, QList<int> previousKeys, QList<int> nextKeys);

protected:
  bool eventFilter(QObject *watched, QEvent *event) override;

private:
  void followChoice(QAbstractButton *chosen);

  QButtonGroup &group_;
  QList<int> previousKeys_;
  QList<int> nextKeys_;
};

} // namespace soratobi
