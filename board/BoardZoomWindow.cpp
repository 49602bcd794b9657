#include "board/BoardZoomWindow.h"

#include "board/BoardWindow.h"
#include "board/ZoomGeometry.h"

#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScreen>
#include <QWindow>

namespace soratobi {

BoardZoomWindow::BoardZoomWindow(BoardWindow &board, QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint), board_(board), picture_(board),
      forwardedPointer_(QStringLiteral("soratobi enlarged board"), 1,
                        QInputDevice::DeviceType::Mouse, QPointingDevice::PointerType::Generic,
                        QInputDevice::Capability::Position, 1, 3) {
  setAttribute(Qt::WA_OpaquePaintEvent);
  setWindowTitle(board_.windowTitle());
  board_.installEventFilter(this);
  connect(&picture_, &BoardZoomPicture::changed, this, [this](const QRegion &boardRegion) {
    QRegion shown;
    for (const QRect &r : boardRegion)
      shown += toWindow(r);
    update(shown);
  });
}

BoardZoomWindow::~BoardZoomWindow() = default;

void BoardZoomWindow::showWindowed(int factor, QPoint place) {
  factor_ = std::max(ZoomGeometry::MinFactor, factor);
  fillsScreen_ = false;
  origin_ = QPoint();
  setFixedSize(board_.size() * factor_);
  move(place);
  // The board's shape at the factor: the same corners cut, each pixel
  // factor x factor.
  if (!board_.mask().isEmpty())
    setMask(boardShape());
  updateDensity();
  userMoving_ = false;
  show();
}

void BoardZoomWindow::showFullScreenOn(QScreen *screen) {
  fillsScreen_ = true;
  if (screen) {
    setScreen(screen);
    // Where no window manager takes the full-screen state, the window is
    // placed over the screen by itself.
    setGeometry(screen->geometry());
  }
  place();
  userMoving_ = false;
  showFullScreen();
}

QPointF BoardZoomWindow::toBoard(QPointF windowPoint) const {
  return ZoomGeometry::toBoard(windowPoint, origin_, factor_);
}

QRect BoardZoomWindow::toWindow(const QRect &boardRect) const {
  return ZoomGeometry::toWindow(boardRect, origin_, factor_);
}

QRect BoardZoomWindow::shownRect(const QRect &boardRect) const {
  return toWindow(boardRect).translated(mapToGlobal(QPoint(0, 0)));
}

void BoardZoomWindow::keyPressEvent(QKeyEvent *event) {
  if (board_.forwardKey(*event)) {
    event->accept();
    return;
  }
  if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
    event->accept();
    emit escapeNotTaken();
    return;
  }
  QWidget::keyPressEvent(event);
}

// Full screen: the largest factor that fits the window's size, centred.
void BoardZoomWindow::place() {
  if (!fillsScreen_)
    return;
  factor_ = ZoomGeometry::fittingFactor(size(), board_.size());
  origin_ = ZoomGeometry::centred(size(), board_.size(), factor_).topLeft();
  updateDensity();
  update();
}

void BoardZoomWindow::updateDensity() { picture_.setDensity(factor_ * devicePixelRatioF()); }

QRegion BoardZoomWindow::boardShape() const {
  const QRegion mask = board_.mask();
  const QList<QRect> rects =
      mask.isEmpty() ? QList<QRect>{board_.rect()} : QList<QRect>(mask.begin(), mask.end());
  QRegion shape;
  for (const QRect &r : ZoomGeometry::toWindow(rects, origin_, factor_))
    shape += r;
  return shape;
}

bool BoardZoomWindow::event(QEvent *event) {
  switch (event->type()) {
  case QEvent::ScreenChangeInternal:
  case QEvent::Show:
    updateDensity();
    update();
    break;
  default: break;
  }
  return QWidget::event(event);
}

bool BoardZoomWindow::eventFilter(QObject *watched, QEvent *event) {
  if (watched == &board_) {
    switch (event->type()) {
    case QEvent::WindowTitleChange: setWindowTitle(board_.windowTitle()); break;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
      // A forwarded event no widget of the board took: a press on the
      // background, which moves this window rather than the board's.
      if (forwarding_) {
        reachedBoard_ = true;
        return true;
      }
      break;
    default: break;
    }
  }
  return QWidget::eventFilter(watched, event);
}

