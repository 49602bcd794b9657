/*
 * Dots are drawn into an off-screen RGB32 image, and painting copies the exposed part of it to the
 * widget. The constructor and setStripHeight() give image and widget the same size, so one
 * rectangle serves as both source and target.
 */
#include "stopname/StopNameStrip.h"

#include <QPaintEvent>
#include <QPainter>

namespace soratobi {

StopNameStrip::StopNameStrip(int width, int height, QWidget *parent)
    : QWidget(parent), image_(width, height, QImage::Format_RGB32), background_(Qt::black) {
  setAttribute(Qt::WA_OpaquePaintEvent);
  resize(width, height);
  clear();
}

void StopNameStrip::setBackground(const QColor &color) {
  background_ = color;
  clear();
}

void StopNameStrip::clear() {
  image_.fill(background_);
  update();
}

void StopNameStrip::setStripHeight(int height) {
  if (height != image_.height())
    image_ = QImage(image_.width(), height, QImage::Format_RGB32);
  resize(image_.width(), height);
  clear();
}

void StopNameStrip::setDot(int x, int y, QRgb color) {
  if (x < 0 || y < 0 || x >= image_.width() || y >= image_.height())
    return;
  // Only the image changes here and no update() is requested, so a new dot shows at the next
  // repaint.
  reinterpret_cast<QRgb *>(image_.scanLine(y))[x] = color;
}

void StopNameStrip::paintEvent(QPaintEvent *event) {
  QPainter p(this);
  // On a screen of higher density every dot becomes a solid block of
  // device pixels, never a blurred one.
  p.setRenderHint(QPainter::SmoothPixmapTransform, false);
  p.drawImage(event->rect(), image_, event->rect());
}

} // namespace soratobi
