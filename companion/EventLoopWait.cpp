/*
 * Runs a nested event loop until the time is up or the condition holds, while an application-wide
 * event filter swallows user input meant for widgets. wait installs the filter, and eventFilter
 * acts as long as depth_ is above zero.
 */
#include "companion/EventLoopWait.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QEventLoop>
#include <QTimer>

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
  case QEvent::ContextMenu:
  case QEvent::Shortcut:
  case QEvent::ShortcutOverride:
  case QEvent::Close:
  case QEvent::NonClientAreaMouseButtonPress:
  case QEvent::NonClientAreaMouseButtonDblClick: return true;
  default: return false;
  }
}

} // namespace

bool EventLoopWait::eventFilter(QObject *watched, QEvent *event) {
  if (depth_ > 0 && watched->isWidgetType() && isUserInput(event->type())) {
    event->ignore();
    return true;
  }
  return QObject::eventFilter(watched, event);
}

void EventLoopWait::wait(int ms, const std::function<bool()> &until) {
  if (ms <= 0 && !until)
    return;
  QCoreApplication *app = QCoreApplication::instance();
  if (!app)
    return;
  // Waits can nest through a handler run by the loop; the outermost alone adds and removes the
  // filter.
  if (depth_++ == 0)
    app->installEventFilter(this);

  QEventLoop loop;
  QElapsedTimer elapsed;
  elapsed.start();
  QTimer poll;
  poll.setInterval(until ? 5 : std::max(1, ms));
  QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
    if ((until && until()) || elapsed.elapsed() >= ms)
      loop.quit();
  });
  poll.start();
  // Input events must be delivered for the filter to drop them; excluded from the loop, they would
  // stay queued and run after the wait.
  loop.exec(QEventLoop::AllEvents);

  if (--depth_ == 0)
    app->removeEventFilter(this);
}
