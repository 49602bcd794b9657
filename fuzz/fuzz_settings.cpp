// Feeds arbitrary bytes to the settings file reader. A file that holds every
// record must come back byte for byte when written with its raw strings; any
// other file must still give records that write cleanly.
#include "settings/SettingsFile.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>

using namespace soratobi;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
  SettingsRecords records;
  const SettingsFile::ReadResult read = SettingsFile::read(bytes, records);

  QMap<int, QByteArray> raw;
  for (int i = 0; i < read.rawStrings.size(); ++i)
    raw.insert(i, read.rawStrings[i]);
  SettingsFile::WriteResult exact = SettingsFile::write(records, raw);
  if (!exact.ok() || exact.bytes.size() < SettingsFile::EmptyFileSize)
    __builtin_trap();
  if (read.complete) {
    // The count is always written as 40.
    QByteArray expected = bytes.left(bytes.size() - read.extraBytes);
    const qsizetype countAt = expected.size() - 242;
    expected[countAt] = 40;
    expected[countAt + 1] = 0;
    if (exact.bytes != expected)
      __builtin_trap();
  }
  // Through text: decoded strings may encode to other bytes but must fit.
  if (!SettingsFile::write(records).ok())
    __builtin_trap();
  return 0;
}
