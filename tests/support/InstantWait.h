#pragma once

#include "common/UiWait.h"
#include "tests/support/ManualClock.h"

#include <functional>

namespace soratobi {

// A wait that returns at once and moves a ManualClock by the time it would
// have taken. Tests use it to run lamp tests and pauses in no time; during,
// when set, runs inside each wait (to look at what stands during it).
class InstantWait : public UiWait {
public:
  explicit InstantWait(ManualClock *clock = nullptr) : clock_(clock) {}
  void wait(int ms, const std::function<bool()> &until = {}) override {
    ++calls;
    lastMs = ms;
    totalMs += ms;
    if (clock_)
      clock_->advance(ms);
    if (during)
      during(ms);
    if (until)
      until();
  }
  std::function<void(int ms)> during;
  int calls = 0;
  int lastMs = 0;
  qint64 totalMs = 0;

private:
  ManualClock *clock_;
};

} // namespace soratobi
