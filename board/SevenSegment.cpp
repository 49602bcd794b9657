/*
 * Maps a character to the bit mask of the segments that draw it. segmentsFor() settles digits and
 * bar-like signs first, then looks other ASCII characters up in letter(), trying the opposite case
 * when the character's own has no shape. A mask of 0 means that nothing lights.
 */
#include "board/SevenSegment.h"

namespace soratobi {

namespace SevenSegment {

namespace {

// d indexes the table unchecked, so it must be 0 to 9; segmentsFor() tests the range before
// subtracting its base.
uint8_t digit(int d) {
  static constexpr uint8_t Digits[10] = {
      A | B | C | D | E | F,     // 0
      B | C,                     // 1
      A | B | D | E | G,         // 2
      A | B | C | D | G,         // 3
      B | C | F | G,             // 4
      A | C | D | F | G,         // 5
      A | C | D | E | F | G,     // 6
      A | B | C,                 // 7
      A | B | C | D | E | F | G, // 8
      A | B | C | D | F | G,     // 9
  };
  return Digits[d];
}

// Letters with one shape only are shown the same in both cases.
uint8_t letter(char c) {
  switch (c) {
  case 'A': return A | B | C | E | F | G;
  case 'b': return C | D | E | F | G;
  case 'C': return A | D | E | F;
  case 'c': return D | E | G;
  case 'd': return B | C | D | E | G;
  case 'E': return A | D | E | F | G;
  case 'F': return A | E | F | G;
  case 'G': return A | C | D | E | F;
  case 'H': return B | C | E | F | G;
  case 'h': return C | E | F | G;
  case 'I': return E | F;
  case 'i': return C;
  case 'J': return B | C | D | E;
  case 'L': return D | E | F;
  case 'n': return C | E | G;
  case 'o': return C | D | E | G;
  case 'P': return A | B | E | F | G;
  case 'q': return A | B | C | F | G;
  case 'r': return E | G;
  case 'S': return A | C | D | F | G;
  case 't': return D | E | F | G;
  case 'U': return B | C | D | E | F;
  case 'u': return C | D | E;
  case 'y': return B | C | D | F | G;
  default: return 0;
  }
}

char otherCase(char c) {
  if (c >= 'a' && c <= 'z')
    return char(c - 'a' + 'A');
  if (c >= 'A' && c <= 'Z')
    return char(c - 'A' + 'a');
  return c;
}

} // namespace

uint8_t segmentsFor(QChar c) {
  const ushort u = c.unicode();
  if (u >= '0' && u <= '9')
    return digit(u - '0');
  // Full-width digits share the table: U+FF13 gives index 3.
  if (u >= 0xFF10 && u <= 0xFF19)
    return digit(u - 0xFF10);
  if (u == '-' || u == 0x2212 || u == 0xFF0D)
    return G;
  if (u == '_')
    return D;
  if (u == '=')
    return D | G;
  // Must precede the narrowing to char, which would cut U+0141 to 0x41 and show it as 'A'.
  if (u > 0x7F)
    return 0;
  const char ch = char(u);
  if (const uint8_t s = letter(ch))
    return s;
  // 'B' has no shape of its own and takes that of 'b'; 'K' has none in either case and gives 0.
  return letter(otherCase(ch));
}

} // namespace SevenSegment

} // namespace soratobi
