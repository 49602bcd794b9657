/*
 * Funnels clicks and programmatic presses into one route: press() asks isEnabled, finds the button
 * through controlFor and clicks it, and the handlers connected by the bind methods emit pressed
 * and then run the work. The button tables are the shared state, and a kind can be pressed only
 * after its bind method has filled its slot. An event filter on the same buttons reports changes
 * that may alter what isEnabled answers.
 */
#include "panel/PanelActions.h"

#include "route/RouteNumber.h"

#include <QAbstractButton>
#include <QEvent>

namespace soratobi {

PanelActions::PanelActions(QObject *parent) : QObject(parent) {}

void PanelActions::watch(QAbstractButton *button) {
  button->installEventFilter(this);
  connect(button, &QObject::destroyed, this, [this, button] {
    for (QAbstractButton *&b : kinds_)
      if (b == button)
        b = nullptr;
    for (QAbstractButton *&b : backlights_)
      if (b == button)
        b = nullptr;
    reset_.buttons.replace(reset_.buttons.indexOf(button), nullptr);
  });
}

void PanelActions::bind(Kind kind, QAbstractButton *button, std::function<void()> run) {
  kinds_.at(size_t(kind)) = button;
  watch(button);
  TripAction action;
  action.kind = kind;
  connect(button, &QAbstractButton::clicked, this,
          [this, action, run = std::move(run)] { take(action, run); });
}

void PanelActions::bindBacklight(int mode, QAbstractButton *button, std::function<void()> run) {
  backlights_.at(size_t(mode)) = button;
  watch(button);
  TripAction action;
  action.kind = Kind::Backlight;
  action.backlight = mode;
  connect(button, &QAbstractButton::clicked, this,
          [this, action, run = std::move(run)] { take(action, run); });
}

void PanelActions::bindReset(ResetEntry entry) {
  reset_ = std::move(entry);
  for (int i = 0; i < reset_.buttons.size(); ++i) {
    QAbstractButton *button = reset_.buttons[i];
    watch(button);
    connect(button, &QAbstractButton::clicked, this, [this, i] {
      // The entry is read at the click and before run, so observers get the digits this Reset
      // starts from.
      emit pressed(reset_.entered(i));
      reset_.run(i);
      // Its lamp test, which held every press back, is over.
      emit enabledChanged();
    });
  }
}

void PanelActions::take(const TripAction &action, const std::function<void()> &run) {
  // An empty run still reports its press.
  emit pressed(action);
  if (run)
    run();
}

QAbstractButton *PanelActions::controlFor(const TripAction &action) const {
  switch (action.kind) {
  case Kind::Reset: {
    // Without a front callback the index is -1 and the range test yields no control, so a Reset is
    // refused until bindReset has been called.
    const int front = reset_.front ? reset_.front() : -1;
    return front >= 0 && front < reset_.buttons.size() ? reset_.buttons[front] : nullptr;
  }
  case Kind::Backlight:
    // Modes 0 to 2 have a slot; mode 3 gives null, which isEnabled turns into a refusal.
    return action.backlight >= 0 && action.backlight < int(backlights_.size())
               ? backlights_[size_t(action.backlight)]
               : nullptr;
  case Kind::End: return nullptr;
  default: return kinds_.at(size_t(action.kind));
  }
}

QAbstractButton *PanelActions::control(Kind kind) const {
  TripAction action;
  action.kind = kind;
  return controlFor(action);
}

bool PanelActions::isEnabled(const TripAction &action) const {
  if (heldBack_ && heldBack_())
    return false;
  if (action.kind == Kind::Reset) {
    // Checked before press() enters anything, so a refused number leaves the entry panel as it
    // was.
    if (action.route && !RouteNumber::isRoute(*action.route))
      return false;
    if (action.section && !RouteNumber::isSection(*action.section))
      return false;
  }
  const QAbstractButton *control = controlFor(action);
  // Visibility is measured up to the window only: a button hidden inside the panel is refused, but
  // a window that is itself not shown does not matter.
  return control && control->isEnabled() && control->isVisibleTo(control->window());
}

bool PanelActions::isEnabled(Kind kind) const {
  TripAction action;
  action.kind = kind;
  return isEnabled(action);
}

bool PanelActions::press(const TripAction &action) {
  if (!isEnabled(action))
    return false;
  // The click handler reads the numbers back through entered(), so they must be in place before
  // the click.
  if (action.kind == Kind::Reset && reset_.enter)
    reset_.enter(action);
  controlFor(action)->click();
  return true;
}

bool PanelActions::press(Kind kind) {
  TripAction action;
  action.kind = kind;
  return press(action);
}

bool PanelActions::eventFilter(QObject *watched, QEvent *event) {
  switch (event->type()) {
  case QEvent::EnabledChange:
  case QEvent::Show:
  case QEvent::Hide:
  case QEvent::ShowToParent:
  case QEvent::HideToParent: emit enabledChanged(); break;
  default: break;
  }
  return QObject::eventFilter(watched, event);
}

} // namespace soratobi
