#pragma once

#include <atomic>
#include <functional>

namespace soratobi {

// How a long read reports progress (0..100) and learns that it should stop.
// Both may be left empty; the read then runs to its end silently.
struct GtfsProgress {
  std::function<void(int percent)> report;
  const std::atomic_bool *cancel = nullptr;

  bool cancelled() const { return cancel && cancel->load(std::memory_order_relaxed); }
  void operator()(int percent) const {
    if (report)
      report(percent);
  }
};

} // namespace soratobi
