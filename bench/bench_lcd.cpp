// The LCD board: one frame drawn (its picture laid out and painted as
// vectors) at 1280 x 720, 1920 x 1080 and 3840 x 2160, with a full page of
// fares, a reading over the name and a notice; and the layout alone.
#include "common/Clock.h"
#include "lcd/LcdBoardModel.h"
#include "lcd/LcdBoardWidget.h"

#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

using namespace soratobi;

namespace {

class StillClock : public Clock {
public:
  QDateTime now() const override { return QDateTime(QDate(2026, 4, 1), QTime(9, 41)); }
  qint64 elapsedMs() const override { return 0; }
};

void showStop(LcdBoardModel &m) {
  m.setRoute(QStringLiteral("120"), QStringLiteral("車庫前"));
  for (int k = 1; k <= 40; ++k)
    m.setCell(k, QVariant(int16_t(170 + 10 * k)));
  m.setStopName(QStringLiteral("総合運動公園北口交差点"));
  LcdStopDetails d;
  d.names.reading = QStringLiteral("そうごううんどうこうえんきたぐちこうさてん");
  d.names.english = QStringLiteral("Sports Park North Entrance Crossing");
  d.names.simplified = QStringLiteral("综合运动公园北口路口");
  d.names.korean = QStringLiteral("종합운동공원 북쪽 입구 교차로");
  d.lastTicket = 42;
  d.faresAbove40 = {{41, 600}, {42, 610}};
  m.setStopDetails(d);
  m.setNotice(QStringLiteral("車内では座席におつかまりください。走行中は席を立たないでください。"));
}

void BM_LcdFrame(benchmark::State &state) {
  StillClock clock;
  LcdBoardModel model(clock);
  LcdBoardWidget board(model);
  showStop(model);
  const QSize size(int(state.range(0)), int(state.range(0)) * 9 / 16);
  QImage image(size, QImage::Format_RGB32);
  for (auto _ : state) {
    QPainter p(&image);
    LcdScene::of(model, QSizeF(size), board.fonts()).paint(p, board.fonts());
    benchmark::DoNotOptimize(image.constBits());
  }
}
BENCHMARK(BM_LcdFrame)->Arg(1280)->Arg(1920)->Arg(3840)->Unit(benchmark::kMillisecond);

void BM_LcdScene(benchmark::State &state) {
  StillClock clock;
  LcdBoardModel model(clock);
  LcdBoardWidget board(model);
  showStop(model);
  for (auto _ : state)
    benchmark::DoNotOptimize(LcdScene::of(model, QSizeF(1920, 1080), board.fonts()).items.size());
}
BENCHMARK(BM_LcdScene)->Unit(benchmark::kMicrosecond);

} // namespace
