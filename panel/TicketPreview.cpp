/*
 * Shows image_ on each paint and turns a right-button press into a signal carrying the screen
 * position; other buttons get the ordinary widget handling.
 */
#include "panel/TicketPreview.h"

#include <QMouseEvent>
#include <QPainter>

namespace soratobi {

TicketPreview::TicketPreview(QWidget *parent) : QWidget(parent) {
  resizePicture(StartWidth, StartHeight);
}

void TicketPreview::clear() {
  image_.fill(backColor());
  update();
}

void TicketPreview::resizePicture(int width, int height) {
  width = std::max(1, width);
  height = std::max(1, height);
  resize(width, height);
  // The earlier picture is lost here, and the new pixels are undefined until clear() fills them.
  image_ = QImage(width, height, QImage::Format_RGB32);
  clear();
}

void TicketPreview::paintEvent(QPaintEvent *) {
  QPainter p(this);
  // Covers any part of the widget that the image does not reach.
  p.fillRect(rect(), backColor());
  p.drawImage(0, 0, image_);
}

void TicketPreview::mousePressEvent(QMouseEvent *event) {
  if (event->button() == Qt::RightButton) {
    emit rightButtonPressed(event->globalPosition().toPoint());
    event->accept();
    return;
  }
  QWidget::mousePressEvent(event);
}

} // namespace soratobi
