/*
 * Shows route fare files as JSON or CSV, builds them from CSV, and prints what a load leaves in
 * the route table. dump() and csv() go through readRoute(), which calls back once with the record
 * count and then for each record, so neither collects the whole route. load() uses RouteTable
 * instead, and build() parses the complete CSV before it writes. Remarks on a file that does not
 * look whole go to stderr, which keeps the output itself fit for a pipe.
 */
#include "tools/RouteCommand.h"

#include "route/RouteCsv.h"
#include "route/RouteFile.h"
#include "route/RouteTable.h"
#include "tools/CliCommand.h"
#include "tools/CliVerb.h"
#include "tools/JsonWriter.h"

#include <QFile>

namespace soratobi {

namespace {

// How much of a pipe's data after the last record is counted.
constexpr qint64 TrailingCountCap = 1 << 20;
// The longest CSV a route of 301 rows needs: every name at its longest
// (65535 half-width katakana, three UTF-8 bytes each) and every value
// "-32768", with some room for comments.
constexpr qint64 MaxCsvBytes = 64 << 20;

void writeStop(JsonWriter &json, const RouteStop &s) {
  json.beginObject();
  json.key(QLatin1StringView("name")).value(s.stopName);
  json.key(QLatin1StringView("ticketNo")).value(int(s.ticketNumber));
  json.key(QLatin1StringView("fares")).beginInlineArray();
  for (int16_t v : s.fares)
    json.value(int(v));
  json.endArray();
  json.endObject();
}

// Reads the route file record by record, handing each to onRecord, then says
// on stderr when the file does not look whole.
void readRoute(const QString &path, const std::function<void(int16_t count)> &onCount,
               const std::function<void(const RouteStop &)> &onRecord) {
  // input has to live until the function ends: f refers to its device and is needed again for the
  // error text and the trailing bytes.
  InputFile input = Cli::openInput(path);
  QFile &f = input.device();
  RouteFile::Extent extent;
  bool counted = false;
  // The callback relies on extent.count being filled in by the time the first record arrives. It
  // returns true each time to keep the reading going.
  const RouteFile::ReadStatus status = RouteFile::readRecords(f, extent, [&](const RouteStop &s) {
    if (!counted) {
      onCount(extent.count);
      counted = true;
    }
    onRecord(s);
    return true;
  });
  // Earlier records may already be on standard output by now, so the exit code, not the output,
  // tells whether a listing is complete.
  if (status != RouteFile::ReadStatus::Ok)
    throw CliError(CliText::tr("cannot read %1: %2").arg(path, fileErrorText(f)));
  // Without a record the callback above has not run, yet the caller still needs its opening:
  // dump() goes on to close the array and object that onCount begins, and csv() prints its header
  // there.
  if (!counted)
    onCount(extent.count);
  const QString name = Cli::inputName(path);
  // For a count of 5 with 3 whole records the warning reads "5 records claimed, 3 whole records
  // present". Trailing bytes are not looked for then, as a short file has no complete last record
  // for them to follow.
  if (!extent.whole()) {
    Cli::warn(CliText::tr("%1: %2 %3 claimed, %4 whole %5 present")
                  .arg(name)
                  .arg(extent.count)
                  .arg(extent.count == 1 ? CliText::tr("record") : CliText::tr("records"))
                  .arg(extent.wholeRecords)
                  .arg(extent.wholeRecords == 1 ? CliText::tr("record") : CliText::tr("records")));
    return;
  }
  // Counts from where readRecords() left the device, so nothing may move f in between. Exactly
  // 1048576 bytes are still given as a number; beyond that the message says "more than".
  const qint64 rest = Cli::restBytes(f, TrailingCountCap);
  if (rest > TrailingCountCap)
    Cli::warn(CliText::tr("%1: more than %2 bytes after the last record")
                  .arg(name)
                  .arg(TrailingCountCap));
  else if (rest > 0)
    Cli::warn(CliText::tr("%1: %2 %3 after the last record")
                  .arg(name)
                  .arg(rest)
                  .arg(rest == 1 ? CliText::tr("byte") : CliText::tr("bytes")));
}

int dump(const CliArgs &a) {
  JsonWriter json;
  readRoute(
      a.positional[0],
      [&json](int16_t count) {
        json.beginObject();
        json.key(QLatin1StringView("count")).value(int(count));
        json.key(QLatin1StringView("stops")).beginArray();
      },
      [&json](const RouteStop &s) { writeStop(json, s); });
  json.endArray();
  json.endObject();
  json.finish();
  return 0;
}

int load(const CliArgs &a) {
  const QString section = a.option(QStringLiteral("--section"));
  bool ok = false;
  const int s = section.toInt(&ok);
  if (!ok)
    throw CliError(CliText::tr("--section needs a number, not '%1'").arg(section));
  // A file that cannot be read at all (missing, a folder, a device) is a
  // fault of the input, not a failed load.
  Cli::openInput(a.positional[0]);
  RouteTable table;
  // A number out of range is moved to the nearest end, not refused: 0 and -5 become 1, and 999
  // becomes 300. Only text that is no int at all is refused above.
  const RouteLoadResult r = table.load(a.positional[0], std::clamp(s, 1, 300));
  JsonWriter json;
  json.beginObject();
  json.key(QLatin1StringView("result")).value(RouteLoadResult::codeName(r.code));
  // Left out when empty, so a reader of the JSON must not count on this key. The other keys are
  // written whatever the result, since the table after a failed load is part of what is shown.
  if (!r.description.isEmpty())
    json.key(QLatin1StringView("description")).value(r.description);
  json.key(QLatin1StringView("stopCount")).value(int(table.stopCount));
  json.key(QLatin1StringView("curStop")).value(int(table.currentStop));
  json.key(QLatin1StringView("storedCount")).value(table.storedCount());
  json.key(QLatin1StringView("table")).beginArray();
  // Entries are numbered from 1, so the upper bound is included and the array's first item is
  // entry 1. Unused entries are printed too, which keeps the array's length fixed.
  for (int i = 1; i <= RouteTable::MaxEntries; ++i)
    writeStop(json, table.entry(i));
  json.endArray();
  json.endObject();
  json.finish();
  return r.code == RouteLoadCode::RouteLoaded ? ExitSuccess : ExitInputRefused;
}

int csv(const CliArgs &a) {
  QByteArray out;
  readRoute(
      a.positional[0], [&out](int16_t) { out += RouteCsv::header().toUtf8(); },
      [&out](const RouteStop &s) {
        out += RouteCsv::row(s).toUtf8();
        // Tested only after a whole row is added, so each piece printed ends with a complete row,
        // and out passes 65536 bytes by no more than one row.
        if (out.size() >= (1 << 16)) {
          Cli::print(out);
          out.clear();
        }
      });
  // Prints what stayed below that size, which for a small route is the whole output.
  Cli::print(out);
  return 0;
}

int build(const CliArgs &a) {
  const QString in = a.positional[0];
  // The longest route comes to about 59.5 million bytes: 301 names of 196605 bytes, and 151 values
  // a row at up to seven bytes with a comma each. The limit is 67108864.
  const RouteCsv::ParseResult r =
      RouteCsv::parseUtf8(Cli::readInput(in, MaxCsvBytes, CliText::tr("route CSV")));
  if (!r.ok())
    throw CliError(CliText::tr("%1:%2: %3").arg(in).arg(r.errorLine).arg(r.error));
  Cli::writeOutput(a.option(QStringLiteral("-o")), RouteFile::serialize(r.stops));
  return 0;
}

} // namespace

const CliCommandSet &routeCommands() {
  // Kept from the first call until the program ends. The empty braces of dump and csv are their
  // option lists, so parse() refuses options there, while help is answered earlier by run().
  // "--section" and "-o" lack the optional flag and are therefore required, which lets load() and
  // build() read them without asking given().
  static const CliCommandSet set{
      QStringLiteral("route"),
      CliText::tr("Route fare files (.hy3): one record per stop with its name, its ticket\n"
                  "number and 150 fares."),
      {
          {QStringLiteral("dump"),
           {QStringLiteral("FILE.hy3")},
           {},
           CliText::tr("every record as JSON"),
           CliText::tr(
               "Prints the record count and every record the count claims, as JSON: keys\n"
               "\"count\", \"stops\"; each stop \"name\", \"ticketNo\", \"fares\" (150 values).\n"
               "Records past the end of a short file are listed empty, as Reset reads them.\n"
               "A file that does not look whole is still listed; stderr says\n"
               "\"N records claimed, K whole records present\" or \"B bytes after the last\n"
               "record\". FILE \"-\" is standard input."),
           dump},
          {QStringLiteral("load"),
           {QStringLiteral("FILE.hy3")},
           {{QStringLiteral("--section"), QStringLiteral("S"),
             CliText::tr("the section entered on the panel (1 to 300)")}},
           CliText::tr("load as Reset does; the table as JSON"),
           CliText::tr(
               "Loads the file into the route table exactly as Reset does and prints what\n"
               "the load left, as JSON: keys \"result\" (RouteLoaded, RouteFileMissing,\n"
               "RouteEmpty, SectionBeyondData or RouteReadError), \"description\" (the\n"
               "error's text, when there is one), \"stopCount\", \"curStop\", \"storedCount\"\n"
               "and \"table\" (all 301 entries, each like a stop of route dump).\n"
               "Exit status 1 when the result is not RouteLoaded; 2, with nothing printed,\n"
               "for a file that cannot be read (missing, a folder, a device, a FIFO)."),
           load},
          {QStringLiteral("csv"),
           {QStringLiteral("FILE.hy3")},
           {},
           CliText::tr("every record as a row of UTF-8 CSV"),
           CliText::tr(
               "Prints every record the count claims as a row of UTF-8 CSV: the name, the\n"
               "ticket number and the 150 fares, after one comment line. route build turns\n"
               "the CSV back into the same file. Like route dump, stderr says when the file\n"
               "does not look whole. FILE \"-\" is standard input."),
           csv},
          {QStringLiteral("build"),
           {QStringLiteral("IN.csv")},
           {{QStringLiteral("-o"), QStringLiteral("OUT.hy3"),
             CliText::tr("the file to write; \"-\" writes to standard output")}},
           CliText::tr("a route fare file from UTF-8 CSV"),
           CliText::tr(
               "Writes a route fare file from a spreadsheet saved as CSV UTF-8: one row\n"
               "per stop (name, ticket number, up to 150 fares; missing ones are 0), at\n"
               "most 301 rows; lines starting with # are comments; quoted fields may hold\n"
               "commas, quotes and line breaks. The first row that cannot be stored is\n"
               "reported with its line and nothing is written. IN \"-\" is standard input."),
           build},
      }};
  return set;
}

} // namespace soratobi
