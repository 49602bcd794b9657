#pragma once

#include "sound/TapeEntry.h"

#include <QList>
#include <QString>

#include <cstdint>

// The outcome of loading an announcement file.
struct TapeLoadResult {
  bool ok = false;
  QString error;
  int32_t errorLine = 0;
};

// The loaded announcements and the position in them. One object lives for
// the whole run (owned by the simulator) and each load replaces its content.
struct TapeData {
  // Bigger files are refused: announcement files are a few kilobytes, and a
  // line costs an entry in memory.
  static constexpr qint64 MaxFileBytes = 1 << 20;

  // TapeEntries[0] is announcement 1.
  QList<TapeEntry> TapeEntries;
  int32_t TapeCount = 0;
  // 0 stands before the first announcement.
  int32_t TapePos = 0;
  bool SpeechAvailable = false;

  // Reads the file at path into the entries. On a failure the count, the
  // entries and the position stay as far as the read got (a missing or
  // unreadable file changes nothing).
  TapeLoadResult load(const QString &path);

  int32_t GetTapeCount() const { return TapeCount; }
  int32_t GetTapePosition() const { return TapePos; }
  // The flags of announcement index, or 0 outside 1..TapeCount.
  int16_t GetTapeLinkFlag(int32_t index) const;
  int16_t GetTapeSoundFlag(int32_t index) const;
  // Announcement index, or nullptr outside 1..TapeCount.
  const TapeEntry *entry(int32_t index) const;
};
