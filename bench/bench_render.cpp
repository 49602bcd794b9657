// Rendering a trip to a video: a 30-second trip on sample route 120 (a
// Reset with its lamp test, a step every four seconds, long names
// scrolling) rendered at 30 frames a second to an MP4 through FFmpeg,
// encoding and muxing included; and the same trip on the LCD board at
// 1920 x 1080. videoSecondsPerSecond is the seconds of video made in a
// second of wall time.
#include "render/FfmpegSink.h"
#include "render/FrameSink.h"
#include "render/TripRenderer.h"
#include "trip/TripScript.h"

#include <QElapsedTimer>
#include <QTemporaryDir>

#include <memory>

#include <benchmark/benchmark.h>

using namespace soratobi;

namespace {

constexpr double TripSeconds = 30.0;
// The argument that renders the LCD board at 1920 x 1080 instead of a scale.
constexpr int LcdBoard = 0;

const QByteArray Trip = R"({"route": "120", "section": 1, "fps": 30,
  "actions": [{"at": 0, "do": "reset"}, {"at": 5, "do": "step-forward"},
              {"at": 9, "do": "step-forward"}, {"at": 13, "do": "step-forward"},
              {"at": 17, "do": "step-forward"}, {"at": 21, "do": "step-forward"},
              {"at": 25, "do": "step-forward"}, {"at": 30, "do": "end"}]})";

// The renderer of the trip at the benchmark's scale, prepared; nullptr, the
// benchmark skipped, when it refuses the trip.
std::unique_ptr<TripRenderer> preparedRenderer(benchmark::State &state) {
  auto parsed = TripScript::parse(Trip);
  TripRenderer::Setup setup;
  setup.script = std::get<TripScript>(parsed);
  if (state.range(0) == LcdBoard) {
    setup.script.board = TripScript::Board::Lcd;
    setup.script.size = QSize(1920, 1080);
  } else {
    setup.script.scale = int(state.range(0));
  }
  setup.sampleData = QStringLiteral(SORATOBI_BUILD_DIR "/data");
  auto renderer = std::make_unique<TripRenderer>(std::move(setup));
  if (auto refused = renderer->prepare()) {
    state.SkipWithError(qPrintable(*refused));
    return nullptr;
  }
  return renderer;
}

void BM_RenderTrip(benchmark::State &state) {
  if (FfmpegSink::findProgram({}).isEmpty()) {
    state.SkipWithError("no ffmpeg");
    return;
  }
  double wallSeconds = 0;
  for (auto _ : state) {
    QElapsedTimer timer;
    timer.start();
    QTemporaryDir dir;
    const std::unique_ptr<TripRenderer> renderer = preparedRenderer(state);
    if (!renderer)
      return;
    FfmpegSink sink(dir.filePath(QStringLiteral("trip.mp4")));
    if (auto failed = renderer->render(sink)) {
      state.SkipWithError(qPrintable(*failed));
      return;
    }
    wallSeconds += double(timer.nsecsElapsed()) / 1e9;
  }
  state.counters["videoSecondsPerSecond"] =
      wallSeconds > 0 ? TripSeconds * double(state.iterations()) / wallSeconds : 0;
}
BENCHMARK(BM_RenderTrip)
    ->Arg(1)
    ->Arg(2)
    ->Arg(LcdBoard)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The same trip painted without encoding: the renderer's own share.
class NullSink : public FrameSink {
public:
  std::optional<QString> begin(QSize, int) override { return std::nullopt; }
  std::optional<QString> addFrame(const QImage &) override { return std::nullopt; }
  std::optional<QString> finish(const WavData &) override { return std::nullopt; }
};

void BM_PaintTrip(benchmark::State &state) {
  double wallSeconds = 0;
  for (auto _ : state) {
    QElapsedTimer timer;
    timer.start();
    const std::unique_ptr<TripRenderer> renderer = preparedRenderer(state);
    if (!renderer)
      return;
    NullSink sink;
    renderer->render(sink);
    wallSeconds += double(timer.nsecsElapsed()) / 1e9;
  }
  state.counters["videoSecondsPerSecond"] =
      wallSeconds > 0 ? TripSeconds * double(state.iterations()) / wallSeconds : 0;
}
BENCHMARK(BM_PaintTrip)
    ->Arg(1)
    ->Arg(2)
    ->Arg(LcdBoard)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace
