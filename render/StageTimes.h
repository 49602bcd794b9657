#pragma once

#include <QString>

#include <array>
#include <atomic>
#include <chrono>

namespace soratobi {

// How long each stage of a render took, summed over its frames and over
// the threads that ran it: where the time of a render goes. Any thread may
// add to it. A render writes it to the log category soratobi.render.times
// (at debug level) when it is done.
class StageTimes {
public:
  enum class Stage {
    // The simulator moved on to the frame's moment (the actions, the timers).
    Playing,
    // The board's (and the panel's) drawing recorded, to find whether it
    // changed.
    Recording,
    // The board (and the panel) drawn into the frame.
    Painting,
    // The subtitles drawn in.
    Subtitles,
    // The frame made into the encoder's bytes (colour conversion).
    Converting,
    // The bytes written down the pipe to the encoder (its taking them).
    Writing,
    // The painting waited for room in the queue before the encoder.
    Waiting,
    // The sound track mixed.
    Mixing,
    // The encoder's last frames, and the muxing of the sound.
    Finishing,
  };
  static constexpr int StageCount = int(Stage::Finishing) + 1;

  void add(Stage stage, std::chrono::steady_clock::duration took) {
    ns_[size_t(stage)].fetch_add(std::chrono::duration_cast<std::chrono::nanoseconds>(took).count(),
                                 std::memory_order_relaxed);
  }
  std::chrono::nanoseconds of(Stage stage) const {
    return std::chrono::nanoseconds(ns_[size_t(stage)].load(std::memory_order_relaxed));
  }
  void clear() {
    for (std::atomic<qint64> &ns : ns_)
      ns.store(0, std::memory_order_relaxed);
    painted_.store(0, std::memory_order_relaxed);
    unchanged_.store(0, std::memory_order_relaxed);
  }
  // A widget's drawing painted into a frame, or found the same as for the
  // frame before (and not painted again).
  void countPainted(bool painted) {
    (painted ? painted_ : unchanged_).fetch_add(1, std::memory_order_relaxed);
  }
  // "painting 1.234 s, ..." over the stages that took any time, and how
  // many drawings were painted.
  QString text() const;

  // Adds the time from its making to its end to a stage.
  class Timer {
  public:
    Timer(StageTimes *times, Stage stage)
        : times_(times), stage_(stage), start_(std::chrono::steady_clock::now()) {}
    ~Timer() {
      if (times_)
        times_->add(stage_, std::chrono::steady_clock::now() - start_);
    }
    Timer(const Timer &) = delete;
    Timer &operator=(const Timer &) = delete;

  private:
    StageTimes *times_;
    Stage stage_;
    std::chrono::steady_clock::time_point start_;
  };

private:
  std::array<std::atomic<qint64>, StageCount> ns_{};
  std::atomic<qint64> painted_ = 0;
  std::atomic<qint64> unchanged_ = 0;
};

} // namespace soratobi
