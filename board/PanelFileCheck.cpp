#include "board/PanelFileCheck.h"

#include <climits>
#include <cstdint>
#include <cstdlib>

namespace soratobi {

namespace PanelFileCheck {

namespace {

// Bytes past the end read as 0; callers check the length first.
unsigned char byteAt(const QByteArray &d, qsizetype at) {
  return (at >= 0 && at < d.size()) ? static_cast<unsigned char>(d.at(at)) : 0;
}

uint16_t le16(const QByteArray &d, qsizetype at) {
  return uint16_t(byteAt(d, at) | (byteAt(d, at + 1) << 8));
}

uint32_t le32(const QByteArray &d, qsizetype at) {
  return uint32_t(le16(d, at)) | (uint32_t(le16(d, at + 2)) << 16);
}

// Skips a chain of GIF data sub-blocks starting at pos; returns the
// position after the terminator, or -1 when the data ends first.
qsizetype skipSubBlocks(const QByteArray &d, qsizetype pos) {
  while (pos < d.size()) {
    const int len = byteAt(d, pos);
    ++pos;
    if (len == 0)
      return pos;
    pos += len;
  }
  return -1;
}

} // namespace

bool bmpComplete(const QByteArray &d) {
  if (d.size() < 26 || d.left(2) != "BM")
    return false;
  const uint32_t offBits = le32(d, 10);
  const uint32_t headerSize = le32(d, 14);
  if (headerSize < 12 || qsizetype(14) + qsizetype(headerSize) > d.size())
    return false;
  int64_t width = 0, height = 0, bpp = 0, compression = 0;
  if (headerSize == 12) {
    width = le16(d, 18);
    height = le16(d, 20);
    bpp = le16(d, 24);
  } else {
    if (d.size() < 34)
      return false;
    width = int32_t(le32(d, 18));
    height = std::llabs(int64_t(int32_t(le32(d, 22))));
    bpp = le16(d, 28);
    compression = le32(d, 30);
  }
  // Sizes beyond any picture a reader takes are refused before they can
  // overflow the arithmetic below.
  constexpr int64_t MaxSide = int64_t(1) << 20;
  if (width <= 0 || height <= 0 || width > MaxSide || height > MaxSide || bpp <= 0 || bpp > 64 ||
      offBits > uint32_t(d.size()))
    return false;
  // Run-length coded pixels have no fixed size; plain and bit-field rows do.
  if (compression != 0 && compression != 3)
    return true;
  const int64_t rowBytes = ((width * bpp + 31) / 32) * 4;
  return int64_t(offBits) + rowBytes * height <= int64_t(d.size());
}

bool gifComplete(const QByteArray &d) {
  if (d.size() < 13 || !(d.startsWith("GIF87a") || d.startsWith("GIF89a")))
    return false;
  qsizetype pos = 13;
  const int flags = byteAt(d, 10);
  if (flags & 0x80)
    pos += 3 * (qsizetype(1) << ((flags & 7) + 1));
  bool sawImage = false;
  while (pos >= 0 && pos < d.size()) {
    const int introducer = byteAt(d, pos);
    if (introducer == 0x3B)
      return sawImage;
    if (introducer == 0x21) {
      pos = skipSubBlocks(d, pos + 2);
      continue;
    }
    if (introducer != 0x2C || pos + 10 > d.size())
      return false;
    const int local = byteAt(d, pos + 9);
    pos += 10;
    if (local & 0x80)
      pos += 3 * (qsizetype(1) << ((local & 7) + 1));
    pos = skipSubBlocks(d, pos + 1); // after the LZW minimum code size
    sawImage = true;
  }
  return false;
}

bool jpegComplete(const QByteArray &d) {
  if (d.size() < 4 || byteAt(d, 0) != 0xFF || byteAt(d, 1) != 0xD8)
    return false;
  // The image ends with its end-of-image marker after the last scan; an
  // embedded thumbnail's end marker comes before the main scan.
  const qsizetype lastScan = d.lastIndexOf(QByteArray("\xFF\xDA", 2));
  const qsizetype lastEnd = d.lastIndexOf(QByteArray("\xFF\xD9", 2));
  return lastScan >= 0 && lastEnd > lastScan;
}

QSize declaredSize(const QByteArray &d, const QByteArray &format) {
  if ((format == "bmp" || format == "dib") && d.size() >= 26 && d.startsWith("BM")) {
    if (le32(d, 14) == 12)
      return QSize(le16(d, 18), le16(d, 20));
    const int64_t w = int32_t(le32(d, 18));
    const int64_t h = std::llabs(int64_t(int32_t(le32(d, 22))));
    if (w <= 0 || h <= 0 || w > INT32_MAX || h > INT32_MAX)
      return QSize();
    return QSize(int(w), int(h));
  }
  if (format == "gif" && d.size() >= 10)
    return QSize(le16(d, 6), le16(d, 8));
  return QSize();
}

bool isComplete(const QByteArray &data, const QByteArray &format) {
  if (format == "bmp" || format == "dib")
    return bmpComplete(data);
  if (format == "gif")
    return gifComplete(data);
  if (format == "jpeg" || format == "jpg")
    return jpegComplete(data);
  return false;
}

} // namespace PanelFileCheck

} // namespace soratobi
