/*
 * Keeps the set of windows that have yet to paint and posts an application exit with code 0 when
 * the last one leaves it.
 */
#include "app/FirstPaintWatcher.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

namespace soratobi {

FirstPaintWatcher::FirstPaintWatcher(const QList<QWidget *> &windows, QObject *parent)
    : QObject(parent) {
  for (QWidget *w : windows) {
    waiting_.insert(w);
    w->installEventFilter(this);
  }
}

bool FirstPaintWatcher::eventFilter(QObject *watched, QEvent *event) {
  // remove() is true only while the window is still waiting, so each counts once.
  if (event->type() == QEvent::Paint && waiting_.remove(watched)) {
    watched->removeEventFilter(this);
    if (waiting_.isEmpty())
      QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(0); });
  }
  return QObject::eventFilter(watched, event);
}

} // namespace soratobi
