/*
 * Loads an announcement file into memory and answers lookups by 1-based number. The size is
 * checked before parsing, and the parser's result replaces the old content even when it reports an
 * error.
 */
#include "sound/AnnouncementData.h"

#include "sound/AnnouncementFile.h"

#include <QFile>
#include <QFileInfo>

namespace soratobi {

AnnouncementLoadResult AnnouncementData::load(const QString &path) {
  // Only a plain file: a pipe or device under that name could block forever.
  if (!QFileInfo(path).isFile())
    return {false, QStringLiteral("no file %1").arg(path), 0};
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly))
    return {false, QStringLiteral("cannot open %1: %2").arg(path, f.errorString()), 0};
  if (f.size() > MaxFileBytes)
    return {false, QStringLiteral("%1 is larger than %2 bytes").arg(path).arg(MaxFileBytes), 0};
  // Asks for one byte over the limit, so a file that has grown since the size check is still
  // noticed.
  const QByteArray bytes = f.read(MaxFileBytes + 1);
  if (f.error() != QFileDevice::NoError || bytes.size() > MaxFileBytes)
    return {false, QStringLiteral("cannot read %1: %2").arg(path, f.errorString()), 0};
  f.close();

  AnnouncementReadResult r = AnnouncementFile::read(bytes);
  entryCount = r.lineCount;
  entries = std::move(r.entries);
  // After a failure the position stays at the record being read, so an error in record 3 leaves 3.
  current = r.recordsRead;
  if (!r.ok)
    return {false, r.error, r.errorLine};
  current = 0;
  return {true, {}, 0};
}

const AnnouncementEntry *AnnouncementData::entry(int32_t index) const {
  // The count and the list are separate public members, so both bounds are checked.
  if (index < 1 || index > entryCount || index > entries.size())
    return nullptr;
  return &entries[index - 1];
}

int16_t AnnouncementData::linkFlag(int32_t index) const {
  const AnnouncementEntry *e = entry(index);
  return e ? e->linkFlag : 0;
}

int16_t AnnouncementData::soundFlag(int32_t index) const {
  const AnnouncementEntry *e = entry(index);
  return e ? e->soundFlag : 0;
}

} // namespace soratobi
