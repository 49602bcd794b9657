/*
 * Builds the route and section digit strings from key presses: a start key selects one string and
 * empties it, and later digits append to that string.
 */
#include "panel/KeypadEntry.h"

namespace soratobi {

void KeypadEntry::press(int index) {
  if (index == RouteKey) {
    target_ = Target::Route;
    route_.clear();
    return;
  }
  if (index == SectionKey) {
    target_ = Target::Section;
    section_.clear();
    return;
  }
  if (index < 0 || index > 9)
    return;
  QString &text = typed();
  const int limit = target_ == Target::Route ? RouteDigits : SectionDigits;
  // With five route digits typed, a sixth is dropped.
  if (text.size() >= limit)
    return;
  text += QChar(u'0' + index);
}

void KeypadEntry::deleteDigit() { typed().chop(1); }

} // namespace soratobi
