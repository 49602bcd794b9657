#pragma once

#include <cstdint>

namespace soratobi {

// A colour as the settings file and the board's options hold it, the
// Windows way: red in the lowest byte, then green, then blue; the top byte
// is not a colour and is ignored. Qt's QRgb puts the bytes the other way
// round (0xAARRGGBB); QColor(toQRgb(value)) and fromQRgb(color.rgb()) cross
// between the two. QtCore only, so the options and the settings file can
// name colours too.
class WindowsColor {
public:
  static constexpr uint32_t fromRgb(int red, int green, int blue) {
    return uint32_t(red & 0xFF) | (uint32_t(green & 0xFF) << 8) | (uint32_t(blue & 0xFF) << 16);
  }
  static constexpr int red(uint32_t value) { return int(value & 0xFF); }
  static constexpr int green(uint32_t value) { return int((value >> 8) & 0xFF); }
  static constexpr int blue(uint32_t value) { return int((value >> 16) & 0xFF); }

  // Qt's QRgb (an unsigned int) of value, opaque.
  static constexpr unsigned int toQRgb(uint32_t value) {
    return 0xFF000000u | (unsigned(red(value)) << 16) | (unsigned(green(value)) << 8) |
           unsigned(blue(value));
  }
  // The colour of a QRgb; its alpha is dropped.
  static constexpr uint32_t fromQRgb(unsigned int rgb) {
    return fromRgb(int((rgb >> 16) & 0xFF), int((rgb >> 8) & 0xFF), int(rgb & 0xFF));
  }
};

} // namespace soratobi
