#pragma once

#include "common/Clock.h"

#include <QDateTime>

#include <utility>

namespace soratobi {

// A clock that moves only when told to: wall time from a start plus the
// milliseconds it was advanced by.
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
