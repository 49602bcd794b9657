#pragma once

#include "trip/TripAction.h"

#include <QList>
#include <QObject>

#include <array>
#include <functional>

class QAbstractButton;

namespace soratobi {

// The presses of the driver's that a trip action stands for, and the one
// way in for each of them, wherever it comes from: a click or an
// assistive action on the panel's button, a key of the panel, a trip
// script played on the panel, a remote control. Each kind is bound to the
// control that makes it and to what it does; a press made here goes
// through that control as a click would, so what the control would not
// take now (disabled, hidden, anything while input is held back during a
// Reset's lamp test) is not taken. Every press taken is told, as it is made
// and before what it starts.
class PanelActions : public QObject {
  Q_OBJECT
public:
  using Kind = TripAction::Kind;

  explicit PanelActions(QObject *parent = nullptr);

  // While heldBack() is true nothing is taken (the lamp test).
  void setHeldBack(std::function<bool()> heldBack) { heldBack_ = std::move(heldBack); }

  // kind is made by a click on button (checked or not as the click left
  // it), and does run. A backlight mode has a button of its own.
  void bind(Kind kind, QAbstractButton *button, std::function<void()> run);
  void bindBacklight(int mode, QAbstractButton *button, std::function<void()> run);
  // A Reset is made by a click on one of buttons, each its entry panel's
  // Reset, and is pressed here on front(), the index of the panel in front.
  // entered(i) is the Reset as panel i stands (the route and section
  // entered), enter() enters an action's own route and section on the
  // panel in front before the press, and run(i) resets with what panel i
  // has entered.
  struct ResetEntry {
    QList<QAbstractButton *> buttons;
    std::function<int()> front;
    std::function<TripAction(int panel)> entered;
    std::function<void(const TripAction &)> enter;
    std::function<void(int panel)> run;
  };
  void bindReset(ResetEntry entry);

  // Presses what action stands for as the driver would; false when the
  // panel does not take it now. A Reset enters its own route and section
  // first (without them it takes what is entered); a route or section the
  // entry cannot take refuses the whole press. End presses nothing.
  bool press(const TripAction &action);
  bool press(Kind kind);
  // The control that makes kind (for the backlight, OFF's), or none.
  QAbstractButton *control(Kind kind) const;
  // Whether press(action) would be taken now.
  bool isEnabled(const TripAction &action) const;
  bool isEnabled(Kind kind) const;

signals:
  // A press taken, as it is made; a Reset with the route and section
  // entered, the time left at 0.
  void pressed(const TripAction &action);
  // A bound control was enabled or disabled, shown or hidden, or a Reset
  // has run (its lamp test over): isEnabled may answer otherwise now.
  void enabledChanged();

protected:
  bool eventFilter(QObject *watched, QEvent *event) override;

private:
  // The control that makes action, or none.
  QAbstractButton *controlFor(const TripAction &action) const;
  void watch(QAbstractButton *button);
  void take(const TripAction &action, const std::function<void()> &run);

  std::function<bool()> heldBack_;
  std::array<QAbstractButton *, 10> kinds_{}; // by Kind
  std::array<QAbstractButton *, 3> backlights_{};
  ResetEntry reset_;
};

} // namespace soratobi
