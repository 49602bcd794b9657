#include "tools/GtfsCommand.h"

#include "gtfs/FeedSource.h"
#include "gtfs/GtfsFeed.h"
#include "gtfs/GtfsImport.h"
#include "gtfs/GtfsPattern.h"
#include "gtfs/GtfsRouteMaker.h"
#include "tools/CliCommand.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>

#include <utility>
#include <vector>

namespace {

const char *usage =
    "usage: soratobi-cli gtfs list FEED\n"
    "       soratobi-cli gtfs import FEED --pattern ID --route-number N --fare-dir DIR\n"
    "                                [--tape-dir DIR] [--force]\n"
    "\n"
    "Reads a GTFS-JP feed (a .zip file or an unpacked folder).\n"
    "\n"
    "  list    the feed's agency and its stop patterns (trips of one route that stop\n"
    "          at the same stops in the same order, ids ROUTE_ID#K) as JSON\n"
    "  import  makes one pattern into a route: N.hy3 in the fare folder and Ntp.csv\n"
    "          in the announcement folder (--tape-dir, default the fare folder);\n"
    "          existing files are kept unless --force is given. Prints a JSON summary.\n"
    "\n"
    "  --pattern ID       the pattern, as list shows it\n"
    "  --route-number N   the route number, one to five digits\n"
    "  --fare-dir DIR     the folder of the route fare files\n"
    "  --tape-dir DIR     the folder of the announcement files\n"
    "  --force            overwrite existing files\n"
    "\n"
    "Exit status: 0 done, 1 the feed cannot make the route (or a file is in the way),\n"
    "2 bad usage.\n";

// A JSON value written with its keys in a fixed order, two spaces a level.
class Json {
public:
  static QByteArray str(const QString &s) {
    const QByteArray a = QJsonDocument(QJsonArray{s}).toJson(QJsonDocument::Compact);
    return a.mid(1, a.size() - 2);
  }
  static QByteArray object(const std::vector<std::pair<const char *, QByteArray>> &members,
                           int level) {
    if (members.empty())
      return "{}";
    const QByteArray in(2 * (level + 1), ' ');
    QByteArray out = "{\n";
    for (size_t i = 0; i < members.size(); ++i) {
      out += in + str(QString::fromLatin1(members[i].first)) + ": " + members[i].second;
      out += i + 1 < members.size() ? ",\n" : "\n";
    }
    return out + QByteArray(2 * level, ' ') + "}";
  }
  static QByteArray array(const QList<QByteArray> &items, int level) {
    if (items.isEmpty())
      return "[]";
    const QByteArray in(2 * (level + 1), ' ');
    QByteArray out = "[\n";
    for (qsizetype i = 0; i < items.size(); ++i) {
      out += in + items[i];
      out += i + 1 < items.size() ? ",\n" : "\n";
    }
    return out + QByteArray(2 * level, ' ') + "]";
  }
  static QByteArray strings(const QStringList &list, int level) {
    QList<QByteArray> items;
    for (const QString &s : list)
      items << str(s);
    return array(items, level);
  }
  static QByteArray num(int v) { return QByteArray::number(v); }
};

bool wantsHelp(const QStringList &args) {
  return args.contains(QLatin1String("--help")) || args.contains(QLatin1String("-h"));
}

// Refuses whatever is left after the known options were taken.
void refuseLeftovers(const QStringList &args) {
  for (const QString &a : args) {
    if (a.startsWith(QLatin1Char('-')))
      throw CliError(QStringLiteral("gtfs: unknown option '%1'").arg(a));
  }
  if (!args.isEmpty())
    throw CliError(QStringLiteral("gtfs: unexpected argument '%1'").arg(args.first()));
}

struct LoadedFeed {
  GtfsFeed feed;
  std::vector<GtfsPattern> patterns;
};

LoadedFeed loadFeed(const QString &path, GtfsFeed::Parts parts) {
  GtfsError error;
  const FeedSource source = FeedSource::open(path, error);
  LoadedFeed loaded;
  if (!error.isSet())
    GtfsFeed::load(source, parts, loaded.feed, error);
  if (error.isSet())
    throw CliError(QStringLiteral("gtfs: ") + error.text(), 1);
  loaded.patterns = GtfsPattern::build(loaded.feed);
  return loaded;
}

int list(QStringList args) {
  if (args.isEmpty())
    throw CliError(QStringLiteral("gtfs list needs FEED"));
  const QString feedPath = args.takeFirst();
  refuseLeftovers(args);
  const LoadedFeed loaded = loadFeed(feedPath, GtfsFeed::Parts::Stops);
  QList<QByteArray> patterns;
  for (const GtfsPattern &p : loaded.patterns) {
    const GtfsImport::PatternSummary s = GtfsImport::summarize(loaded.feed, p);
    patterns << Json::object({{"id", Json::str(s.id)},
                              {"routeId", Json::str(s.routeId)},
                              {"routeName", Json::str(s.routeName)},
                              {"headsign", Json::str(s.headsign)},
                              {"directionId", s.directionId ? Json::num(*s.directionId) : "null"},
                              {"trips", Json::num(s.trips)},
                              {"stops", Json::num(s.stops)},
                              {"first", Json::str(s.first)},
                              {"last", Json::str(s.last)},
                              {"stopIds", Json::strings(s.stopIds, 3)}},
                             2);
  }
  Cli::print(
      Json::object(
          {{"agency", Json::str(loaded.feed.agency)}, {"patterns", Json::array(patterns, 1)}}, 0) +
      '\n');
  return 0;
}

int import(QStringList args) {
  if (args.isEmpty())
    throw CliError(QStringLiteral("gtfs import needs FEED"));
  const QString feedPath = args.takeFirst();
  const QString patternId = Cli::takeOption(args, QStringLiteral("--pattern"));
  const QString routeNumber = Cli::takeOption(args, QStringLiteral("--route-number"));
  const QString fareDir = Cli::takeOption(args, QStringLiteral("--fare-dir"));
  const QString tapeDir = Cli::takeOption(args, QStringLiteral("--tape-dir"));
  const bool force = args.removeAll(QStringLiteral("--force")) > 0;
  refuseLeftovers(args);
  if (patternId.isEmpty())
    throw CliError(QStringLiteral("gtfs import needs --pattern ID"));
  if (fareDir.isEmpty())
    throw CliError(QStringLiteral("gtfs import needs --fare-dir DIR"));
  const QString key = GtfsImport::routeKey(routeNumber);
  if (key.isEmpty())
    throw CliError(QStringLiteral("gtfs import needs --route-number N of one to five digits"));

  const LoadedFeed loaded = loadFeed(feedPath, GtfsFeed::Parts::All);
  const GtfsPattern *pattern = nullptr;
  for (const GtfsPattern &p : loaded.patterns) {
    if (p.id == patternId)
      pattern = &p;
  }
  if (!pattern)
    throw CliError(
        QStringLiteral("gtfs: the feed has no pattern '%1' (see gtfs list)").arg(patternId), 1);
  const GtfsMadeRoute made = GtfsRouteMaker::make(loaded.feed, *pattern);
  if (!made.ok())
    throw CliError(QStringLiteral("gtfs: ") + made.error.text(), 1);

  const GtfsImport::Targets targets = GtfsImport::targets(key, fareDir, tapeDir);
  const QStringList inTheWay = GtfsImport::existing(targets);
  if (!force && !inTheWay.isEmpty())
    throw CliError(QStringLiteral("gtfs: will not overwrite %1 (give --force)")
                       .arg(inTheWay.join(QStringLiteral(", "))),
                   1);
  GtfsError error;
  if (!GtfsImport::write(made, targets, error))
    throw CliError(QStringLiteral("gtfs: ") + error.text(), 1);

  Cli::print(Json::object({{"stops", Json::num(int(made.stops.size()))},
                           {"ticketNumbers", Json::num(made.ticketNumbers)},
                           {"missingFares", Json::num(made.missingFares)},
                           {"ambiguousFares", Json::num(made.ambiguousFares)},
                           {"hy3", Json::str(QDir::toNativeSeparators(targets.routeFile))},
                           {"tape", Json::str(QDir::toNativeSeparators(targets.tapeFile))},
                           {"warnings", Json::strings(made.warnings, 1)}},
                          0) +
             '\n');
  return 0;
}

} // namespace

int runGtfsCommand(QStringList args) {
  if (args.isEmpty())
    throw CliError(QString::fromLatin1(usage).trimmed());
  if (wantsHelp(args)) {
    Cli::print(usage);
    return 0;
  }
  const QString verb = args.takeFirst();
  if (verb == QLatin1String("list"))
    return list(args);
  if (verb == QLatin1String("import"))
    return import(args);
  throw CliError(
      QStringLiteral("unknown gtfs command: %1\n%2").arg(verb, QString::fromLatin1(usage)));
}
