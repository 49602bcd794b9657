// The fair yardstick for the simulator's start-up time: the two windows of
// startup_minimal (a borderless 711 x 227 window at the top-left, a
// 353 x 173 tool window at the bottom-right) that, before quitting after
// both painted, draw with QPainter::drawText and nothing else the texts the
// program's windows show at start, in the same faces, pixel sizes and boxes
// (StartupCaptions.h): the board's forty ticket-number labels and the texts
// printed on it, and every caption of the control panel.
#include "bench/StartupCaptions.h"

#include <QApplication>
#include <QFont>
#include <QGuiApplication>
#include <QPaintEvent>
#include <QPainter>
#include <QScreen>
#include <QTimer>
#include <QWidget>

#include <span>

namespace {

using soratobi::StartupCaptions::Caption;

int painted = 0;

class Window : public QWidget {
public:
  Window(Qt::WindowFlags flags, QSize size, std::span<const Caption> captions)
      : QWidget(nullptr, flags), captions_(captions) {
    setFixedSize(size);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::black);
    setPalette(pal);
    setAutoFillBackground(true);
  }

protected:
  void paintEvent(QPaintEvent *e) override {
    QWidget::paintEvent(e);
    QPainter p(this);
    p.setPen(Qt::white);
    for (const Caption &c : captions_) {
      QFont f;
      f.setFamilies({QString::fromUtf8(c.family)});
      f.setPixelSize(c.pixelSize);
      f.setBold(c.bold);
      p.setFont(f);
      p.drawText(QRect(c.x, c.y, c.w, c.h), Qt::AlignCenter | Qt::TextWordWrap,
                 QString::fromUtf8(c.text));
    }
    if (!counted_ && ++painted == 2)
      QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(0); });
    counted_ = true;
  }

private:
  std::span<const Caption> captions_;
  bool counted_ = false;
};

} // namespace

int main(int argc, char *argv[]) {
  QApplication app(argc, argv);
  Window board(Qt::Window | Qt::FramelessWindowHint, QSize(711, 227),
               soratobi::StartupCaptions::board);
  Window panel(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint, QSize(353, 173),
               soratobi::StartupCaptions::panel);
  const QRect s = QGuiApplication::primaryScreen()->geometry();
  panel.show();
  panel.move(s.right() + 1 - panel.frameGeometry().width(),
             s.bottom() + 1 - panel.frameGeometry().height());
  board.move(s.topLeft());
  board.show();
  return app.exec();
}
