#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <stdexcept>

class QFile;
class QIODevice;

namespace soratobi {

// A failure of a command-line tool command: printed on stderr, exit code 2
// unless the command says otherwise.
class CliError : public std::runtime_error {
public:
  explicit CliError(const QString &message, int exitCode = 2)
      : std::runtime_error(message.toStdString()), exitCode(exitCode) {}
  int exitCode;
};

namespace Cli {

// Opens an input for reading: a regular file (a link to one is followed) or,
// for "-", standard input. A device, a FIFO or a folder is refused at once,
// without waiting for a writer. Throws CliError.
void openInput(QFile &file, const QString &path);

// The input path as messages name it: "standard input" for "-".
QString inputName(const QString &path);

// A whole input of at most maxBytes, as openInput() opens it; a longer one is
// refused as larger than any `what`. Throws CliError.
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
