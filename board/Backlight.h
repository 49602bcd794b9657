#pragma once

#include <QString>

#include <array>
#include <cstdint>

namespace soratobi {

class BoardWindow;
class MessageSink;
class PanelImageReader;

// Backlight mode m (0 OFF, 1 ON1, 2 ON2) on the board: the mode's panel
// picture, built in or the user's file, and the mode's ticket-number colour
// on the forty labels. A picture that cannot be used is reported and the
// board keeps the picture it had; the labels are recoloured in every case
// (black for a mode that does not exist).
namespace Backlight {

// What each mode shows.
struct Modes {
  std::array<uint32_t, 3> labelColor{};
  // The user's picture file instead of the built-in picture.
  std::array<bool, 3> userPicture{};
  std::array<QString, 3> pictureFile;
};

void apply(int16_t mode, BoardWindow &board, const Modes &modes, MessageSink &messages,
           const PanelImageReader &reader);
void apply(int16_t mode, BoardWindow &board, const Modes &modes, MessageSink &messages);

} // namespace Backlight

} // namespace soratobi
