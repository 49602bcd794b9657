/*
 * Fills a GtfsFeed from the text files of a GTFS-JP feed and answers stop lookups that may fall
 * back to the parent station. load reads one file after another into a single reused table, in an
 * order that lets later files resolve ids through what earlier ones built: stop_times.txt needs
 * the trips and stops, fare_rules.txt needs the prices. Trips hold positions in the stops vector,
 * so stops must not be reordered once loaded. The first error or a cancel ends the read, and the
 * feed then holds only what was taken in so far.
 */
#include "gtfs/GtfsFeed.h"

#include "gtfs/CsvTable.h"
#include "gtfs/FeedSource.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace soratobi {

// Looks one level up only: the parent's zone_id is returned as it stands, even if empty, and the
// parent's own parent is not asked. A parent id that stops.txt lacks gives an empty zone. The
// index is not checked, so it must be valid for stops.
QString GtfsFeed::zone(int stop) const {
  const GtfsStop &s = stops[size_t(stop)];
  if (!s.zone.isEmpty() || s.parent.isEmpty())
    return s.zone;
  const int p = stopIndex.value(s.parent, -1);
  return p >= 0 ? stops[size_t(p)].zone : QString();
}

// Tries up to four lookups in turn: the stop's id, its name, the station's id, the station's name.
// With no hit it falls back to the stop's own name, not the station's.
QString GtfsFeed::reading(int stop) const {
  const GtfsStop &s = stops[size_t(stop)];
  // An entry that is present but empty counts as missing, so a blank translation does not hide a
  // reading found further on.
  const auto found = [](const QHash<QString, QString> &readings, const QString &key) {
    const auto it = readings.constFind(key);
    return it != readings.cend() && !it->isEmpty() ? *it : QString();
  };
  // Its own reading, by id or by name; else its station's, which feeds that
  // read each stop once give for the station alone.
  for (const QString &r : {found(readingByStopId, s.id), found(readingByText, s.name)}) {
    if (!r.isEmpty())
      return r;
  }
  if (!s.parent.isEmpty()) {
    const int p = stopIndex.value(s.parent, -1);
    // A stop that names itself as parent would only repeat the lookups that have just failed.
    if (p >= 0 && p != stop) {
      const GtfsStop &station = stops[size_t(p)];
      for (const QString &r :
           {found(readingByStopId, station.id), found(readingByText, station.name)}) {
        if (!r.isEmpty())
          return r;
      }
    }
  }
  return s.name;
}

namespace {

// Reads one file of the feed into a table; false with error set (or, when
// cancelled, with none).
bool readTable(const FeedSource &source, const QString &name, const GtfsProgress &progress,
               CsvTable &table, GtfsError &error, const QStringList &columns) {
  const QByteArray bytes = source.read(name, error);
  if (error.isSet())
    return false;
  // The parser is handed the cancel check as well. A cancelled read may come back with no error
  // set, so both are tested before the table is used.
  table = CsvTable::parse(
      bytes, name, error, [&progress] { return progress.cancelled(); }, columns);
  return !error.isSet() && !progress.cancelled();
}

// Fills error with the row's line and the column's header name and returns false in every case, so
// that a caller can fail with it in one statement. col must be a real column, since the header is
// indexed with it.
bool badNumber(const CsvTable &t, int row, int col, GtfsError &error) {
  error = GtfsError::at(t.fileName(), t.line(row), t.header().at(col),
                        QStringLiteral("数値ではありません: 「%1」").arg(t.field(row, col)));
  return false;
}

// A whole number 0..limit.
bool readWhole(const CsvTable &t, int row, int col, qint64 limit, qint64 &out, GtfsError &error) {
  const QString f = t.field(row, col).trimmed();
  bool ok = false;
  // Read as a double so that "2.0" passes as 2 while "1.5" fails the floor test below. An empty
  // field, a negative number, an infinity and a NaN are refused too. The limits used in load lie
  // far below 2^53, so a double holds every accepted value exactly.
  const double v = f.toDouble(&ok);
  if (!ok || !std::isfinite(v) || v < 0 || v > double(limit) || v != std::floor(v))
    return badNumber(t, row, col, error);
  out = qint64(v);
  return true;
}

} // namespace

