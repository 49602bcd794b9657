/*
 * Loads an announcement file of limited size, hands its bytes to the parser and answers lookups by
 * an index that starts at 1. Failures of the file itself return before a member changes, while a
 * parse error comes after the partial result has been stored.
 */
#include "sound/TapeData.h"

#include "sound/TapeFile.h"

#include <QFile>
#include <QFileInfo>

TapeLoadResult TapeData::load(const QString &path) {
  // Only a plain file: a pipe or device under that name could block forever.
  if (!QFileInfo(path).isFile())
    return {false, QStringLiteral("no file %1").arg(path), 0};
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly))
    return {false, QStringLiteral("cannot open %1: %2").arg(path, f.errorString()), 0};
  if (f.size() > MaxFileBytes)
    return {false, QStringLiteral("%1 is larger than %2 bytes").arg(path).arg(MaxFileBytes), 0};
  // Asks for one byte beyond the limit, so a file that grew after the size check is still noticed.
  const QByteArray bytes = f.read(MaxFileBytes + 1);
  if (f.error() != QFileDevice::NoError || bytes.size() > MaxFileBytes)
    return {false, QStringLiteral("cannot read %1: %2").arg(path, f.errorString()), 0};
  f.close();

  TapeReadResult r = TapeFile::read(bytes);
  TapeCount = r.lineCount;
  TapeEntries = std::move(r.entries);
  TapePos = r.recordsRead;
  if (!r.ok)
    return {false, r.error, r.errorLine};
  // Only a complete load goes back to before the first announcement.
  TapePos = 0;
  return {true, {}, 0};
}

const TapeEntry *TapeData::entry(int32_t index) const {
  // The parser reports the count apart from the list, so the index is held against both.
  if (index < 1 || index > TapeCount || index > TapeEntries.size())
    return nullptr;
  return &TapeEntries[index - 1];
}

int16_t TapeData::GetTapeLinkFlag(int32_t index) const {
  const TapeEntry *e = entry(index);
  return e ? e->LinkFlag : 0;
}

int16_t TapeData::GetTapeSoundFlag(int32_t index) const {
  const TapeEntry *e = entry(index);
  return e ? e->SoundFlag : 0;
}
