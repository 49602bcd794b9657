// Costs of the stop-name display: drawing a name (one scratch print and
// 256 samples per cell) and one frame of the scroll, which only moves the
// strip and repaints it.
#include "common/Clock.h"
#include "stopname/StopNameDisplay.h"
#include "stopname/StopNameStrip.h"
#include "tests/support/ManualClock.h"

#include <QApplication>

#include <benchmark/benchmark.h>

using namespace soratobi;

namespace {

QString nameOf(int characters) {
  const QString source = QStringLiteral("次は総合運動公園北口交差点前ニュータウン中央");
  return source.left(characters);
}

void BM_SetStopName(benchmark::State &state) {
  ManualClock clock;
  StopNameDisplay display(clock);
  const QString name = nameOf(int(state.range(0)));
  for (auto _ : state)
    display.setStopName(name);
  benchmark::DoNotOptimize(display.strip()->image().constBits());
}
BENCHMARK(BM_SetStopName)->Arg(6)->Arg(20)->Unit(benchmark::kMillisecond);

// One display-rate tick of a scrolling 20-character name, painting
// included. dotsRedrawn counts the frames that touched the strip's image.
void BM_ScrollFrame(benchmark::State &state) {
  ManualClock clock;
  StopNameDisplay display(clock);
  display.setScrollStartWait(0);
  display.setSpeed(40); // 0.2 px a pass: the strip moves every frame
  display.show();
  display.setStopName(nameOf(20));
  QCoreApplication::processEvents();
  const qint64 drawn = display.strip()->image().cacheKey();
  qint64 redrawn = 0;
  for (auto _ : state) {
    clock.advance(16);
    display.advanceScroll();
    QCoreApplication::processEvents();
    if (display.strip()->image().cacheKey() != drawn)
      ++redrawn;
  }
  state.counters["dotsRedrawn"] = double(redrawn);
}
BENCHMARK(BM_ScrollFrame)->Unit(benchmark::kMillisecond);

} // namespace
