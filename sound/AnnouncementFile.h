#pragma once

#include "sound/AnnouncementEntry.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <cstdint>

namespace soratobi {

// What reading an announcement file gave, including how far a failed read
// got: the loader keeps that partial state.
struct AnnouncementReadResult {
  // Lines of the file, blank lines included (a last line without a line end
  // counts too).
  int32_t lineCount = 0;
  // lineCount entries; entries[i] is announcement i + 1. Entries the read did
  // not reach stay empty with flags 0.
  QList<AnnouncementEntry> entries;
  // Number of records started; the last one is where a failed read stopped.
  int32_t recordsRead = 0;
  bool ok = false;
  // Why the read failed, and the 1-based line where the failing record
  // began.
  QString error;
  int32_t errorLine = 0;
};

// The announcement file "<route>tp.csv": code page 932 text, one
// announcement per line, three fields: text, link flag, sound flag.
//
// Fields are read one after another as a stream: a comma or a line end (CR,
// LF or CR LF) ends a field, so a short line takes its missing fields from
// the next line and a blank line reads as one empty field. Leading blanks of
// a field are skipped; a text in double quotes may hold commas, and whatever
// follows the closing quote up to the next delimiter is dropped. A flag that
// is not a decimal integer reads as 0; one outside 16 bits fails the read, as
// does running out of data inside a record or a record beyond the line
// count. A file of no lines fails too.
class AnnouncementFile {
public:
  static int32_t countLines(const QByteArray &bytes);
  static AnnouncementReadResult read(const QByteArray &bytes);
};

} // namespace soratobi
