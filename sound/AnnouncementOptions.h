#pragma once

#include <QString>

#include <array>

namespace soratobi {

// The options the announcements read at the moment of use (the options
// dialog's page "サウンド", group "放送前のサウンド").
struct AnnouncementOptions {
  // "常に右記のサウンドを鳴らす": every forward announcement chimes
  // alwaysChime; otherwise the entry's sound flag chooses.
  bool chimeAlways = true;
  QString alwaysChime;
  // The chimes for sound flags 1, 2, 3.
  std::array<QString, 3> flagChimes;
  // "同期再生": the chime plays to its end before speaking.
  bool chimeSynchronous = true;
};

} // namespace soratobi
