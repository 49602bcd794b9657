// How soon a press is heard: from the start of the handler to the mixer's
// first output buffer that holds a sample above the quiet level, through
// the real SDL player on SDL's dummy driver. For regressions of the sound
// path only: the key's way through the X server and Qt's event loop to the
// handler, and the program's own work around it, are left out, as is a real
// device. What the user hears is measured from outside by scripts/latency
// (its table is the README's).
//   BM_AnnounceLatency/prepared  送り with the entry synthesised ahead
//   BM_AnnounceLatency/cold      送り with nothing made ahead, a sentence of
//                                about three seconds
//   BM_ChimeLatency/first        the first play of the sample MIDI chime
//                                after the settings named it
//   BM_PlayLatency/selected      ▶ of the announcement editor on an entry
//                                made ready as it was selected: a sentence
//                                of about three seconds with a name of the
//                                readings dictionary, nothing kept before
//   BM_PlayLatency/unprepared    the same ▶ with nothing made ready: the
//                                engine's analysis and the synthesis on the
//                                press
#include "sound/AnnouncementData.h"
#include "sound/AnnouncementOptions.h"
#include "sound/Announcements.h"
#include "sound/OpenJTalkEngine.h"
#include "sound/ReadingDictionary.h"
#include "sound/SdlSoundPlayer.h"
#include "sound/SoundTrim.h"
#include "sound/SoundWarmer.h"
#include "sound/SpeechAnalysis.h"
#include "tests/support/InstantWait.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <SDL.h>
#include <SDL_mixer.h>

#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <random>
#include <thread>

using namespace soratobi;

namespace {

using Clock = std::chrono::steady_clock;

QString sample(const char *name) {
  return QDir(QStringLiteral(SORATOBI_SOURCE_DIR))
      .filePath(QStringLiteral("data/sample/") + QLatin1String(name));
}

// Watches the mixer's output on the audio thread: the moment the first
// buffer with a sample above the quiet level is mixed after arm().
class FirstSoundProbe {
public:
  // Registers with the mixer; the device must be open (signed 16-bit).
  void attach() { Mix_SetPostMix(&FirstSoundProbe::mixed, this); }
  static void detach() { Mix_SetPostMix(nullptr, nullptr); }

  void arm() {
    heard_.store(0);
    armed_.store(true);
  }
  // Waits for the sound, running the event loop; the time it was mixed.
  std::optional<Clock::time_point> wait(int timeoutMs) {
    QElapsedTimer t;
    t.start();
    while (heard_.load() == 0 && t.elapsed() < timeoutMs)
      QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
    armed_.store(false);
    const auto ns = heard_.load();
    if (ns == 0)
      return std::nullopt;
    return Clock::time_point(Clock::duration(ns));
  }
  // Waits until a whole buffer is quiet again, then a while longer: a
  // press comes at any moment between two buffers, not just after one.
  void waitForQuiet() {
    quiet_.store(false);
    QElapsedTimer t;
    t.start();
    while (!quiet_.load() && t.elapsed() < 5000)
      QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
    const int bufferUs = SdlSoundPlayer::BufferFrames * 1000000 / SdlSoundPlayer::DeviceFrequency;
    std::this_thread::sleep_for(
        std::chrono::microseconds(std::uniform_int_distribution<int>(0, bufferUs)(phase_)));
  }

private:
  static void mixed(void *self, Uint8 *stream, int len) {
    auto *p = static_cast<FirstSoundProbe *>(self);
    const auto *s = reinterpret_cast<const int16_t *>(stream);
    bool loud = false;
    for (int i = 0; i < len / 2 && !loud; ++i)
      loud = std::abs(int(s[i])) > SoundTrim::DefaultThreshold;
    if (!loud)
      p->quiet_.store(true);
    if (loud && p->armed_.load() && p->heard_.load() == 0)
      p->heard_.store(Clock::now().time_since_epoch().count());
  }

  std::mt19937 phase_{18};
  std::atomic<bool> armed_{false};
  std::atomic<bool> quiet_{false};
  std::atomic<Clock::rep> heard_{0};
};

// The player with its device open and the probe on its mixer.
std::unique_ptr<SdlSoundPlayer> openPlayer(UiWait &wait, FirstSoundProbe &probe) {
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  auto player = std::make_unique<SdlSoundPlayer>(wait);
  // A file that does not exist opens nothing; a real one opens the device.
  player->prepareSounds({sample("sounds/click.wav")});
  if (!player->deviceOpen())
    return nullptr;
  probe.attach();
  return player;
}

// The sample route's announcements spoken by Open JTalk, without chimes.
struct Announcing {
  explicit Announcing(SdlSoundPlayer &player)
      : announcements(
            data, player,
            [] {
              AnnouncementOptions o;
              o.chimeAlways = false;
              return o;
            },
            [this, &player]() -> std::unique_ptr<SpeechEngine> {
              // Nothing read back from an earlier run.
              return OpenJTalkEngine::create(player, {}, dir.filePath(QStringLiteral("v.ini")),
                                             dir.filePath(QStringLiteral("cache")));
            }) {}
  OpenJTalkEngine *engine() const {
    return dynamic_cast<OpenJTalkEngine *>(announcements.engine());
  }
  bool ready(int32_t index) const {
    const AnnouncementEntry *e = data.entry(index);
    OpenJTalkEngine *en = engine();
    return e && en &&
           en->preparer().isKept({OpenJTalkVoice::speakableText(e->text), en->settings()});
  }

