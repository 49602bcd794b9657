#include "render/VirtualTimeline.h"

#include <algorithm>

namespace soratobi {

VirtualTimeline::VirtualTimeline(QDateTime start, int fps)
    : start_(std::move(start)), fps_(std::max(1, fps)) {}

qint64 VirtualTimeline::framesBefore(qint64 ms) const {
  if (ms <= 0)
    return 0;
  // The smallest k with k * 1000 / fps >= ms.
  return (ms * fps_ + 999) / 1000;
}

void VirtualTimeline::moveTo(qint64 ms) {
  for (;;) {
    const qint64 frameAt = frameMs(nextFrame_);
    const bool frameDue = frameAt < ms;
    const bool tickDue = nextTickMs_ < ms;
    if (!frameDue && !tickDue)
      break;
    // A tick and a frame at the same moment: the tick first, so the frame
    // shows the animations moved.
    if (tickDue && (!frameDue || nextTickMs_ <= frameAt)) {
      nowMs_ = std::max(nowMs_, nextTickMs_);
      nextTickMs_ += TickMs;
      if (tickHandler_)
        tickHandler_();
      continue;
    }
    nowMs_ = std::max(nowMs_, frameAt);
    const qint64 frame = nextFrame_++;
    if (frameHandler_)
      frameHandler_(frame);
  }
  nowMs_ = std::max(nowMs_, ms);
}

void VirtualTimeline::advanceTo(qint64 ms) {
  if (ms > nowMs_)
    moveTo(ms);
}

void VirtualTimeline::wait(int ms, const std::function<bool()> &until) {
  ++waitDepth_;
  const qint64 end = nowMs_ + std::max(0, ms);
  if (!until) {
    moveTo(end);
  } else {
    while (nowMs_ < end && !until())
      moveTo(nowMs_ + 1);
  }
  --waitDepth_;
}

} // namespace soratobi
