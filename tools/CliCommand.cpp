#include "tools/CliCommand.h"

#include "companion/SafeFile.h"

#include <QFile>
#include <QFileInfo>

#include <cstdio>

namespace Cli {

QByteArray readFile(const QString &path) {
  QFile f;
  if (path == QLatin1String("-")) {
    if (!f.open(stdin, QIODevice::ReadOnly))
      throw CliError(QStringLiteral("cannot read standard input"));
    return f.readAll();
  }
  f.setFileName(path);
  if (!f.open(QIODevice::ReadOnly))
    throw CliError(QStringLiteral("cannot read %1: %2").arg(path, f.errorString()));
  return f.readAll();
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

void print(const QByteArray &utf8) {
  std::fwrite(utf8.constData(), 1, size_t(utf8.size()), stdout);
  std::fflush(stdout);
}

QString takeOption(QStringList &args, const QString &name) {
  const qsizetype i = args.indexOf(name);
  if (i < 0)
    return {};
  if (i + 1 >= args.size())
    throw CliError(name + QStringLiteral(" needs a value"));
  QString v = args[i + 1];
  args.remove(i, 2);
  return v;
}

} // namespace Cli
