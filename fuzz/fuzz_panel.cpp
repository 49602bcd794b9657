// Panel picture files come from the user: the structural checks made before
// decoding must hold for any bytes.
#include "board/PanelFileCheck.h"

#include <cstddef>
#include <cstdint>

using namespace soratobi;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
  for (const char *format : {"bmp", "gif", "jpeg"}) {
    PanelFileCheck::isComplete(bytes, format);
    PanelFileCheck::declaredSize(bytes, format);
  }
  return 0;
}
