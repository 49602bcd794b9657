/*
 * Speaks texts on the virtual timeline by holding the caller until the synthesis has ended, then
 * placing the sound with the player. Each synthesis is an async task whose shared future is kept
 * in a list, so a text prepared ahead and spoken later shares one run. The tasks work on copies of
 * the voice, the readings and the time limit and leave the list alone; it has no lock, so the
 * engine's methods belong to one thread.
 */
#include "sound/OfflineSpeechEngine.h"

#include "sound/OfflineSoundPlayer.h"
#include "sound/OpenJTalkProcess.h"
#include "sound/SpeechAnalysis.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <chrono>

namespace soratobi {

OfflineSpeechEngine::OfflineSpeechEngine(OfflineSoundPlayer &player, OpenJTalkVoice voice,
                                         const QString &settingsFile)
    : player_(player), voice_(std::move(voice)),
      settings_(SpeechSettings::load(settingsFile).clamped()) {}

// As the live engine, the speech ends with the engine. The syntheses still
// running are waited for by their futures, before the folder goes.
OfflineSpeechEngine::~OfflineSpeechEngine() { player_.stopSpeech(); }

std::unique_ptr<OfflineSpeechEngine> OfflineSpeechEngine::create(OfflineSoundPlayer &player,
                                                                 OpenJTalkVoice voice,
                                                                 const QString &settingsFile) {
  if (!voice.installed())
    return nullptr;
  const QFileInfo temp(QDir::tempPath());
  if (!temp.isDir() || !temp.isWritable())
    return nullptr;
  return std::make_unique<OfflineSpeechEngine>(player, std::move(voice), settingsFile);
}

std::optional<std::shared_future<OfflineSpeechEngine::Made>>
OfflineSpeechEngine::synthesis(const Key &key) {
  const auto known = std::find_if(syntheses_.begin(), syntheses_.end(),
                                  [&key](const Synthesis &s) { return s.key == key; });
  if (known != syntheses_.end()) {
    // Moves the entry to the front without copying it, so front() is the one just found.
    syntheses_.splice(syntheses_.begin(), syntheses_, known);
    return syntheses_.front().made;
  }
  if (!tmp_)
    tmp_.emplace();
  if (!tmp_->isValid())
    return std::nullopt;
  // The running number gives each task its own file, speech1.wav first, since several may be
  // writing at once.
  const QString out = tmp_->filePath(QStringLiteral("speech%1.wav").arg(++started_));
  std::shared_future<Made> made =
      std::async(std::launch::async, [voice = voice_, readings = readings_, key, out,
                                      timeout = timeoutMs_] {
        const QString spoken = SpeechAnalysis::withReadings(voice, readings, key.text);
        return Made{spoken,
                    OpenJTalkProcess::synthesise(voice, spoken, key.settings, out, timeout)};
      }).share();
  syntheses_.push_front(Synthesis{key, made});
  // May already drop the new entry if it is finished and the older ones still run; the copy in
  // made stays valid.
  trim();
  return made;
}

void OfflineSpeechEngine::forget(const Key &key) {
  syntheses_.remove_if([&key](const Synthesis &s) { return s.key == key; });
}

void OfflineSpeechEngine::trim() {
  auto it = syntheses_.end();
  // Goes from the oldest entry towards the newest. With 18 entries, the oldest running and the
  // next two finished, the oldest stays and those two go, leaving 16. Running ones are passed over
  // because dropping the last future of an async task waits for it.
  while (int(syntheses_.size()) > DefaultKept && it != syntheses_.begin()) {
    --it;
    if (it->made.wait_for(std::chrono::seconds(0)) == std::future_status::ready)
      it = syntheses_.erase(it);
  }
}

bool OfflineSpeechEngine::speakText(const QString &text) {
  stopSpeech();
  lastText_ = OpenJTalkVoice::speakableText(text);
  if (lastText_.isEmpty())
    return true;
  const Key key{lastText_, settings_};
  const std::optional<std::shared_future<Made>> made = synthesis(key);
  // Here the virtual time stands still until the sound is there.
  const QByteArray wav = made ? made->get().wav : QByteArray();
  if (made)
    lastText_ = made->get().spoken;
  // Empty both when no synthesis could start and when one ran but gave no sound.
  if (wav.isEmpty()) {
    // A failure is not kept: the next request tries again.
    forget(key);
    failed_ = true;
    return false;
  }
  player_.playSpeech(wav, settings_.volume);
  return true;
}

void OfflineSpeechEngine::prepareTexts(const QStringList &texts) {
  for (const QString &text : texts) {
    const QString spoken = OpenJTalkVoice::speakableText(text);
    // The key is built as in speakText(), so the later request finds this entry. The list's own
    // future lets the returned one go without waiting.
    if (!spoken.isEmpty())
      synthesis({spoken, settings_});
  }
}

void OfflineSpeechEngine::setReadings(const ReadingDictionary &readings) {
  if (readings.entries() == readings_.entries())
    return;
  // Tasks still running hold the old readings; clearing the list waits for them to end.
  readings_ = readings;
  // What was made said the names otherwise.
  syntheses_.clear();
}

bool OfflineSpeechEngine::stopSpeech() {
  player_.stopSpeech();
  failed_ = false;
  return true;
}

SpeechEngine::State OfflineSpeechEngine::speechState() {
  if (failed_)
    return State::Failed;
  return player_.speechPlaying() ? State::Speaking : State::Idle;
}

bool OfflineSpeechEngine::showSettingsDialog(QWidget *, const QString &) { return false; }

} // namespace soratobi
