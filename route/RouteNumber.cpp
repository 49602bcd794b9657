#include "route/RouteNumber.h"

#include <algorithm>

namespace soratobi {

bool RouteNumber::isRoute(QStringView route) {
  return route.size() <= RouteDigits &&
         std::all_of(route.begin(), route.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

} // namespace soratobi
