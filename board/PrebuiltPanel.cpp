#include "board/PrebuiltPanel.h"

#include "board/BuiltInPanel.h"

#include <algorithm>

namespace soratobi {

QImage PrebuiltPanel::picture() {
  constexpr qint64 Pixels = qint64(BuiltInPanel::Width) * BuiltInPanel::Height;
  const std::span<const Run> coded = runs();
  qint64 total = 0;
  for (const Run &r : coded)
    total += r.count;
  if (total != Pixels)
    return BuiltInPanel::make();
  QImage image(BuiltInPanel::Width, BuiltInPanel::Height, QImage::Format_RGB32);
  // Rows of 32-bit pixels carry no padding, so the runs fill the bits in order.
  if (image.bytesPerLine() != qsizetype(BuiltInPanel::Width) * 4)
    return BuiltInPanel::make();
  auto *out = reinterpret_cast<uint32_t *>(image.bits());
  for (const Run &r : coded)
    out = std::fill_n(out, r.count, r.pixel);
  return image;
}

} // namespace soratobi
