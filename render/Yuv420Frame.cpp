/*
 * Turns 32-bit RGB images into planar 4:2:0 bytes: the full-size luma plane, then blue and red
 * chroma at half the width and height, with no padding between rows. Luma is worked out for each
 * pixel, chroma once for each 2x2 block from its mean colour. withAlphaFromImage() builds on
 * fromImage() and appends the alpha as a fourth, full-size plane. An image that cannot be
 * converted gives an empty array.
 */
#include "render/Yuv420Frame.h"

#include <QImage>

namespace soratobi {

namespace {

// BT.709's coefficients scaled to the limited range, in 1/256: the rows of
// the two chroma sum to 0, so greys have no colour.
constexpr int Yr = 47, Yg = 157, Yb = 16;
constexpr int Ur = -26, Ug = -86, Ub = 112;
constexpr int Vr = 112, Vg = -102, Vb = -10;

// The offsets with the rounding, in 1/256 (and kept positive before the
// shift).
constexpr int LumaOffset = 16 * 256 + 128;
// Neutral chroma is 128. Full blue gives (112 * 255 + 32896) >> 8 = 240 and full yellow 16, so the
// results fit a byte without clamping.
constexpr int ChromaOffset = 128 * 256 + 128;

} // namespace

// The coefficients add up to 220: black gives 4224 >> 8 = 16 and white 60324 >> 8 = 235.
int Yuv420Frame::luma(int r, int g, int b) { return (Yr * r + Yg * g + Yb * b + LumaOffset) >> 8; }

int Yuv420Frame::blueChroma(int r, int g, int b) {
  return (Ur * r + Ug * g + Ub * b + ChromaOffset) >> 8;
}

int Yuv420Frame::redChroma(int r, int g, int b) {
  return (Vr * r + Vg * g + Vb * b + ChromaOffset) >> 8;
}

QByteArray Yuv420Frame::fromImage(const QImage &image) {
  const int w = image.width();
  const int h = image.height();
  // Even sides let the loops take whole 2x2 blocks, so row + 1 and x + 1 stay inside the image.
  if ((image.format() != QImage::Format_RGB32 && image.format() != QImage::Format_ARGB32) ||
      w % 2 != 0 || h % 2 != 0 || w == 0 || h == 0)
    return {};
  const qsizetype lumaSize = qsizetype(w) * h;
  const qsizetype chromaSize = lumaSize / 4;
  // Left uninitialized because the loops write every byte. A 4x2 image takes 8 + 2 + 2 = 12.
  QByteArray planes(lumaSize + 2 * chromaSize, Qt::Uninitialized);
  auto *y = reinterpret_cast<uchar *>(planes.data());
  uchar *cb = y + lumaSize;
  uchar *cr = cb + chromaSize;
  for (int row = 0; row < h; row += 2) {
    const auto *top = reinterpret_cast<const QRgb *>(image.constScanLine(row));
    const auto *bottom = reinterpret_cast<const QRgb *>(image.constScanLine(row + 1));
    uchar *yTop = y + qsizetype(row) * w;
    uchar *yBottom = yTop + w;
    // A chroma row serves two image rows and is w / 2 bytes long.
    uchar *cbRow = cb + qsizetype(row / 2) * (w / 2);
    uchar *crRow = cr + qsizetype(row / 2) * (w / 2);
    for (int x = 0; x < w; x += 2) {
      const QRgb p[4] = {top[x], top[x + 1], bottom[x], bottom[x + 1]};
      yTop[x] = uchar(luma(qRed(p[0]), qGreen(p[0]), qBlue(p[0])));
      yTop[x + 1] = uchar(luma(qRed(p[1]), qGreen(p[1]), qBlue(p[1])));
      yBottom[x] = uchar(luma(qRed(p[2]), qGreen(p[2]), qBlue(p[2])));
      yBottom[x + 1] = uchar(luma(qRed(p[3]), qGreen(p[3]), qBlue(p[3])));
      // The block's mean colour, rounded.
      const int r = (qRed(p[0]) + qRed(p[1]) + qRed(p[2]) + qRed(p[3]) + 2) / 4;
      // The 2 added rounds to nearest: 10, 11, 11, 11 sum to 43, and 45 / 4 gives 11.
      const int g = (qGreen(p[0]) + qGreen(p[1]) + qGreen(p[2]) + qGreen(p[3]) + 2) / 4;
      const int b = (qBlue(p[0]) + qBlue(p[1]) + qBlue(p[2]) + qBlue(p[3]) + 2) / 4;
      cbRow[x / 2] = uchar(blueChroma(r, g, b));
      crRow[x / 2] = uchar(redChroma(r, g, b));
    }
  }
  return planes;
}

QByteArray Yuv420Frame::withAlphaFromImage(const QImage &image) {
  // RGB32 is refused here though fromImage() takes it, as it carries no alpha.
  if (image.format() != QImage::Format_ARGB32)
    return {};
  QByteArray planes = fromImage(image);
  if (planes.isEmpty())
    return {};
  const int w = image.width();
  const qsizetype colour = planes.size();
  planes.resize(colour + qsizetype(w) * image.height());
  // Taken after the resize, which may move the bytes. The alpha begins where the colour planes
  // end, and is copied at its full 0 to 255 range rather than scaled as luma is.
  auto *alpha = reinterpret_cast<uchar *>(planes.data()) + colour;
  for (int row = 0; row < image.height(); ++row) {
    const auto *pixels = reinterpret_cast<const QRgb *>(image.constScanLine(row));
    uchar *out = alpha + qsizetype(row) * w;
    for (int x = 0; x < w; ++x)
      out[x] = uchar(qAlpha(pixels[x]));
  }
  return planes;
}

} // namespace soratobi
