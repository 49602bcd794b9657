/*
 * Starts the command line tool and hands the arguments to the command set named first. Help and
 * version requests are answered here; everything else goes to the set's run(), whose result
 * becomes the exit status. Errors travel as CliError up to main, which prints them and exits with
 * the code they carry. The language is installed before the command table is first used, because
 * the sets hold translated texts.
 */
#include "tools/AnnouncementCommand.h"
#include "tools/CliCommand.h"
#include "tools/CliVerb.h"
#include "tools/GtfsCommand.h"
#include "tools/LcdCommand.h"
#include "tools/RouteCommand.h"
#include "tools/SettingsCommand.h"
#include "tools/SpeechCommand.h"

#include "common/ProgramLanguage.h"

#include <QCoreApplication>

#include <cstdio>
#include <vector>

using namespace soratobi;

namespace {

// The pointers stay valid because each set is handed out by reference from its own function. Their
// order here is the order in the usage text.
const std::vector<const CliCommandSet *> &commands() {
  static const std::vector<const CliCommandSet *> table{
      &routeCommands(), &settingsCommands(), &tapeCommands(), &announcementCommands(),
      &gtfsCommands(),  &speechCommands(),   &lcdCommands(),
  };
  return table;
}

// Matches the whole name exactly, so abbreviations are not found; null means unknown and callers
// must test for it.
const CliCommandSet *find(const QString &name) {
  for (const CliCommandSet *c : commands())
    if (c->name == name)
      return c;
  return nullptr;
}

// Built on each call from the verb lists of the sets, so a set added to the table appears without
// a change here.
QByteArray usage() {
  QString text =
      CliText::tr("usage: soratobi-cli COMMAND VERB ARGUMENTS...\n"
                  "\n"
                  "Converts and inspects the files of the soratobi fare board simulator.\n"
                  "\n");
  for (const CliCommandSet *c : commands())
    text += c->verbList();
  text +=
      CliText::tr("  help [COMMAND [VERB]]               this text, or a command's or verb's help\n"
                  "\n"
                  "  -h, --help     this text; after a command or verb, its help\n"
                  "  -v, --version  the version\n"
                  "\n"
                  "An input named \"-\" is standard input, \"-o -\" writes to standard output.\n"
                  "JSON is indented by two spaces, its keys in the order the verb's help gives.\n"
                  "\n"
                  "\"tape\" and \"announcement\" are the same command.\n"
                  "Exit status: 0 success; 1 the input was read but does not make what was asked\n"
                  "(route load, tape dump, gtfs; the output says why); 2 bad usage, or an input\n"
                  "that cannot be read or used.\n"
                  "Messages are in Japanese when LC_ALL, LC_MESSAGES or LANG (the first set)\n"
                  "names a Japanese locale, else in English.\n");
  return text.toUtf8();
}

bool isHelp(const QString &a) { return a == QLatin1String("-h") || a == QLatin1String("--help"); }
bool isVersion(const QString &a) {
  return a == QLatin1String("-v") || a == QLatin1String("--version");
}

} // namespace

int main(int argc, char *argv[]) {
  QCoreApplication app(argc, argv);
  // Must come before the first call to commands(): the sets are built once, and texts translated
  // earlier would stay in the wrong language.
  installLanguage(app, languageFromEnvironment());
  QStringList args = app.arguments().mid(1);
  try {
    // No arguments counts as bad usage, so the text goes to stderr; an explicit request prints the
    // same text to standard output with status 0.
    if (args.isEmpty()) {
      std::fputs(usage().constData(), stderr);
      return ExitBadUsage;
    }
    const QString first = args.takeFirst();
    if (isHelp(first) || first == QLatin1String("help")) {
      // Only the word help accepts a command after it; -h and --help in first place must stand
      // alone.
      if (isHelp(first) && !args.isEmpty())
        throw CliError(CliText::tr("unexpected argument '%1'").arg(args.first()));
      if (args.isEmpty()) {
        Cli::print(usage());
        return ExitSuccess;
      }
      // help COMMAND [VERB]: that command's own help.
      const CliCommandSet *c = find(args.first());
      // At most a command and a verb are accepted. The verb itself is not checked here but left to
      // run().
      if (!c || args.size() > 2)
        throw CliError(CliText::tr("no help for '%1'").arg(args.join(QLatin1Char(' '))));
      // Rewritten as the command's own help request: "help settings dump" runs the settings set
      // with "dump --help", and "help settings" with "--help" alone.
      return c->run(args.mid(1) << QStringLiteral("--help"));
    }
    if (isVersion(first)) {
      if (!args.isEmpty())
        throw CliError(CliText::tr("unexpected argument '%1'").arg(args.first()));
      Cli::print(QByteArray("soratobi-cli ") + SORATOBI_VERSION + '\n');
      return ExitSuccess;
    }
    const CliCommandSet *c = find(first);
    if (!c)
      throw CliError(
          CliText::tr("unknown command '%1'\n%2").arg(first, QString::fromUtf8(usage()).trimmed()));
    // The command's name was already taken off, so args begins with the verb.
    return c->run(args);
  } catch (const CliError &e) {
    // Catches CliError alone. Its exitCode separates bad usage from input that was read but
    // refused.
    std::fprintf(stderr, "soratobi-cli: %s\n", e.what());
    return e.exitCode;
  }
}
