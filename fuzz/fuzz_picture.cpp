// Panel pictures come from the user: any bytes go through the program's
// own checks and then Qt's BMP, GIF and JPEG decoders, and are a picture
// or refused with an error number.
#include "board/PanelImageReader.h"

#include <cstddef>
#include <cstdint>

using namespace soratobi;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
  // Small enough that a header claiming a huge picture is refused early.
  static const PanelImageReader reader(int64_t(8) * 1024 * 1024);
  const PanelImageReader::Result r = reader.readData(bytes);
  if (r.ok() == r.image.isNull())
    __builtin_trap();
  if (r.ok() && int64_t(r.image.width()) * r.image.height() * 4 > int64_t(8) * 1024 * 1024)
    __builtin_trap();
  return 0;
}
