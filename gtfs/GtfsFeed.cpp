/*
 * Reads the tables of a transit feed into one GtfsFeed and answers questions about a stop's zone,
 * reading and translated names. load runs one reader per table in a fixed order, because later
 * readers look up what earlier ones stored: stop times resolve their stops through stopIndex and
 * their trips through a tripIndex that lives only as long as the load. Each reader opens its table
 * with openTable, settles its column indices, and lets eachRow call a lambda for every row.
 * Failures travel back as Expected values, and the first one ends the load, so a caller gets
 * either a complete feed or an error.
 */
#include "gtfs/GtfsFeed.h"
#include "gtfs/GtfsText.h"

#include <QRegularExpression>
#include <QSet>

#include "gtfs/CsvReader.h"
#include "gtfs/FeedSource.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>

namespace soratobi {

// The stop index is used unchecked, so it must be a valid position in stops. Only one level of
// parent is followed; a parent's own parent is not asked.
QString GtfsFeed::zone(int stop) const {
  const GtfsStop &s = stops[size_t(stop)];
  if (!s.zone.isEmpty() || s.parent.isEmpty())
    return s.zone;
  // A parent id that stops.txt does not list gives an empty zone, not an error.
  const int p = stopIndex.value(s.parent, -1);
  return p >= 0 ? stops[size_t(p)].zone : QString();
}

QString GtfsFeed::reading(int stop) const {
  const GtfsStop &s = stops[size_t(stop)];
  // An empty reading counts as none at all, so a blank translation does not keep the search from
  // going on to the next source.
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
    // A stop that names itself as its parent would only repeat the two lookups just made, so it
    // goes straight to the name.
    if (p >= 0 && p != stop) {
      const GtfsStop &station = stops[size_t(p)];
      for (const QString &r :
           {found(readingByStopId, station.id), found(readingByText, station.name)}) {
        if (!r.isEmpty())
          return r;
      }
    }
  }
  // Falling back to the name means the result alone does not tell whether a reading was given;
  // translations compares it with the name to find out.
  return s.name;
}

// Fills each language on its own, so one result can mix sources: if the stop's id gives only
// English and its station gives English and Korean, the English is the stop's and the Korean the
// station's.
StopTranslations GtfsFeed::translations(int stop) const {
  const GtfsStop &s = stops[size_t(stop)];
  StopTranslations t;
  const QString reading = this->reading(stop);
  // A reading equal to the name is what reading returns when it finds nothing, so the field then
  // stays empty. A reading spelled exactly like the name is left out too.
  if (reading != s.name)
    t.reading = reading;
  // Each language from the first that gives it: the stop by id, by name,
  // then its station by id, by name.
  QList<const GtfsStop *> sources{&s};
  if (!s.parent.isEmpty()) {
    const auto p = stopIndex.constFind(s.parent);
    if (p != stopIndex.cend())
      sources << &stops[size_t(*p)];
  }
  // Sources run from the most specific to the least, and the order matters because the first value
  // to fill a field stays. Should a stop be its own parent, the second pass changes nothing.
  for (const GtfsStop *from : sources) {
    const auto byId = namesByStopId.constFind(from->id);
    const auto byText = namesByText.constFind(from->name);
    // A null pointer stands for a lookup that found nothing, which keeps the id before the name in
    // the list. The pointers go into the hashes' own entries, so nothing is copied.
    for (const StopTranslations *given : {byId != namesByStopId.cend() ? &*byId : nullptr,
                                          byText != namesByText.cend() ? &*byText : nullptr}) {
      if (!given)
        continue;
      // Each pair ties a field of the result to the same field of the source, so a new language in
      // StopTranslations needs a pair here, and an entry in nameIn to be read at all.
      for (auto [field, value] :
           {std::pair{&t.english, &given->english}, std::pair{&t.simplified, &given->simplified},
            std::pair{&t.traditional, &given->traditional}, std::pair{&t.korean, &given->korean}}) {
        // An empty value from the source leaves the field empty, and a later source can still fill
        // it.
        if (field->isEmpty())
          *field = *value;
      }
    }
  }
  return t;
}

