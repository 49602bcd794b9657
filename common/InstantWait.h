#pragma once

#include "common/Clock.h"
#include "common/UiWait.h"

namespace soratobi {

// A wait that returns at once and moves a ManualClock by the time it would
// have taken. Tests use it to run lamp tests and pauses in no time.
class InstantWait : public UiWait {
public:
  explicit InstantWait(ManualClock *clock = nullptr) : clock_(clock) {}
  void wait(int ms, const std::function<bool()> &until = {}) override {
    ++calls;
    totalMs += ms;
    if (clock_)
      clock_->advance(ms);
    if (until)
      until();
  }
  int calls = 0;
  qint64 totalMs = 0;

private:
  ManualClock *clock_;
};

} // namespace soratobi
