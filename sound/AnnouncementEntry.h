#pragma once

#include <QString>

#include <cstdint>

namespace soratobi {

// One announcement of a route's announcement file.
struct AnnouncementEntry {
  // The words to speak.
  QString text;
  // 1: reaching this announcement also steps the fares in the same direction.
  int16_t linkFlag = 0;
  // 1, 2, 3: the chime played before speaking; anything else: none.
  int16_t soundFlag = 0;

  bool operator==(const AnnouncementEntry &) const = default;
};

} // namespace soratobi
