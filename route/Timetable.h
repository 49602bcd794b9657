#pragma once

#include "common/Error.h"
#include "common/Expected.h"

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>
#include <QStringView>

#include <array>
#include <optional>
#include <vector>

namespace soratobi {

// Times of a service day, in seconds from its midnight. A trip that runs
// past midnight keeps counting: 25:10:00 is ten past one the next morning,
// on the service day the trip began.
namespace ServiceTime {
// "H:MM:SS" or "HH:MM:SS", hours 0..99; anything else has no time.
std::optional<int> parse(QStringView text);
// "HH:MM:SS", the hours past 23 where the time is.
QString format(int seconds);
constexpr int Day = 24 * 3600;
} // namespace ServiceTime

// The days a service runs: the weekdays of its calendar row between its
// first and last date, with the dates added and removed by exceptions.
struct ServiceDays {
  // Monday first, as calendar.txt has them.
  std::array<bool, 7> weekdays{};
  // The calendar row's range; both invalid when the service has none (it
  // runs only on its added dates).
  QDate start;
  QDate end;
  QList<QDate> added;
  QList<QDate> removed;

  bool runsOn(QDate date) const;
  friend bool operator==(const ServiceDays &, const ServiceDays &) = default;
};

// One stop of a trip: the route's stop (0 is the route's first) and its
// times.
struct TimetableStop {
  int stop = 0;
  int arrival = 0;
  int departure = 0;
  friend bool operator==(const TimetableStop &, const TimetableStop &) = default;
};

struct TimetableTrip {
  QString id;
  ServiceDays service;
  std::vector<TimetableStop> times; // in the order the trip calls

  int firstDeparture() const { return times.empty() ? 0 : times.front().departure; }
  int lastArrival() const { return times.empty() ? 0 : times.back().arrival; }
  friend bool operator==(const TimetableTrip &, const TimetableTrip &) = default;
};

// Where a stop of the route is, as the feed places it.
struct StopPlace {
  QString id;
  QString name;
  double latitude = 0;
  double longitude = 0;
  bool placed = true; // false: the feed gives no place (both fields empty in the file)
  friend bool operator==(const StopPlace &, const StopPlace &) = default;
};

// The trips of one route and the places of its stops, beside its fare
// file: "<key>trips.csv" and "<key>stops.csv" (UTF-8, see file-formats.md).
struct RouteTimetable {
  std::vector<TimetableTrip> trips;
  std::vector<StopPlace> stops; // by the route's stop, 0 first

  // The trips that run on date, by their first departure (ties in the
  // file's order).
  std::vector<const TimetableTrip *> tripsOn(QDate date) const;
  const TimetableTrip *trip(const QString &id) const;
};

namespace TimetableFile {

// Neither file is read past this size.
constexpr qint64 MaxBytes = 32 * 1024 * 1024;

QString tripsPath(const QString &fareDir, const QString &routeKey);
QString stopsPath(const QString &fareDir, const QString &routeKey);

QByteArray tripsFile(const std::vector<TimetableTrip> &trips);
QByteArray stopsFile(const std::vector<StopPlace> &stops);

// The files' contents read back; the error names the line that is wrong.
Expected<std::vector<TimetableTrip>> parseTrips(const QByteArray &bytes);
Expected<std::vector<StopPlace>> parseStops(const QByteArray &bytes);

// Both files of the route in fareDir. A route without a trips file has no
// timetable (an error saying so); the stops file is optional.
Expected<RouteTimetable> read(const QString &fareDir, const QString &routeKey);

// One CSV line of fields, quoted where a field needs it, and back.
QByteArray csvLine(const QStringList &fields);
std::optional<QStringList> splitCsvLine(QStringView line);

} // namespace TimetableFile

} // namespace soratobi
