/*
 * Sorts fare rules into hash maps by zone pair once, in the constructor, so that fare() needs at
 * most two lookups before the flat fare.
 */
#include "gtfs/FareTable.h"

#include "gtfs/GtfsFeed.h"

namespace soratobi {

FareTable::FareTable(const std::vector<GtfsFareRule> &rules, const QString &routeId) {
  for (const GtfsFareRule &r : rules) {
    if (r.hasContains)
      continue;
    if (r.routeId == routeId) {
      // A route rule without zones goes into both route_ and flat_: it answers a lookup with two
      // empty zones and also serves as the last resort.
      route_[key(r.originId, r.destinationId)].add(r.price, r.childPrice);
      if (r.originId.isEmpty() && r.destinationId.isEmpty())
        flat_.add(r.price, r.childPrice);
    } else if (r.routeId.isEmpty()) {
      anyRoute_[key(r.originId, r.destinationId)].add(r.price, r.childPrice);
    }
  }
}

FareTable::Fare FareTable::fare(const QString &originZone, const QString &destinationZone) const {
  const QString k = key(originZone, destinationZone);
  auto it = route_.constFind(k);
  if (it != route_.cend())
    return it->fare();
  it = anyRoute_.constFind(k);
  if (it != anyRoute_.cend())
    return it->fare();
  return flat_.fare();
}

} // namespace soratobi
