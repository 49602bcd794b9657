/*
 * Collects typed digits into two strings; the last of "系統" and "区間" pressed decides which one
 * grows.
 */
#include "panel/KeypadEntry.h"

namespace soratobi {

void KeypadEntry::press(int index) {
  if (index == RouteKey) {
    target_ = TargetRoute;
    route_.clear();
    return;
  }
  if (index == SectionKey) {
    target_ = TargetSection;
    section_.clear();
    return;
  }
  if (index < 0 || index > 9)
    return;
  QString &text = target_ == TargetRoute ? route_ : section_;
  const int limit = target_ == TargetRoute ? RouteDigits : SectionDigits;
  // With 123 typed for the section, a further 4 is dropped.
  if (text.size() >= limit)
    return;
  text += QChar(u'0' + index);
}

} // namespace soratobi
