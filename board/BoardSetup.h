#pragma once

#include <QString>

#include <cstdint>

namespace soratobi {

class BoardWindow;
class MessageSink;

// The board model 472: its start face, its built-in defaults and its
// ticket-number captions.
namespace BoardSetup {

// The forty fare cells in the board face "M_DegitC", showing only their
// unlit eights.
void showUnlitDigits(BoardWindow &board);
// The built-in panel on the board and in the ON1 and ON2 picture holders.
void applyBoardDefaults(BoardWindow &board);
// Captions and faces of the labels above the fare cells for numbering
// scheme 0..11; padOneDigit non-zero writes one-digit numbers with a 0.
// A failure is shown to the user and ends the pass.
void setTicketNumberCaptions(BoardWindow &board, MessageSink &messages, int16_t NumberingScheme,
                             int16_t padOneDigit);

// The text of setTicketNumberCaptions's error box.
QString errorMessageText(int number, const QString &description);

} // namespace BoardSetup

} // namespace soratobi
