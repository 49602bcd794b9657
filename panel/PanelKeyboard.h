#pragma once

#include <QObject>

#include <functional>

class QAbstractButton;

namespace soratobi {

class ControlPanel;

// Keyboard operation of the control panel while it is the active window:
// the digit keys type on the keypad when the keypad is in front, Enter
// presses the front panel's Reset, Right and Left step forward and back,
// Page Down and Page Up press the announcements' "送り" and "戻し", and Esc
// presses "■". Each key presses its button as a click would, so a disabled
// button stays unpressed. The keys are shown in the buttons' tooltips.
// The backlight buttons are one Tab stop: Up and Down choose the mode
// before or after the chosen one, as a click on it would.
class PanelKeyboard : public QObject {
  Q_OBJECT
public:
  explicit PanelKeyboard(ControlPanel &panel);

private:
  void bind(const QList<int> &keys, const std::function<QAbstractButton *()> &target);
  void typeDigit(int digit);

  ControlPanel &panel_;
};

} // namespace soratobi
