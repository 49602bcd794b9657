#pragma once

#include <QString>

#include <optional>
#include <vector>

namespace soratobi {

struct GtfsFeed;

// The trips of one route that stop at the same stops in the same order.
// Its id is "<route_id>#<k>", k counting the route's patterns in the order
// of each pattern's first trip in trips.txt.
struct GtfsPattern {
  QString id;
  QString routeId;
  int firstTrip = 0; // index into GtfsFeed::trips
  int tripCount = 0;
  std::vector<int> stops; // indices into GtfsFeed::stops

  // Every pattern of the feed, in the order of their first trips. Trips
  // without stop times make none.
  static std::vector<GtfsPattern> build(const GtfsFeed &feed);
};

} // namespace soratobi
