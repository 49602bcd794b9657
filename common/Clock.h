#pragma once

#include <QDateTime>
#include <QElapsedTimer>

namespace soratobi {

// Wall time and a monotonic millisecond counter. Tests hand in a clock of
// their own and move it by hand.
class Clock {
public:
  virtual ~Clock() = default;
  virtual QDateTime now() const = 0;
  virtual qint64 elapsedMs() const = 0;
};

class SystemClock : public Clock {
public:
  SystemClock() { timer_.start(); }
  QDateTime now() const override { return QDateTime::currentDateTime(); }
  qint64 elapsedMs() const override { return timer_.elapsed(); }

private:
  QElapsedTimer timer_;
};

} // namespace soratobi
