#pragma once

#include <QDateTime>
#include <QElapsedTimer>

#include <utility>

namespace soratobi {

// Wall time and a monotonic millisecond counter. Tests hand in a ManualClock
// and move it by hand.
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

class ManualClock : public Clock {
public:
  explicit ManualClock(QDateTime start = QDateTime(QDate(2026, 4, 1), QTime(9, 0)))
      : start_(std::move(start)) {}
  QDateTime now() const override { return start_.addMSecs(ms_); }
  qint64 elapsedMs() const override { return ms_; }
  void advance(qint64 ms) { ms_ += ms; }
  void setNow(const QDateTime &t) {
    start_ = t;
    ms_ = 0;
  }

private:
  QDateTime start_;
  qint64 ms_ = 0;
};

} // namespace soratobi
