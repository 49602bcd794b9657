// The main of every benchmark program: benchmarks of widgets and pictures
// need a QApplication, which runs offscreen under scripts/bench.
#include <QApplication>

#include <benchmark/benchmark.h>

int main(int argc, char **argv) {
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
