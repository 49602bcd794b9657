#pragma once

#include "common/Expected.h"
#include "server/RemoteServer.h"

#include <QString>

#include <optional>

class QCommandLineParser;

namespace soratobi {

// The program's command line: --help and --version answer and end the
// program before any window opens (without a display too); Qt's own
// options (-platform, -display, -style, ...) are taken by the application
// object; anything else is refused.
class CommandLine {
public:
  // True when the command line only asks for help or the version, so that
  // no window system is needed to answer it.
  static bool onlyAsks(int argc, char **argv);
  // The program's options and help text; settingsFile is where the
  // program keeps its settings.
  static void setUp(QCommandLineParser &parser, const QString &settingsFile);
  // Prints the help or the version that the command line asks for and
  // ends the program with exit code 0.
  [[noreturn]] static void answer(QCommandLineParser &parser, const QStringList &arguments);
  // The exit code of a command line the program refuses (a missing
  // display, the only other failure at the start, is 1).
  static constexpr int ExitBadUsage = 2;

  // Checks what is left after the application object took its own
  // options: an unknown option or an extra argument is printed with the
  // reason, after the program's name, and ends the program with exit code
  // ExitBadUsage.
  static void check(QCommandLineParser &parser, const QStringList &arguments);

  // The server --serve [ADDRESS:]PORT asks to start with (the address
  // 127.0.0.1 when none is given), none when it is not asked for; a value
  // it cannot take is printed and ends the program with ExitBadUsage.
  static std::optional<RemoteServer::Setup> serve(const QCommandLineParser &parser,
                                                  const QStringList &arguments);
  // [ADDRESS:]PORT read (PORT 0: any free port), or why not.
  static Expected<RemoteServer::Setup, QString> serveSetup(const QString &value);
};

} // namespace soratobi