  QTemporaryDir dir;
  AnnouncementData data;
  Announcements announcements;
};

void BM_AnnounceLatency(benchmark::State &state, bool cold) {
  InstantWait wait;
  FirstSoundProbe probe;
  auto player = openPlayer(wait, probe);
  if (!player) {
    state.SkipWithError("no audio device");
    return;
  }
  Announcing a(*player);
  a.announcements.initSpeech();
  if (!a.engine()) {
    state.SkipWithError("no Open JTalk");
    return;
  }
  const QString folder = sample("");
  a.announcements.loadForRoute(folder, QStringLiteral("120"));
  for (auto _ : state) {
    if (cold) {
      // A new engine keeps nothing; entry 2 is about three seconds long.
      a.announcements.initSpeech();
      a.data.current = 1;
    } else {
      if (a.data.current + 1 > a.data.entryCount)
        a.announcements.loadForRoute(folder, QStringLiteral("120")); // Reset
      QElapsedTimer t;
      t.start();
      while (!a.ready(a.data.current + 1) && t.elapsed() < 30000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    a.announcements.stopSpeaking();
    probe.waitForQuiet();
    probe.arm();
    const Clock::time_point start = Clock::now();
    a.announcements.announceNext();
    const std::optional<Clock::time_point> heard = probe.wait(30000);
    if (!heard) {
      state.SkipWithError("nothing was heard");
      break;
    }
    state.SetIterationTime(std::chrono::duration<double>(*heard - start).count());
  }
  a.announcements.stopSpeaking();
  FirstSoundProbe::detach();
}
BENCHMARK_CAPTURE(BM_AnnounceLatency, prepared, false)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(12);
BENCHMARK_CAPTURE(BM_AnnounceLatency, cold, true)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(12);

void BM_PlayLatency(benchmark::State &state, bool selected) {
  InstantWait wait;
  FirstSoundProbe probe;
  auto player = openPlayer(wait, probe);
  if (!player) {
    state.SkipWithError("no audio device");
    return;
  }
  // The sample route in a folder of its own with a readings dictionary.
  QTemporaryDir dir;
  QFile::copy(sample("120tp.csv"), dir.filePath(QStringLiteral("120tp.csv")));
  QFile readings(dir.filePath(ReadingDictionary::fileName()));
  if (!readings.open(QIODevice::WriteOnly) ||
      readings.write("written,reading\n東口,ひがしぐち\n") < 0) {
    state.SkipWithError("no dictionary written");
    return;
  }
  readings.close();
  int engines = 0;
  AnnouncementData data;
  Announcements announcements(
      data, *player, [] { return AnnouncementOptions{}; },
      [&]() -> std::unique_ptr<SpeechEngine> {
        // A cache of its own each time: nothing is read back.
        return OpenJTalkEngine::create(*player, {}, dir.filePath(QStringLiteral("v.ini")),
                                       dir.filePath(QStringLiteral("cache%1").arg(++engines)));
      });
  announcements.initSpeech();
  if (!announcements.engine()) {
    state.SkipWithError("no Open JTalk");
    return;
  }
  announcements.loadForRoute(dir.path() + QLatin1Char('/'), QStringLiteral("120"));
  const AnnouncementEntry entry = *data.entry(3);
  const auto dictionary = ReadingDictionary::load(readings.fileName());
  const QString spoken = SpeechAnalysis::withReadings(OpenJTalkVoice(), *dictionary,
                                                      OpenJTalkVoice::speakableText(entry.text));
  for (auto _ : state) {
    announcements.initSpeech();
    auto *engine = dynamic_cast<OpenJTalkEngine *>(announcements.engine());
    if (selected) {
      announcements.prepareTexts({entry.text});
      QElapsedTimer t;
      t.start();
      while (!engine->preparer().isKept({spoken, engine->settings()}) && t.elapsed() < 30000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    announcements.stopSpeaking();
    probe.waitForQuiet();
    probe.arm();
    const Clock::time_point start = Clock::now();
    announcements.playEntry(entry);
    const std::optional<Clock::time_point> heard = probe.wait(30000);
    if (!heard) {
      state.SkipWithError("nothing was heard");
      break;
    }
    if (engine->lastText() != spoken) {
      state.SkipWithError("the dictionary was not applied");
      break;
    }
    state.SetIterationTime(std::chrono::duration<double>(*heard - start).count());
  }
  announcements.stopSpeaking();
  FirstSoundProbe::detach();
}
BENCHMARK_CAPTURE(BM_PlayLatency, selected, true)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(8);
BENCHMARK_CAPTURE(BM_PlayLatency, unprepared, false)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(8);

void BM_ChimeLatency(benchmark::State &state) {
  const QString chime = sample("sounds/chime.mid");
  InstantWait wait;
  for (auto _ : state) {
    FirstSoundProbe probe;
    auto player = openPlayer(wait, probe);
    if (!player) {
      state.SkipWithError("no audio device");
      break;
    }
    // The settings name the chime: it is rendered in the background.
    SoundWarmer warmer(*player, [&chime] { return QStringList{chime}; });
    warmer.warm();
    QElapsedTimer t;
    t.start();
    while (player->midiRenders() < 1 && t.elapsed() < 60000)
      QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    probe.waitForQuiet();
    probe.arm();
    const Clock::time_point start = Clock::now();
    player->playSoundFile(chime, QStringLiteral("S3"), SoundWait::NoWait, 0);
    const std::optional<Clock::time_point> heard = probe.wait(10000);
    FirstSoundProbe::detach();
    if (!heard) {
      state.SkipWithError("nothing was heard");
      break;
    }
    state.SetIterationTime(std::chrono::duration<double>(*heard - start).count());
  }
}
BENCHMARK(BM_ChimeLatency)
    ->Name("BM_ChimeLatency/first")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(12);

} // namespace