namespace {

using Done = Expected<void, GtfsError>;

// A table of the feed opened for reading, only the columns asked for kept.
Expected<CsvReader, GtfsError> openTable(const FeedSource &source, const QString &name,
                                         const QStringList &columns) {
  Expected<ByteSource, GtfsError> bytes = source.stream(name);
  if (!bytes)
    return Unexpected{bytes.error()};
  // The byte source moves into the reader here, so bytes must not be used after this line.
  CsvReader reader(name, std::move(*bytes), columns);
  // The reader is handed out only once start has succeeded, so callers can look up columns right
  // away.
  const Done started = reader.start();
  if (!started)
    return Unexpected{started.error()};
  return reader;
}

// The columns' indices, or the first one missing.
Expected<std::vector<int>, GtfsError> requireColumns(const CsvReader &t,
                                                     std::initializer_list<const char *> names) {
  // The indices stand in the order of names, not of the file, so callers pick them by position:
  // after asking for stop_id and stop_name, element 0 is stop_id wherever the table puts it.
  std::vector<int> out;
  for (const char *name : names) {
    const Expected<int, GtfsError> c = t.requireColumn(QString::fromLatin1(name));
    if (!c)
      return Unexpected{c.error()};
    out.push_back(*c);
  }
  return out;
}

// Calls onRow for each row of the table, stopping at its first error or
// when the read is cancelled.
template <typename OnRow> Done eachRow(CsvReader &t, const GtfsProgress &progress, OnRow onRow) {
  // Cancellation is polled on every 4096th round, which keeps the check off nearly all rows while
  // a long table still stops soon after a cancel.
  int sinceCheck = 0;
  for (;;) {
    if (++sinceCheck >= 4096) {
      sinceCheck = 0;
      if (progress.cancelled())
        return Unexpected{GtfsError::stopped()};
    }
    const Expected<bool, GtfsError> got = t.next();
    if (!got)
      return Unexpected{got.error()};
    // A false value marks the end of the table. Cancellation is checked once more here, since a
    // table shorter than 4096 rows would otherwise end as a success after a cancel.
    if (!*got)
      return progress.cancelled() ? Done(Unexpected{GtfsError::stopped()}) : Done();
    // The row lambda takes no argument; it reads the current row through the same reader, so field
    // must be called before the next round moves on.
    Done row = onRow();
    if (!row)
      return row;
  }
}

// A whole number 0..limit.
Expected<qint64, GtfsError> readWhole(const CsvReader &t, int col, qint64 limit) {
  // The text is parsed as a double, so "5.0" and "1e3" pass as 5 and 1000, while "2.5", "-1" and
  // an empty field are errors. Optional fields must therefore be tested for emptiness first. The
  // limits passed here are at most the largest int, which a double holds exactly, so the casts
  // lose nothing.
  const QString f = t.field(col).trimmed();
  bool ok = false;
  const double v = f.toDouble(&ok);
  // The finite check comes before the comparison with floor because "inf" and "nan" can parse as
  // numbers.
  if (!ok || !std::isfinite(v) || v < 0 || v > double(limit) || v != std::floor(v))
    return Unexpected{
        t.errorAt(t.header().at(col), GtfsText::tr("not a number: \"%1\"").arg(t.field(col)))};
  return qint64(v);
}

// Keeps the name from the first row but still reads the table to its end, so a read error further
// down fails the load as well. A table without rows leaves the agency empty.
Done readAgency(const FeedSource &source, const GtfsProgress &progress, GtfsFeed &feed) {
  Expected<CsvReader, GtfsError> t =
      openTable(source, QStringLiteral("agency.txt"), {"agency_name"});
  if (!t)
    return Unexpected{t.error()};
  const Expected<int, GtfsError> name = t->requireColumn(QStringLiteral("agency_name"));
  if (!name)
    return Unexpected{name.error()};
  bool first = true;
  return eachRow(*t, progress, [&]() -> Done {
    if (first)
      feed.agency = t->field(*name);
    first = false;
    return {};
  });
}

// Fills stops and stopIndex together: the index of an id is its position in the vector. The stop
// times and the parent lookups rely on that, so no stop may be removed or reordered later.
Done readStops(const FeedSource &source, const GtfsProgress &progress, GtfsFeed &feed) {
  Expected<CsvReader, GtfsError> t =
      openTable(source, QStringLiteral("stops.txt"),
                {"stop_id", "stop_name", "zone_id", "parent_station", "stop_lat", "stop_lon"});
  if (!t)
    return Unexpected{t.error()};
  const auto cols = requireColumns(*t, {"stop_id", "stop_name"});
  if (!cols)
    return Unexpected{cols.error()};
  const int id = (*cols)[0], name = (*cols)[1];
  // These columns are optional, so they are looked up with column, which reports no error when one
  // is absent, and not with requireColumn.
  const int zone = t->column(QStringLiteral("zone_id"));
  const int parent = t->column(QStringLiteral("parent_station"));
  const int lat = t->column(QStringLiteral("stop_lat"));
  const int lon = t->column(QStringLiteral("stop_lon"));
  return eachRow(*t, progress, [&]() -> Done {
    if (feed.stopIndex.contains(t->field(id)))
      return {}; // a stop listed again: the first row holds
    // The size before the push is the position the stop is about to take, so the insert has to
    // stay ahead of the push_back with nothing that can return in between.
    feed.stopIndex.insert(t->field(id), int(feed.stops.size()));
    GtfsStop stop{t->field(id), t->field(name), t->field(zone), t->field(parent), {}, {}};
    bool okLat = false, okLon = false;
    const double la = t->field(lat).trimmed().toDouble(&okLat);
    const double lo = t->field(lon).trimmed().toDouble(&okLon);
    // Both coordinates are set or neither is: a latitude of 35.6 beside an empty longitude leaves
    // both unset. A "nan" that parses fails these comparisons and is dropped as well. Bad
    // coordinates do not fail the load.
    if (okLat && okLon && la >= -90 && la <= 90 && lo >= -180 && lo <= 180) {
      stop.latitude = la;
      stop.longitude = lo;
    }
    feed.stops.push_back(std::move(stop));
    return {};
  });
}

// Keeps the first row of each route_id, and keeps routeIndex in step with routes the way readStops
// does for stops.
Done readRoutes(const FeedSource &source, const GtfsProgress &progress, GtfsFeed &feed) {
  Expected<CsvReader, GtfsError> t =
      openTable(source, QStringLiteral("routes.txt"),
                {"route_id", "route_short_name", "route_long_name", "jp_parent_route_id"});
  if (!t)
    return Unexpected{t.error()};
  const Expected<int, GtfsError> id = t->requireColumn(QStringLiteral("route_id"));
  if (!id)
    return Unexpected{id.error()};
  const int shortName = t->column(QStringLiteral("route_short_name"));
  const int longName = t->column(QStringLiteral("route_long_name"));
  const int parentId = t->column(QStringLiteral("jp_parent_route_id"));
  return eachRow(*t, progress, [&]() -> Done {
    if (feed.routeIndex.contains(t->field(*id)))
      return {};
    feed.routeIndex.insert(t->field(*id), int(feed.routes.size()));
    feed.routes.push_back(
        GtfsRoute{t->field(*id), t->field(shortName), t->field(longName), t->field(parentId)});
    return {};
  });
}

// Fills feed.trips and the caller's tripIndex, where each trip_id maps to its position in
// feed.trips. A route_id is stored as given without a check against routes.txt, so users of a trip
// must expect its route to be unknown.
Done readTrips(const FeedSource &source, const GtfsProgress &progress, GtfsFeed &feed,
               QHash<QString, int> &tripIndex) {
  Expected<CsvReader, GtfsError> t =
      openTable(source, QStringLiteral("trips.txt"),
                {"route_id", "trip_id", "service_id", "trip_headsign", "direction_id"});
  if (!t)
    return Unexpected{t.error()};
  const auto cols = requireColumns(*t, {"route_id", "trip_id"});
  if (!cols)
    return Unexpected{cols.error()};
  const int route = (*cols)[0], id = (*cols)[1];
  const int service = t->column(QStringLiteral("service_id"));
  const int headsign = t->column(QStringLiteral("trip_headsign"));
  const int direction = t->column(QStringLiteral("direction_id"));
  return eachRow(*t, progress, [&]() -> Done {
    if (tripIndex.contains(t->field(id)))
      return {}; // a trip listed again counts once, where it first stands
    GtfsTrip trip;
    trip.id = t->field(id);
    trip.routeId = t->field(route);
    trip.serviceId = t->field(service);
    trip.headsign = t->field(headsign);
    // An empty direction stays unset, which keeps it apart from direction 0. The test is needed
    // because readWhole turns an empty field into an error.
    if (!t->field(direction).trimmed().isEmpty()) {
      const Expected<qint64, GtfsError> d = readWhole(*t, direction, 1);
      if (!d)
        return Unexpected{d.error()};
      trip.directionId = int(*d);
    }
    // The id goes into the index before the trip is moved into the vector; after the move trip.id
    // could no longer be relied on.
    tripIndex.insert(trip.id, int(feed.trips.size()));
    feed.trips.push_back(std::move(trip));
    return {};
  });
}

// The stop order of each trip. Only rows of the trips trips.txt lists are
// kept, and a row repeating the one before it of its trip is read once, so
// memory follows the trips, not the file's length.
Done readStopTimes(const FeedSource &source, const GtfsProgress &progress, GtfsFeed &feed,
                   const QHash<QString, int> &tripIndex) {
  // The name is kept for errors found after the reading has ended, when the reader no longer
  // stands on the row at fault.
  const QString fileName = QStringLiteral("stop_times.txt");
  Expected<CsvReader, GtfsError> t = openTable(
      source, fileName, {"trip_id", "stop_id", "stop_sequence", "arrival_time", "departure_time"});
  if (!t)
    return Unexpected{t.error()};
  const auto cols = requireColumns(*t, {"trip_id", "stop_id", "stop_sequence"});
  if (!cols)
    return Unexpected{cols.error()};
  const int trip = (*cols)[0], stop = (*cols)[1], seq = (*cols)[2];
  const int arrivalCol = t->column(QStringLiteral("arrival_time"));
  const int departureCol = t->column(QStringLiteral("departure_time"));
  // One row of the table while its trip is being gathered. The line number serves the error about
  // a doubled stop_sequence, which shows only after sorting.
  struct Visit {
    int sequence;
    int stop;
    int line;
    int arrival;
    int departure;
  };
  // One list per trip, at the same position as in feed.trips, so readTrips must have finished and
  // tripIndex must belong to this feed.
  std::vector<std::vector<Visit>> visits(feed.trips.size());
  Done read = eachRow(*t, progress, [&]() -> Done {
    const int ti = tripIndex.value(t->field(trip), -1);
    if (ti < 0)
      return {}; // a trip trips.txt does not list
    // The limit is the largest int, so the later cast of the sequence to int cannot overflow.
    const Expected<qint64, GtfsError> s = readWhole(*t, seq, std::numeric_limits<int>::max());
    if (!s)
      return Unexpected{s.error()};
    // The trip is checked before the stop, so an unknown stop is an error only in a row of a
    // listed trip.
    const int si = feed.stopIndex.value(t->field(stop), -1);
    if (si < 0)
      return Unexpected{
          t->errorAt(QStringLiteral("stop_id"),
                     GtfsText::tr("a stop that is not in stops.txt: \"%1\"").arg(t->field(stop)))};
    auto &v = visits[size_t(ti)];
    // Catches a repeat that directly follows its original, before it takes up memory. Repeats with
    // other rows of the trip between them are left to the unique step after sorting. In both cases
    // the times of the earlier row stay.
    if (!v.empty() && v.back().sequence == int(*s) && v.back().stop == si)
      return {};
    const std::optional<int> arrival = ServiceTime::parse(t->field(arrivalCol));
    const std::optional<int> departure = ServiceTime::parse(t->field(departureCol));
    // A time that is given stands in for one that is not: with no arrival and a departure of
    // 08:05:00 both become 29100. With neither, both are -1.
    v.push_back(Visit{int(*s), si, t->line(), arrival.value_or(departure.value_or(-1)),
                      departure.value_or(arrival.value_or(-1))});
    return {};
  });
  if (!read)
    return read;
  for (size_t ti = 0; ti < visits.size(); ++ti) {
    auto &v = visits[ti];
    // Rows of a trip may stand in any order in the file, so they are sorted here. A stable sort
    // keeps rows of equal sequence in file order, so the unique step keeps the earliest of a
    // repeat.
    std::stable_sort(v.begin(), v.end(),
                     [](const Visit &a, const Visit &b) { return a.sequence < b.sequence; });
    // A row repeated word for word is read once; one place in the trip
    // with two stops is an error.
    v.erase(std::unique(v.begin(), v.end(),
                        [](const Visit &a, const Visit &b) {
                          return a.sequence == b.sequence && a.stop == b.stop;
                        }),
            v.end());
    // Unique has already joined neighbouring repeats, so equal sequences left side by side mean
    // more than one stop at one place. Gaps are allowed: 1, 5, 10 passes, while 1, 5, 5 with two
    // stops fails. The error names the later of the two lines.
    for (size_t k = 1; k < v.size(); ++k) {
      if (v[k].sequence == v[k - 1].sequence)
        return Unexpected{GtfsError::at(
            fileName, std::max(v[k].line, v[k - 1].line), QStringLiteral("stop_sequence"),
            GtfsText::tr("the same stop_sequence twice in trip \"%1\"").arg(feed.trips[ti].id))};
    }
    feed.trips[ti].stops.reserve(v.size());
    feed.trips[ti].times.reserve(v.size());
    // Stops and times are pushed together, so the same position in both speaks of the same visit.
    for (const Visit &x : v) {
      feed.trips[ti].stops.push_back(x.stop);
      feed.trips[ti].times.push_back({x.arrival, x.departure});
    }
    // Swapping with an empty vector gives the memory back at once, where clear would keep the
    // capacity, so the gathered rows shrink while the trips grow.
    std::vector<Visit>().swap(v);
  }
  return {};
}

// Gathers the price of each fare_id for readFareRules to join.
Done readFareAttributes(const FeedSource &source, const GtfsProgress &progress,
                        QHash<QString, int> &prices) {
  Expected<CsvReader, GtfsError> t =
      openTable(source, QStringLiteral("fare_attributes.txt"), {"fare_id", "price"});
  if (!t)
    return Unexpected{t.error()};
  const auto cols = requireColumns(*t, {"fare_id", "price"});
  if (!cols)
    return Unexpected{cols.error()};
  const int id = (*cols)[0], price = (*cols)[1];
  return eachRow(*t, progress, [&]() -> Done {
    // Prices must be whole numbers: "230.00" passes as 230, "2.50" is an error. The limit of
    // 1000000000 keeps the value within an int.
    const Expected<qint64, GtfsError> p = readWhole(*t, price, 1000000000);
    if (!p)
      return Unexpected{p.error()};
    // For a fare_id listed twice the last row holds, since insert replaces the value; stops,
    // routes and trips keep their first row.
    prices.insert(t->field(id), int(*p));
    return {};
  });
}

// Whether a rider category is the children's: by its name or its id, or
// GTFS+'s number 3 where the feed does not name its categories.
bool isChildCategory(const QString &id, const QString &name, bool named) {
  // Compiled once and shared by all calls. It matches anywhere in the text and in any letter case,
  // so a longer name that contains one of the words counts too.
  static const QRegularExpression child(QStringLiteral("小児|子供|こども|子ども|child"),
                                        QRegularExpression::CaseInsensitiveOption);
  // The bare number counts only without named categories: id "3" is a child's when named is false,
  // but when it is true the name or the id must say so.
  return child.match(name).hasMatch() || child.match(id).hasMatch() ||
         (!named && id.trimmed() == QLatin1String("3"));
}

// The child fares by fare_id (fare_rider_categories.txt, its categories in
// rider_categories.txt); optional.
Done readChildFares(const FeedSource &source, const GtfsProgress &progress,
                    QHash<QString, int> &childPrices) {
  if (!source.has(QStringLiteral("fare_rider_categories.txt")))
    return {};
  QSet<QString> named, children;
  // Decides how the fare rows are judged further down: by the set of ids gathered from this table,
  // or by the id alone when the table is absent.
  const bool hasCategories = source.has(QStringLiteral("rider_categories.txt"));
  if (hasCategories) {
    Expected<CsvReader, GtfsError> c =
        openTable(source, QStringLiteral("rider_categories.txt"),
                  {"rider_category_id", "rider_category_name", "rider_category_description"});
    if (!c)
      return Unexpected{c.error()};
    const Expected<int, GtfsError> id = c->requireColumn(QStringLiteral("rider_category_id"));
    if (!id)
      return Unexpected{id.error()};
    const int name = c->column(QStringLiteral("rider_category_name"));
    const int description = c->column(QStringLiteral("rider_category_description"));
    Done read = eachRow(*c, progress, [&]() -> Done {
      // Name and description are searched as one text, with a space between them so that a match
      // cannot run across the border of the two.
      const QString text = c->field(name) + QLatin1Char(' ') + c->field(description);
      if (isChildCategory(c->field(*id), text, true))
        children.insert(c->field(*id));
      return {};
    });
    if (!read)
      return read;
  }
  Expected<CsvReader, GtfsError> t = openTable(source, QStringLiteral("fare_rider_categories.txt"),
                                               {"fare_id", "rider_category_id", "price"});
  if (!t)
    return Unexpected{t.error()};
  const auto cols = requireColumns(*t, {"fare_id", "rider_category_id", "price"});
  if (!cols)
    return Unexpected{cols.error()};
  const int fare = (*cols)[0], category = (*cols)[1], price = (*cols)[2];
  return eachRow(*t, progress, [&]() -> Done {
    const QString id = t->field(category);
    // Rows of other categories are passed over before their price is read, so a price that
    // readWhole would refuse does no harm there.
    if (hasCategories ? !children.contains(id) : !isChildCategory(id, QString(), false))
      return {};
    const Expected<qint64, GtfsError> p = readWhole(*t, price, 1000000000);
    if (!p)
      return Unexpected{p.error()};
    // If a fare has several child rows, the last one read holds.
    childPrices.insert(t->field(fare), int(*p));
    return {};
  });
}

// Joins each rule with its price and child price, so the two hashes must be complete before this
// runs. Rules are kept in file order, repeats included.
Done readFareRules(const FeedSource &source, const GtfsProgress &progress,
                   const QHash<QString, int> &prices, const QHash<QString, int> &childPrices,
                   GtfsFeed &feed) {
  Expected<CsvReader, GtfsError> t =
      openTable(source, QStringLiteral("fare_rules.txt"),
                {"fare_id", "route_id", "origin_id", "destination_id", "contains_id"});
  if (!t)
    return Unexpected{t.error()};
  const Expected<int, GtfsError> id = t->requireColumn(QStringLiteral("fare_id"));
  if (!id)
    return Unexpected{id.error()};
  const int route = t->column(QStringLiteral("route_id"));
  const int origin = t->column(QStringLiteral("origin_id"));
  const int destination = t->column(QStringLiteral("destination_id"));
  const int contains = t->column(QStringLiteral("contains_id"));
  return eachRow(*t, progress, [&]() -> Done {
    const auto p = prices.constFind(t->field(*id));
    if (p == prices.cend()) {
      // A rule with an unknown fare_id is counted and dropped without failing the load. The count
      // is still 0 only at the first such row, so the line stored is that row's.
      if (feed.unknownFareIds++ == 0)
        feed.firstUnknownFareLine = t->line();
      return {};
    }
    const auto child = childPrices.constFind(t->field(*id));
    // The contains_id itself is not kept, only whether the rule has one. A fare without a child
    // row gets no child price, which stays distinct from a child price of 0.
    feed.fareRules.push_back(GtfsFareRule{
        *p, t->field(route), t->field(origin), t->field(destination), !t->field(contains).isEmpty(),
        child == childPrices.cend() ? std::nullopt : std::optional<int>(*child)});
    return {};
  });
}

// The fares, when the feed has either fare file; a feed with neither has
// none.
Done readFares(const FeedSource &source, const GtfsProgress &progress, GtfsFeed &feed) {
  if (!source.has(QStringLiteral("fare_attributes.txt")) &&
      !source.has(QStringLiteral("fare_rules.txt")))
    return {};
  // Both price tables are local, for the rules take copies of the prices and nobody needs the
  // fare_ids afterwards.
  QHash<QString, int> prices;
  Done read = readFareAttributes(source, progress, prices);
  if (!read)
    return read;
  QHash<QString, int> childPrices;
  read = readChildFares(source, progress, childPrices);
  if (!read)
    return read;
  // An intermediate step between the 50 reached after the stop times and the 90 load reports when
  // the fares are done.
  progress(55);
  read = readFareRules(source, progress, prices, childPrices, feed);
  if (!read)
    return read;
  // Set last, so it is true only when all the fare tables were read. importPattern refuses a feed
  // where it is false.
  feed.hasFares = true;
  return {};
}

// A date of the feed, YYYYMMDD.
std::optional<QDate> feedDate(const QString &text) {
  // Surrounding blanks are allowed. A date that does not exist, such as 20230230, is invalid and
  // gives no value, just as an empty field does.
  const QDate d = QDate::fromString(text.trimmed(), QStringLiteral("yyyyMMdd"));
  return d.isValid() ? std::optional(d) : std::nullopt;
}

// The days of each service: calendar.txt's weekdays and range, then
// calendar_dates.txt's exceptions (1 added, 2 removed); both optional.
Done readCalendars(const FeedSource &source, const GtfsProgress &progress, GtfsFeed &feed) {
  // Monday comes first, matching the order in which the required columns are listed below and the
  // positions in ServiceDays::weekdays.
  static const char *const days[] = {"monday", "tuesday",  "wednesday", "thursday",
                                     "friday", "saturday", "sunday"};
  if (source.has(QStringLiteral("calendar.txt"))) {
    QStringList columns = {"service_id", "start_date", "end_date"};
    for (const char *d : days)
      columns << QLatin1String(d);
    Expected<CsvReader, GtfsError> t = openTable(source, QStringLiteral("calendar.txt"), columns);
    if (!t)
      return Unexpected{t.error()};
    const auto cols =
        requireColumns(*t, {"service_id", "start_date", "end_date", "monday", "tuesday",
                            "wednesday", "thursday", "friday", "saturday", "sunday"});
    if (!cols)
      return Unexpected{cols.error()};
    Done read = eachRow(*t, progress, [&]() -> Done {
      // The entry is created on first use. A second row for the same service_id overwrites its
      // range and weekdays.
      ServiceDays &s = feed.services[t->field((*cols)[0])];
      const std::optional<QDate> start = feedDate(t->field((*cols)[1]));
      const std::optional<QDate> end = feedDate(t->field((*cols)[2]));
      if (!start || !end)
        return Unexpected{
            t->errorAt(QStringLiteral("start_date"), GtfsText::tr("a date is not YYYYMMDD"))};
      s.start = *start;
      s.end = *end;
      for (int d = 0; d < 7; ++d) {
        // The day columns follow the three fixed ones: d = 0 reads column entry 3, Monday, and d =
        // 6 reads entry 9, Sunday. A value other than 0 or 1 is an error.
        const Expected<qint64, GtfsError> on = readWhole(*t, (*cols)[size_t(3) + size_t(d)], 1);
        if (!on)
          return Unexpected{on.error()};
        s.weekdays[size_t(d)] = *on == 1;
      }
      return {};
    });
    if (!read)
      return read;
  }
  if (!source.has(QStringLiteral("calendar_dates.txt")))
    return {};
  Expected<CsvReader, GtfsError> t = openTable(source, QStringLiteral("calendar_dates.txt"),
                                               {"service_id", "date", "exception_type"});
  if (!t)
    return Unexpected{t.error()};
  const auto cols = requireColumns(*t, {"service_id", "date", "exception_type"});
  if (!cols)
    return Unexpected{cols.error()};
  return eachRow(*t, progress, [&]() -> Done {
    const std::optional<QDate> date = feedDate(t->field((*cols)[1]));
    if (!date)
      return Unexpected{t->errorAt(QStringLiteral("date"), GtfsText::tr("a date is not YYYYMMDD"))};
    const Expected<qint64, GtfsError> type = readWhole(*t, (*cols)[2], 2);
    if (!type)
      return Unexpected{type.error()};
    // This creates the entry if calendar.txt had none, so a service that runs only on listed dates
    // is kept too.
    ServiceDays &s = feed.services[t->field((*cols)[0])];
    (*type == 1 ? s.added : s.removed) << *date;
    return {};
  });
}

// The field of names for language, one of the LCD board's others; none for
// any other language.
QString *nameIn(StopTranslations &names, const QString &language) {
  // The pointers lead into the caller's object, so a result is good only while that object stays
  // where it is; for an entry of a hash, until the hash is changed.
  const std::pair<const char *, QString *> fields[] = {{"en", &names.english},
                                                       {"zh-Hans", &names.simplified},
                                                       {"zh-Hant", &names.traditional},
                                                       {"ko", &names.korean}};
  for (const auto &[tag, field] : fields) {
    // The whole tag has to match, in any letter case: "ZH-HANS" finds the simplified name, while
    // "zh" and "en-US" find none.
    if (language.compare(QLatin1String(tag), Qt::CaseInsensitive) == 0)
      return field;
  }
  return nullptr;
}

bool isShownLanguage(const QString &language) {
  // The throwaway object is there just to ask nameIn whether it knows the tag; the pointer into it
  // is compared with null and dropped. Callers ask this before they dereference what nameIn
  // returns.
  StopTranslations probe;
  return nameIn(probe, language) != nullptr;
}

// The ja-Hrkt readings of stop names and their English, Chinese and Korean
// names, in either published form; optional.
Done readTranslations(const FeedSource &source, const GtfsProgress &progress, GtfsFeed &feed) {
  // Without the file the hashes stay empty, and reading then gives the plain names.
  if (!source.has(QStringLiteral("translations.txt")))
    return {};
  Expected<CsvReader, GtfsError> t =
      openTable(source, QStringLiteral("translations.txt"),
                {"trans_id", "lang", "translation", "table_name", "field_name", "language",
                 "record_id", "field_value"});
  if (!t)
    return Unexpected{t.error()};
  const QString hrkt = QStringLiteral("ja-Hrkt");
  const Expected<int, GtfsError> translation = t->requireColumn(QStringLiteral("translation"));
  if (!translation)
    return Unexpected{translation.error()};
  // A trans_id column marks the form whose key is the Japanese text itself. It names no table or
  // field, so its rows all go into the hashes keyed by text. Tables without that column are read
  // in the other form below.
  if (t->column(QStringLiteral("trans_id")) >= 0) {
    const int transId = t->column(QStringLiteral("trans_id"));
    const Expected<int, GtfsError> lang = t->requireColumn(QStringLiteral("lang"));
    if (!lang)
      return Unexpected{lang.error()};
    return eachRow(*t, progress, [&]() -> Done {
      const QString language = t->field(*lang).trimmed();
      // The language is tested before the hash is touched, so nameIn cannot return null here and
      // no empty entries are made for languages that are not kept.
      if (language.compare(hrkt, Qt::CaseInsensitive) == 0)
        feed.readingByText.insert(t->field(transId), t->field(*translation));
      else if (isShownLanguage(language))
        *nameIn(feed.namesByText[t->field(transId)], language) = t->field(*translation);
      return {};
    });
  }
  const auto cols = requireColumns(*t, {"table_name", "field_name", "language"});
  if (!cols)
    return Unexpected{cols.error()};
  const int table = (*cols)[0], field = (*cols)[1], language = (*cols)[2];
  const int recordId = t->column(QStringLiteral("record_id"));
  const int fieldValue = t->column(QStringLiteral("field_value"));
  return eachRow(*t, progress, [&]() -> Done {
    const QString lang = t->field(language).trimmed();
    if (lang.compare(hrkt, Qt::CaseInsensitive) != 0) {
      // A stop name in another language the LCD board shows.
      if (t->field(table) != QLatin1String("stops") ||
          t->field(field) != QLatin1String("stop_name") || !isShownLanguage(lang))
        return {};
      // A row can name its stop by record_id, by field_value or by both, and is stored under each
      // key it gives. With neither it has no effect.
      if (!t->field(recordId).isEmpty())
        *nameIn(feed.namesByStopId[t->field(recordId)], lang) = t->field(*translation);
      if (!t->field(fieldValue).isEmpty())
        *nameIn(feed.namesByText[t->field(fieldValue)], lang) = t->field(*translation);
      return {};
    }
    // A headsign's reading, by its text, for the welcome of a loop.
    if (t->field(table) == QLatin1String("trips") &&
        t->field(field) == QLatin1String("trip_headsign")) {
      // A headsign is kept by its text alone, in the hash it shares with the stop names. Its
      // record_id would name a trip and has no place among the stop ids.
      if (!t->field(fieldValue).isEmpty())
        feed.readingByText.insert(t->field(fieldValue), t->field(*translation));
      return {};
    }
    if (t->field(table) != QLatin1String("stops") || t->field(field) != QLatin1String("stop_name"))
      return {};
    // Of the remaining ja-Hrkt rows only stop names get here, so a record_id is a stop_id and can
    // go into the hash that reading asks first.
    if (!t->field(recordId).isEmpty())
      feed.readingByStopId.insert(t->field(recordId), t->field(*translation));
    if (!t->field(fieldValue).isEmpty())
      feed.readingByText.insert(t->field(fieldValue), t->field(*translation));
    return {};
  });
}

} // namespace

