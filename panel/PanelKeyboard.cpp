/*
 * Ties window-wide shortcuts to the control panel's buttons. A shortcut ends in press(), which
 * clicks the button, so the button's own handlers do the work. Digits go through typeDigit()
 * first, which looks at the entry panel in front.
 */
#include "panel/PanelKeyboard.h"

#include "common/ButtonGroupKeys.h"
#include "panel/ControlPanel.h"

#include <QButtonGroup>
#include <QPushButton>
#include <QShortcut>

namespace soratobi {

namespace {

// Keeps a tooltip the button already has and adds the key on a line below it.
void addKeyTip(QAbstractButton *button, const QString &keyName) {
  const QString tip = QStringLiteral("キーボード: ") + keyName;
  const QString old = button->toolTip();
  button->setToolTip(old.isEmpty() ? tip : old + QLatin1Char('\n') + tip);
}

// A null, disabled or hidden button is passed over, so a key cannot reach a control that the mouse
// could not.
void press(QAbstractButton *button) {
  if (button && button->isEnabled() && button->isVisibleTo(button->window()))
    button->click();
}

} // namespace

PanelKeyboard::PanelKeyboard(ControlPanel &panel) : QObject(&panel), panel_(panel) {
  for (int d = 0; d <= 9; ++d) {
    // Digits of the numeric pad arrive with KeypadModifier, so each digit needs a second key
    // sequence.
    for (int key : {Qt::Key_0 + d, int(Qt::KeypadModifier) | (Qt::Key_0 + d)}) {
      auto *s = new QShortcut(QKeySequence(key), &panel_);
      s->setContext(Qt::WindowShortcut);
      s->setAutoRepeat(false);
      connect(s, &QShortcut::activated, this, [this, d] { typeDigit(d); });
    }
    addKeyTip(panel_.keypadKey(d), QString::number(d));
  }

  bind({Qt::Key_Return, Qt::Key_Enter, int(Qt::KeypadModifier) | Qt::Key_Enter},
       [this] { return panel_.resetButton(panel_.frontEntryPanel()); });
  bind({Qt::Key_Right}, [this] { return panel_.stepForwardButton(); });
  bind({Qt::Key_Left}, [this] { return panel_.stepBackButton(); });
  bind({Qt::Key_PageDown}, [this] { return panel_.announceNextButton(); });
  bind({Qt::Key_PageUp}, [this] { return panel_.announceBackButton(); });
  bind({Qt::Key_Escape}, [this] { return panel_.stopAnnouncementButton(); });

  addKeyTip(panel_.resetButton(0), QStringLiteral("Enter"));
  addKeyTip(panel_.resetButton(1), QStringLiteral("Enter"));
  addKeyTip(panel_.stepForwardButton(), QStringLiteral("→"));
  addKeyTip(panel_.stepBackButton(), QStringLiteral("←"));
  addKeyTip(panel_.announceNextButton(), QStringLiteral("Page Down"));
  addKeyTip(panel_.announceBackButton(), QStringLiteral("Page Up"));
  addKeyTip(panel_.stopAnnouncementButton(), QStringLiteral("Esc"));

  // Left and Right step the board: Up and Down choose the backlight.
  new ButtonGroupKeys(*panel_.backlightButton(0)->group(), {Qt::Key_Up}, {Qt::Key_Down});
}

// target is called at each key press, not here, so Enter finds the Reset button of whichever panel
// is in front at that moment.
void PanelKeyboard::bind(const QList<int> &keys, const std::function<QAbstractButton *()> &target) {
  for (int key : keys) {
    auto *s = new QShortcut(QKeySequence(key), &panel_);
    s->setContext(Qt::WindowShortcut);
    // Only the stepping keys repeat while held; the others act once per press.
    s->setAutoRepeat(key == Qt::Key_Right || key == Qt::Key_Left);
    connect(s, &QShortcut::activated, this, [target] { press(target()); });
  }
}

void PanelKeyboard::typeDigit(int digit) {
  if (panel_.frontEntryPanel() != 1)
    return;
  press(panel_.keypadKey(digit));
}

} // namespace soratobi
