// Feeds arbitrary bytes to the announcement file reader, both the plain
// reader and the loader Reset uses, then walks the getters over the result.
#include "sound/AnnouncementData.h"
#include "sound/AnnouncementFile.h"

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>

using namespace soratobi;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
  const AnnouncementReadResult r = AnnouncementFile::read(bytes);
  // One entry is expected per counted line, even where reading stopped early, so the two sizes
  // must agree for refused input too.
  if (r.entries.size() != r.lineCount || r.lineCount != AnnouncementFile::countLines(bytes))
    __builtin_trap();
  // Only a failed read may report lineCount + 1 records; with three lines, 4 passes when ok is
  // false and traps when it is true.
  if (r.recordsRead < 0 || r.recordsRead > r.lineCount + 1 || (r.ok && r.recordsRead > r.lineCount))
    __builtin_trap();
  if (r.ok != r.error.isEmpty())
    __builtin_trap();

  static QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("1tp.csv"));
  {
    // The inner scope closes the file, which flushes it, before load() opens the same path by
    // name.
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
      return 0;
    f.write(bytes);
  }
  AnnouncementData announcements;
  announcements.load(path);
  if (announcements.entryCount != r.lineCount)
    __builtin_trap();
  // Entries are numbered from 1, so -1, 0 and entryCount + 1 probe both ends and must give 0.
  for (int32_t i = -1; i <= announcements.entryCount + 1; ++i) {
    const int16_t link = announcements.linkFlag(i);
    if ((i < 1 || i > announcements.entryCount) && (link != 0 || announcements.soundFlag(i) != 0))
      __builtin_trap();
  }
  return 0;
}
