#include "common/EventLoopWait.h"

#include "common/WidgetStateGuard.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCloseEvent>
#include <QEvent>
#include <QEventLoop>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <climits>
#include <utility>

namespace soratobi {

namespace {

bool isUserInput(QEvent::Type t) {
  switch (t) {
  case QEvent::MouseButtonPress:
  case QEvent::MouseButtonRelease:
  case QEvent::MouseButtonDblClick:
  case QEvent::MouseMove:
  case QEvent::KeyPress:
  case QEvent::KeyRelease:
  case QEvent::Wheel:
  case QEvent::TouchBegin:
  case QEvent::TouchUpdate:
  case QEvent::TouchEnd:
  case QEvent::TouchCancel:
  case QEvent::TabletPress:
  case QEvent::TabletMove:
  case QEvent::TabletRelease:
  case QEvent::InputMethod:
  case QEvent::ContextMenu:
  case QEvent::DragEnter:
  case QEvent::DragMove:
  case QEvent::Drop:
  case QEvent::NativeGesture:
  case QEvent::Gesture:
  case QEvent::NonClientAreaMouseButtonPress:
  case QEvent::NonClientAreaMouseButtonRelease:
  case QEvent::NonClientAreaMouseButtonDblClick: return true;
  default: return false;
  }
}

// Qt's bridge to the accessibility bus receives each call of a screen
// reader or another assistive tool as one event.
bool isAssistiveBridge(const QObject *o) {
  return qstrcmp(o->metaObject()->className(), "AtSpiAdaptor") == 0;
}

// The dialog that holds the other windows, if any; none without widgets.
QWidget *activeModal() {
  return qobject_cast<QApplication *>(QCoreApplication::instance())
             ? QApplication::activeModalWidget()
             : nullptr;
}

} // namespace

EventLoopWait::EventLoopWait(const Clock *clock, WaitTimer *timer, QObject *parent)
    : QObject(parent), clock_(clock ? *clock : ownClock_), timer_(timer ? *timer : ownTimer_) {}

bool EventLoopWait::eventFilter(QObject *watched, QEvent *event) {
  const QEvent::Type t = event->type();
  if (t == QEvent::Timer && !quietClicks_.isEmpty()) {
    auto *button = qobject_cast<QAbstractButton *>(watched);
    if (button && quietClicks_.contains(button)) {
      answerQuietly(watched, event);
      if (!button->isDown())
        quietClicks_.removeAll(button);
      releaseFilterIfIdle();
      return true;
    }
  }
  if (depth_ == 0)
    return QObject::eventFilter(watched, event);
  // A dialog opened during the wait holds the other windows itself, and
  // must take its own input or the wait could never end.
  QWidget *modal = activeModal();
  if (modal && modal != modalAtStart_)
    return QObject::eventFilter(watched, event);

  switch (t) {
  case QEvent::ShortcutOverride:
    // Taken as an ordinary key, so no shortcut fires; the key press that
    // follows is dropped below.
    event->accept();
    return true;
  case QEvent::Shortcut: event->ignore(); return true;
  case QEvent::Close:
    if (watched->isWidgetType() && event->spontaneous() &&
        static_cast<QWidget *>(watched)->isWindow()) {
      holdClose(static_cast<QWidget *>(watched));
      event->ignore();
      return true;
    }
    break;
  case QEvent::MetaCall:
    if (isAssistiveBridge(watched)) {
      answerQuietly(watched, event);
      return true;
    }
    break;
  default:
    if (isUserInput(t) && (watched->isWidgetType() || watched->isWindowType())) {
      event->ignore();
      return true;
    }
    break;
  }
  return QObject::eventFilter(watched, event);
}

// Lets the receiver handle the event (a question is answered) but puts back
// whatever it changed on the widgets, with no handler run.
void EventLoopWait::answerQuietly(QObject *watched, QEvent *event) {
  const WidgetStateGuard keep;
  watched->event(event);
  for (QAbstractButton *b : keep.pushedDown()) {
    if (!quietClicks_.contains(b))
      quietClicks_.append(b);
  }
}

// The filter stays while a quiet click is still to come.
void EventLoopWait::releaseFilterIfIdle() {
  quietClicks_.removeAll(nullptr);
  if (depth_ == 0 && quietClicks_.isEmpty() && QCoreApplication::instance())
    QCoreApplication::instance()->removeEventFilter(this);
}

void EventLoopWait::holdClose(QWidget *window) {
  if (!heldCloses_.contains(window))
    heldCloses_.append(window);
}

// Asks each held window again, as the window manager would.
void EventLoopWait::closeHeldWindows() {
  if (depth_ > 0)
    return; // the end of that wait comes back here
  const QList<QPointer<QWidget>> held = std::exchange(heldCloses_, {});
  for (const QPointer<QWidget> &w : held) {
    if (!w || !w->isVisible() || !w->windowHandle())
      continue;
    QCloseEvent close;
    QCoreApplication::sendEvent(w->windowHandle(), &close);
  }
}

void EventLoopWait::wait(int ms, const std::function<bool()> &until) {
  if (ms <= 0)
    return;
  QCoreApplication *app = QCoreApplication::instance();
  if (!app)
    return;
  // First in the line of filters, ahead of any installed since the last
  // wait.
  if (depth_++ == 0) {
    app->installEventFilter(this);
    modalAtStart_ = activeModal();
  }

  // The timer is only asked for the time that is left: however early or
  // late it fires, the clock decides when the wait is over.
  const qint64 end = clock_.elapsedMs() + ms;
  QEventLoop loop;
  bool done = false;
  std::function<void()> check = [&] {
    const qint64 left = end - clock_.elapsedMs();
    if (left <= 0 || (until && until())) {
      done = true;
      loop.quit();
      return;
    }
    const qint64 sleep = until ? std::min<qint64>(left, PollMs) : std::min<qint64>(left, INT_MAX);
    timer_.singleShot(int(sleep), &loop, check);
  };
  check();
  if (!done)
    loop.exec(QEventLoop::AllEvents);

  if (--depth_ == 0) {
    releaseFilterIfIdle();
    if (!heldCloses_.isEmpty())
      QTimer::singleShot(0, this, &EventLoopWait::closeHeldWindows);
  }
}

} // namespace soratobi
