// The yardstick for the simulator's start-up time: the least a Qt Widgets
// program does to show a borderless 711 x 227 window at the top-left and a
// 353 x 173 tool window at the bottom-right, quitting after both painted.
#include <QApplication>
#include <QGuiApplication>
#include <QPaintEvent>
#include <QScreen>
#include <QTimer>
#include <QWidget>

namespace {

int painted = 0;

class Window : public QWidget {
public:
  Window(Qt::WindowFlags flags, QSize size) : QWidget(nullptr, flags) {
    setFixedSize(size);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::black);
    setPalette(pal);
    setAutoFillBackground(true);
  }

protected:
  void paintEvent(QPaintEvent *e) override {
    QWidget::paintEvent(e);
    if (!counted_ && ++painted == 2)
      QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(0); });
    counted_ = true;
  }

private:
  bool counted_ = false;
};

} // namespace

int main(int argc, char *argv[]) {
  QApplication app(argc, argv);
  Window board(Qt::Window | Qt::FramelessWindowHint, QSize(711, 227));
  Window panel(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint, QSize(353, 173));
  const QRect s = QGuiApplication::primaryScreen()->geometry();
  panel.show();
  panel.move(s.right() + 1 - panel.frameGeometry().width(),
             s.bottom() + 1 - panel.frameGeometry().height());
  board.move(s.topLeft());
  board.show();
  return app.exec();
}
