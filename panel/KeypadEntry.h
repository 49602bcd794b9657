#pragma once

#include "route/RouteNumber.h"

#include <QString>

namespace soratobi {

// What the keypad has typed: the route digits (up to five) and the section
// digits (up to three). "系統" and "区間" start their number anew; digits go
// to whichever number was started last, the section until "系統" is pressed.
class KeypadEntry {
public:
  static constexpr int RouteDigits = RouteNumber::RouteDigits;
  static constexpr int SectionDigits = RouteNumber::SectionDigits;
  static constexpr int RouteKey = 10;   // "系統"
  static constexpr int SectionKey = 11; // "区間"
  // The number the digits go to.
  enum class Target { Route, Section };

  // Key index 0..11: the digits 0..9, then "系統" and "区間". A digit on a
  // full number and an index outside 0..11 are ignored.
  void press(int index);
  // Takes the last digit back from the number the digits go to; an empty
  // number stays empty.
  void deleteDigit();

  const QString &routeText() const { return route_; }
  const QString &sectionText() const { return section_; }
  Target target() const { return target_; }

private:
  QString &typed() { return target_ == Target::Route ? route_ : section_; }

  QString route_;
  QString section_;
  Target target_ = Target::Section;
};

} // namespace soratobi
