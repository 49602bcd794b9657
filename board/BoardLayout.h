#pragma once

#include <QPoint>
#include <QRect>

namespace soratobi {

// Places of the board window's children. The layout is kept in twips
// (15 twips to the pixel) and converted to whole pixels here.
namespace BoardLayout {

constexpr int TwipsPerPixel = 15;
// Twips to whole pixels, rounding to the nearest pixel (halves away from 0).
int toPixels(int twips);
QRect twipsRect(int left, int top, int width, int height);

// Fare cell i (1..40) and its ticket-number label i (1..40).
QRect fareCellRect(int i);
QRect labelRect(int i);
// The hidden spare cell fareCell(0), the clock cells timeCell(0..1) and the
// hidden spare label ticketNumberLabel(0).
QRect spareCellRect();
QRect timeCellRect(int i);
QRect spareLabelRect();
// The stop-name display.
QRect stopNameRect();

} // namespace BoardLayout

} // namespace soratobi
