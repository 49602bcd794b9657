#pragma once

#include <QImage>

#include <cstdint>
#include <span>

namespace soratobi {

// The built-in panel picture as BuiltInPanel::make() drew it when the
// program was built, so a start needs no drawing with the Japanese face.
namespace PrebuiltPanel {

// count pixels of one RGB32 value, row after row from the top-left.
struct Run {
  uint32_t count;
  uint32_t pixel;
};

// The picture; BuiltInPanel::make() when the built runs do not cover the
// panel's size exactly.
QImage picture();

// Its pixels, written into the program at build time.
std::span<const Run> runs();

} // namespace PrebuiltPanel

} // namespace soratobi
