// The first-run settings patch: any bytes either change the records and
// leave them writable as a settings file, or are refused with a reason and
// change nothing.
#include "settings/SettingsFile.h"
#include "settings/SettingsPatch.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

using namespace soratobi;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
  SettingsRecords records;
  const QByteArray before = SettingsFile::write(records, {}).bytes;
  const QString error = SettingsPatch::apply(bytes, QStringLiteral("/data"), records);
  const SettingsFile::WriteResult after = SettingsFile::write(records, {});
  if (!error.isEmpty() && after.bytes != before)
    __builtin_trap();
  return 0;
}
