#include "tools/CliCommand.h"
#include "tools/GtfsCommand.h"
#include "tools/RouteCommand.h"
#include "tools/SettingsCommand.h"
#include "tools/TapeCommand.h"

#include <QCoreApplication>

#include <cstdio>
#include <functional>
#include <map>

namespace {

const char *usage =
    "usage: soratobi-cli COMMAND ...\n"
    "\n"
    "  route dump FILE.hy3              every record of a route fare file as JSON\n"
    "  route load FILE.hy3 --section S  load the file as Reset does; the table as JSON\n"
    "  route csv FILE.hy3               the file as UTF-8 CSV (name, ticket number, 150 fares)\n"
    "  route build IN.csv -o OUT.hy3    write a route fare file from CSV\n"
    "  settings dump FILE.in4           every record of a settings file as JSON\n"
    "  settings write IN.json -o OUT.in4  write a settings file from such JSON\n"
    "  tape dump FILE                   load an announcement file (tp.csv) as Reset does; JSON\n"
    "  gtfs list FEED                   the stop patterns of a GTFS-JP feed (.zip or folder); "
    "JSON\n"
    "  gtfs import FEED --pattern ID --route-number N --fare-dir DIR [--tape-dir DIR] [--force]\n"
    "                                   one pattern into N.hy3 and Ntp.csv\n"
    "\n"
    "  --help     this text\n"
    "  --version  the version\n";

using Command = std::function<int(QStringList)>;

const std::map<QString, Command> &commands() {
  static const std::map<QString, Command> table{
      {QStringLiteral("route"), runRouteCommand},
      {QStringLiteral("settings"), runSettingsCommand},
      {QStringLiteral("tape"), runTapeCommand},
      {QStringLiteral("gtfs"), runGtfsCommand},
  };
  return table;
}

} // namespace

int main(int argc, char *argv[]) {
  QCoreApplication app(argc, argv);
  QStringList args = app.arguments().mid(1);
  if (args.isEmpty() || args.first() == QLatin1String("--help") ||
      args.first() == QLatin1String("-h")) {
    std::fputs(usage, args.isEmpty() ? stderr : stdout);
    return args.isEmpty() ? 2 : 0;
  }
  if (args.first() == QLatin1String("--version")) {
    std::printf("soratobi-cli %s\n", SORATOBI_VERSION);
    return 0;
  }
  const auto it = commands().find(args.first());
  if (it == commands().end()) {
    std::fprintf(stderr, "soratobi-cli: unknown command '%s'\n%s", qPrintable(args.first()), usage);
    return 2;
  }
  try {
    return it->second(args.mid(1));
  } catch (const CliError &e) {
    std::fprintf(stderr, "soratobi-cli: %s\n", e.what());
    return e.exitCode;
  }
}
