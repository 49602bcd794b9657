#pragma once

#include "sound/AnnouncementEntry.h"

#include <QList>
#include <QString>

#include <cstdint>

namespace soratobi {

// The outcome of loading an announcement file.
struct AnnouncementLoadResult {
  bool ok = false;
  QString error;
  int32_t errorLine = 0;
};

// The loaded announcements and the position in them. One object lives for
// the whole run (owned by the simulator) and each load replaces its content.
struct AnnouncementData {
  // Bigger files are refused: announcement files are a few kilobytes, and a
  // line costs an entry in memory.
  static constexpr qint64 MaxFileBytes = 1 << 20;

  // entries[0] is announcement 1.
  QList<AnnouncementEntry> entries;
  int32_t entryCount = 0;
  // 0 stands before the first announcement.
  int32_t current = 0;
  bool speechAvailable = false;

  // Reads the file at path into the entries. On a failure the count, the
  // entries and the position stay as far as the read got (a missing or
  // unreadable file changes nothing).
  AnnouncementLoadResult load(const QString &path);

  int32_t count() const { return entryCount; }
  int32_t position() const { return current; }
  // The flags of announcement index, or 0 outside 1..entryCount.
  int16_t linkFlag(int32_t index) const;
  int16_t soundFlag(int32_t index) const;
  // Announcement index, or nullptr outside 1..entryCount.
  const AnnouncementEntry *entry(int32_t index) const;
};

} // namespace soratobi
