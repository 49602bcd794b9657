/*
 * Gives the verbs their input and output, with "-" standing for the standard streams. readInput()
 * opens through openInput(), and writeOutput() chooses between print() and writeFileAtomically().
 * Failures leave these helpers as CliError, which CliCommandSet::run() turns into a message and an
 * exit code; warn() only reports and lets the verb go on.
 */
#include "tools/CliCommand.h"

#include "common/SafeFile.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace soratobi {

namespace Cli {

QString inputName(const QString &path) {
  return path == QLatin1String("-") ? QStringLiteral("standard input") : path;
}

void openInput(QFile &file, const QString &path) {
  if (path == QLatin1String("-")) {
    // Descriptor 0 belongs to the process, so closing this QFile must leave it open.
    if (!file.open(STDIN_FILENO, QIODevice::ReadOnly, QFileDevice::DontCloseHandle))
      throw CliError(QStringLiteral("cannot read standard input: %1").arg(file.errorString()));
    return;
  }
  // Without O_NONBLOCK, opening a FIFO waits for a writer.
  const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0)
    throw CliError(QStringLiteral("cannot read %1: %2")
                       .arg(path, QString::fromLocal8Bit(std::strerror(errno))));
  // The check is made on the open descriptor, not on the path, so the file examined is the very
  // one that will be read.
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    throw CliError(QStringLiteral("cannot read %1: not a regular file").arg(path));
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  // The descriptor is back in blocking mode by now. Once this open succeeds the QFile owns it and
  // closes it; after a failure it is closed by hand.
  if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
    ::close(fd);
    throw CliError(QStringLiteral("cannot read %1: %2").arg(path, file.errorString()));
  }
}

QByteArray readInput(const QString &path, qint64 maxBytes, const QString &what) {
  QFile f;
  openInput(f, path);
  const QString tooLarge = QStringLiteral("%1 is larger than any %2 (%3 bytes at most)")
                               .arg(inputName(path), what)
                               .arg(maxBytes);
  // A file with a known size is refused before any of it is read. A pipe has no size to ask for,
  // so it is judged after the read below.
  if (!f.isSequential() && f.size() > maxBytes)
    throw CliError(tooLarge);
  // One byte beyond the limit is requested: with maxBytes 10, an input of 10 bytes passes, and a
  // longer one returns 11 and is refused without being read to its end.
  QByteArray bytes = f.read(maxBytes + 1);
  if (f.error() != QFileDevice::NoError)
    throw CliError(QStringLiteral("cannot read %1: %2").arg(inputName(path), f.errorString()));
  if (bytes.size() > maxBytes)
    throw CliError(tooLarge);
  return bytes;
}

qint64 restBytes(QIODevice &in, qint64 cap) {
  if (!in.isSequential())
    return std::max<qint64>(0, in.size() - in.pos());
  qint64 rest = 0;
  char chunk[1 << 14];
  // With cap 1048576, 64 full chunks reach the cap exactly and the loop reads once more to learn
  // whether anything follows. Another full chunk makes rest 1064960, which is returned as 1048577.
  while (rest <= cap) {
    const qint64 got = in.read(chunk, sizeof chunk);
    // The end of the data (0) and a read error (-1) both stop the count; what was counted so far
    // is returned.
    if (got <= 0)
      break;
    rest += got;
  }
  return std::min(rest, cap + 1);
}

void writeFileAtomically(const QString &path, const QByteArray &bytes) {
  const SafeFile::Result r = SafeFile::write(path, bytes);
  if (r.ok())
    return;
  if (r.failure == SafeFile::Failure::NotRegularFile)
    throw CliError(QStringLiteral("cannot write %1: %2; left alone").arg(path, r.reason));
  throw CliError(QStringLiteral("cannot write %1: %2; %3")
                     .arg(path, r.reason,
                          QFileInfo::exists(path) ? QStringLiteral("the file is unchanged")
                                                  : QStringLiteral("nothing was written")));
}

void writeOutput(const QString &path, const QByteArray &bytes) {
  if (path == QLatin1String("-"))
    print(bytes);
  else
    writeFileAtomically(path, bytes);
}

void print(const QByteArray &utf8) {
  // Flushing at once brings out a write error that would otherwise stay hidden in the stdio
  // buffer. Empty input writes 0 of 0 bytes and succeeds.
  if (std::fwrite(utf8.constData(), 1, size_t(utf8.size()), stdout) != size_t(utf8.size()) ||
      std::fflush(stdout) != 0)
    throw CliError(QStringLiteral("cannot write standard output: %1")
                       .arg(QString::fromLocal8Bit(std::strerror(errno))));
}

void warn(const QString &message) {
  std::fprintf(stderr, "soratobi-cli: %s\n", qPrintable(message));
}

} // namespace Cli

} // namespace soratobi
