#pragma once

#include "gtfs/GtfsError.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace soratobi {

struct GtfsFeed;
struct GtfsMadeRoute;
struct GtfsPattern;

// What the command line and the import dialog show of a pattern, and where
// an imported route's files go.
namespace GtfsImport {

struct PatternSummary {
  QString id;
  QString routeId;
  QString routeName; // short name, else long name
  QString parentRouteId;
  QString headsign; // of the pattern's first trip
  std::optional<int> directionId;
  int trips = 0;
  int stops = 0;
  QString first; // the first stop's name
  QString last;  // the last stop's name
  QStringList stopIds;
};

PatternSummary summarize(const GtfsFeed &feed, const GtfsPattern &pattern);

// The route key of a route number of one to five digits ("00012" gives
// "12", "0" gives "0"); empty for anything else.
QString routeKey(const QString &routeNumber);

struct Targets {
  QString routeFile; // <key>.hy3 in the fare folder
  QString tapeFile;  // <key>tp.csv in the announcement folder
};
// The announcement folder defaults to the fare folder when empty.
Targets targets(const QString &routeKey, const QString &fareDir, const QString &tapeDir);
// The target files that already exist.
QStringList existing(const Targets &t);
// Writes both files, each whole or not at all; a target that is no regular
// file (a folder, a device) stops the import before anything is written.
bool write(const GtfsMadeRoute &route, const Targets &t, GtfsError &error);

} // namespace GtfsImport

} // namespace soratobi
