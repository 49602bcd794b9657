/*
 * Groups trips by route and stop order in one pass over the feed.
 */
#include "gtfs/GtfsPattern.h"

#include "gtfs/GtfsFeed.h"

#include <QHash>

namespace soratobi {

namespace {

// A key for one route's stop order.
QString orderKey(const GtfsTrip &trip) {
  // The separator keeps apart lists that would otherwise run together: without it, stops 1, 23 and
  // stops 12, 3 would both end in "123".
  QString key = trip.routeId;
  key.reserve(key.size() + qsizetype(trip.stops.size()) * 4);
  for (int s : trip.stops) {
    key += QLatin1Char('\x1f');
    key += QString::number(s);
  }
  return key;
}

} // namespace

std::vector<GtfsPattern> GtfsPattern::build(const GtfsFeed &feed) {
  std::vector<GtfsPattern> patterns;
  // Holds positions in patterns, not pointers, because the vector may move its elements as it
  // grows.
  QHash<QString, int> byOrder;
  QHash<QString, int> perRoute;
  for (size_t i = 0; i < feed.trips.size(); ++i) {
    const GtfsTrip &trip = feed.trips[i];
    if (trip.stops.empty())
      continue;
    const QString key = orderKey(trip);
    const auto it = byOrder.constFind(key);
    if (it != byOrder.cend()) {
      ++patterns[size_t(*it)].tripCount;
      continue;
    }
    // A route not seen before starts from 0, so its first pattern gets number 1.
    const int k = ++perRoute[trip.routeId];
    GtfsPattern p;
    p.id = trip.routeId + QLatin1Char('#') + QString::number(k);
    p.routeId = trip.routeId;
    p.firstTrip = int(i);
    p.tripCount = 1;
    p.stops = trip.stops;
    byOrder.insert(key, int(patterns.size()));
    patterns.push_back(std::move(p));
  }
  return patterns;
}

} // namespace soratobi
