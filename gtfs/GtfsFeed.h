#pragma once

#include "common/Expected.h"
#include "gtfs/GtfsError.h"
#include "gtfs/GtfsProgress.h"
#include "route/RouteSideFile.h"
#include "route/Timetable.h"

#include <QHash>
#include <QList>
#include <QString>

#include <optional>
#include <vector>

namespace soratobi {

class FeedSource;

struct GtfsStop {
  QString id;
  QString name;
  QString zone;
  QString parent;
  // stop_lat and stop_lon, where both are given and in range.
  std::optional<double> latitude;
  std::optional<double> longitude;
};

struct GtfsRoute {
  QString id;
  QString shortName;
  QString longName;
  QString parentId; // jp_parent_route_id
  // The short name, else the long name.
  QString name() const { return shortName.isEmpty() ? longName : shortName; }
};

struct GtfsTrip {
  QString id;
  QString routeId;
  QString serviceId;
  QString headsign;
  std::optional<int> directionId;
  std::vector<int> stops; // indices into GtfsFeed::stops, by stop_sequence
  // Each stop's arrival and departure in seconds of the service day (past
  // 24:00:00 as given), -1 where stop_times.txt leaves it empty.
  std::vector<std::pair<int, int>> times;
};

struct GtfsFareRule {
  int price = 0;
  QString routeId;
  QString originId;
  QString destinationId;
  bool hasContains = false;
  // The child fare of the rule's fare_id (fare_rider_categories.txt).
  std::optional<int> childPrice = {};
};

// What a GTFS-JP feed holds that a route needs: agency, stops, routes,
// trips with their stop order, fares and the readings of stop names.
struct GtfsFeed {
  QString agency; // agency_name of the first agency
  std::vector<GtfsStop> stops;
  QHash<QString, int> stopIndex;
  std::vector<GtfsRoute> routes;
  QHash<QString, int> routeIndex;
  std::vector<GtfsTrip> trips; // in the order of trips.txt
  std::vector<GtfsFareRule> fareRules;
  // Rows of fare_rules.txt whose fare_id fare_attributes.txt lacks.
  int unknownFareIds = 0;
  int firstUnknownFareLine = 0;
  // ja-Hrkt readings: by stop_id (record_id of the newer translation form)
  // and by the Japanese text itself (stop names, and headsigns).
  QHash<QString, QString> readingByStopId;
  QHash<QString, QString> readingByText;
  // The English, Chinese and Korean names of stops (en, zh-Hans, zh-Hant,
  // ko), the same two ways.
  QHash<QString, StopTranslations> namesByStopId;
  QHash<QString, StopTranslations> namesByText;
  // The days of each service_id, from calendar.txt and calendar_dates.txt
  // (both optional; read with Parts::All).
  QHash<QString, ServiceDays> services;
  // Whether the feed gives fares (fare_attributes.txt and fare_rules.txt);
  // a feed without them can be listed but makes no route.
  bool hasFares = false;

  // The zone of stop i: its zone_id, else its parent station's.
  QString zone(int stop) const;
  // The reading of stop i's name where the feed gives one (for the stop, by
  // its id or its name, else for its parent station), else the name.
  QString reading(int stop) const;
  // Stop i's reading and translations where the feed gives them (for the
  // stop, by its id or its name, else for its parent station); the reading
  // empty where the feed has none.
  StopTranslations translations(int stop) const;

  enum class Parts { Stops, All };
  // Reads the feed, one table after the other, each row by row: only what a
  // route needs is kept. Parts::Stops leaves out fares and translations
  // (enough to list patterns); with Parts::All a feed without both fare files
  // reads with hasFares false. A cancelled read fails with
  // GtfsError::Kind::Cancelled.
  static Expected<GtfsFeed, GtfsError> load(const FeedSource &source, Parts parts,
                                            const GtfsProgress &progress = {});
};

} // namespace soratobi
