#pragma once

#include "common/Clock.h"
#include "common/UiWait.h"
#include "common/WaitTimer.h"

#include <QList>
#include <QObject>
#include <QPointer>

class QAbstractButton;
class QWidget;

namespace soratobi {

// Waits in a local event loop that keeps the windows painting and the
// timers going, and ends within a frame after its time on the clock, even
// when the timer fires early or late.
//
// While it waits, no input changes anything: mouse, keys, shortcuts and
// the actions of assistive technology are dropped (its questions are still
// answered), so nothing can run in the middle of the operation that waits.
// A request to close a window is held and made again once the outermost
// wait has ended, so its question comes up then. A dialog that opens during
// the wait takes its input as usual.
class EventLoopWait : public QObject, public UiWait {
  Q_OBJECT
public:
  // How often until() is asked.
  static constexpr int PollMs = 5;

  // Without a clock the wait keeps its own; without a timer it sleeps on
  // Qt's precise timer.
  explicit EventLoopWait(const Clock *clock = nullptr, WaitTimer *timer = nullptr,
                         QObject *parent = nullptr);
  void wait(int ms, const std::function<bool()> &until = {}) override;

  // True while a wait runs and input is held back.
  bool holdingInput() const { return depth_ > 0; }
  // True when no wait runs and no click held back during one is still to
  // come.
  bool idle() const { return depth_ == 0 && quietClicks_.isEmpty(); }

protected:
  bool eventFilter(QObject *watched, QEvent *event) override;

private:
  void answerQuietly(QObject *watched, QEvent *event);
  void releaseFilterIfIdle();
  void holdClose(QWidget *window);
  void closeHeldWindows();

  SystemClock ownClock_;
  WaitTimer ownTimer_;
  const Clock &clock_;
  WaitTimer &timer_;
  int depth_ = 0;
  QPointer<QWidget> modalAtStart_;
  QList<QPointer<QWidget>> heldCloses_;
  // Buttons that an assistive action has started to click during a wait;
  // their click comes a moment later and is made to change nothing.
  QList<QPointer<QAbstractButton>> quietClicks_;
};

} // namespace soratobi
