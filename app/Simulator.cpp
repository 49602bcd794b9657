#include "app/Simulator.h"

#include "board/Form1.h"
#include "board/mdl472_000.h"
#include "companion/EventLoopWait.h"
#include "companion/MessageSink.h"
#include "panel/frmCtl.h"
#include "settings/frmOption.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>

Simulator::Simulator(QString baseName, MessageSink &messages)
    : baseName_(std::move(baseName)), messages_(messages),
      wait_(std::make_unique<EventLoopWait>()), board_(std::make_unique<Form1>()),
      panel_(std::make_unique<frmCtl>(messages)) {
  panel_->setShutdownHandler([this] { shutdown(); });
  board_->setClock(clock_);
  board_->setControlPanel(panel_.get());
}

Simulator::~Simulator() = default;

void Simulator::onPanelLoad() {
  // 1. The board's title carries the program's model number.
  board_->setWindowTitle(QStringLiteral("ソラトビ - 型番:") + baseName_);
}

void Simulator::placeWindows() {
  QScreen *screen = QGuiApplication::primaryScreen();
  if (!screen)
    return;
  // The full screen, not the work area: a task bar may cover the panel.
  const QRect s = screen->geometry();
  board_->move(s.topLeft());
  const QRect outer = panel_->frameGeometry();
  panel_->move(s.right() + 1 - outer.width(), s.bottom() + 1 - outer.height());
}

void Simulator::start() {
  // 1.-3. Board cells, defaults and the hidden options dialog, made by its
  // first use.
  mdl472_000::InitBoardDigits(*board_);
  if (!options_) {
    options_ = std::make_unique<frmOption>(messages_);
    options_->setBoard(board_.get());
    options_->setPanel(panel_.get());
  }
  mdl472_000::ApplyBoardDefaults(*board_, *options_);
  // 4. The panel, modeless and without owner; its load sets the title.
  onPanelLoad();
  panel_->show();
  // 5. On top of the stacking order, not top-most.
  panel_->raise();
  // 6., 7. Board at the top-left, panel flush with the bottom-right corner.
  placeWindows();
  // The window manager adds the frame once the panel is mapped: place it
  // again by its outer frame then.
  QTimer::singleShot(0, panel_.get(), [this] { placeWindows(); });
  // 8., 9. The board's rounded shape.
  board_->applyRoundShape();
  board_->update();
  // 10. Settings.
  board_->show();
}

void Simulator::shutdown() {
  board_->DeleteRgn();
  QCoreApplication::exit(0);
}
