#pragma once

#include <QImage>

namespace soratobi {

// The board's own panel picture, 711 x 226 pixels: a black board in a
// light-grey frame, a white 4 x 10 grid with a grey cell of unlit eights in
// every grid cell, the fare caption column with the ticket tag, the note on
// children's fares at the far left and the grey strip behind the stop-name
// display.
namespace BuiltInPanel {

constexpr int Width = 711;
constexpr int Height = 226;

// Draws the picture with the installed Japanese face.
QImage make();

} // namespace BuiltInPanel

} // namespace soratobi
