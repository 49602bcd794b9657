/*
 * Condenses a pattern into the facts shown for it and puts a finished route on disk as two files.
 * A route number becomes a key through routeKey, targets turns a key into two paths, existing
 * tells which of them are already taken, and write checks both paths before it writes to either. A
 * failed write comes back as false with a message in GtfsError.
 */
#include "gtfs/GtfsImport.h"

#include "gtfs/GtfsFeed.h"
#include "gtfs/GtfsPattern.h"
#include "gtfs/GtfsRouteMaker.h"

#include "common/SafeFile.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace soratobi {

namespace GtfsImport {

// The pattern must have been built from this same feed, as its trip and stop indices are used
// unchecked. A route_id that routes.txt lacks is no error: the route's name and parent id stay
// empty.
PatternSummary summarize(const GtfsFeed &feed, const GtfsPattern &pattern) {
  PatternSummary s;
  s.id = pattern.id;
  s.routeId = pattern.routeId;
  const int r = feed.routeIndex.value(pattern.routeId, -1);
  if (r >= 0) {
    s.routeName = feed.routes[size_t(r)].name();
    s.parentRouteId = feed.routes[size_t(r)].parentId;
  }
  const GtfsTrip &trip = feed.trips[size_t(pattern.firstTrip)];
  s.headsign = trip.headsign;
  s.directionId = trip.directionId;
  s.trips = pattern.tripCount;
  s.stops = int(pattern.stops.size());
  if (!pattern.stops.empty()) {
    s.first = feed.stops[size_t(pattern.stops.front())].name;
    s.last = feed.stops[size_t(pattern.stops.back())].name;
  }
  // A stop visited twice is listed twice, so the ids keep the pattern's order and count.
  for (int i : pattern.stops)
    s.stopIds << feed.stops[size_t(i)].id;
  return s;
}

QString routeKey(const QString &routeNumber) {
  // With at most five digits the value stays within 99999, so toInt cannot overflow. Going through
  // a number is what drops leading zeros. "123456" and "12a" both give an empty key.
  static const QRegularExpression digits(QStringLiteral("^[0-9]{1,5}$"));
  if (!digits.match(routeNumber).hasMatch())
    return {};
  return QString::number(routeNumber.toInt());
}

Targets targets(const QString &routeKey, const QString &fareDir, const QString &tapeDir) {
  const QDir fare(fareDir);
  const QDir tape(tapeDir.isEmpty() ? fareDir : tapeDir);
  return Targets{fare.filePath(routeKey + QStringLiteral(".hy3")),
                 tape.filePath(routeKey + QStringLiteral("tp.csv"))};
}

QStringList existing(const Targets &t) {
  QStringList out;
  for (const QString &f : {t.routeFile, t.tapeFile}) {
    if (QFileInfo::exists(f))
      out << f;
  }
  return out;
}

namespace {

// Turns each kind of SafeFile failure into a message for the user. The native form of the path
// serves the message only; the write uses the path as given.
bool writeOne(const QString &path, const QByteArray &bytes, GtfsError &error) {
  const SafeFile::Result r = SafeFile::write(path, bytes);
  const QString shown = QDir::toNativeSeparators(path);
  switch (r.failure) {
  case SafeFile::Failure::None: return true;
  case SafeFile::Failure::DiskFull:
    error = GtfsError::plain(
        QStringLiteral(
            "ディスクに空きがないため「%1」を書き込めません（元のファイルはそのままです）")
            .arg(shown));
    break;
  case SafeFile::Failure::NotRegularFile:
    error = GtfsError::plain(
        QStringLiteral("「%1」は通常のファイルではないため書き込みません").arg(shown));
    break;
  case SafeFile::Failure::WriteFailed:
    error =
        GtfsError::plain(QStringLiteral("「%1」を書き込めません: %2（元のファイルはそのままです）")
                             .arg(shown, r.reason));
    break;
  }
  return false;
}

} // namespace

bool write(const GtfsMadeRoute &route, const Targets &t, GtfsError &error) {
  // A missing folder is reported, not created. A target that does not exist yet passes, and so
  // does a regular file, which will be replaced.
  for (const QString &f : {t.routeFile, t.tapeFile}) {
    const QFileInfo dir(QFileInfo(f).absolutePath());
    if (!dir.isDir()) {
      error = GtfsError::plain(QStringLiteral("フォルダー「%1」がありません")
                                   .arg(QDir::toNativeSeparators(dir.filePath())));
      return false;
    }
    // Checked for both before either is written.
    const QFileInfo target(f);
    if (target.exists() && !target.isFile()) {
      error = GtfsError::plain(QStringLiteral("「%1」は通常のファイルではないため書き込みません")
                                   .arg(QDir::toNativeSeparators(f)));
      return false;
    }
  }
  // The order matters: the announcement file is tried only once the route file has been written.
  return writeOne(t.routeFile, route.routeFile(), error) &&
         writeOne(t.tapeFile, route.announcementFile(), error);
}

} // namespace GtfsImport

} // namespace soratobi
