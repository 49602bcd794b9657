#include "stopname/StopNameScroll.h"

#include <algorithm>
#include <cmath>

namespace soratobi {

namespace {

// A negative Speed lets the strip sink forever; keep its position in a
// range where whole pixels are still exact.
constexpr double LowestPosition = 1 << 20;

} // namespace

void StopNameScroll::start(qint64 nowMs) {
  phase_ = Phase::StartPause;
  position_ = host_.frameHeight();
  // A negative pause would mean "wait forever" to the old wait call; the
  // display treats it as no pause.
  nextMs_ = nowMs + std::max<int32_t>(0, host_.scrollStartWait());
}

int StopNameScroll::top() const { return int(std::lround(position_)); }

void StopNameScroll::advanceTo(qint64 nowMs) {
  while (running() && nextMs_ <= nowMs) {
    if (phase_ != Phase::Rising) {
      endPause();
      continue;
    }
    // Passes missed while the thread was held are dropped.
    nextMs_ = std::max(nextMs_, nowMs - MaxCatchUpMs);
    runPass(nextMs_);
  }
}

void StopNameScroll::endPause() {
  if (phase_ == Phase::StartPause) {
    if (host_.scrollSpeed() == 0)
      host_.setScrollSpeed(1);
    position_ = host_.frameHeight();
  }
  phase_ = Phase::Rising;
}

void StopNameScroll::runPass(qint64 passMs) {
  position_ -= host_.scrollSpeed() / 200.0;
  position_ = std::min(position_, LowestPosition);
  nextMs_ = passMs + PassMs;
  const int frame = host_.frameHeight();
  if (top() + host_.stripHeight() > -frame)
    return;
  // The lower edge has risen a whole window above the window: back below
  // it, and pause again.
  position_ = frame;
  phase_ = Phase::WrapPause;
  nextMs_ += std::max<int32_t>(0, host_.scrollStartWait());
}

} // namespace soratobi
