#pragma once

#include <QImage>
#include <QRect>
#include <QSize>
#include <QString>

#include <memory>
#include <mutex>

namespace soratobi {

// The subtitles drawn into the frames of a render, as
// TripRenderer::burnSubtitle() draws them, without drawing the same text
// again and again: the last text's drawing is kept with the pixels it was
// drawn over, and a frame whose pixels there are the same takes the drawn
// pixels (the same drawing over the same pixels gives the same pixels).
// Any other frame is drawn on, and its drawing is kept instead. Frames of
// several threads may be drawn on at once.
class BurntSubtitles {
public:
  // text drawn into frame, exactly as burnSubtitle() draws it.
  void burn(QImage &frame, const QString &text);

  // How many frames were drawn on, and how many took a kept drawing.
  int drawn() const;
  int reused() const;

private:
  struct Drawing {
    QString text;
    QSize frame;
    QImage::Format format = QImage::Format_Invalid;
    QRect area;
    // The frame's pixels in area before the drawing, and after it.
    QImage under;
    QImage over;
  };
  mutable std::mutex mutex_;
  std::shared_ptr<const Drawing> last_;
  int drawn_ = 0;
  int reused_ = 0;
};

} // namespace soratobi
