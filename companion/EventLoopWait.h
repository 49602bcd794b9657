#pragma once

#include "companion/UiWait.h"

#include <QObject>

// Waits in a local event loop that keeps painting and timers going but holds
// back keyboard and mouse input and close requests, so a click made during
// the wait can never run in the middle of the operation that waits.
class EventLoopWait : public QObject, public UiWait {
  Q_OBJECT
public:
  using QObject::QObject;
  void wait(int ms, const std::function<bool()> &until = {}) override;

protected:
  bool eventFilter(QObject *watched, QEvent *event) override;

private:
  int depth_ = 0;
};
