#pragma once

#include <QString>

#include <cstdint>

class Form1;
class MessageSink;
class frmOption;

// The board model 472: its start face, its built-in defaults and its
// ticket-number captions.
namespace mdl472_000 {

// The forty fare cells in the board face "M_DegitC", showing only their
// unlit eights.
void InitBoardDigits(Form1 &board);
// Ticket numbers shown, their colour for every backlight mode, and the
// built-in panel on the board and in the ON1 and ON2 picture holders.
void ApplyBoardDefaults(Form1 &board, frmOption &options);
// Captions and faces of the labels above the fare cells for numbering
// scheme 0..11; padOneDigit non-zero writes one-digit numbers with a 0.
// A failure is shown to the user and ends the pass.
void SeirikenNumSet(Form1 &board, MessageSink &messages, int16_t NumberingScheme,
                    int16_t padOneDigit);

// The text of SeirikenNumSet's error box.
QString errorMessageText(int number, const QString &description);

} // namespace mdl472_000
