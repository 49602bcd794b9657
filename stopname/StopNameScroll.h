#pragma once

#include <QtGlobal>

#include <cstdint>

namespace soratobi {

// The movement of a long stop name: a pause with the strip below the
// window, then passes that lift it by Speed / 200 pixels each, a wrap back
// below the window with another pause once its lower edge has risen a whole
// window height above the window, and so on until stopped.
//
// Passes run at a fixed rate of PassesPerSecond, one per millisecond of the
// clock, whatever the rate of the timer that calls advanceTo(): each call
// runs every pass due since the last one. At 1000 passes a second the
// default Speed 5 moves a name by 25 pixels a second, a little under one
// character a second, which reads comfortably on the board; the panel's
// slider range 1..2000 spans 5 to 10000 pixels a second.
//
// When the thread was held for a long time (a sound played synchronously)
// the passes missed beyond MaxCatchUpMs are dropped, so the name stands
// still meanwhile instead of jumping.
class StopNameScroll {
public:
  static constexpr int PassesPerSecond = 1000;
  static constexpr int PassMs = 1000 / PassesPerSecond;
  static constexpr int MaxCatchUpMs = 100;
  static_assert(PassMs * PassesPerSecond == 1000);

  // What the scroll reads from its display, afresh at each use.
  class Host {
  public:
    virtual ~Host() = default;
    virtual int16_t scrollSpeed() const = 0;
    virtual void setScrollSpeed(int16_t value) = 0;
    virtual int32_t scrollStartWait() const = 0;
    virtual int frameHeight() const = 0;
    virtual int stripHeight() const = 0;
  };

  enum class Phase { Stopped, StartPause, Rising, WrapPause };

  explicit StopNameScroll(Host &host) : host_(host) {}

  // Begins a scroll at nowMs: the strip waits below the window for
  // ScrollStartWait milliseconds before the first pass.
  void start(qint64 nowMs);
  // Ends the scroll; the caller puts the strip at Top 0.
  void stop() { phase_ = Phase::Stopped; }

  bool running() const { return phase_ != Phase::Stopped; }
  Phase phase() const { return phase_; }
  // The wanted Top of the strip with its fraction, and the whole pixel the
  // strip is shown at (rounded to the nearest pixel).
  double position() const { return position_; }
  int top() const;

  // Runs the pauses and passes due by nowMs.
  void advanceTo(qint64 nowMs);

private:
  void endPause();
  void runPass(qint64 passMs);

  Host &host_;
  Phase phase_ = Phase::Stopped;
  double position_ = 0;
  // Clock time of the next pass, or of the end of the pause.
  qint64 nextMs_ = 0;
};

} // namespace soratobi
