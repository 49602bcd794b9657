#pragma once

#include "board/Backlight.h"
#include "options/Options.h"

namespace soratobi {

class BoardWindow;
class MessageSink;

// The options shown on the board: the ticket-number labels, the cells'
// colours, the stop-name display and the backlight pictures.
namespace BoardOptions {

// The labels shown or hidden, their captions by numbering scheme and their
// colour for backlightMode (black for -1: no panel), the fare and clock
// cells' colours, the stop-name colours and font.
void apply(BoardWindow &board, const Options &options, int backlightMode, MessageSink &messages);
// What each backlight mode shows under the options.
Backlight::Modes backlightModes(const Options &options);
// Backlight mode on the board with the options' pictures and colours;
// nothing for -1 (no panel).
void applyBacklight(BoardWindow &board, const Options &options, int backlightMode,
                    MessageSink &messages);
// The forty fare cells and both clock cells in the given colours.
void paintCells(BoardWindow &board, uint32_t back, uint32_t unlit, uint32_t lit);
// The cells' formats as the options hold them, every cell blank.
void applyCellFormats(BoardWindow &board, const Options &options);
// The cells' formats from the board into the options.
void storeCellFormats(const BoardWindow &board, Options &options);

} // namespace BoardOptions

} // namespace soratobi
