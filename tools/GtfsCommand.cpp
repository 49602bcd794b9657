/*
 * Lists the stop patterns of a transit feed, or makes one of them into route files, and reports
 * either as JSON. Both verbs get the feed from loadFeed(), which turns a load error into a
 * CliError with its exit code, and leave the conversion to GtfsImport. The ids that list prints
 * are the ones import looks up. The JSON is begun only once the feed is loaded or the files are
 * made, so those faults leave standard output empty.
 */
#include "tools/GtfsCommand.h"

#include "gtfs/GtfsFeed.h"
#include "gtfs/GtfsImport.h"
#include "gtfs/GtfsPattern.h"
#include "gtfs/GtfsRouteMaker.h"
#include "sound/ReadingDictionary.h"
#include "tools/CliCommand.h"
#include "tools/CliVerb.h"
#include "tools/JsonWriter.h"

#include <QDir>

#include <vector>

namespace soratobi {

namespace {

// Reads the feed: a path that is no feed at all (missing, a device or FIFO,
// unreadable, a refused archive) is an input that cannot be used, as
// elsewhere in the tool; a feed whose files cannot make a route is a failed
// load.
GtfsImport::LoadedFeed loadFeed(const QString &path, GtfsFeed::Parts parts) {
  Expected<GtfsImport::LoadedFeed, GtfsError> loaded = GtfsImport::loadFeed(path, parts);
  if (!loaded)
    throw CliError(QStringLiteral("gtfs: ") + loaded.error().text(),
                   loaded.error().kind == GtfsError::Kind::Input ? 2 : 1);
  // The Expected is local and ends here, so the feed can be moved out of it instead of copied.
  return std::move(*loaded);
}

int list(const CliArgs &args) {
  // Listing asks for the stops part only, while import, which also needs fares, asks for
  // everything.
  const GtfsImport::LoadedFeed loaded = loadFeed(args.positional[0], GtfsFeed::Parts::Stops);
  JsonWriter json;
  json.beginObject();
  json.key("agency").value(loaded.feed.agency);
  json.key("patterns").beginArray();
  for (const GtfsPattern &p : loaded.patterns) {
    const GtfsImport::PatternSummary s = GtfsImport::summarize(loaded.feed, p);
    json.beginObject();
    json.key("id").value(s.id);
    json.key("routeId").value(s.routeId);
    json.key("routeName").value(s.routeName);
    json.key("headsign").value(s.headsign);
    // The test asks whether there is a direction, not what it is, so 0 is written as 0. The key is
    // present either way, with null for none.
    if (s.directionId)
      json.key("directionId").value(*s.directionId);
    else
      json.key("directionId").null();
    json.key("trips").value(s.trips);
    json.key("stops").value(s.stops);
    json.key("first").value(s.first);
    json.key("last").value(s.last);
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

// Whatever can be judged from the arguments alone is checked before the feed is read, so a
// mistyped route number is reported without waiting for a large archive.
int import(const CliArgs &args) {
  const QString patternId = args.option(QStringLiteral("--pattern"));
  const QString fareDir = args.option(QStringLiteral("--fare-dir"));
  const QString tapeDir = args.option(QStringLiteral("--tape-dir"));
  const bool force = args.given(QStringLiteral("--force"));
  // parse() has seen to it that the option was given, but its value can still be an empty string,
  // as in --pattern "".
  if (patternId.isEmpty())
    throw CliError(CliText::tr("gtfs import needs --pattern ID"));
  if (fareDir.isEmpty())
    throw CliError(CliText::tr("gtfs import needs --fare-dir DIR"));
  // An empty key is how routeKey() refuses a number; the message below states the rule it applies.
  const QString key = GtfsImport::routeKey(args.option(QStringLiteral("--route-number")));
  if (key.isEmpty())
    throw CliError(CliText::tr("gtfs import needs --route-number N of one to five digits"));

  const GtfsImport::LoadedFeed loaded = loadFeed(args.positional[0], GtfsFeed::Parts::All);
  const GtfsPattern *pattern = loaded.pattern(patternId);
  // The exit code is 1, not 2, because the feed itself could be read and only the id is unknown.
  if (!pattern)
    throw CliError(
        CliText::tr("gtfs: the feed has no pattern \"%1\" (see gtfs list)").arg(patternId), 1);
  // Worked out once, so the files that importPattern() is told to write and the paths printed in
  // the summary come from the same values.
  const GtfsImport::Targets targets = GtfsImport::targets(key, fareDir, tapeDir);
  // The function is asked about overwriting and answers with the --force flag whatever files it is
  // told of, as there is no prompt on the command line. A refusal comes back as a cancelled error,
  // and that kind alone gets the hint about --force added to its message.
  const Expected<GtfsMadeRoute, GtfsError> imported = GtfsImport::importPattern(
      loaded.feed, *pattern, targets, [force](const QStringList &) { return force; },
      ReadingDictionary::mergeForImport);
  if (!imported)
    throw CliError(
        QStringLiteral("gtfs: ") + imported.error().text() +
            (imported.error().cancelled() ? CliText::tr(" (--force overwrites them)") : QString()),
        1);
  const GtfsMadeRoute &made = *imported;

  JsonWriter json;
  json.beginObject();
  json.key("stops").value(int(made.stops.size()));
  json.key("ticketNumbers").value(made.ticketNumbers);
  json.key("missingFares").value(made.missingFares);
  json.key("ambiguousFares").value(made.ambiguousFares);
  // Paths are printed the way the platform writes them, with backslashes on Windows.
  json.key("hy3").value(QDir::toNativeSeparators(targets.routeFile));
  json.key("tape").value(QDir::toNativeSeparators(targets.tapeFile));
  json.key("readings").value(QDir::toNativeSeparators(targets.readingsFile));
  json.key("warnings").beginArray();
  // Warnings do not change the exit code: the files are made by now, so 0 is returned even when
  // this list has entries.
  for (const QString &w : made.warnings)
    json.value(w);
  json.endArray();
  json.endObject();
  json.finish();
  return 0;
}

} // namespace

const CliCommandSet &gtfsCommands() {
  // Built on the first call and kept until the program ends, so the returned reference stays
  // valid; the texts are translated at that first call and not again. Fields are filled by
  // position: the trailing true of "--tape-dir" sets optional, and the empty valueName of
  // "--force" makes it a switch, which parse() does not demand.
  static const CliCommandSet set{
      QStringLiteral("gtfs"),
      CliText::tr("GTFS-JP feeds (a .zip file or an unpacked folder): the stop patterns of\n"
                  "their routes, and one pattern made into a route fare file and its\n"
                  "announcements."),
      {
          {QStringLiteral("list"),
           {QStringLiteral("FEED")},
           {},
           CliText::tr("the feed's stop patterns as JSON"),
           CliText::tr(
               "Prints the feed's agency and its stop patterns (the trips of one route that\n"
               "stop at the same stops in the same order, ids ROUTE_ID#K) as JSON: keys\n"
               "\"agency\", \"patterns\" (each \"id\", \"routeId\", \"routeName\",\n"
               "\"headsign\", \"directionId\", \"trips\", \"stops\", \"first\", \"last\",\n"
               "\"stopIds\").\n"
               "FEED may be - for a .zip archive on standard input.\n"
               "Exit status 1 when the feed's files cannot make the patterns; 2 when FEED is\n"
               "no feed that can be read (missing, a device or FIFO, a broken archive)."),
           list},
          {QStringLiteral("import"),
           {QStringLiteral("FEED")},
           {{QStringLiteral("--pattern"), QStringLiteral("ID"),
             CliText::tr("the pattern, as list shows it")},
            {QStringLiteral("--route-number"), QStringLiteral("N"),
             CliText::tr("the route number, one to five digits")},
            {QStringLiteral("--fare-dir"), QStringLiteral("DIR"),
             CliText::tr("the folder of the route fare files")},
            {QStringLiteral("--tape-dir"), QStringLiteral("DIR"),
             CliText::tr("the folder of the announcement files (default: --fare-dir)"), true},
            {QStringLiteral("--force"), QString(), CliText::tr("overwrite existing files")}},
           CliText::tr("one pattern into N.hy3 and Ntp.csv"),
           CliText::tr(
               "Makes one pattern into a route: N.hy3 in the fare folder and Ntp.csv in the\n"
               "announcement folder, the pair replaced together or not at all. Existing\n"
               "files are kept unless --force is given. The folders must exist. FEED may be\n"
               "- for a .zip archive on standard input.\n"
               "Prints a JSON summary: keys \"stops\", \"ticketNumbers\", \"missingFares\",\n"
               "\"ambiguousFares\", \"hy3\", \"tape\", \"warnings\".\n"
               "Exit status 1 when the feed cannot make the route or a file is in the way;\n"
               "2 when FEED is no feed that can be read."),
           import},
      }};
  return set;
}

} // namespace soratobi
