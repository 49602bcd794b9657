// Costs of the board: one redraw of a fare cell (clear, the row of unlit
// eights, the value), a whole fare update of forty cells, and a lamp test;
// the enlarged board: its whole picture drawn at a density, and one stop's
// update (forty fares and the stop name) and one frame of a scrolling stop
// name, each from the change to the painted window, at x1 and enlarged.
#include "board/BoardSetup.h"
#include "board/BoardWindow.h"
#include "board/BoardZoom.h"
#include "board/BoardZoomPicture.h"
#include "board/BoardZoomWindow.h"
#include "board/DigitCell.h"
#include "stopname/StopNameDisplay.h"
#include "tests/support/ManualClock.h"

#include <QApplication>
#include <QEvent>

#include <benchmark/benchmark.h>

using namespace soratobi;

namespace {

void BM_DrawDigits(benchmark::State &state) {
  DigitCell cell;
  cell.setDigitStyle(int16_t(state.range(0)));
  int v = 0;
  for (auto _ : state)
    cell.setValue(v++ % 10000);
  benchmark::DoNotOptimize(cell.surface().constBits());
}
BENCHMARK(BM_DrawDigits)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

void BM_FortyFares(benchmark::State &state) {
  BoardWindow board;
  BoardSetup::showUnlitDigits(board);
  int base = 0;
  for (auto _ : state) {
    for (int i = 1; i <= 40; ++i)
      board.fareCell(i)->setValue(int16_t(base + i * 10));
    base = (base + 10) % 1000;
  }
}
BENCHMARK(BM_FortyFares)->Unit(benchmark::kMillisecond);

void BM_LampTest(benchmark::State &state) {
  BoardWindow board;
  BoardSetup::showUnlitDigits(board);
  for (auto _ : state) {
    for (int i = 1; i <= 40; ++i)
      board.fareCell(i)->resetDigits(true);
  }
}
BENCHMARK(BM_LampTest)->Unit(benchmark::kMillisecond);

// The first picture of the whole board at density N (what an enlarged
// window draws when it opens or moves to a screen of another density).
void BM_ZoomPictureWhole(benchmark::State &state) {
  BoardWindow board;
  BoardSetup::showUnlitDigits(board);
  board.setPanelImage(board.builtInPicture(0));
  for (int i = 1; i <= 40; ++i)
    board.fareCell(i)->setValue(int16_t(i * 10));
  for (auto _ : state) {
    BoardZoomPicture picture(board);
    picture.setDensity(double(state.range(0)));
    benchmark::DoNotOptimize(picture.image().constBits());
  }
}
BENCHMARK(BM_ZoomPictureWhole)->Arg(2)->Arg(4)->Unit(benchmark::kMillisecond);

// Counts the paint passes of a window: paints of it or of any of its
// widgets.
class PaintCounter : public QObject {
public:
  explicit PaintCounter(QWidget &window) {
    window.installEventFilter(this);
    for (QWidget *w : window.findChildren<QWidget *>())
      w->installEventFilter(this);
  }
  int paints = 0;

protected:
  bool eventFilter(QObject *watched, QEvent *event) override {
    if (event->type() == QEvent::Paint)
      ++paints;
    return QObject::eventFilter(watched, event);
  }
};

// One stop's update on the screen: forty fares and a stop name set, then
// the events run until the window showing the board has painted them. At
// 1 the board window itself; above, the enlarged window.
void BM_ZoomStopUpdate(benchmark::State &state) {
  const int factor = int(state.range(0));
  BoardWindow board;
  BoardSetup::showUnlitDigits(board);
  board.setPanelImage(board.builtInPicture(0));
  BoardZoom zoom(board);
  board.show();
  zoom.setFactor(factor);
  QWidget *shown = factor == 1 ? static_cast<QWidget *>(&board) : zoom.zoomWindow();
  if (!shown) {
    state.SkipWithError("the board does not fit the screen at this factor");
    return;
  }
  PaintCounter counter(*shown);
  QCoreApplication::processEvents();
  int base = 0;
  const QStringList names{QStringLiteral("本町三丁目"), QStringLiteral("市役所前")};
  for (auto _ : state) {
    const int before = counter.paints;
    for (int i = 1; i <= 40; ++i)
      board.fareCell(i)->setValue(int16_t(base + i * 10));
    board.stopNameDisplay()->setStopName(names[(base / 10) % 2]);
    base = (base + 10) % 1000;
    while (counter.paints == before)
      QCoreApplication::processEvents(QEventLoop::AllEvents);
  }
}
BENCHMARK(BM_ZoomStopUpdate)->Arg(1)->Arg(2)->Arg(4)->Unit(benchmark::kMillisecond);

// One visible frame of a long stop name scrolling on the board: the
// display-rate ticks until the strip has moved where it shows, and the
// window showing the board painted.
void BM_ZoomScrollFrame(benchmark::State &state) {
  const int factor = int(state.range(0));
  ManualClock clock;
  BoardWindow board(clock);
  BoardSetup::showUnlitDigits(board);
  board.setPanelImage(board.builtInPicture(0));
  StopNameDisplay &name = *board.stopNameDisplay();
  name.setScrollStartWait(0);
  name.setSpeed(40); // the strip moves every frame
  BoardZoom zoom(board);
  board.show();
  zoom.setFactor(factor);
  QWidget *shown = factor == 1 ? static_cast<QWidget *>(&board) : zoom.zoomWindow();
  if (!shown) {
    state.SkipWithError("the board does not fit the screen at this factor");
    return;
  }
  PaintCounter counter(*shown);
  name.setStopName(QStringLiteral("次は総合運動公園北口交差点前ニュータウン中央"));
  QCoreApplication::processEvents();
  for (auto _ : state) {
    const int before = counter.paints;
    while (counter.paints == before) {
      clock.advance(16);
      name.advanceScroll();
      QCoreApplication::processEvents(QEventLoop::AllEvents);
    }
  }
}
BENCHMARK(BM_ZoomScrollFrame)->Arg(1)->Arg(2)->Arg(4)->Unit(benchmark::kMillisecond);

} // namespace
