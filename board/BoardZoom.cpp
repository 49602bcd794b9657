#include "board/BoardZoom.h"

#include "board/BoardWindow.h"
#include "board/BoardZoomWindow.h"
#include "board/ZoomGeometry.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QEvent>
#include <QMenu>
#include <QScreen>
#include <QSettings>
#include <QShortcut>

#include <algorithm>

namespace soratobi {

BoardZoom::BoardZoom(BoardWindow &board, QSettings *settings, QObject *parent)
    : QObject(parent), board_(board), settings_(settings) {
  board_.addMenuPart([zoom = QPointer<BoardZoom>(this)](QMenu &menu) {
    if (zoom)
      zoom->fillMenu(menu);
  });
  addKeys(board_);
  board_.installEventFilter(this);
  // Where the board's parts are seen: in the enlarged window while there is
  // one.
  board_.setShownPlace([zoom = QPointer<BoardZoom>(this)](const QRect &r) -> std::optional<QRect> {
    if (!zoom || !zoom->zoomWindow_ || !zoom->zoomWindow_->isVisible())
      return std::nullopt;
    return zoom->zoomWindow_->shownRect(r);
  });
}

BoardZoom::~BoardZoom() {
  board_.setShownPlace({});
  delete zoomWindow_;
}

int BoardZoom::largestFactor() const {
  QScreen *screen = boardScreen();
  if (!screen)
    return ZoomGeometry::MaxWindowFactor;
  return ZoomGeometry::largestWindowFactor(screen->availableGeometry().size(), board_.size());
}

void BoardZoom::setFactor(int factor) {
  change({std::clamp(factor, ZoomGeometry::MinFactor, largestFactor()), false});
}

void BoardZoom::setFullScreen(bool on) { change({state_.factor, on}); }

void BoardZoom::restore() {
  if (settings_)
    state_ = ZoomState::read(*settings_);
  // A factor the screen has no room for (a smaller screen since): the
  // largest that fits.
  state_.factor = std::min(state_.factor, largestFactor());
  apply();
}

void BoardZoom::change(ZoomState state) {
  if (state == state_)
    return;
  state_ = state;
  if (settings_) {
    state_.write(*settings_);
    settings_->sync();
  }
  apply();
}

void BoardZoom::addKeys(QWidget &window) {
  for (int factor = ZoomGeometry::MinFactor; factor <= ZoomGeometry::MaxWindowFactor; ++factor) {
    auto *key = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key(Qt::Key_0 + factor)), &window);
    key->setContext(Qt::WindowShortcut);
    key->setAutoRepeat(false);
    connect(key, &QShortcut::activated, this, [this, factor] { setFactor(factor); });
  }
  auto *fullScreen = new QShortcut(QKeySequence(Qt::Key_F11), &window);
  fullScreen->setContext(Qt::WindowShortcut);
  fullScreen->setAutoRepeat(false);
  connect(fullScreen, &QShortcut::activated, this, &BoardZoom::toggleFullScreen);
}

void BoardZoom::fillMenu(QMenu &menu) {
  // The menu is gone by the time the board changes windows.
  const auto later = [this](auto act) {
    return [this, act] { QMetaObject::invokeMethod(this, act, Qt::QueuedConnection); };
  };
  auto *factors = new QActionGroup(&menu);
  // Only the factors whose window fits whole on the board's screen.
  const int largest = largestFactor();
  for (int factor = ZoomGeometry::MinFactor; factor <= largest; ++factor) {
    QAction *item = menu.addAction(QStringLiteral("表示 ×%1").arg(factor));
    item->setCheckable(true);
    item->setChecked(state_.factor == factor);
    item->setShortcut(QKeySequence(Qt::CTRL | Qt::Key(Qt::Key_0 + factor)));
    item->setShortcutContext(Qt::WidgetShortcut);
    factors->addAction(item);
    connect(item, &QAction::triggered, this, later([this, factor] { setFactor(factor); }));
  }
  QAction *fullScreen = menu.addAction(QStringLiteral("全画面表示"));
  fullScreen->setCheckable(true);
  fullScreen->setChecked(state_.fullScreen);
  fullScreen->setShortcut(QKeySequence(Qt::Key_F11));
  fullScreen->setShortcutContext(Qt::WidgetShortcut);
  connect(fullScreen, &QAction::triggered, this, later([this] { toggleFullScreen(); }));
  // The panel brought up over the board (full screen on its only screen).
  if (QPointer<QWidget> panel = board_.controlPanel()) {
    QAction *raise = menu.addAction(QStringLiteral("操作盤を前面に表示"));
    connect(raise, &QAction::triggered, this, later([panel] {
              if (!panel)
                return;
              panel->show();
              panel->raise();
              panel->activateWindow();
            }));
  }
}

