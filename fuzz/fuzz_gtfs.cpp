// Feeds arbitrary bytes to the GTFS-JP feed reader: as a zip archive, or as
// one CSV file of an otherwise small valid feed (the first byte chooses
// which). Every pattern the feed gives is then made into a route. The CSV
// cases are read both from memory and from a folder written out, which must
// read alike.
#include "gtfs/CsvTable.h"
#include "gtfs/FeedSource.h"
#include "gtfs/GtfsFeed.h"
#include "gtfs/GtfsPattern.h"
#include "gtfs/GtfsRouteMaker.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>

using namespace soratobi;

namespace {

// The input's first byte modulo 9 picks an entry: 10 gives 1, stops.txt. The remainder 8 is past
// the end and stands for a zip archive.
const char *const fileNames[] = {"agency.txt",     "stops.txt",       "routes.txt",
                                 "trips.txt",      "stop_times.txt",  "fare_attributes.txt",
                                 "fare_rules.txt", "translations.txt"};

// The feed covers differing cases: B has no zone of its own but a parent P in zone 2, and the fare
// rules come with route and zones, without a route, and without zones. The two trips run between A
// and C in opposite directions.
QHash<QString, QByteArray> smallFeed() {
  return {
      {"agency.txt", "agency_name\n交通\n"},
      {"stops.txt",
       "stop_id,stop_name,zone_id,parent_station\nA,甲,1,\nB,乙,,P\nP,駅,2,\nC,丙,3,\n"},
      {"routes.txt", "route_id,route_short_name\nR,1\n"},
      {"trips.txt", "route_id,trip_id,direction_id\nR,t1,0\nR,t2,1\n"},
      {"stop_times.txt", "trip_id,stop_id,stop_sequence\nt1,A,1\nt1,B,2\nt1,C,3\nt2,C,1\nt2,A,2\n"},
      {"fare_attributes.txt", "fare_id,price\nf,150\ng,200\n"},
      {"fare_rules.txt", "fare_id,route_id,origin_id,destination_id\nf,R,1,2\ng,,1,3\nf,R,,\n"},
      {"translations.txt", "trans_id,lang,translation\n甲,ja-Hrkt,こう\n"},
  };
}

// What the read gave: its error, else the patterns and their stop counts.
QString makeRoutes(const FeedSource &source) {
  const Expected<GtfsFeed, GtfsError> loaded = GtfsFeed::load(source, GtfsFeed::Parts::All);
  if (!loaded) {
    if (!loaded.error().isSet() || loaded.error().cancelled())
      __builtin_trap(); // every failure says why, and nothing cancels this read
    return loaded.error().text();
  }
  QString outcome;
  const GtfsFeed &feed = *loaded;
  int made = 0;
  for (const GtfsPattern &p : GtfsPattern::build(feed)) {
    if (p.tripCount < 1 || p.stops.empty())
      __builtin_trap();
    outcome += p.id + QLatin1Char(':') + QString::number(p.stops.size()) + QLatin1Char(' ');
    if (++made > 4)
      break;
    const GtfsMadeRoute r = GtfsRouteMaker::make(feed, p);
    if (!r.ok()) {
      if (!r.stops.isEmpty())
        __builtin_trap();
      continue;
    }
    const qsizetype n = qsizetype(p.stops.size());
    if (r.stops.size() != n || r.announcements.size() != n || r.ticketNumbers < 1 ||
        r.ticketNumbers > GtfsRouteMaker::MaxTicketNumbers || r.stops.first().ticketNumber != 1)
      __builtin_trap();
    for (const RouteStop &s : r.stops) {
      for (int k = GtfsRouteMaker::BoardTicketNumbers + 1; k <= RouteStop::FareCount; ++k) {
        if (s.fare(k) != 0)
          __builtin_trap();
      }
    }
    r.routeFile();
    r.announcementFile();
  }
  return outcome;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size == 0)
    return 0;
  const QByteArray bytes(reinterpret_cast<const char *>(data) + 1, qsizetype(size - 1));
  const unsigned which = data[0] % 9;
  if (which == 8) {
    GtfsError error;
    const FeedSource source = FeedSource::openZipData(bytes, error);
    if (source.isOpen() == error.isSet())
      __builtin_trap();
    if (source.isOpen())
      makeRoutes(source);
    return 0;
  }
  GtfsError error;
  const CsvTable t = CsvTable::parse(bytes, QString::fromLatin1(fileNames[which]), error);
  for (int r = 0; r < t.rowCount(); ++r) {
    if (t.line(r) < 2 || (r > 0 && t.line(r) <= t.line(r - 1)))
      __builtin_trap();
  }
  QHash<QString, QByteArray> files = smallFeed();
  files[QString::fromLatin1(fileNames[which])] = bytes;
  const QString fromMemory = makeRoutes(FeedSource::fromFiles(files));
  static QTemporaryDir folder;
  for (auto it = files.cbegin(); it != files.cend(); ++it) {
    QFile f(QDir(folder.path()).filePath(it.key()));
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(it.value()) != it->size())
      return 0; // the disk, not the reader
  }
  GtfsError opened;
  const FeedSource fromFolder = FeedSource::open(folder.path(), opened);
  if (opened.isSet() || makeRoutes(fromFolder) != fromMemory)
    __builtin_trap();
  return 0;
}
