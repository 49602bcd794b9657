#include "common/WaitTimer.h"

#include <QTimer>

namespace soratobi {

void WaitTimer::singleShot(int ms, QObject *context, std::function<void()> timeout) {
  // A coarse timer may fire up to 5 % early or late; a precise one keeps
  // to the millisecond.
  QTimer::singleShot(ms, Qt::PreciseTimer, context, std::move(timeout));
}

} // namespace soratobi
