#pragma once

#include "common/Clock.h"
#include "common/UiWait.h"

#include <QDateTime>

#include <functional>

namespace soratobi {

// The time of a rendered trip: a Clock that reads it and a UiWait that
// spends it. Time moves only forward and only when told (advanceTo) or when
// the simulator waits; nothing sleeps. On its way it hands each video frame
// whose time it passes to the frame handler, once and in order, so a wait
// (the lamp test, a sound that is waited for) renders the frames that fall
// in it, and at every tick of the display timers (TickMs) it calls the tick
// handler, which keeps the board's animations moving between frames when
// the frame rate is low.
//
// Frame k stands for the moment frameMs(k) = k * 1000 / fps (whole
// milliseconds, rounded down) and shows what stands after everything that
// happened before or at that moment: moving time to t hands over the frames
// before t, and the frame at t itself waits for whatever runs at t.
class VirtualTimeline : public Clock, public UiWait {
public:
  // The interval of the board's own animation timers.
  static constexpr int TickMs = 16;

  using FrameHandler = std::function<void(qint64 frame)>;
  using TickHandler = std::function<void()>;

  VirtualTimeline(QDateTime start, int fps);

  QDateTime now() const override { return start_.addMSecs(nowMs_); }
  qint64 elapsedMs() const override { return nowMs_; }

  // Spends ms of virtual time, or less when until() becomes true (checked
  // at every millisecond), handing over the frames on the way.
  void wait(int ms, const std::function<bool()> &until = {}) override;

  // Moves time on to ms, handing over the frames before it; a time already
  // passed leaves everything as it is.
  void advanceTo(qint64 ms);

  void setFrameHandler(FrameHandler handler) { frameHandler_ = std::move(handler); }
  void setTickHandler(TickHandler handler) { tickHandler_ = std::move(handler); }

  int fps() const { return fps_; }
  qint64 frameMs(qint64 frame) const { return frame * 1000 / fps_; }
  // The number of frames whose moment lies before ms.
  qint64 framesBefore(qint64 ms) const;
  // The next frame to hand over.
  qint64 nextFrame() const { return nextFrame_; }
  // True while a wait spends the time.
  bool waiting() const { return waitDepth_ > 0; }

private:
  // Hands over the ticks and frames up to and before ms and sets the time.
  void moveTo(qint64 ms);

  QDateTime start_;
  int fps_;
  qint64 nowMs_ = 0;
  qint64 nextFrame_ = 0;
  qint64 nextTickMs_ = TickMs;
  int waitDepth_ = 0;
  FrameHandler frameHandler_;
  TickHandler tickHandler_;
};

} // namespace soratobi
