#pragma once

#include <QString>

#include <cstdint>

namespace soratobi {

// What a text field of a ticket shows.
enum class TicketBinding { StopName, Date, Time, RouteNo, TicketNo, StopNo, Company };

// One drawing item of a ticket layout. Which members count depends on kind:
//   Text     box, font, text
//   Field    box, font, binding, format
//   Line     x, y to x2, y2, lineWidth
//   Frame    box, lineWidth
//   Barcode  box, narrow, wide, start, stop, flag, showDigits
// Coordinates are pixels from the ticket's top-left corner.
struct TicketItem {
  enum class Kind { Text, Field, Line, Frame, Barcode };
  enum class Align { Left, Center, Right };

  Kind kind = Kind::Text;
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  int x2 = 0;
  int y2 = 0;
  uint32_t color = 0x000000; // 0xRRGGBB

  // Text and Field.
  QString text;
  TicketBinding binding = TicketBinding::StopName;
  QString format;
  QString face;
  int size = 12; // pixels
  bool bold = false;
  Align align = Align::Left;
  bool fullWidth = false; // ASCII printed as full-width characters

  // Line and Frame.
  int lineWidth = 1;

  // Barcode (NW-7).
  int narrow = 1; // pixels
  int wide = 3;   // pixels
  char start = 'A';
  char stop = 'A';
  int flag = 0; // direction flag digit of the route-and-direction scheme
  bool showDigits = false;
};

} // namespace soratobi
