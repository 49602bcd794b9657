#pragma once

#include "common/Expected.h"
#include "gtfs/GtfsError.h"
#include "route/Timetable.h"

#include <QString>

namespace soratobi {

struct GtfsFeed;
struct GtfsPattern;

// The timetable beside a route made from a pattern: the pattern's trips in
// the order of trips.txt, each with its service days and each stop's times
// (a stop stop_times.txt leaves without times gets them in proportion
// between the stops around it), and the places of the pattern's stops.
namespace GtfsTimetable {

RouteTimetable make(const GtfsFeed &feed, const GtfsPattern &pattern);

// Writes "<key>trips.csv" and "<key>stops.csv" into fareDir.
Expected<void, GtfsError> write(const RouteTimetable &timetable, const QString &fareDir,
                                const QString &routeKey);

} // namespace GtfsTimetable

} // namespace soratobi
