#pragma once

#include <functional>

namespace soratobi {

// A long wait that never freezes the windows: user input is held back while
// the windows keep painting. The wait ends after ms milliseconds, or earlier
// when until() becomes true (checked every few milliseconds).
class UiWait {
public:
  virtual ~UiWait() = default;
  virtual void wait(int ms, const std::function<bool()> &until = {}) = 0;
};

} // namespace soratobi
