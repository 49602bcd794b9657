/*
 * Paints the board from a scene built anew in each paint event, then arms a single-shot timer for
 * the moment that picture goes stale. The timer and the model's changed signal both lead to
 * update(), so each paint sets up the next. Keys pass F11 first, then the installed handler, then
 * Esc; wishes for full screen leave as a signal, and showFullScreenOn and leaveFullScreen do the
 * switching.
 */
#include "lcd/LcdBoardWidget.h"

#include "lcd/LcdAccessible.h"
#include "lcd/LcdBoardModel.h"

#include <QAccessible>
#include <QKeyEvent>
#include <QPainter>
#include <QScreen>
#include <QWindow>

namespace soratobi {

LcdBoardWidget::LcdBoardWidget(LcdBoardModel &model, QWidget *parent)
    : QWidget(parent), model_(model) {
  LcdAccessible::install();
  setWindowTitle(QStringLiteral("運賃表示器（液晶）"));
  setAccessibleName(QStringLiteral("運賃表示器（液晶）"));
  // Qt no longer clears the widget before a paint, so the scene's background box has to cover all
  // of it.
  setAttribute(Qt::WA_OpaquePaintEvent);
  setMinimumSize(160, 90);
  resize(DefaultSize);
  next_.setSingleShot(true);
  connect(&next_, &QTimer::timeout, this, qOverload<>(&QWidget::update));
  connect(&model_, &LcdBoardModel::changed, this, &LcdBoardWidget::modelChanged);
}

LcdScene LcdBoardWidget::scene() const { return LcdScene::of(model_, QSizeF(size()), fonts_); }

QImage LcdBoardWidget::frame(QSize size, double ratio) const {
  QImage image(size * ratio, QImage::Format_RGB32);
  image.setDevicePixelRatio(ratio);
  QPainter p(&image);
  LcdScene::of(model_, QSizeF(size), fonts_).paint(p, fonts_);
  return image;
}

void LcdBoardWidget::paintEvent(QPaintEvent *) {
  const LcdScene s = scene();
  QPainter p(this);
  s.paint(p, fonts_);
  schedule(s);
}

void LcdBoardWidget::keyPressEvent(QKeyEvent *event) {
  if (event->key() == Qt::Key_F11 && event->modifiers() == Qt::NoModifier) {
    emit fullScreenAsked(!isFullScreen());
    return;
  }
  if (keys_ && keys_(*event))
    return;
  if (event->key() == Qt::Key_Escape && isFullScreen()) {
    emit fullScreenAsked(false);
    return;
  }
  QWidget::keyPressEvent(event);
}

// Must follow every paint, as the timer fires once. The wait is capped at 60 s: a change 150 s
// away repaints after 60 s and 120 s, then waits the last 30 s.
void LcdBoardWidget::schedule(const LcdScene &scene) {
  qint64 wait = -1;
  if (scene.moving) {
    wait = MovingFrameMs;
  } else {
    const qint64 at = model_.nextChange(scene.layout.perPage());
    if (at >= 0)
      wait = std::max<qint64>(1, at - model_.nowMs());
  }
  if (wait < 0)
    next_.stop();
  else
    next_.start(int(std::min<qint64>(wait, 60000)));
}

void LcdBoardWidget::modelChanged() {
  update();
  if (QAccessible::isActive()) {
    QAccessibleEvent event(this, QAccessible::VisibleDataChanged);
    QAccessible::updateAccessibility(&event);
  }
}

void LcdBoardWidget::showFullScreenOn(QScreen *screen) {
  // Kept only when coming from a window, so that moving from screen to screen does not overwrite
  // it.
  if (!isFullScreen())
    windowed_ = geometry();
  if (screen) {
    // windowHandle() is null until winId() has made the native window.
    if (!windowHandle())
      winId();
    windowHandle()->setScreen(screen);
    setGeometry(screen->geometry());
  }
  showFullScreen();
}

void LcdBoardWidget::leaveFullScreen() {
  showNormal();
  if (windowed_.isValid())
    setGeometry(windowed_);
}

} // namespace soratobi
