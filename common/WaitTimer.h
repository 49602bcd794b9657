#pragma once

#include <functional>

class QObject;

namespace soratobi {

// The timer a wait sleeps on. The wait never trusts it to be on time: it
// compares the clock after every shot and sleeps again for what is left,
// so a timer that fires early or late costs at most one more short shot.
// The default is Qt's precise timer; tests hand in one that drifts.
class WaitTimer {
public:
  virtual ~WaitTimer() = default;
  // Calls timeout once from the event loop about ms milliseconds from now,
  // unless context is destroyed first.
  virtual void singleShot(int ms, QObject *context, std::function<void()> timeout);
};

} // namespace soratobi