bool BoardZoom::eventFilter(QObject *watched, QEvent *event) {
  if (watched != &board_ || switchingBoard_ || state_.isPlain())
    return QObject::eventFilter(watched, event);
  switch (event->type()) {
  case QEvent::Show:
    // Shown enlarged (at the start, or again after it was put away): the
    // enlarged board comes up once whatever places the board as it starts
    // has done so.
    if (!zoomWindow_)
      QMetaObject::invokeMethod(
          this,
          [this] {
            if (!zoomWindow_ && !state_.isPlain() && board_.isVisible())
              showZoomWindow(false);
          },
          Qt::QueuedConnection);
    break;
  case QEvent::Hide:
    // The board put away: its enlarged window goes too, and comes back
    // when the board is shown again.
    if (zoomWindow_) {
      zoomWindow_->hide();
      zoomWindow_->deleteLater();
      zoomWindow_ = nullptr;
    }
    break;
  case QEvent::Move:
    // The board placed anew (its saved place read): the window follows.
    if (zoomWindow_ && !zoomWindow_->fillsScreen() && !followingDrag_)
      zoomWindow_->move(windowedPlace());
    break;
  default: break;
  }
  return QObject::eventFilter(watched, event);
}

void BoardZoom::setBoardOffScreen(bool off) {
  if (board_.testAttribute(Qt::WA_DontShowOnScreen) == off)
    return;
  // The board keeps painting off the screen (its widgets update as ever),
  // which the enlarged picture follows.
  const bool visible = board_.isVisible();
  switchingBoard_ = true;
  if (visible)
    board_.hide();
  board_.setAttribute(Qt::WA_DontShowOnScreen, off);
  if (visible)
    board_.show();
  switchingBoard_ = false;
}

void BoardZoom::apply() {
  QWidget *active = QApplication::activeWindow();
  const bool wasActive = active && (active == &board_ || active == zoomWindow_);
  BoardZoomWindow *old = zoomWindow_;
  zoomWindow_ = nullptr;
  if (state_.isPlain()) {
    setBoardOffScreen(false);
    if (wasActive && board_.isVisible())
      board_.activateWindow();
  } else {
    setBoardOffScreen(true);
    if (board_.isVisible())
      showZoomWindow(wasActive);
  }
  if (old) {
    old->hide();
    old->deleteLater();
  }
}

QScreen *BoardZoom::boardScreen() const {
  // Where the board is seen: the enlarged window when there is one.
  const QWidget *shown =
      zoomWindow_ && zoomWindow_->isVisible() ? static_cast<QWidget *>(zoomWindow_) : &board_;
  QScreen *screen = QGuiApplication::screenAt(shown->geometry().center());
  return screen ? screen : board_.screen();
}

QPoint BoardZoom::windowedPlace() const {
  const QSize size = board_.size() * state_.factor;
  QScreen *screen = QGuiApplication::screenAt(board_.geometry().center());
  if (!screen)
    screen = board_.screen();
  return ZoomGeometry::keptOnScreen(board_.pos(), size,
                                    screen ? screen->availableGeometry() : QRect());
}

QScreen *BoardZoom::fullScreenScreen() const {
  const QList<QScreen *> screens = QGuiApplication::screens();
  QList<QRect> places;
  for (QScreen *s : screens)
    places << s->geometry();
  const QWidget *shown =
      zoomWindow_ && zoomWindow_->isVisible() ? static_cast<QWidget *>(zoomWindow_) : &board_;
  std::optional<QRect> panel;
  if (const QWidget *p = board_.controlPanel(); p && p->isVisible())
    panel = p->frameGeometry();
  const int chosen = ZoomGeometry::fullScreenChoice(places, shown->geometry().center(), panel);
  return chosen < 0 ? boardScreen() : screens.at(chosen);
}

void BoardZoom::showZoomWindow(bool activate) {
  auto *window = new BoardZoomWindow(board_);
  addKeys(*window);
  // Esc goes to the board's key handler (the panel's "■") first; where
  // nothing takes it, it leaves full screen.
  if (state_.fullScreen)
    connect(window, &BoardZoomWindow::escapeNotTaken, this, [this] { setFullScreen(false); });
  // A drag of the enlarged board moves the board window with it, so that
  // x1 and the saved place are where the user put it.
  connect(window, &BoardZoomWindow::dragged, this, [this](QPoint topLeft) {
    followingDrag_ = true;
    board_.move(topLeft);
    followingDrag_ = false;
  });
  zoomWindow_ = window;
  board_.setStandIn(window);
  if (state_.fullScreen)
    window->showFullScreenOn(fullScreenScreen());
  else
    window->showWindowed(state_.factor, windowedPlace());
  if (activate) {
    window->raise();
    window->activateWindow();
  }
}

} // namespace soratobi
