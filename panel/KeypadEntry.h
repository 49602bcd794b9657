#pragma once

#include <QString>

#include <cstdint>

namespace soratobi {

// What the keypad has typed: the route digits (up to five) and the section
// digits (up to three). "系統" and "区間" start their number anew; digits go
// to whichever number was started last, the section until "系統" is pressed.
class KeypadEntry {
public:
  static constexpr int RouteDigits = 5;
  static constexpr int SectionDigits = 3;
  static constexpr int RouteKey = 10;   // "系統"
  static constexpr int SectionKey = 11; // "区間"
  static constexpr int16_t TargetRoute = -1;
  static constexpr int16_t TargetSection = 0;

  // Key index 0..11: the digits 0..9, then "系統" and "区間". A digit on a
  // full number and an index outside 0..11 are ignored.
  void press(int index);

  const QString &routeText() const { return route_; }
  const QString &sectionText() const { return section_; }
  // KeypadTarget: -1 while route digits are typed, 0 for the section.
  int16_t target() const { return target_; }

private:
  QString route_;
  QString section_;
  int16_t target_ = TargetSection;
};

} // namespace soratobi
