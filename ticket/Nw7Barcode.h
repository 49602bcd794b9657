#pragma once

#include <QByteArray>
#include <QList>

namespace soratobi {

// NW-7 (Codabar), the barcode of Japanese numbered tickets. A symbol is a
// start character (A to D), data characters (0-9 - $ : / . +) and a stop
// character (A to D). Each character is seven elements, bar and space in
// turn starting with a bar, each narrow or wide; characters are separated by
// a narrow space.
class Nw7Barcode {
public:
  // True when symbol is a start character, data characters and a stop
  // character.
  static bool isValidSymbol(const QByteArray &symbol);

  // The symbol as a row of pixel columns (true: bar), narrow elements
  // `narrow` columns wide and wide ones `wide` columns. Empty when the
  // symbol is not valid or the widths are not 1 <= narrow < wide.
  static QList<bool> columns(const QByteArray &symbol, int narrow, int wide);

  // Width in pixel columns of columns(symbol, narrow, wide), 0 when invalid.
  static int width(const QByteArray &symbol, int narrow, int wide);

  // Reads a row of pixel columns back: light columns around the symbol are
  // skipped, narrow and wide are told apart by the midpoint of the shortest
  // and longest element. Empty when the row holds no complete valid symbol.
  static QByteArray decode(const QList<bool> &row);
};

} // namespace soratobi
