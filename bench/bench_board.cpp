// Costs of the board: one redraw of a fare cell (clear, the row of unlit
// eights, the value), a whole fare update of forty cells, and a lamp test.
#include "board/BoardSetup.h"
#include "board/BoardWindow.h"
#include "board/DigitCell.h"

#include <QApplication>

#include <benchmark/benchmark.h>

using namespace soratobi;

namespace {

void BM_DrawDegit(benchmark::State &state) {
  DigitCell cell;
  cell.setDegitStyle(int16_t(state.range(0)));
  int v = 0;
  for (auto _ : state)
    cell.setValue(v++ % 10000);
  benchmark::DoNotOptimize(cell.surface().constBits());
}
BENCHMARK(BM_DrawDegit)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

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

} // namespace
