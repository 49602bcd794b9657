#include "gtfs/GtfsTimetable.h"
#include "gtfs/GtfsText.h"

#include "common/SafeFile.h"
#include "gtfs/GtfsFeed.h"
#include "gtfs/GtfsPattern.h"

#include <QDir>

#include <cmath>

namespace soratobi {

namespace {

// The times of a trip with the gaps filled: a stop without times gets
// them in proportion between the nearest stops that have them; before the
// first or after the last such stop, the times of that stop. A trip with no
// time at all gives none.
std::vector<TimetableStop> filledTimes(const GtfsTrip &trip) {
  const size_t n = trip.times.size();
  std::vector<int> known;
  for (size_t i = 0; i < n; ++i) {
    if (trip.times[i].first >= 0)
      known.push_back(int(i));
  }
  if (known.empty())
    return {};
  std::vector<TimetableStop> out(n);
  for (size_t i = 0; i < n; ++i) {
    out[i].stop = int(i);
    if (trip.times[i].first >= 0) {
      out[i].arrival = trip.times[i].first;
      out[i].departure = std::max(trip.times[i].first, trip.times[i].second);
      continue;
    }
    const auto after = std::upper_bound(known.begin(), known.end(), int(i));
    if (after == known.begin()) {
      out[i].arrival = out[i].departure = trip.times[size_t(*after)].first;
    } else if (after == known.end()) {
      out[i].arrival = out[i].departure =
          std::max(trip.times[size_t(known.back())].first, trip.times[size_t(known.back())].second);
    } else {
      const int a = *(after - 1), b = *after;
      const int from = std::max(trip.times[size_t(a)].first, trip.times[size_t(a)].second);
      const int to = trip.times[size_t(b)].first;
      const int t = from + int(std::lround(double(to - from) * (int(i) - a) / (b - a)));
      out[i].arrival = out[i].departure = t;
    }
  }
  // Times that run backwards in the feed are held at the one before.
  for (size_t i = 1; i < n; ++i) {
    out[i].arrival = std::max(out[i].arrival, out[i - 1].departure);
    out[i].departure = std::max(out[i].departure, out[i].arrival);
  }
  return out;
}

} // namespace

RouteTimetable GtfsTimetable::make(const GtfsFeed &feed, const GtfsPattern &pattern) {
  RouteTimetable tt;
  for (size_t i = size_t(pattern.firstTrip); i < feed.trips.size(); ++i) {
    const GtfsTrip &trip = feed.trips[i];
    if (trip.routeId != pattern.routeId || trip.stops != pattern.stops)
      continue;
    std::vector<TimetableStop> times = filledTimes(trip);
    if (times.empty())
      continue;
    tt.trips.push_back(
        TimetableTrip{trip.id, feed.services.value(trip.serviceId), std::move(times)});
  }
  for (int s : pattern.stops) {
    const GtfsStop &stop = feed.stops[size_t(s)];
    StopPlace place{stop.id, stop.name, 0, 0, false};
    // A stop without a place of its own takes its station's.
    const GtfsStop *placed = &stop;
    if (!stop.latitude && !stop.parent.isEmpty()) {
      const int p = feed.stopIndex.value(stop.parent, -1);
      if (p >= 0)
        placed = &feed.stops[size_t(p)];
    }
    if (placed->latitude && placed->longitude) {
      place.latitude = *placed->latitude;
      place.longitude = *placed->longitude;
      place.placed = true;
    }
    tt.stops.push_back(place);
  }
  return tt;
}

Expected<void, GtfsError> GtfsTimetable::write(const RouteTimetable &timetable,
                                               const QString &fareDir, const QString &routeKey) {
  const std::pair<QString, QByteArray> files[] = {
      {TimetableFile::tripsPath(fareDir, routeKey), TimetableFile::tripsFile(timetable.trips)},
      {TimetableFile::stopsPath(fareDir, routeKey), TimetableFile::stopsFile(timetable.stops)},
  };
  for (const auto &[path, bytes] : files) {
    const SafeFile::Result r = SafeFile::write(path, bytes);
    if (!r.ok())
      return Unexpected{GtfsError::plain(
          GtfsText::tr("cannot write \"%1\": %2").arg(QDir::toNativeSeparators(path), r.reason))};
  }
  return {};
}

} // namespace soratobi
