#pragma once

#include <QByteArray>

class QImage;

namespace soratobi {

// A frame in the form the video stores it: planar YUV 4:2:0 (yuv420p), 8
// bits, BT.709 in the limited range (Y 16..235, Cb and Cr 16..240). The
// chroma of each 2 x 2 block of pixels is that of their mean colour. Made
// here rather than by the encoder, beside the painting of the next frame,
// the frame also takes less than half the room on its way to the encoder.
struct Yuv420Frame {
  // The planes Y, Cb, Cr one after the other, of an image of 32-bit pixels
  // (RGB32 or ARGB32; alpha is ignored) whose width and height are even;
  // nothing for any other.
  static QByteArray fromImage(const QImage &image);
  // The same planes and then the alpha plane, a value for each pixel
  // (yuva420p), of an ARGB32 image (straight alpha) whose width and height
  // are even; nothing for any other.
  static QByteArray withAlphaFromImage(const QImage &image);

  // One colour's values, for checks.
  static int luma(int r, int g, int b);
  static int blueChroma(int r, int g, int b);
  static int redChroma(int r, int g, int b);
};

} // namespace soratobi
