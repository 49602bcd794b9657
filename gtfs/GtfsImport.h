#pragma once

#include "common/Expected.h"
#include "gtfs/GtfsError.h"
#include "gtfs/GtfsFeed.h"
#include "gtfs/GtfsPattern.h"
#include "gtfs/GtfsRouteMaker.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace soratobi {

// The import as the command line and the import dialog both run it: the
// feed read and its patterns built, what they show of a pattern, and one
// pattern made into a route whose two files are written together.
namespace GtfsImport {

struct LoadedFeed {
  GtfsFeed feed;
  std::vector<GtfsPattern> patterns;
  // The pattern of this id, or nullptr.
  const GtfsPattern *pattern(const QString &id) const;
};

// Opens the feed at path (a .zip file, a folder, or "-" for a .zip archive
// on standard input), reads it and builds its patterns. Errors of
// Kind::Input mean the path is no feed that can be read at all.
Expected<LoadedFeed, GtfsError> loadFeed(const QString &path, GtfsFeed::Parts parts,
                                         const GtfsProgress &progress = {});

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
  QString routeFile;    // <key>.hy3 in the fare folder
  QString tapeFile;     // <key>tp.csv in the announcement folder
  QString sideFile;     // <key>lcd.csv beside the fare file; empty: none written
  QString readingsFile; // readings.csv, the readings dictionary of the announcement folder
};
// The announcement folder defaults to the fare folder when empty.
Targets targets(const QString &routeKey, const QString &fareDir, const QString &tapeDir);
// The route and announcement files that already exist (the readings
// dictionary is merged into, not replaced).
QStringList existing(const Targets &t);

// Writes the pair of files (with the side file, where the targets name one)
// together or not at all: all are written whole
// beside their targets ("<target>.new"), then a journal ("<key>.hy3.pair" in
// the fare folder) that names them is written, then both are renamed over
// their targets and the journal is removed. With readings, the readings
// dictionary's new bytes are written and renamed the same way, with the
// pair. A target that is no regular file (a folder, a device) stops the
// import before anything is written.
Expected<void, GtfsError> write(const GtfsMadeRoute &route, const Targets &t,
                                const std::optional<QByteArray> &readings = std::nullopt);

// Finishes what an import stopped part way (a killed process, a power cut)
// left of this pair: with its journal present, the renames are completed;
// without it, new files never committed are removed. Either way the targets
// then hold one import's pair, whole.
Expected<void, GtfsError> recover(const Targets &t);

// Asked with the targets that already exist; true to replace them.
using MayReplace = std::function<bool(const QStringList &existing)>;

// The readings dictionary's bytes with the route's readings set over the
// entries of the same written form, the others kept: given the file's bytes
// (empty when there is none) and the readings; an error (in Japanese) when
// the file cannot be read as a dictionary.
using MergeReadings = std::function<Expected<QByteArray, QString>(
    const QByteArray &file, const QList<std::pair<QString, QString>> &readings)>;

// How long an import waits for another one writing into the same folder.
constexpr int LockWaitMs = 10000;

// The one import sequence: the feed must have fares; the pattern is made
// into a route; then, with the target folders locked against other imports
// (an flock on a file ".soratobi-import.lock" in each, which the system
// drops with the process that held it), an earlier import's half
// replaced pair is recovered, existing files are put to mayReplace, and the
// pair is written, with the readings dictionary merged by mergeReadings
// (left alone without it). Declining to replace fails with Kind::Cancelled.
Expected<GtfsMadeRoute, GtfsError> importPattern(const GtfsFeed &feed, const GtfsPattern &pattern,
                                                 const Targets &t, const MayReplace &mayReplace,
                                                 const MergeReadings &mergeReadings = {});

} // namespace GtfsImport

} // namespace soratobi
