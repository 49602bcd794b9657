#pragma once

#include "gtfs/GtfsError.h"
#include "route/RouteSideFile.h"
#include "route/RouteStop.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <utility>

namespace soratobi {

struct GtfsFeed;
struct GtfsPattern;

// A route made from one pattern of a feed: the records of its route fare
// file, the lines of its announcement file and what the making found.

struct GtfsMadeRoute {
  QList<RouteStop> stops;
  QStringList announcements; // one line each, without line ends
  // The side file: each stop's reading and translations, and the fares of
  // ticket numbers above the LED board's forty.
  RouteExtras extras;
  // How the feed reads the names the announcements say (its stops', and a
  // loop's headsign): written form and reading, one a written form, where
  // the feed gives a reading other than the name itself.
  QList<std::pair<QString, QString>> readings;
  int ticketNumbers = 0;  // the highest ticket number
  int missingFares = 0;   // values written as 0 for want of a fare
  int ambiguousFares = 0; // values where several fare rules matched
  QStringList warnings;   // in Japanese
  GtfsError error;        // set when the pattern cannot make a route

  bool ok() const { return !error.isSet(); }
  // The route fare file (.hy3).
  QByteArray routeFile() const;
  // The announcement file (tp.csv): code page 932, CR LF between lines, no
  // line end after the last.
  QByteArray announcementFile() const;
  // The side file beside the route fare file (UTF-8 CSV).
  QByteArray sideFile() const;
};

namespace GtfsRouteMaker {

constexpr int MaxStops = 301;
constexpr int MaxTicketNumbers = RouteStop::FareCount; // 150
constexpr int BoardTicketNumbers = 40;

// Stop j's row carries, for each ticket number k up to its own, the fare
// from the first stop numbered k to j, or, when that first stop is j itself,
// the fare to the next stop; higher numbers are 0. The announcements are the
// welcome line naming the last stop (for a loop, which ends where it began,
// the headsign of its first trip where it has one), then one line for each
// following stop, each reading the stop's name as the feed spells it in kana
// where it can.
GtfsMadeRoute make(const GtfsFeed &feed, const GtfsPattern &pattern);

// Text for the announcement file's first field: quoted when it holds a comma
// or starts with a blank; a double quote, which the field cannot carry,
// becomes a full-width one.
QString announcementField(const QString &text);

} // namespace GtfsRouteMaker

} // namespace soratobi
