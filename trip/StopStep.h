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

// The sound of a step: the one step sound when it always plays, otherwise
// the sound for a data value of 1, 2 or 3 in the chosen column; no sound
// for any other value.
enum class Sound { None, Always, Value1, Value2, Value3 };
Sound sound(bool always, int16_t columnValue);

} // namespace StopStep

} // namespace soratobi
