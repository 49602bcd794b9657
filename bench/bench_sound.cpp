// Costs behind a press of the panel: loading a route's announcements at
// Reset, rendering a MIDI chime, and starting a WAV sound (reading and
// decoding the file before it sounds).
#include "companion/InstantWait.h"
#include "sound/MidiRenderer.h"
#include "sound/SdlSoundPlayer.h"
#include "sound/TapeData.h"

#include <QDir>
#include <QFile>

#include <benchmark/benchmark.h>

#include <cstdlib>

namespace {

QString sample(const char *name) {
  return QDir(QStringLiteral(SORATOBI_SOURCE_DIR))
      .filePath(QStringLiteral("data/sample/") + QLatin1String(name));
}

void BM_LoadTapeData(benchmark::State &state) {
  const QString path = sample("120tp.csv");
  for (auto _ : state) {
    TapeData data;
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
    player.PlaySoundFile(path, QStringLiteral("S2"), 0, 0);
  if (!player.deviceOpen())
    state.SkipWithError("no audio device");
}
BENCHMARK(BM_StartWavSound)->Unit(benchmark::kMicrosecond);

} // namespace
