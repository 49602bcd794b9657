// Costs behind a press of the panel: loading a route's announcements at
// Reset, rendering a MIDI chime, starting a WAV sound (reading and decoding
// the file before it sounds), and how soon a MIDI chime sounds. In-process
// figures for regressions: the input and the device are left out
// (scripts/latency measures a press as it is heard).
#include "sound/AnnouncementData.h"
#include "sound/MidiRenderer.h"
#include "sound/SdlSoundPlayer.h"
#include "tests/support/InstantWait.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

using namespace soratobi;

namespace {

QString sample(const char *name) {
  return QDir(QStringLiteral(SORATOBI_SOURCE_DIR))
      .filePath(QStringLiteral("data/sample/") + QLatin1String(name));
}

void BM_LoadTapeData(benchmark::State &state) {
  const QString path = sample("120tp.csv");
  for (auto _ : state) {
    AnnouncementData data;
    benchmark::DoNotOptimize(data.load(path));
  }
}
BENCHMARK(BM_LoadTapeData)->Unit(benchmark::kMicrosecond);

void BM_RenderMidiChime(benchmark::State &state) {
  QFile f(sample("sounds/chime.mid"));
  if (!f.open(QIODevice::ReadOnly)) {
    state.SkipWithError("no sample chime");
    return;
  }
  const QByteArray midi = f.readAll();
  MidiRenderer renderer;
  renderer.render(midi); // the soundfont is loaded once
  for (auto _ : state)
    benchmark::DoNotOptimize(renderer.render(midi));
}
BENCHMARK(BM_RenderMidiChime)->Unit(benchmark::kMillisecond);

// From the call to the sound playing, asynchronous, as a step sound.
void BM_StartWavSound(benchmark::State &state) {
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  InstantWait wait;
  SdlSoundPlayer player(wait);
  const QString path = sample("sounds/chime1.wav");
  for (auto _ : state)
    player.playSoundFile(path, QStringLiteral("S2"), SoundWait::NoWait, 0);
  if (!player.deviceOpen())
    state.SkipWithError("no audio device");
}
BENCHMARK(BM_StartWavSound)->Unit(benchmark::kMicrosecond);

// The bundled MIDI chime played the first time in a run, as at the first
// announcement: the soundfont loads and the chime renders on the render
// thread. Arg 0: from the call until the chime sounds; arg 1: the call
// alone, the time the program is held.
void BM_MidiChimeFirstPlay(benchmark::State &state) {
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  const bool callOnly = state.range(0) == 1;
  const QString chime = sample("sounds/chime.mid");
  const QString click = sample("sounds/click.wav");
  const QString s1 = QStringLiteral("S1");
  InstantWait wait;
  for (auto _ : state) {
    state.PauseTiming();
    auto player = std::make_unique<SdlSoundPlayer>(wait);
    player->playSoundFile(click, QStringLiteral("S4"), SoundWait::NoWait, 0); // opens the device
    if (!player->deviceOpen()) {
      state.SkipWithError("no audio device");
      break;
    }
    state.ResumeTiming();
    player->playSoundFile(chime, s1, SoundWait::NoWait, 0);
    if (callOnly)
      state.PauseTiming();
    while (player->isRendering(s1))
      QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    if (!callOnly)
      state.PauseTiming();
    if (!player->isLoaded(s1))
      state.SkipWithError("the chime did not play");
    player.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_MidiChimeFirstPlay)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(5);

// The same chime again: it was kept, and sounds from the call.
void BM_MidiChimeKeptPlay(benchmark::State &state) {
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  InstantWait wait;
  SdlSoundPlayer player(wait);
  const QString chime = sample("sounds/chime.mid");
  const QString s1 = QStringLiteral("S1");
  player.playSoundFile(chime, s1, SoundWait::NoWait, 0);
  while (player.isRendering(s1))
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  if (!player.isLoaded(s1)) {
    state.SkipWithError("the chime did not play");
    return;
  }
  for (auto _ : state) {
    player.playSoundFile(chime, s1, SoundWait::NoWait, 0);
    benchmark::DoNotOptimize(player.isPlaying(s1));
  }
}
BENCHMARK(BM_MidiChimeKeptPlay)->Unit(benchmark::kMicrosecond);

} // namespace
