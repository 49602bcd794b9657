/*
 * Filters a window's events until its first paint, then posts the stored action to the event loop,
 * once.
 */
#include "app/FirstPaintHook.h"

#include <QEvent>
#include <QTimer>
#include <QWidget>

namespace soratobi {

FirstPaintHook::FirstPaintHook(QWidget &window, std::function<void()> action, QObject *parent)
    : QObject(parent), window_(window), action_(std::move(action)) {
  window_.installEventFilter(this);
}

bool FirstPaintHook::eventFilter(QObject *watched, QEvent *event) {
  if (watched == &window_ && event->type() == QEvent::Paint && action_) {
    window_.removeEventFilter(this);
    // After the paint: the action may move the window.
    QTimer::singleShot(0, this, [action = std::move(action_)] { action(); });
    // A moved-from std::function has no specified state; clearing it makes the action_ test fail
    // on later paints.
    action_ = nullptr;
  }
  return QObject::eventFilter(watched, event);
}

} // namespace soratobi
