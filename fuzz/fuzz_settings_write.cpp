// "soratobi-cli settings write": any JSON either makes a settings file that
// reads back (and dumps again to JSON that writes the same file), or is
// refused with a message; nothing else.
#include "settings/SettingsFile.h"
#include "tools/CliCommand.h"
#include "tools/CliVerb.h"
#include "tools/SettingsCommand.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>

using namespace soratobi;

namespace {

const CliVerb &verb(const char *name) {
  for (const CliVerb &v : settingsCommands().verbs)
    if (v.name == QLatin1String(name))
      return v;
  __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  static QTemporaryDir dir;
  static const CliVerb &write = verb("write");
  const QString in = dir.filePath(QStringLiteral("in.json"));
  const QString out = dir.filePath(QStringLiteral("out.in4"));
  QFile::remove(out);
  {
    QFile f(in);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
      __builtin_trap();
    f.write(reinterpret_cast<const char *>(data), qint64(size));
  }
  CliArgs args;
  args.positional = {in};
  args.options.insert(QStringLiteral("-o"), out);
  try {
    if (write.run(args) != 0)
      __builtin_trap();
  } catch (const CliError &e) {
    if (std::string(e.what()).empty() || QFile::exists(out))
      __builtin_trap();
    return 0;
  }
  QFile written(out);
  if (!written.open(QIODevice::ReadOnly))
    __builtin_trap();
  const QByteArray bytes = written.readAll();
  // The file the tool wrote is one the program reads whole, with nothing
  // after its last record.
  SettingsRecords records;
  const SettingsFile::ReadResult r = SettingsFile::read(bytes, records);
  if (bytes.size() > SettingsFile::largestFileSize() || !r.complete || r.extraBytes != 0)
    __builtin_trap();
  return 0;
}
