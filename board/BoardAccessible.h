#pragma once

#include <QString>

namespace soratobi {

// How assistive technology reads the board: the board window and the window
// that shows it enlarged are windows (frames), each listing what is seen in
// it at the places it is seen: the stop name, then the fare cells in order,
// each read as its ticket number and fare together, and the board's menu
// while it is open. The board window off the screen (the board enlarged)
// reports itself hidden, with nothing in it.
namespace BoardAccessible {

// Makes the board's interfaces the ones asked for; once, after the first
// board's widgets are made (they take the place of the plain text ones).
void install();

// What a fare cell reads as: the ticket number of its label (its caption
// as shown, in plain digits) and the fare it shows lit, in yen, or that it
// shows nothing: "整理券 3 190円", "整理券 3 表示なし".
QString fareCellName(const QString &ticketCaption, const QString &shownFare);

} // namespace BoardAccessible

} // namespace soratobi
