#pragma once

#include <QChar>

#include <cstdint>

namespace soratobi {

// Which of the seven segments light for a character. Bits: a (top) = 1,
// b (upper right) = 2, c (lower right) = 4, d (bottom) = 8, e (lower left)
// = 16, f (upper left) = 32, g (middle) = 64. Characters a seven-segment
// display cannot show, and the space, light nothing.
namespace SevenSegment {

enum Segment : uint8_t { A = 1, B = 2, C = 4, D = 8, E = 16, F = 32, G = 64 };
constexpr uint8_t All = A | B | C | D | E | F | G;

uint8_t segmentsFor(QChar c);

} // namespace SevenSegment

} // namespace soratobi
