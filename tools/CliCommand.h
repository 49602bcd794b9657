#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <stdexcept>

// A failure of a command-line tool command: printed on stderr, exit code 2
// unless the command says otherwise.
class CliError : public std::runtime_error {
public:
  explicit CliError(const QString &message, int exitCode = 2)
      : std::runtime_error(message.toStdString()), exitCode(exitCode) {}
  int exitCode;
};

namespace Cli {

// Reads a whole file ("-": standard input) or throws CliError.
QByteArray readFile(const QString &path);
// Writes a file whole or not at all (SafeFile): a failure, a full disk
// included, keeps the old file and throws CliError.
void writeFileAtomically(const QString &path, const QByteArray &bytes);
// Prints UTF-8 text on stdout.
void print(const QByteArray &utf8);
// The value after option name in args (and removes both), or empty.
QString takeOption(QStringList &args, const QString &name);

} // namespace Cli
