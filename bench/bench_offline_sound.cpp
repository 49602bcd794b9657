// The offline sound track of a trip video: decoding a chime into the
// device's format, a chime's play once it is decoded, and mixing the whole
// track of a ten-minute trip.
#include "sound/OfflineSoundPlayer.h"
#include "sound/SdlPcm.h"
#include "tests/support/InstantWait.h"
#include "tests/support/ManualClock.h"

#include <QDir>
#include <QFile>

#include <benchmark/benchmark.h>

using namespace soratobi;

namespace {

QString sample(const char *name) {
  return QDir(QStringLiteral(SORATOBI_SOURCE_DIR))
      .filePath(QStringLiteral("data/sample/sounds/") + QLatin1String(name));
}

// The bundled 1.5 s chime, 22.05 kHz mono, read and converted to 48 kHz
// stereo.
void BM_DecodeChime(benchmark::State &state) {
  QFile f(sample("chime1.wav"));
  if (!f.open(QIODevice::ReadOnly)) {
    state.SkipWithError("no sample chime");
    return;
  }
  const QByteArray wav = f.readAll();
  for (auto _ : state)
    benchmark::DoNotOptimize(SdlPcm::decodeWav(wav, SdlPcm::deviceFormat()));
}
BENCHMARK(BM_DecodeChime)->Unit(benchmark::kMicrosecond);

// A press's chime when it was decoded before: the file looked up and the
// sound placed.
void BM_PlayKeptChime(benchmark::State &state) {
  ManualClock clock;
  InstantWait wait(&clock);
  OfflineSoundPlayer player(wait, clock);
  const QString chime = sample("chime1.wav");
  const QString s3 = QStringLiteral("S3");
  player.playSoundFile(chime, s3, SoundWait::NoWait, 0);
  for (auto _ : state) {
    clock.advance(10);
    player.playSoundFile(chime, s3, SoundWait::NoWait, 0);
  }
}
BENCHMARK(BM_PlayKeptChime)->Unit(benchmark::kMicrosecond);

// Ten minutes with a step chime every 10 s and an announcement (chime and
// 5 s of speech) every 20 s: 600 s of 48 kHz stereo.
void BM_MixTenMinuteTrack(benchmark::State &state) {
  ManualClock clock;
  InstantWait wait(&clock);
  OfflineSoundPlayer player(wait, clock);
  QFile f(sample("chime2.wav"));
  if (!f.open(QIODevice::ReadOnly)) {
    state.SkipWithError("no sample chime");
    return;
  }
  WavData voice{48000, 1, {}};
  voice.samples.resize(5 * 48000, 3000);
  const QByteArray speech = voice.toWav();
  for (int s = 0; s < 600; s += 10) {
    player.playSoundFile(sample("step.wav"), QStringLiteral("S2"), SoundWait::NoWait, 0);
    if (s % 20 == 0) {
      player.playSoundFile(sample("chime2.wav"), QStringLiteral("S3"), SoundWait::NoWait, 0);
      player.playSpeech(speech, 80);
    }
    clock.advance(10000);
  }
  for (auto _ : state)
    benchmark::DoNotOptimize(player.mix(600000));
  state.counters["track_MB"] = double(600 * 48000 * 4) / 1e6;
}
BENCHMARK(BM_MixTenMinuteTrack)->Unit(benchmark::kMillisecond);

} // namespace
