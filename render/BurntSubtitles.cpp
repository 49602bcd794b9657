/*
 * Burns a subtitle into a frame, or copies in the last drawing's pixels when text, size, format
 * and the pixels beneath all match. The kept Drawing is not changed once published, and the mutex
 * guards only its pointer and the two counts, so comparing and drawing run outside the lock.
 */
#include "render/BurntSubtitles.h"

#include "render/TripRenderer.h"

#include <cstring>

namespace soratobi {

namespace {

// The pixels of image in area (inside it) are those of part.
bool samePixels(const QImage &image, const QRect &area, const QImage &part) {
  // Compared row by row, as the two images can have different strides: an area 200 wide at 32 bits
  // takes 800 bytes a row.
  const size_t row = size_t(area.width()) * size_t(image.depth() / 8);
  for (int y = 0; y < area.height(); ++y)
    if (std::memcmp(image.constScanLine(area.top() + y) + area.left() * (image.depth() / 8),
                    part.constScanLine(y), row) != 0)
      return false;
  return true;
}

void copyInto(QImage &image, const QRect &area, const QImage &part) {
  const size_t row = size_t(area.width()) * size_t(image.depth() / 8);
  for (int y = 0; y < area.height(); ++y)
    std::memcpy(image.scanLine(area.top() + y) + area.left() * (image.depth() / 8),
                part.constScanLine(y), row);
}

} // namespace

void BurntSubtitles::burn(QImage &frame, const QString &text) {
  if (text.isEmpty())
    return;
  std::shared_ptr<const Drawing> last;
  {
    // The copied pointer keeps the drawing alive while it is read, even if another thread replaces
    // last_ meanwhile.
    std::lock_guard lock(mutex_);
    last = last_;
  }
  if (last && last->text == text && last->frame == frame.size() && last->format == frame.format() &&
      frame.depth() == 32 && samePixels(frame, last->area, last->under)) {
    copyInto(frame, last->area, last->over);
    std::lock_guard lock(mutex_);
    ++reused_;
    return;
  }
  auto drawing = std::make_shared<Drawing>();
  drawing->text = text;
  drawing->frame = frame.size();
  drawing->format = frame.format();
  drawing->area = TripRenderer::subtitleOutline(frame.size(), text).area;
  // Must be taken before burnSubtitle() changes the frame: later frames are compared with it.
  drawing->under = frame.copy(drawing->area);
  TripRenderer::burnSubtitle(frame, text);
  drawing->over = frame.copy(drawing->area);
  std::lock_guard lock(mutex_);
  last_ = std::move(drawing);
  ++drawn_;
}

int BurntSubtitles::drawn() const {
  std::lock_guard lock(mutex_);
  return drawn_;
}

int BurntSubtitles::reused() const {
  std::lock_guard lock(mutex_);
  return reused_;
}

} // namespace soratobi
