#pragma once

#include <cstdint>

namespace soratobi {

class BoardWindow;
class MessageSink;
class PanelImageReader;
class OptionsDialog;

// Backlight mode m (0 OFF, 1 ON1, 2 ON2) on the board: the mode's panel
// picture, built in or the user's file, and the mode's ticket-number colour
// on the forty labels. A picture that cannot be used is reported and the
// board keeps the picture it had; the labels are recoloured in every case.
namespace Backlight {

void Option4_Click(int16_t mode, BoardWindow &board, const OptionsDialog &options,
                   MessageSink &messages, const PanelImageReader &reader);
void Option4_Click(int16_t mode, BoardWindow &board, const OptionsDialog &options,
                   MessageSink &messages);

} // namespace Backlight

} // namespace soratobi
