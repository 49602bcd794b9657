#pragma once

#include <QImage>
#include <QObject>
#include <QPointer>
#include <QRegion>

namespace soratobi {

class BoardWindow;

// The board drawn at a higher density, kept up to date with it. Whatever
// part of the board paints itself (on the screen, or off it where the board
// stands hidden behind an enlarged view) or has a widget moved or resized
// over it is drawn again into the picture once the board's own painting is
// done, and reported with changed().
//
// The picture is the board's own drawing at that density (QWidget::render
// onto an image of that device pixel ratio): segments, dots and captions
// drawn for it, not an enlarged copy of the board's pixels.
class BoardZoomPicture : public QObject {
  Q_OBJECT
public:
  explicit BoardZoomPicture(BoardWindow &board, QObject *parent = nullptr);

  // Device pixels per board pixel; 0 before the first setDensity().
  double density() const { return image_.isNull() ? 0 : image_.devicePixelRatio(); }
  // Draws the whole board afresh at density, unless the picture already has
  // it.
  void setDensity(double density);
  // The picture, of the board's size at its density.
  const QImage &image() const { return image_; }

signals:
  // A region of the board (in its own pixels) was drawn again.
  void changed(const QRegion &boardRegion);

protected:
  bool eventFilter(QObject *watched, QEvent *event) override;

private:
  void watch(QWidget *widget);
  void markDirty(const QRegion &boardRegion);
  void drawDirty();
  void draw(const QRegion &boardRegion);

  // A picture being retired may still have a drawing queued when the board
  // has gone.
  QPointer<BoardWindow> board_;
  QImage image_;
  // What the board painted since the picture was last drawn.
  QRegion dirty_;
  bool drawQueued_ = false;
  // The board's widgets paint into the picture: not a change of theirs.
  bool drawing_ = false;
};

} // namespace soratobi