Expected<GtfsFeed, GtfsError> GtfsFeed::load(const FeedSource &source, Parts parts,
                                             const GtfsProgress &progress) {
  // Filled in place by the steps and returned only after the last of them, so a failed or
  // cancelled load leaves no half-read feed with the caller.
  GtfsFeed feed;
  // Links trips.txt to stop_times.txt and is dropped at the end of the load; the lambdas below
  // hold it by reference.
  QHash<QString, int> tripIndex;
  // Each step with the progress reached when it is done.
  const std::pair<std::function<Done()>, int> steps[] = {
      {[&] { return readAgency(source, progress, feed); }, 3},
      {[&] { return readStops(source, progress, feed); }, 10},
      {[&] { return readRoutes(source, progress, feed); }, 15},
      {[&] { return readTrips(source, progress, feed, tripIndex); }, 25},
      {[&] { return readStopTimes(source, progress, feed, tripIndex); },
       parts == Parts::Stops ? 100 : 50},
      {[&] { return readFares(source, progress, feed); }, 90},
      {[&] { return readCalendars(source, progress, feed); }, 90},
      {[&] { return readTranslations(source, progress, feed); }, 100},
  };
  // The order of the steps is fixed by what they look up: the stop times need the stops, the trips
  // and tripIndex to be there.
  for (const auto &[step, reached] : steps) {
    const Done done = step();
    if (!done)
      return Unexpected{done.error()};
    // A step whose optional files are absent returns without reading a row and so without checking
    // for a cancel, which is caught here.
    if (progress.cancelled())
      return Unexpected{GtfsError::stopped()};
    progress(reached);
    // Reaching 100 ends the load. With Parts::Stops that is after the stop times, so fares,
    // calendars and translations are not read; with Parts::All it is after the translations.
    if (reached == 100)
      break;
  }
  return feed;
}

} // namespace soratobi
