/*
 * Decides where a step leads and which sound goes with it, from its arguments alone. Positions
 * count from 0, and no value means the step is refused.
 */
#include "trip/StopStep.h"

#include <algorithm>

namespace soratobi {

namespace StopStep {

namespace {
constexpr int MaxEntries = 301;
}

std::optional<int16_t> target(Direction dir, int16_t curStop, int16_t stopCount, int storedCount) {
  // The smallest limit wins: a count of 10 with 8 stored entries gives 7 as the last position.
  const int last = std::min({int(stopCount), storedCount, MaxEntries}) - 1;
  if (storedCount <= 0 || last < 0)
    return std::nullopt;
  if (dir == Direction::Back) {
    if (curStop <= 0)
      return std::nullopt;
    // A position left beyond the stored entries comes back inside them.
    return int16_t(std::min(curStop - 1, last));
  }
  if (curStop >= last)
    return std::nullopt;
  // A negative position steps forward to 0 at the lowest.
  return int16_t(std::max(curStop + 1, 0));
}

Sound sound(bool always, int16_t columnValue) {
  if (always)
    return Sound::Always;
  switch (columnValue) {
  case 1: return Sound::Value1;
  case 2: return Sound::Value2;
  case 3: return Sound::Value3;
  default: return Sound::None;
  }
}

} // namespace StopStep

} // namespace soratobi
