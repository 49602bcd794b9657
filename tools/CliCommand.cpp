/*
 * Gives the tool's commands their file and stream access, with failures to open, read or write
 * reported as CliError. The actual work is left to InputFile and SafeFile; the functions here turn
 * their results into messages. restBytes and warn are the exceptions, as neither throws.
 */
#include "tools/CliCommand.h"

#include "common/SafeFile.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>

namespace soratobi {

namespace Cli {

QString inputName(const QString &path) { return InputFile::displayName(path); }

InputFile openInput(const QString &path) {
  Expected<InputFile, InputError> in = InputFile::open(path);
  if (!in)
    throw CliError(in.error().text());
  return std::move(in).value();
}

QByteArray readInput(const QString &path, qint64 maxBytes, const QString &what) {
  Expected<QByteArray, InputError> bytes = InputFile::readAll(path, maxBytes, what);
  if (!bytes)
    throw CliError(bytes.error().text());
  return std::move(bytes).value();
}

qint64 restBytes(QIODevice &in, qint64 cap) {
  // A seekable device is measured without moving its position; only the sequential branch below
  // consumes data.
  if (!in.isSequential())
    return std::max<qint64>(0, in.size() - in.pos());
  qint64 rest = 0;
  char chunk[1 << 14];
  while (rest <= cap) {
    const qint64 got = in.read(chunk, sizeof chunk);
    if (got <= 0)
      break;
    rest += got;
  }
  // Whole chunks may overshoot, so the total is clamped: with cap 20000, two full chunks make
  // 32768 and the result is 20001, telling the caller the limit was passed.
  return std::min(rest, cap + 1);
}

void writeFileAtomically(const QString &path, const QByteArray &bytes) {
  const SafeFile::Result r = SafeFile::write(path, bytes);
  if (r.ok())
    return;
  // Handled apart because the target is something other than a regular file, so the endings about
  // an old file or nothing written do not fit.
  if (r.failure == SafeFile::Failure::NotRegularFile)
    throw CliError(CliText::tr("cannot write %1: %2; left alone").arg(path, r.reason));
  throw CliError(CliText::tr("cannot write %1: %2; %3")
                     .arg(path, r.reason,
                          QFileInfo::exists(path) ? CliText::tr("the file is unchanged")
                                                  : CliText::tr("nothing was written")));
}

void writeOutput(const QString &path, const QByteArray &bytes) {
  if (path == QLatin1String("-"))
    print(bytes);
  else
    writeFileAtomically(path, bytes);
}

void print(const QByteArray &utf8) {
  // The flush is part of the check: fwrite may only fill the buffer, and a full disk or closed
  // pipe can show up first when it is emptied.
  if (std::fwrite(utf8.constData(), 1, size_t(utf8.size()), stdout) != size_t(utf8.size()) ||
      std::fflush(stdout) != 0)
    throw CliError(CliText::tr("cannot write standard output: %1").arg(systemErrorText(errno)));
}

void warn(const QString &message) {
  std::fprintf(stderr, "soratobi-cli: %s\n", qPrintable(message));
}

} // namespace Cli

} // namespace soratobi
