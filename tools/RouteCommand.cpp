/*
 * Converts route fare files to JSON and CSV, builds them from CSV, and shows what a load into the
 * route table leaves. dump() and csv() share readRoute(), which streams the records through two
 * callbacks and then warns on stderr if the file's size does not fit its count. load() goes
 * through RouteTable instead and prints the whole table, also after a failure. build() parses all
 * of its input before it writes anything.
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

// Shared by dump() and load(), so a stop has the same members in both outputs.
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
  // onCount is called exactly once before readRoute() returns normally, and ahead of any onRecord
  // call, so a caller can open its output there and close it after the return.
  QFile f;
  Cli::openInput(f, path);
  RouteFile::Extent extent;
  bool counted = false;
  const RouteFile::ReadStatus status = RouteFile::readRecords(f, extent, [&](const RouteStop &s) {
    // The count is passed on with the first record, because `extent` is filled in by readRecords()
    // itself and is not known before the call.
    if (!counted) {
      onCount(extent.count);
      counted = true;
    }
    onRecord(s);
    return true;
  });
  if (status != RouteFile::ReadStatus::Ok)
    throw CliError(QStringLiteral("cannot read %1: %2").arg(path, f.errorString()));
  // With no record delivered the callback above never ran. The count is still reported, so that
  // the caller's output gets its beginning.
  if (!counted)
    onCount(extent.count);
  const QString name = Cli::inputName(path);
  // The file ends before the claimed records do, so there is nothing after them to count. A count
  // of 3 with 1 whole record gives "3 records claimed, 1 whole record present".
  if (!extent.whole()) {
    Cli::warn(
        QStringLiteral("%1: %2 %3 claimed, %4 whole %5 present")
            .arg(name)
            .arg(extent.count)
            .arg(extent.count == 1 ? QStringLiteral("record") : QStringLiteral("records"))
            .arg(extent.wholeRecords)
            .arg(extent.wholeRecords == 1 ? QStringLiteral("record") : QStringLiteral("records")));
    return;
  }
  // Counts from where readRecords() left the device. On a pipe this consumes the data, and the cap
  // keeps an endless one from holding the command up.
  const qint64 rest = Cli::restBytes(f, TrailingCountCap);
  // restBytes() returns the cap plus one for anything longer, so the exact number is unknown and
  // the message says "more than".
  if (rest > TrailingCountCap)
    Cli::warn(QStringLiteral("%1: more than %2 bytes after the last record")
                  .arg(name)
                  .arg(TrailingCountCap));
  else if (rest > 0)
    Cli::warn(QStringLiteral("%1: %2 %3 after the last record")
                  .arg(name)
                  .arg(rest)
                  .arg(rest == 1 ? QStringLiteral("byte") : QStringLiteral("bytes")));
}

// Prints each record as it is read instead of collecting them. The object and the array opened in
// the count callback are closed after readRoute() returns.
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
  // toInt() clears `ok` for an empty text, for letters and for a number too large for int, so
  // those are refused; numbers that merely lie outside the section range are not.
  const int s = section.toInt(&ok);
  if (!ok)
    throw CliError(QStringLiteral("--section needs a number, not '%1'").arg(section));
  RouteTable table;
  // A section outside the range is moved to the nearest end: 0 is loaded as 1 and 999 as 300.
  const RouteLoadResult r = table.load(a.positional[0], std::clamp(s, 1, 300));
  JsonWriter json;
  json.beginObject();
  // The result is printed for failures too, and the members after it show the state in which the
  // load left the table.
  json.key(QLatin1StringView("result")).value(RouteLoadResult::codeName(r.code));
  if (!r.description.isEmpty())
    json.key(QLatin1StringView("description")).value(r.description);
  json.key(QLatin1StringView("stopCount")).value(int(table.stopCount));
  json.key(QLatin1StringView("curStop")).value(int(table.currentStop));
  json.key(QLatin1StringView("storedCount")).value(table.storedCount());
  json.key(QLatin1StringView("table")).beginArray();
  // Entries are numbered from 1, and MaxEntries is itself a valid index. Each is printed whatever
  // stopCount says.
  for (int i = 1; i <= RouteTable::MaxEntries; ++i)
    writeStop(json, table.entry(i));
  json.endArray();
  json.endObject();
  json.finish();
  // Only RouteLoaded counts as success. The other results have been printed above and end with
  // exit code 1, without a message on stderr.
  return r.code == RouteLoadCode::RouteLoaded ? 0 : 1;
}

int csv(const CliArgs &a) {
  QByteArray out;
  // The header line hangs on the count callback, so a file without records still gives a CSV with
  // its comment line.
  readRoute(
      a.positional[0], [&out](int16_t) { out += RouteCsv::header().toUtf8(); },
      [&out](const RouteStop &s) {
        out += RouteCsv::row(s).toUtf8();
        // Rows are gathered and printed in pieces of about 64 KiB, which avoids a flush for each
        // row and keeps a long route from filling memory. The remainder is printed after the loop.
        if (out.size() >= (1 << 16)) {
          Cli::print(out);
          out.clear();
        }
      });
  Cli::print(out);
  return 0;
}

// Reading, parsing and serializing all finish before the output is touched, so a row that cannot
// be stored leaves an existing file as it was.
int build(const CliArgs &a) {
  const QString in = a.positional[0];
  const RouteCsv::ParseResult r =
      RouteCsv::parseUtf8(Cli::readInput(in, MaxCsvBytes, QStringLiteral("route CSV")));
  // The message starts with the input and the line, as in "in.csv:7: ...".
  if (!r.ok())
    throw CliError(QStringLiteral("%1:%2: %3").arg(in).arg(r.errorLine).arg(r.error));
  // -o is not marked optional in the table below, so parse() has already refused a call without
  // it.
  Cli::writeOutput(a.option(QStringLiteral("-o")), RouteFile::serialize(r.stops));
  return 0;
}

} // namespace

const CliCommandSet &routeCommands() {
  // Each verb's function is stored beside its placeholders and options. The functions read
  // arguments by index and by option name, so a change to an entry here has to be matched in the
  // function it names.
  static const CliCommandSet set{
      QStringLiteral("route"),
      QStringLiteral("Route fare files (.hy3): one record per stop with its name, its ticket\n"
                     "number and 150 fares."),
      {
          {QStringLiteral("dump"),
           {QStringLiteral("FILE.hy3")},
           {},
           QStringLiteral("every record as JSON"),
           QStringLiteral(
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
             QStringLiteral("the section entered on the panel (1 to 300)")}},
           QStringLiteral("load as Reset does; the table as JSON"),
           QStringLiteral(
               "Loads the file into the route table exactly as Reset does and prints what\n"
               "the load left, as JSON: keys \"result\" (RouteLoaded, RouteFileMissing,\n"
               "RouteEmpty, SectionBeyondData or RouteReadError), \"description\" (the\n"
               "error's text, when there is one), \"stopCount\", \"curStop\", \"storedCount\"\n"
               "and \"table\" (all 301 entries, each like a stop of route dump).\n"
               "Exit status 1 when the result is not RouteLoaded."),
           load},
          {QStringLiteral("csv"),
           {QStringLiteral("FILE.hy3")},
           {},
           QStringLiteral("every record as a row of UTF-8 CSV"),
           QStringLiteral(
               "Prints every record the count claims as a row of UTF-8 CSV: the name, the\n"
               "ticket number and the 150 fares, after one comment line. route build turns\n"
               "the CSV back into the same file. Like route dump, stderr says when the file\n"
               "does not look whole. FILE \"-\" is standard input."),
           csv},
          {QStringLiteral("build"),
           {QStringLiteral("IN.csv")},
           {{QStringLiteral("-o"), QStringLiteral("OUT.hy3"),
             QStringLiteral("the file to write; \"-\" writes to standard output")}},
           QStringLiteral("a route fare file from UTF-8 CSV"),
           QStringLiteral(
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