void BoardZoomWindow::paintEvent(QPaintEvent *event) {
  // A screen of another density since the last paint.
  updateDensity();
  QPainter p(this);
  p.setRenderHint(QPainter::SmoothPixmapTransform, false);
  const QRegion shape = boardShape();
  for (const QRect &r : event->region().subtracted(shape))
    p.fillRect(r, Qt::black);
  p.setClipRegion(event->region() & shape);
  // The picture has this window's density times the factor: drawn over
  // the board's enlarged place, one picture pixel to one device pixel.
  p.drawImage(QRectF(QPointF(origin_), QSizeF(board_.size() * factor_)), picture_.image());
}

void BoardZoomWindow::resizeEvent(QResizeEvent *event) {
  QWidget::resizeEvent(event);
  place();
}

void BoardZoomWindow::moveEvent(QMoveEvent *event) {
  QWidget::moveEvent(event);
  if (!fillsScreen_ && userMoving_)
    emit dragged(pos());
}

bool BoardZoomWindow::forward(QMouseEvent *event, QWidget *target) {
  if (!target || target == &board_)
    return true;
  const QPointF onBoard = toBoard(event->position());
  const QPointF local = onBoard - QPointF(target->mapTo(&board_, QPoint()));
  QMouseEvent copy(event->type(), local, onBoard, event->globalPosition(), event->button(),
                   event->buttons(), event->modifiers(), &forwardedPointer_);
  copy.setTimestamp(event->timestamp());
  forwarding_ = true;
  reachedBoard_ = false;
  QCoreApplication::sendEvent(target, &copy);
  forwarding_ = false;
  return reachedBoard_;
}

void BoardZoomWindow::pressOrDoubleClick(QMouseEvent *event) {
  event->accept();
  const QPointF onBoard = toBoard(event->position());
  // The black around the board on a screen takes no presses.
  if (!QRectF(board_.rect()).contains(onBoard))
    return;
  QWidget *target = board_.childAt(onBoard.toPoint());
  pressTarget_ = target;
  // The board takes a double-click on its background as a press.
  if (forward(event, target) && event->button() == Qt::LeftButton)
    startDrag(event);
}

void BoardZoomWindow::startDrag(QMouseEvent *event) {
  pressTarget_ = nullptr;
  if (fillsScreen_)
    return;
  userMoving_ = true;
  // As the board does: the window manager moves the window if it will, by
  // hand otherwise.
  QWindow *handle = windowHandle();
  if (handle && handle->startSystemMove())
    return;
  manualDrag_ = true;
  dragOffset_ = event->globalPosition().toPoint() - frameGeometry().topLeft();
}

void BoardZoomWindow::mousePressEvent(QMouseEvent *event) { pressOrDoubleClick(event); }

void BoardZoomWindow::mouseDoubleClickEvent(QMouseEvent *event) { pressOrDoubleClick(event); }

void BoardZoomWindow::mouseMoveEvent(QMouseEvent *event) {
  event->accept();
  if (manualDrag_) {
    if (event->buttons() & Qt::LeftButton)
      move(event->globalPosition().toPoint() - dragOffset_);
    return;
  }
  if (pressTarget_ && event->buttons() != Qt::NoButton)
    forward(event, pressTarget_);
}

void BoardZoomWindow::mouseReleaseEvent(QMouseEvent *event) {
  event->accept();
  if (event->button() == Qt::LeftButton)
    manualDrag_ = false;
  if (pressTarget_)
    forward(event, pressTarget_);
  if (event->buttons() == Qt::NoButton)
    pressTarget_ = nullptr;
}

void BoardZoomWindow::contextMenuEvent(QContextMenuEvent *event) {
  if (board_.showMenu(event->globalPos(), this))
    event->accept();
  else
    event->ignore();
}

void BoardZoomWindow::closeEvent(QCloseEvent *event) { event->ignore(); }

} // namespace soratobi
