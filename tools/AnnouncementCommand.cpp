/*
 * Prints what loading one announcement file gives, as JSON on standard output.
 * CliCommandSet::run() checks the arguments against the table in tapeCommands() and only then
 * calls dump(). A failed load still produces a complete JSON document: the failure shows in "ok",
 * in the added error members and in the exit code.
 */
#include "tools/AnnouncementCommand.h"

#include "sound/AnnouncementData.h"
#include "tools/CliCommand.h"
#include "tools/CliVerb.h"
#include "tools/JsonWriter.h"

namespace soratobi {

namespace {

// The file loaded as Reset loads it, with speech taken as available; what
// the load gave, also when it failed (exit code 1 then).
int dump(const CliArgs &a) {
  AnnouncementData data;
  data.speechAvailable = true;
  // parse() has already required exactly one positional argument, so index 0 exists here.
  const AnnouncementLoadResult r = data.load(a.positional[0]);
  JsonWriter json;
  json.beginObject();
  json.key(QLatin1StringView("ok")).value(r.ok);
  json.key(QLatin1StringView("count")).value(int(data.entryCount));
  json.key(QLatin1StringView("entries")).beginArray();
  for (const AnnouncementEntry &e : data.entries) {
    json.beginObject();
    json.key(QLatin1StringView("text")).value(e.text);
    json.key(QLatin1StringView("link")).value(int(e.linkFlag));
    json.key(QLatin1StringView("sound")).value(int(e.soundFlag));
    json.endObject();
  }
  json.endArray();
  if (!r.ok) {
    json.key(QLatin1StringView("error")).value(r.error);
    // A failure whose errorLine is 0 prints "error" without "line".
    if (r.errorLine > 0)
      json.key(QLatin1StringView("line")).value(r.errorLine);
  }
  json.endObject();
  json.finish();
  return r.ok ? 0 : 1;
}

} // namespace

const CliCommandSet &tapeCommands() {
  // Built on the first call and kept until the program ends, so the returned reference stays valid
  // for the caller.
  static const CliCommandSet set{
      QStringLiteral("tape"),
      QStringLiteral("Announcement files (tp.csv): one announcement a line, with its link and\n"
                     "chime flags."),
      {
          {QStringLiteral("dump"),
           {QStringLiteral("FILE")},
           {},
           QStringLiteral("load as Reset does; the entries as JSON"),
           QStringLiteral(
               "Loads the file as Reset does (with speech taken as available) and prints\n"
               "what the load gave, as JSON: keys \"ok\", \"count\", \"entries\" (each\n"
               "\"text\", \"link\", \"sound\") and, when the load fails, \"error\" and \"line\".\n"
               "Exit status 1 when the load fails."),
           dump},
      }};
  return set;
}

} // namespace soratobi
