/*
 * Ties keys to the panel through window shortcuts: keys that stand for trip actions go to
 * PanelActions, while digits and the other entry keys go to the route entry, where the panel in
 * front decides what they do. The constructor does all the setup and needs a panel whose buttons
 * exist and whose announcement actions are already bound, because it writes tooltips straight onto
 * those controls.
 */
#include "panel/PanelKeyboard.h"

#include "common/ButtonGroupKeys.h"
#include "panel/ControlPanel.h"
#include "panel/KeypadEntry.h"
#include "panel/RouteEntryPanels.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QPushButton>
#include <QShortcut>

namespace soratobi {

namespace {

void addKeyTip(QWidget *control, const QString &keyName) {
  const QString tip = QStringLiteral("キーボード: ") + keyName;
  // A tip the control already has stays above the key's line.
  const QString old = control->toolTip();
  control->setToolTip(old.isEmpty() ? tip : old + QLatin1Char('\n') + tip);
}

// Serves the keypad keys, which are no trip actions of their own; a null, disabled or hidden
// button is left alone.
void press(QAbstractButton *button) {
  if (button && button->isEnabled() && button->isVisibleTo(button->window()))
    button->click();
}

} // namespace

PanelKeyboard::PanelKeyboard(ControlPanel &panel) : QObject(&panel), panel_(panel) {
  using Kind = TripAction::Kind;
  PanelActions &actions = panel_.actions();
  for (int d = 0; d <= 9; ++d) {
    // Each digit is bound twice, plain and with the keypad modifier, so 7 works from the main row
    // and from the number block.
    bind({Qt::Key_0 + d, int(Qt::KeypadModifier) | (Qt::Key_0 + d)}, [this, d] { typeKey(d); });
    addKeyTip(panel_.keypadKey(d), QString::number(d));
  }
  bind({Qt::Key_Slash, int(Qt::KeypadModifier) | Qt::Key_Slash},
       [this] { typeKey(KeypadEntry::RouteKey); });
  bind({Qt::Key_Asterisk, int(Qt::KeypadModifier) | Qt::Key_Asterisk},
       [this] { typeKey(KeypadEntry::SectionKey); });
  // Backspace, Right and Left repeat while held; the other keys bound here act once per press, so
  // holding Enter does not reset over and over.
  bind(
      {Qt::Key_Backspace}, [this] { deleteDigit(); }, true);
  bind({Qt::Key_F2}, [this] { switchEntryPanels(); });

  bind({Qt::Key_Return, Qt::Key_Enter, int(Qt::KeypadModifier) | Qt::Key_Enter},
       [&actions] { actions.press(Kind::Reset); });
  bind(
      {Qt::Key_Right}, [&actions] { actions.press(Kind::StepForward); }, true);
  bind(
      {Qt::Key_Left}, [&actions] { actions.press(Kind::StepBack); }, true);
  bind({Qt::Key_PageDown}, [&actions] { actions.press(Kind::AnnounceNext); });
  bind({Qt::Key_PageUp}, [&actions] { actions.press(Kind::AnnounceBack); });
  bind({Qt::Key_Escape}, [&actions] { actions.press(Kind::AnnounceStop); });

  addKeyTip(panel_.keypadKey(KeypadEntry::RouteKey), QStringLiteral("/"));
  addKeyTip(panel_.keypadKey(KeypadEntry::SectionKey), QStringLiteral("*"));
  addKeyTip(panel_.resetButton(0), QStringLiteral("Enter"));
  addKeyTip(panel_.resetButton(1), QStringLiteral("Enter"));
  addKeyTip(panel_.stepForwardButton(), QStringLiteral("→"));
  addKeyTip(panel_.stepBackButton(), QStringLiteral("←"));
  addKeyTip(actions.control(Kind::AnnounceNext), QStringLiteral("Page Down"));
  addKeyTip(actions.control(Kind::AnnounceBack), QStringLiteral("Page Up"));
  addKeyTip(actions.control(Kind::AnnounceStop), QStringLiteral("Esc"));

  // Left and Right step the board: Up and Down choose the backlight.
  new ButtonGroupKeys(*panel_.backlightButton(0)->group(), {Qt::Key_Up}, {Qt::Key_Down});
}

void PanelKeyboard::bind(const QList<int> &keys, const std::function<void()> &run, bool repeats) {
  for (int key : keys) {
    auto *s = new QShortcut(QKeySequence(key), &panel_);
    // The keys work whichever child of the panel's window has the focus.
    s->setContext(Qt::WindowShortcut);
    s->setAutoRepeat(repeats);
    // With this as the context the connection ends with the keyboard object, although the shortcut
    // belongs to the panel.
    connect(s, &QShortcut::activated, this, run);
  }
}

void PanelKeyboard::typeKey(int index) {
  RouteEntryPanels &entry = panel_.routeEntry();
  // With the lists in front only indexes 0 to 9 act; 10 and 11 start a number on the keypad and do
  // nothing here.
  if (entry.front() == RouteEntryPanels::Keypad)
    press(entry.keypadKey(index));
  else if (index <= 9 && entry.panel(RouteEntryPanels::Lists)->isEnabled())
    entry.chooseInFocusedList(index);
}

void PanelKeyboard::deleteDigit() {
  RouteEntryPanels &entry = panel_.routeEntry();
  QGroupBox *front = entry.panel(entry.front());
  // No button is clicked on this path, so the group itself must be asked whether it takes input.
  if (!front->isEnabled())
    return;
  if (entry.front() == RouteEntryPanels::Keypad)
    entry.deleteDigit();
  else
    entry.chooseInFocusedList(std::nullopt);
}

void PanelKeyboard::switchEntryPanels() {
  RouteEntryPanels &entry = panel_.routeEntry();
  if (entry.panel(entry.front())->isEnabled())
    entry.switchPanels();
}

} // namespace soratobi
