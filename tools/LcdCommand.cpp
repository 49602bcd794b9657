/*
 * Reads a sheet of additions to a route's stops and either writes it as the LCD board's side file
 * or prints a count of what it holds. Both verbs take the same path: readSheet() parses the input,
 * checkAgainstRoute() compares it with a fare file when "--route" is given, and the output comes
 * last. Faults are thrown as CliError on the way, so a refused sheet gets no output.
 */
#include "tools/LcdCommand.h"

#include "route/RouteSideFile.h"
#include "route/RouteTable.h"
#include "tools/CliCommand.h"
#include "tools/CliVerb.h"

namespace soratobi {

namespace {

// 301 rows of every column at their longest stay far below this.
constexpr qint64 MaxSheetBytes = 16 << 20;

RouteExtras readSheet(const QString &in) {
  const Expected<RouteExtras, SideFileError> r =
      RouteSideFile::parse(Cli::readInput(in, MaxSheetBytes, CliText::tr("LCD side file")));
  // The message takes its name from Cli::inputName(), since the path may be just "-".
  if (!r)
    throw CliError(CliText::tr("%1: %2").arg(Cli::inputName(in), r.error().text()),
                   ExitInputRefused);
  return *r;
}

// The faults of extras against the fare file at routePath: an entry the
// fare file does not have is refused; a name that differs is said.
void checkAgainstRoute(const RouteExtras &extras, const QString &routePath) {
  // Opened only for the fault this raises on a path that cannot be read. The load below opens the
  // path by itself, and its failure would be worded as a fare file that does not load.
  Cli::openInput(routePath);
  RouteTable table;
  const RouteLoadResult loaded = table.load(routePath, 1);
  if (loaded.code != RouteLoadCode::RouteLoaded)
    throw CliError(CliText::tr("%1: the fare file does not load (%2)")
                       .arg(routePath, RouteLoadResult::codeName(loaded.code)),
                   ExitInputRefused);
  // The first entry the fare file lacks ends the check, but a differing name does not, so warnings
  // can come before a refusal.
  for (const auto &[entry, stop] : extras.stops) {
    if (!table.hasEntry(entry))
      throw CliError(CliText::tr("entry %1: the fare file has only %2 entries")
                         .arg(entry)
                         .arg(table.storedCount()),
                     ExitInputRefused);
    // The entry can be read here because hasEntry() was asked first. A row without a name is not
    // compared. Both names go into one arg() call, so a "%3" inside the first is not taken for the
    // place of the second.
    if (!stop.name.isEmpty() && stop.name != table.entry(entry).stopName)
      Cli::warn(CliText::tr("entry %1: the sheet names it \"%2\", the fare file \"%3\"")
                    .arg(entry)
                    .arg(stop.name, table.entry(entry).stopName));
  }
}

// The first three numbers count stops, the last two single fares. A stop with an English and a
// Korean name and three fares above 40 adds 1 to translated and 3 to above40. A reading alone does
// not make a stop translated.
QString summary(const RouteExtras &extras) {
  int readings = 0, translated = 0, above40 = 0, children = 0;
  for (const auto &[entry, stop] : extras.stops) {
    readings += stop.names.reading.isEmpty() ? 0 : 1;
    translated += stop.names.english.isEmpty() && stop.names.chinese().isEmpty() &&
                          stop.names.korean.isEmpty()
                      ? 0
                      : 1;
    above40 += int(stop.faresAbove40.size());
    children += int(stop.childFares.size());
  }
  return CliText::tr("%1 entries: %2 with a reading, %3 translated, %4 fares above ticket "
                     "number 40, %5 child fares\n")
      .arg(extras.stops.size())
      .arg(readings)
      .arg(translated)
      .arg(above40)
      .arg(children);
}

// The checks throw before writeOutput() is reached, so a refused sheet leaves an existing output
// file alone. What is written comes from the parsed extras, not from the input text.
int build(const CliArgs &a) {
  const RouteExtras extras = readSheet(a.positional[0]);
  if (a.given(QStringLiteral("--route")))
    checkAgainstRoute(extras, a.option(QStringLiteral("--route")));
  Cli::writeOutput(a.option(QStringLiteral("-o")), RouteSideFile::write(extras));
  return ExitSuccess;
}

// A name that differs from the fare file is only a warning, so the exit code is still success.
int check(const CliArgs &a) {
  const RouteExtras extras = readSheet(a.positional[0]);
  if (a.given(QStringLiteral("--route")))
    checkAgainstRoute(extras, a.option(QStringLiteral("--route")));
  Cli::print(summary(extras).toUtf8());
  return ExitSuccess;
}

// Gives both verbs the same option. The trailing true sets optional; without it parse() would
// demand "--route".
CliOption routeOption() {
  return {QStringLiteral("--route"), QStringLiteral("FILE.hy3"),
          CliText::tr("the route's fare file, whose entries the rows must name"), true};
}

} // namespace

const CliCommandSet &lcdCommands() {
  // Made on the first call and kept until the program ends. "-o" has no optional flag, so parse()
  // refuses a build without it, and build() can read its value without asking given().
  static const CliCommandSet set{
      QStringLiteral("lcd"),
      CliText::tr("The LCD board's side file beside a fare file (120lcd.csv): the stops'\n"
                  "readings and translations, fares above ticket number 40, child fares."),
      {
          {QStringLiteral("build"),
           {QStringLiteral("IN.csv")},
           {{QStringLiteral("-o"), QStringLiteral("OUT.csv"),
             CliText::tr("the file to write; \"-\" writes to standard output")},
            routeOption()},
           CliText::tr("the side file from a spreadsheet's CSV"),
           CliText::tr("Writes the side file from a spreadsheet saved as CSV UTF-8: a header row\n"
                       "naming the columns (entry, name, ja-Hrkt, en, zh-Hans, zh-Hant, ko,\n"
                       "fare41 ... fare150, child1 ... child150, in any order), then one row per\n"
                       "entry of the fare file. Only the columns in use are written, in that\n"
                       "order. The first fault is reported with its line and column and nothing\n"
                       "is written (exit status 1). With --route, every entry must be one the\n"
                       "fare file has; a name that differs from it is said. IN \"-\" is standard\n"
                       "input."),
           build},
          {QStringLiteral("check"),
           {QStringLiteral("FILE.csv")},
           {routeOption()},
           CliText::tr("check a side file; what it holds"),
           CliText::tr("Reads the side file as the LCD board does and prints how many entries it\n"
                       "has, with readings, translations, fares above 40 and child fares. A fault\n"
                       "is reported with its line and column (exit status 1). With --route, every\n"
                       "entry must be one the fare file has."),
           check},
      }};
  return set;
}

} // namespace soratobi
