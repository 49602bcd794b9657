#pragma once

#include "common/InputFile.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QString>
#include <QStringList>

#include <stdexcept>

class QIODevice;

namespace soratobi {

// The tool's texts, in the language of the locale (translations/).
class CliText {
  Q_DECLARE_TR_FUNCTIONS(CliText)
};

// The tool's exit codes.
enum CliExit : int {
  ExitSuccess = 0,
  // The input was read but does not make what was asked.
  ExitInputRefused = 1,
  // Bad usage, or an input that cannot be read.
  ExitBadUsage = 2,
};

// A failure of a command-line tool command: printed on stderr, exit code 2
// unless the command says otherwise.
class CliError : public std::runtime_error {
public:
  explicit CliError(const QString &message, int exitCode = ExitBadUsage)
      : std::runtime_error(message.toStdString()), exitCode(exitCode) {}
  int exitCode;
};

namespace Cli {

// Opens an input for reading (InputFile): a regular file (a link to one is
// followed) or, for "-", standard input. A device, a FIFO or a folder is
// refused at once, without waiting for a writer. Throws CliError.
InputFile openInput(const QString &path);

// The input path as messages name it: "standard input" for "-".
QString inputName(const QString &path);

// A whole input of at most maxBytes, as openInput() opens it; a longer one is
// refused as larger than any `what` (a regular file by its size, before it is
// read). Throws CliError.
QByteArray readInput(const QString &path, qint64 maxBytes, const QString &what);

// The bytes after the device's position: a file's remaining size, or what a
// pipe still delivers, read and dropped up to cap (more gives cap + 1).
qint64 restBytes(QIODevice &in, qint64 cap);

// Writes a file whole or not at all (SafeFile): a failure, a full disk
// included, keeps the old file and throws CliError.
void writeFileAtomically(const QString &path, const QByteArray &bytes);
// Writes bytes to path, or to standard output for "-". Throws CliError.
void writeOutput(const QString &path, const QByteArray &bytes);
// Prints bytes on stdout; throws CliError when they cannot be written.
void print(const QByteArray &utf8);
// Prints one "soratobi-cli: " line on stderr.
void warn(const QString &message);

} // namespace Cli

} // namespace soratobi
