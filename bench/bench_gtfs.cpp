// Importing a route from open data, on a generated feed the size of a
// regional operator's: 17 routes of 60 stops each way, ten trips each way
// (20,400 stop times), a zone per stop and a fare for every pair of zones in
// both directions (60,180 fare rules). The feed is zipped, as published.
#include "gtfs/FeedSource.h"
#include "gtfs/GtfsFeed.h"
#include "gtfs/GtfsImport.h"
#include "gtfs/GtfsPattern.h"
#include "gtfs/GtfsRouteMaker.h"

#include <QFile>
#include <QMap>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <zip.h>

using namespace soratobi;

namespace {

// The header's totals follow from these: 17 × 2 × 10 × 60 stop times and 17 × 60 × 59 fare rules,
// so the rules grow with the square of Stops.
constexpr int Routes = 17, Stops = 60, TripsEachWay = 10;

// Builds each table as CSV text under its file name in the archive: header rows first, then rows
// appended route by route, so that ids written in one table can be repeated exactly in the others.
QMap<QString, QByteArray> generatedFeed() {
  QMap<QString, QByteArray> f;
  f["agency.txt"] = "agency_id,agency_name,agency_url,agency_timezone\n"
                    "a,生成交通,https://example.invalid/,Asia/Tokyo\n";
  QByteArray stops = "stop_id,stop_name,stop_lat,stop_lon,zone_id\n";
  QByteArray routes = "route_id,agency_id,route_short_name,route_long_name,route_type\n";
  QByteArray trips = "route_id,service_id,trip_id,trip_headsign,direction_id\n";
  QByteArray times = "trip_id,arrival_time,departure_time,stop_id,stop_sequence\n";
  QByteArray attributes = "fare_id,price,currency_type,payment_method,transfers\n";
  QByteArray rules = "fare_id,route_id,origin_id,destination_id,contains_id\n";
  // One fare for each distance in stops, shared by all routes: f1 costs 160 yen and f59, the
  // longest ride, 740.
  for (int d = 1; d < Stops; ++d)
    attributes +=
        "f" + QByteArray::number(d) + "," + QByteArray::number(150 + 10 * d) + ",JPY,0,0\n";
  for (int r = 1; r <= Routes; ++r) {
    const QByteArray rid = "r" + QByteArray::number(r);
    routes += rid + ",a," + QByteArray::number(r) + ",第" + QByteArray::number(r) + "系統,3\n";
    for (int s = 1; s <= Stops; ++s) {
      // The route is part of the stop id, as in r3_7 with zone zr3_7, so no two routes share a
      // stop or a zone.
      const QByteArray sid = rid + "_" + QByteArray::number(s);
      stops += sid + ",第" + QByteArray::number(r) + "系統 " + QByteArray::number(s) +
               "番停留所,35.0,139.0,z" + sid + "\n";
    }
    for (int a = 1; a <= Stops; ++a) {
      for (int b = 1; b <= Stops; ++b) {
        // A ride within one zone would name f0, which the fare table does not define.
        if (a == b)
          continue;
        // The fare depends on the distance alone: zones 5 to 12 and 12 to 5 both get f7, 220 yen.
        // The trailing comma leaves contains_id empty.
        rules += "f" + QByteArray::number(std::abs(b - a)) + "," + rid + ",z" + rid + "_" +
                 QByteArray::number(a) + ",z" + rid + "_" + QByteArray::number(b) + ",\n";
      }
    }
    for (int dir = 0; dir < 2; ++dir) {
      for (int t = 0; t < TripsEachWay; ++t) {
        const QByteArray tid = rid + "_" + QByteArray::number(dir) + "_" + QByteArray::number(t);
        trips += rid + ",平日," + tid + ",終点," + QByteArray::number(dir) + "\n";
        for (int k = 1; k <= Stops; ++k) {
          // Direction 1 visits the stops backwards while stop_sequence still counts up from 1: k =
          // 1 is stop 60 and k = 60 is stop 1.
          const int s = dir == 0 ? k : Stops + 1 - k;
          const QByteArray time =
              QByteArray::number(10 + t) + ":" + QByteArray::number(10 + k % 50) + ":00";
          times += tid + "," + time + "," + time + "," + rid + "_" + QByteArray::number(s) + "," +
                   QByteArray::number(k) + "\n";
        }
      }
    }
  }
  f["stops.txt"] = stops;
  f["routes.txt"] = routes;
  f["trips.txt"] = trips;
  f["stop_times.txt"] = times;
  f["fare_attributes.txt"] = attributes;
  f["fare_rules.txt"] = rules;
  return f;
}

// The generated feed as a zip file in a temporary folder, made once.
const QString &feedZip() {
  // Declared before path, whose initialiser writes into this folder. Being static, it keeps the
  // zip until the program exits, then removes it.
  static QTemporaryDir dir;
  static const QString path = [] {
    QString p = dir.filePath(QStringLiteral("feed.zip"));
    const QMap<QString, QByteArray> files = generatedFeed();
    int err = 0;
    zip_t *z = zip_open(p.toLocal8Bit().constData(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    for (auto it = files.cbegin(); it != files.cend(); ++it) {
      // The final 0 leaves the buffer's ownership here: libzip neither copies nor frees it, so
      // files must stay unchanged until zip_close has read it.
      zip_source_t *s =
          zip_source_buffer(z, it.value().constData(), zip_uint64_t(it.value().size()), 0);
      zip_file_add(z, it.key().toUtf8().constData(), s, ZIP_FL_ENC_UTF_8);
    }
    zip_close(z); // writes the archive while the buffers are alive
    return p;
  }();
  return path;
}

// Times listing the whole feed: opening the zip, loading with Parts::Stops, building the patterns
// and summarising each one.
void BM_GtfsList(benchmark::State &state) {
  // Fetched before the loop, so that generating and zipping the feed on the first call is not
  // timed.
  const QString &zip = feedZip();
  for (auto _ : state) {
    GtfsError error;
    const FeedSource source = FeedSource::open(zip, error);
    const Expected<GtfsFeed, GtfsError> loaded = GtfsFeed::load(source, GtfsFeed::Parts::Stops);
    if (!loaded) {
      state.SkipWithError(qPrintable(loaded.error().text()));
      return;
    }
    const GtfsFeed &feed = *loaded;
    int stops = 0;
    for (const GtfsPattern &p : GtfsPattern::build(feed))
      stops += GtfsImport::summarize(feed, p).stops;
    // Using the sum keeps the compiler from dropping the summaries as unused work.
    benchmark::DoNotOptimize(stops);
  }
}
BENCHMARK(BM_GtfsList)->Unit(benchmark::kMillisecond);

// Times a full import: the feed is loaded again with Parts::All on every iteration, but only one
// pattern is made into a route and written.
void BM_GtfsImport(benchmark::State &state) {
  const QString &zip = feedZip();
  // Made once outside the loop, so every iteration is given the same output folder.
  QTemporaryDir out;
  for (auto _ : state) {
    GtfsError error;
    const FeedSource source = FeedSource::open(zip, error);
    const Expected<GtfsFeed, GtfsError> loaded = GtfsFeed::load(source, GtfsFeed::Parts::All);
    if (!loaded) {
      state.SkipWithError(qPrintable(loaded.error().text()));
      return;
    }
    const GtfsFeed &feed = *loaded;
    const std::vector<GtfsPattern> patterns = GtfsPattern::build(feed);
    // Takes the middle pattern, for example index 17 of 34. With no patterns at all, at() throws
    // instead of reading past the end.
    const GtfsMadeRoute route = GtfsRouteMaker::make(feed, patterns.at(patterns.size() / 2));
    // The order matters: a route that is not ok stops the test before write is called.
    if (!route.ok() ||
        !GtfsImport::write(route, GtfsImport::targets(QStringLiteral("9"), out.path(), {}))) {
      state.SkipWithError("import failed");
      return;
    }
  }
}
BENCHMARK(BM_GtfsImport)->Unit(benchmark::kMillisecond);

} // namespace
