#pragma once

#include <QObject>

#include <functional>

class QAbstractButton;

namespace soratobi {

class ControlPanel;

// Keyboard operation of the control panel while it is the active window.
// On the keypad in front the digit keys type, "/" presses "系統", "*"
// presses "区間" and Backspace takes the last digit back; on the lists in
// front a digit key chooses that digit in the list with the focus, and
// Backspace takes its choice back. F2
// switches between the lists and the keypad. Enter presses the front
// panel's Reset, Right and Left step forward and back, Page Down and Page
// Up press the announcements' "送り" and "戻し", and Esc presses "■": each
// through the panel's actions, as a click would, so what the panel does not
// take now stays unpressed. The keys are shown in the controls' tooltips.
// The backlight buttons are one Tab stop: Up and Down choose the mode
// before or after the chosen one, as a click on it would.
class PanelKeyboard : public QObject {
  Q_OBJECT
public:
  explicit PanelKeyboard(ControlPanel &panel);

private:
  void bind(const QList<int> &keys, const std::function<void()> &run, bool repeats = false);
  void typeKey(int index);
  void deleteDigit();
  void switchEntryPanels();

  ControlPanel &panel_;
};

} // namespace soratobi
