#include "board/BoardZoomPicture.h"

#include "board/BoardWindow.h"

#include <QChildEvent>
#include <QMoveEvent>
#include <QPaintEvent>
#include <QResizeEvent>

#include <cmath>
#include <utility>

namespace soratobi {

BoardZoomPicture::BoardZoomPicture(BoardWindow &board, QObject *parent)
    : QObject(parent), board_(&board) {
  watch(&board);
}

void BoardZoomPicture::watch(QWidget *widget) {
  widget->installEventFilter(this);
  for (QWidget *child : widget->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
    watch(child);
}

void BoardZoomPicture::setDensity(double density) {
  if (!board_ || density <= 0 ||
      (!image_.isNull() && qFuzzyCompare(image_.devicePixelRatio(), density)))
    return;
  const QSize size = board_->size();
  image_ =
      QImage(QSize(int(std::ceil(size.width() * density)), int(std::ceil(size.height() * density))),
             QImage::Format_RGB32);
  image_.setDevicePixelRatio(density);
  image_.fill(Qt::black);
  dirty_ = QRegion();
  draw(QRegion(board_->rect()));
}

bool BoardZoomPicture::eventFilter(QObject *watched, QEvent *event) {
  switch (event->type()) {
  case QEvent::Paint: {
    auto *widget = static_cast<QWidget *>(watched);
    // The board's own painting, not a dialog it owns nor the picture's.
    if (drawing_ || widget->window() != board_)
      break;
    const QPoint offset = widget == board_ ? QPoint() : widget->mapTo(board_, QPoint());
    markDirty(static_cast<QPaintEvent *>(event)->region().translated(offset));
    break;
  }
  case QEvent::Move:
  case QEvent::Resize: {
    // A widget moved over its parent may be shown by copying the pixels it
    // had (a scrolling strip): only the part newly seen is painted. Both
    // the place it left and the one it took are drawn again.
    auto *widget = static_cast<QWidget *>(watched);
    QWidget *parent = widget->parentWidget();
    if (widget == board_ || !parent || widget->window() != board_ || !widget->isVisible())
      break;
    QRect before = widget->geometry();
    if (event->type() == QEvent::Move)
      before.moveTopLeft(static_cast<QMoveEvent *>(event)->oldPos());
    else
      before.setSize(static_cast<QResizeEvent *>(event)->oldSize());
    const QPoint offset = parent == board_ ? QPoint() : parent->mapTo(board_, QPoint());
    // What shows of it lies inside its parent.
    markDirty(((QRegion(before) + widget->geometry()) & parent->rect()).translated(offset));
    break;
  }
  case QEvent::ChildAdded: {
    QObject *child = static_cast<QChildEvent *>(event)->child();
    if (child->isWidgetType())
      watch(static_cast<QWidget *>(child));
    break;
  }
  default: break;
  }
  return QObject::eventFilter(watched, event);
}

void BoardZoomPicture::markDirty(const QRegion &boardRegion) {
  dirty_ += boardRegion;
  if (!drawQueued_) {
    drawQueued_ = true;
    QMetaObject::invokeMethod(this, &BoardZoomPicture::drawDirty, Qt::QueuedConnection);
  }
}

void BoardZoomPicture::drawDirty() {
  drawQueued_ = false;
  if (!board_ || image_.isNull() || dirty_.isEmpty())
    return;
  draw(std::exchange(dirty_, QRegion()));
}

void BoardZoomPicture::draw(const QRegion &boardRegion) {
  const QRegion region = boardRegion & board_->rect();
  if (region.isEmpty())
    return;
  drawing_ = true;
  board_->render(&image_, region.boundingRect().topLeft(), region);
  drawing_ = false;
  emit changed(region);
}

} // namespace soratobi
