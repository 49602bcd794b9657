/*
 * Keeps a picture in image_ and copies it to the widget on each paint, so its content outlasts
 * repaints.
 */
#include "panel/SeirikenPreview.h"

#include <QMouseEvent>
#include <QPainter>

SeirikenPreview::SeirikenPreview(QWidget *parent) : QWidget(parent) {
  resizePicture(StartWidth, StartHeight);
}

void SeirikenPreview::Cls() {
  image_.fill(backColor());
  update();
}

void SeirikenPreview::resizePicture(int width, int height) {
  width = std::max(1, width);
  // A QImage of zero width or height is null and could not be drawn on, so 0 or less becomes 1.
  height = std::max(1, height);
  resize(width, height);
  // The new image's pixels are undefined until Cls() fills them.
  image_ = QImage(width, height, QImage::Format_RGB32);
  Cls();
}

void SeirikenPreview::paintEvent(QPaintEvent *) {
  QPainter p(this);
  p.fillRect(rect(), backColor());
  p.drawImage(0, 0, image_);
}

void SeirikenPreview::mousePressEvent(QMouseEvent *event) {
  if (event->button() == Qt::RightButton) {
    emit rightButtonPressed(event->globalPosition().toPoint());
    event->accept();
    return;
  }
  QWidget::mousePressEvent(event);
}
