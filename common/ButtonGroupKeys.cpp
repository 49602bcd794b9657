/*
 * Moves the choice within a button group by key and keeps the Tab stop on the chosen button. The
 * constructor watches the buttons the group holds at that moment, so they must be added first. A
 * key press only clicks and focuses the next usable button; the toggle signal from that click then
 * updates the focus policies.
 */
#include "common/ButtonGroupKeys.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QKeyEvent>

namespace soratobi {

ButtonGroupKeys::ButtonGroupKeys(QButtonGroup &group, QList<int> previousKeys, QList<int> nextKeys)
    : QObject(&group), group_(group), previousKeys_(std::move(previousKeys)),
      nextKeys_(std::move(nextKeys)) {
  for (QAbstractButton *b : group_.buttons())
    b->installEventFilter(this);
  connect(&group_, &QButtonGroup::buttonToggled, this, [this](QAbstractButton *b, bool checked) {
    if (checked)
      followChoice(b);
  });
  followChoice(group_.checkedButton());
}

// The Tab stop is the chosen button; the others take the focus by a click
// only.
void ButtonGroupKeys::followChoice(QAbstractButton *chosen) {
  if (!chosen)
    return;
  for (QAbstractButton *b : group_.buttons())
    b->setFocusPolicy(b == chosen ? Qt::StrongFocus : Qt::ClickFocus);
}

bool ButtonGroupKeys::eventFilter(QObject *watched, QEvent *event) {
  if (event->type() != QEvent::KeyPress)
    return QObject::eventFilter(watched, event);
  const int key = static_cast<QKeyEvent *>(event)->key();
  const bool back = previousKeys_.contains(key);
  if (!back && !nextKeys_.contains(key))
    return QObject::eventFilter(watched, event);
  const QList<QAbstractButton *> buttons = group_.buttons();
  const qsizetype from = buttons.indexOf(static_cast<QAbstractButton *>(watched));
  if (from < 0)
    return QObject::eventFilter(watched, event);
  const qsizetype n = buttons.size();
  for (qsizetype step = 1; step < n; ++step) {
    // Adding n - step keeps the index from going negative: with 3 buttons, one step back from 0 is
    // (0 + 2) % 3 = 2.
    QAbstractButton *b = buttons[(from + (back ? n - step : step)) % n];
    if (b->isEnabled() && b->isVisibleTo(b->window())) {
      b->click();
      b->setFocus(Qt::TabFocusReason);
      break;
    }
  }
  // The key is consumed even when no other button can be chosen.
  return true;
}

} // namespace soratobi