bool GtfsFeed::load(const FeedSource &source, Parts parts, GtfsFeed &feed, GtfsError &error,
                    const GtfsProgress &progress) {
  // Drops what the caller's feed held before, so that indices and counts from an earlier load
  // cannot mix with the new ones.
  feed = GtfsFeed{};
  // Shared by all the files below. Column positions are looked up again after each read because
  // they hold for that table alone.
  CsvTable t;

  // agency.txt
  if (!readTable(source, QStringLiteral("agency.txt"), progress, t, error, {"agency_name"}))
    return false;
  {
    const int name = t.requireColumn(QStringLiteral("agency_name"), error);
    if (error.isSet())
      return false;
    // An agency file with a header but no rows is accepted and leaves the agency name empty.
    if (t.rowCount() > 0)
      feed.agency = t.field(0, name);
  }
  progress(3);

  // stops.txt
  if (!readTable(source, QStringLiteral("stops.txt"), progress, t, error,
                 {"stop_id", "stop_name", "zone_id", "parent_station"}))
    return false;
  {
    const int id = t.requireColumn(QStringLiteral("stop_id"), error);
    const int name = t.requireColumn(QStringLiteral("stop_name"), error);
    if (error.isSet())
      return false;
    // These two columns are optional: a feed without them is still read.
    const int zone = t.column(QStringLiteral("zone_id"));
    const int parent = t.column(QStringLiteral("parent_station"));
    feed.stops.reserve(size_t(t.rowCount()));
    for (int r = 0; r < t.rowCount(); ++r) {
      if (feed.stopIndex.contains(t.field(r, id)))
        continue; // a stop listed again: the first row holds
      // The size before the push is the position the stop is about to take: with two stops held,
      // the next one gets index 2.
      feed.stopIndex.insert(t.field(r, id), int(feed.stops.size()));
      feed.stops.push_back(
          GtfsStop{t.field(r, id), t.field(r, name), t.field(r, zone), t.field(r, parent)});
    }
  }
  progress(10);

  // routes.txt
  if (!readTable(source, QStringLiteral("routes.txt"), progress, t, error,
                 {"route_id", "route_short_name", "route_long_name", "jp_parent_route_id"}))
    return false;
  {
    const int id = t.requireColumn(QStringLiteral("route_id"), error);
    if (error.isSet())
      return false;
    const int shortName = t.column(QStringLiteral("route_short_name"));
    const int longName = t.column(QStringLiteral("route_long_name"));
    const int parentId = t.column(QStringLiteral("jp_parent_route_id"));
    for (int r = 0; r < t.rowCount(); ++r) {
      // As with stops, the first row of a repeated route_id holds.
      if (feed.routeIndex.contains(t.field(r, id)))
        continue;
      feed.routeIndex.insert(t.field(r, id), int(feed.routes.size()));
      feed.routes.push_back(GtfsRoute{t.field(r, id), t.field(r, shortName), t.field(r, longName),
                                      t.field(r, parentId)});
    }
  }
  progress(15);

  // trips.txt
  QHash<QString, int> tripIndex;
  if (!readTable(source, QStringLiteral("trips.txt"), progress, t, error,
                 {"route_id", "trip_id", "service_id", "trip_headsign", "direction_id"}))
    return false;
  {
    const int route = t.requireColumn(QStringLiteral("route_id"), error);
    const int id = t.requireColumn(QStringLiteral("trip_id"), error);
    if (error.isSet())
      return false;
    const int service = t.column(QStringLiteral("service_id"));
    const int headsign = t.column(QStringLiteral("trip_headsign"));
    const int direction = t.column(QStringLiteral("direction_id"));
    feed.trips.reserve(size_t(t.rowCount()));
    tripIndex.reserve(t.rowCount());
    for (int r = 0; r < t.rowCount(); ++r) {
      if (tripIndex.contains(t.field(r, id)))
        continue; // a trip listed again counts once, where it first stands
      GtfsTrip trip;
      trip.id = t.field(r, id);
      trip.routeId = t.field(r, route);
      trip.serviceId = t.field(r, service);
      trip.headsign = t.field(r, headsign);
      // A blank direction_id leaves directionId unset, which is not the same as direction 0. Any
      // other content must be 0 or 1, or the load fails.
      if (!t.field(r, direction).trimmed().isEmpty()) {
        qint64 d = 0;
        if (!readWhole(t, r, direction, 1, d, error))
          return false;
        trip.directionId = int(d);
      }
      // trip.id has to be read here, before the move below takes the string out of trip.
      tripIndex.insert(trip.id, int(feed.trips.size()));
      feed.trips.push_back(std::move(trip));
    }
  }
  progress(25);

  // stop_times.txt
  if (!readTable(source, QStringLiteral("stop_times.txt"), progress, t, error,
                 {"trip_id", "stop_id", "stop_sequence"}))
    return false;
  {
    const int trip = t.requireColumn(QStringLiteral("trip_id"), error);
    const int stop = t.requireColumn(QStringLiteral("stop_id"), error);
    const int seq = t.requireColumn(QStringLiteral("stop_sequence"), error);
    if (error.isSet())
      return false;
    // One row of stop_times.txt, kept with its row number so that a clash found after sorting can
    // still name a line.
    struct Visit {
      qint64 sequence;
      int stop;
      int row;
    };
    // One list for each trip, at the trip's own index. Rows are gathered before they are ordered,
    // since those of one trip may be scattered through the file.
    std::vector<std::vector<Visit>> visits(feed.trips.size());
    for (int r = 0; r < t.rowCount(); ++r) {
      const int ti = tripIndex.value(t.field(r, trip), -1);
      if (ti < 0)
        continue; // a trip trips.txt does not list
      qint64 s = 0;
      if (!readWhole(t, r, seq, std::numeric_limits<int>::max(), s, error))
        return false;
      // Rows of unlisted trips were passed over above, so an unknown stop fails the load only when
      // a listed trip visits it.
      const int si = feed.stopIndex.value(t.field(r, stop), -1);
      if (si < 0) {
        error = GtfsError::at(
            t.fileName(), t.line(r), QStringLiteral("stop_id"),
            QStringLiteral("stops.txt にない停留所です: 「%1」").arg(t.field(r, stop)));
        return false;
      }
      visits[size_t(ti)].push_back(Visit{s, si, r});
    }
    for (size_t ti = 0; ti < visits.size(); ++ti) {
      auto &v = visits[ti];
      // Sorting brings equal sequences side by side, which both the removal of repeats and the
      // clash test rely on. Rows (5, A), (2, B), (5, A) sort to B, A, A and end as B, A. Gaps in
      // the numbering do not matter.
      std::stable_sort(v.begin(), v.end(),
                       [](const Visit &a, const Visit &b) { return a.sequence < b.sequence; });
      // A row repeated word for word is read once; one place in the trip
      // with two stops is an error.
      v.erase(std::unique(v.begin(), v.end(),
                          [](const Visit &a, const Visit &b) {
                            return a.sequence == b.sequence && a.stop == b.stop;
                          }),
              v.end());
      for (size_t k = 1; k < v.size(); ++k) {
        // Once repeats are gone, neighbours with the same sequence must differ in their stop. The
        // row further down the file is the one reported.
        if (v[k].sequence == v[k - 1].sequence) {
          const int r = std::max(v[k].row, v[k - 1].row);
          error = GtfsError::at(
              t.fileName(), t.line(r), QStringLiteral("stop_sequence"),
              QStringLiteral("便「%1」で同じ stop_sequence が二度あります").arg(feed.trips[ti].id));
          return false;
        }
      }
      // Only the order survives; the sequence numbers are dropped. A trip without rows keeps an
      // empty list, which GtfsPattern::build passes over.
      feed.trips[ti].stops.reserve(v.size());
      for (const Visit &x : v)
        feed.trips[ti].stops.push_back(x.stop);
    }
  }
  // For Parts::Stops this is the last report, so it has to reach 100 here; for a full read it is
  // the halfway mark.
  progress(parts == Parts::Stops ? 100 : 50);
  if (parts == Parts::Stops)
    return true;

  // fare_attributes.txt
  QHash<QString, int> prices;
  if (!readTable(source, QStringLiteral("fare_attributes.txt"), progress, t, error,
                 {"fare_id", "price"}))
    return false;
  {
    const int id = t.requireColumn(QStringLiteral("fare_id"), error);
    const int price = t.requireColumn(QStringLiteral("price"), error);
    if (error.isSet())
      return false;
    for (int r = 0; r < t.rowCount(); ++r) {
      qint64 p = 0;
      // The ceiling keeps the price within what the cast to int below can hold. A fraction such as
      // "230.5" ends the load, while "230.0" is read as 230.
      if (!readWhole(t, r, price, 1000000000, p, error))
        return false;
      // insert replaces, so the last price of a repeated fare_id holds, unlike stops, routes and
      // trips, where the first row does.
      prices.insert(t.field(r, id), int(p));
    }
  }
  progress(55);

  // fare_rules.txt
  if (!readTable(source, QStringLiteral("fare_rules.txt"), progress, t, error,
                 {"fare_id", "route_id", "origin_id", "destination_id", "contains_id"}))
    return false;
  {
    const int id = t.requireColumn(QStringLiteral("fare_id"), error);
    if (error.isSet())
      return false;
    const int route = t.column(QStringLiteral("route_id"));
    const int origin = t.column(QStringLiteral("origin_id"));
    const int destination = t.column(QStringLiteral("destination_id"));
    const int contains = t.column(QStringLiteral("contains_id"));
    feed.fareRules.reserve(size_t(t.rowCount()));
    for (int r = 0; r < t.rowCount(); ++r) {
      const auto p = prices.constFind(t.field(r, id));
      // A rule without a price is counted and left out instead of failing the load. The count
      // before the increment is compared with 0, so only the first such row stores its line;
      // GtfsRouteMaker::make puts both into a warning.
      if (p == prices.cend()) {
        if (feed.unknownFareIds++ == 0)
          feed.firstUnknownFareLine = t.line(r);
        continue;
      }
      // The price is copied into the rule, since prices ends with this call. Of contains_id only
      // its presence is kept.
      feed.fareRules.push_back(GtfsFareRule{*p, t.field(r, route), t.field(r, origin),
                                            t.field(r, destination),
                                            !t.field(r, contains).isEmpty()});
    }
    // Set once the rules have been read, even when none of them could be used, so it stays false
    // after a Parts::Stops load.
    feed.hasFares = true;
  }
  progress(90);

  // translations.txt, in either published form; optional.
  if (source.has(QStringLiteral("translations.txt"))) {
    if (!readTable(source, QStringLiteral("translations.txt"), progress, t, error,
                   {"trans_id", "lang", "translation", "table_name", "field_name", "language",
                    "record_id", "field_value"}))
      return false;
    const QString hrkt = QStringLiteral("ja-Hrkt");
    const int translation = t.requireColumn(QStringLiteral("translation"), error);
    if (error.isSet())
      return false;
    // The trans_id column decides which form this is. That form keys a reading by the Japanese
    // text; the other names a table and a field and may key by record, by text or by both.
    if (t.column(QStringLiteral("trans_id")) >= 0) {
      const int transId = t.column(QStringLiteral("trans_id"));
      const int lang = t.requireColumn(QStringLiteral("lang"), error);
      if (error.isSet())
        return false;
      for (int r = 0; r < t.rowCount(); ++r) {
        // The tag is compared without regard to case or surrounding blanks, so " ja-hrkt" matches
        // too. A later row for the same text replaces the earlier reading.
        if (t.field(r, lang).trimmed().compare(hrkt, Qt::CaseInsensitive) == 0)
          feed.readingByText.insert(t.field(r, transId), t.field(r, translation));
      }
    } else {
      const int table = t.requireColumn(QStringLiteral("table_name"), error);
      const int field = t.requireColumn(QStringLiteral("field_name"), error);
      const int language = t.requireColumn(QStringLiteral("language"), error);
      if (error.isSet())
        return false;
      const int recordId = t.column(QStringLiteral("record_id"));
      const int fieldValue = t.column(QStringLiteral("field_value"));
      for (int r = 0; r < t.rowCount(); ++r) {
        // Translations of other tables, other fields and other languages are passed over; only
        // readings of stop names are kept.
        if (t.field(r, table) != QLatin1String("stops") ||
            t.field(r, field) != QLatin1String("stop_name") ||
            t.field(r, language).trimmed().compare(hrkt, Qt::CaseInsensitive) != 0)
          continue;
        // The two keys do not exclude each other: a row that carries both is stored under both,
        // and reading then asks by id first.
        if (!t.field(r, recordId).isEmpty())
          feed.readingByStopId.insert(t.field(r, recordId), t.field(r, translation));
        if (!t.field(r, fieldValue).isEmpty())
          feed.readingByText.insert(t.field(r, fieldValue), t.field(r, translation));
      }
    }
  }
  progress(100);
  return true;
}

} // namespace soratobi
