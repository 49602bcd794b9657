/*
 * Lists the stop patterns of a GTFS feed, or makes one of them into a route's files. Both verbs
 * start with loadFeed(), which opens the source, loads the parts asked for and builds the
 * patterns; list() prints them, and their ids are what import() takes as --pattern. Exit code 2
 * stands for an unusable input or option, 1 for a feed or target that does not allow the job. JSON
 * is printed only after the work has succeeded.
 */
#include "tools/GtfsCommand.h"

#include "gtfs/FeedSource.h"
#include "gtfs/GtfsFeed.h"
#include "gtfs/GtfsImport.h"
#include "gtfs/GtfsPattern.h"
#include "gtfs/GtfsRouteMaker.h"
#include "tools/CliCommand.h"
#include "tools/CliVerb.h"
#include "tools/JsonWriter.h"

#include <QDir>

#include <vector>

namespace soratobi {

namespace {

// The patterns are built from the feed beside them, and summarizing or making a route needs both,
// so they are returned as a pair.
struct LoadedFeed {
  GtfsFeed feed;
  std::vector<GtfsPattern> patterns;
};

// `parts` limits how much of the feed is loaded: list() asks for the stops only, import() for
// everything. Either failure is thrown, so a returned feed has loaded without an error.
LoadedFeed loadFeed(const QString &path, GtfsFeed::Parts parts) {
  GtfsError error;
  // A path that is no feed at all (missing, unreadable, a refused archive) is
  // an input that cannot be used, as elsewhere in the tool; a feed whose
  // files cannot make a route is a failed load.
  const FeedSource source = FeedSource::open(path, error);
  if (error.isSet())
    throw CliError(QStringLiteral("gtfs: ") + error.text(), 2);
  LoadedFeed loaded;
  // `error` is still unset here, because the check above has thrown otherwise; it can serve for
  // the second step.
  GtfsFeed::load(source, parts, loaded.feed, error);
  if (error.isSet())
    throw CliError(QStringLiteral("gtfs: ") + error.text(), 1);
  // Built after the error check, so patterns never come from a feed that failed to load.
  loaded.patterns = GtfsPattern::build(loaded.feed);
  return loaded;
}

int list(const CliArgs &args) {
  const LoadedFeed loaded = loadFeed(args.positional[0], GtfsFeed::Parts::Stops);
  JsonWriter json;
  json.beginObject();
  json.key("agency").value(loaded.feed.agency);
  json.key("patterns").beginArray();
  for (const GtfsPattern &p : loaded.patterns) {
    // The summary is made for one pattern at a time and printed straight away; only the feed and
    // its patterns are held for the whole listing.
    const GtfsImport::PatternSummary s = GtfsImport::summarize(loaded.feed, p);
    json.beginObject();
    json.key("id").value(s.id);
    json.key("routeId").value(s.routeId);
    json.key("routeName").value(s.routeName);
    json.key("headsign").value(s.headsign);
    // The direction is optional. The key is printed either way, with null for a pattern without
    // one, so each pattern has the same members.
    if (s.directionId)
      json.key("directionId").value(*s.directionId);
    else
      json.key("directionId").null();
    json.key("trips").value(s.trips);
    json.key("stops").value(s.stops);
    json.key("first").value(s.first);
    json.key("last").value(s.last);
    // Keeps a pattern's stop ids on one line, however many there are.
    json.key("stopIds").beginInlineArray();
    for (const QString &id : s.stopIds)
      json.value(id);
    json.endArray();
    json.endObject();
  }
  json.endArray();
  json.endObject();
  json.finish();
  return 0;
}

// The steps run from cheap to costly and the write comes last: options, feed, pattern, route,
// existing files, then GtfsImport::write(). A failure in an earlier step ends the import before
// write() is called.
int import(const CliArgs &args) {
  const QString patternId = args.option(QStringLiteral("--pattern"));
  const QString fareDir = args.option(QStringLiteral("--fare-dir"));
  // Without --tape-dir this is an empty string, which is handed to GtfsImport::targets() as it is.
  const QString tapeDir = args.option(QStringLiteral("--tape-dir"));
  const bool force = args.given(QStringLiteral("--force"));
  // parse() has made sure that the option was given, but not that its value has any text:
  // --pattern "" gets this far.
  if (patternId.isEmpty())
    throw CliError(QStringLiteral("gtfs import needs --pattern ID"));
  if (fareDir.isEmpty())
    throw CliError(QStringLiteral("gtfs import needs --fare-dir DIR"));
  // An empty key means that the number was not accepted. Testing it here reports a mistyped number
  // before the feed is loaded.
  const QString key = GtfsImport::routeKey(args.option(QStringLiteral("--route-number")));
  if (key.isEmpty())
    throw CliError(QStringLiteral("gtfs import needs --route-number N of one to five digits"));

  const LoadedFeed loaded = loadFeed(args.positional[0], GtfsFeed::Parts::All);
  // Points into loaded.patterns, so that vector must stay unchanged while the pointer is in use.
  // The loop does not stop at a match: if two patterns had the same id, the last would be taken.
  const GtfsPattern *pattern = nullptr;
  for (const GtfsPattern &p : loaded.patterns) {
    if (p.id == patternId)
      pattern = &p;
  }
  // The command line itself was well formed, so this counts as a failed job with exit code 1, not
  // as a usage fault.
  if (!pattern)
    throw CliError(
        QStringLiteral("gtfs: the feed has no pattern '%1' (see gtfs list)").arg(patternId), 1);
  const GtfsMadeRoute made = GtfsRouteMaker::make(loaded.feed, *pattern);
  if (!made.ok())
    throw CliError(QStringLiteral("gtfs: ") + made.error.text(), 1);

  const GtfsImport::Targets targets = GtfsImport::targets(key, fareDir, tapeDir);
  // One existing file is enough to stop the import unless --force is given, and the message names
  // all that were found. With --force the list is ignored.
  const QStringList inTheWay = GtfsImport::existing(targets);
  if (!force && !inTheWay.isEmpty())
    throw CliError(QStringLiteral("gtfs: will not overwrite %1 (give --force)")
                       .arg(inTheWay.join(QStringLiteral(", "))),
                   1);
  GtfsError error;
  if (!GtfsImport::write(made, targets, error))
    throw CliError(QStringLiteral("gtfs: ") + error.text(), 1);

  // Reached only after the write has succeeded, so a summary on standard output means that the
  // route was made.
  JsonWriter json;
  json.beginObject();
  json.key("stops").value(int(made.stops.size()));
  json.key("ticketNumbers").value(made.ticketNumbers);
  json.key("missingFares").value(made.missingFares);
  json.key("ambiguousFares").value(made.ambiguousFares);
  json.key("hy3").value(QDir::toNativeSeparators(targets.routeFile));
  json.key("tape").value(QDir::toNativeSeparators(targets.tapeFile));
  // A route without warnings prints an empty array here, so the key can be relied on.
  json.key("warnings").beginArray();
  for (const QString &w : made.warnings)
    json.value(w);
  json.endArray();
  json.endObject();
  json.finish();
  return 0;
}

} // namespace

const CliCommandSet &gtfsCommands() {
  // An option with a value is required unless its last field is true, as for --tape-dir. --force
  // has an empty value name, which makes it a switch that may be left out.
  static const CliCommandSet set{
      QStringLiteral("gtfs"),
      QStringLiteral("GTFS-JP feeds (a .zip file or an unpacked folder): the stop patterns of\n"
                     "their routes, and one pattern made into a route fare file and its\n"
                     "announcements."),
      {
          {QStringLiteral("list"),
           {QStringLiteral("FEED")},
           {},
           QStringLiteral("the feed's stop patterns as JSON"),
           QStringLiteral(
               "Prints the feed's agency and its stop patterns (the trips of one route that\n"
               "stop at the same stops in the same order, ids ROUTE_ID#K) as JSON: keys\n"
               "\"agency\", \"patterns\" (each \"id\", \"routeId\", \"routeName\",\n"
               "\"headsign\", \"directionId\", \"trips\", \"stops\", \"first\", \"last\",\n"
               "\"stopIds\").\n"
               "Exit status 1 when the feed's files cannot be read; 2 when FEED is no feed."),
           list},
          {QStringLiteral("import"),
           {QStringLiteral("FEED")},
           {{QStringLiteral("--pattern"), QStringLiteral("ID"),
             QStringLiteral("the pattern, as list shows it")},
            {QStringLiteral("--route-number"), QStringLiteral("N"),
             QStringLiteral("the route number, one to five digits")},
            {QStringLiteral("--fare-dir"), QStringLiteral("DIR"),
             QStringLiteral("the folder of the route fare files")},
            {QStringLiteral("--tape-dir"), QStringLiteral("DIR"),
             QStringLiteral("the folder of the announcement files (default: --fare-dir)"), true},
            {QStringLiteral("--force"), QString(), QStringLiteral("overwrite existing files")}},
           QStringLiteral("one pattern into N.hy3 and Ntp.csv"),
           QStringLiteral(
               "Makes one pattern into a route: N.hy3 in the fare folder and Ntp.csv in the\n"
               "announcement folder. Existing files are kept unless --force is given.\n"
               "Prints a JSON summary: keys \"stops\", \"ticketNumbers\", \"missingFares\",\n"
               "\"ambiguousFares\", \"hy3\", \"tape\", \"warnings\".\n"
               "Exit status 1 when the feed cannot make the route or a file is in the way."),
           import},
      }};
  return set;
}

} // namespace soratobi
