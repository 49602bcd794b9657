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
  // A file that cannot be read at all (missing, a folder, a device) is a
  // fault of the input, not a failed load.
  Cli::openInput(a.positional[0]);
  AnnouncementData data;
  data.speechAvailable = true;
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
    if (r.errorLine > 0)
      json.key(QLatin1StringView("line")).value(r.errorLine);
  }
  json.endObject();
  json.finish();
  return r.ok ? ExitSuccess : ExitInputRefused;
}

CliCommandSet announcementSet(const QString &name) {
  return CliCommandSet{
      name,
      CliText::tr("Announcement files (tp.csv): one announcement a line, with its link and\n"
                  "chime flags."),
      {
          {QStringLiteral("dump"),
           {QStringLiteral("FILE")},
           {},
           CliText::tr("load as Reset does; the entries as JSON"),
           CliText::tr(
               "Loads the file as Reset does (with speech taken as available) and prints\n"
               "what the load gave, as JSON: keys \"ok\", \"count\", \"entries\" (each\n"
               "\"text\", \"link\", \"sound\") and, when the load fails, \"error\" and \"line\".\n"
               "Exit status 1 when the load fails; 2, with nothing printed, for a file\n"
               "that cannot be read (missing, a folder, a device, a FIFO)."),
           dump},
      }};
}

} // namespace

const CliCommandSet &tapeVerbCommands() {
  static const CliCommandSet set = announcementSet(QStringLiteral("tape"));
  return set;
}

const CliCommandSet &announcementCommands() {
  static const CliCommandSet set = announcementSet(QStringLiteral("announcement"));
  return set;
}

} // namespace soratobi
