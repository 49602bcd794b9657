#pragma once

#include <cstdint>
#include <optional>

namespace soratobi {

// The bounds of stepping from stop to stop and the choice of the step sound.
namespace StopStep {

enum class Direction { Back = 0, Forward = 1 };

// The position after a step from curStop, or none when the step is not
// possible. Forward stays below the record count of the file, below the
// entries the last load actually stored and inside the table's 301 entries;
// back stops at entry 1. With no stored entries there is no step at all.
std::optional<int16_t> target(Direction dir, int16_t curStop, int16_t stopCount, int storedCount);

// The sound box (txtSelectSound index) of a step: box 7 when the sound is
// always played, otherwise 8, 9, 10 for a data value of 1, 2, 3; -1 for no
// sound.
int soundBox(bool always, int16_t columnValue);

} // namespace StopStep

} // namespace soratobi
