/*
 * Speaks texts live without holding the caller. A text is cleaned up, its spoken form is taken
 * from the readings or worked out on a pool thread, and that form is requested from the preparer.
 * The preparer gets its sounds through synthesise(), from the disk store or a new Open JTalk
 * process, and hands them back to play(). Results that come late are checked against waitingForm_,
 * aheadGiven_ and readingsGeneration_, so that a stop, a newer list or new readings make them
 * void.
 */
#include "sound/OpenJTalkEngine.h"

#include "sound/OpenJTalkProcess.h"
#include "sound/SoundPlayer.h"
#include "sound/SpeechAdjustDialog.h"

#include "common/Logging.h"
#include "sound/SoundTrim.h"
#include "sound/SpeechAnalysis.h"

#include <QDir>
#include <QFileInfo>
#include <QFutureWatcher>
#include <QtConcurrent/QtConcurrentRun>

namespace soratobi {

OpenJTalkEngine::OpenJTalkEngine(SoundPlayer &player, OpenJTalkVoice voice, QString settingsFile,
                                 QString cacheFolder, QObject *parent)
    : QObject(parent), player_(player), voice_(std::move(voice)),
      settingsFile_(std::move(settingsFile)), settings_(SpeechSettings::load(settingsFile_)),
      preparer_(
          [this](const SpeechPreparer::Key &key, SpeechPreparer::Urgency urgency,
                 SpeechPreparer::Done done) { return synthesise(key, urgency, std::move(done)); }) {
  // With no cache folder disk_ stays empty, and each sound asked of synthesise() is made by a
  // process.
  if (!cacheFolder.isEmpty())
    disk_.emplace(std::move(cacheFolder));
  preparer_.setPlayHandler(
      [this](const SpeechPreparer::Key &, const QByteArray &wav) { play(wav); });
  // Decoded for the device as soon as it is made, and kept on disk.
  preparer_.setMadeHandler([this](const SpeechPreparer::Key &key, const QByteArray &wav) {
    player_.prepareSpeech(wav);
    if (disk_) {
      // A failed store is only logged: the sound in hand is still good.
      const Expected<void> stored = disk_->store(identity(key), wav);
      if (!stored)
        qCDebug(lcSound) << "speech not kept on disk:" << stored.error().description;
    }
  });
  preparer_.setFailHandler([this](const SpeechPreparer::Key &) {
    failed_ = true;
    emit failed();
  });
}

// The preparer, the last member, ends its processes before the temporary
// folder goes.
OpenJTalkEngine::~OpenJTalkEngine() { player_.stopSpeech(); }

std::unique_ptr<OpenJTalkEngine> OpenJTalkEngine::create(SoundPlayer &player, OpenJTalkVoice voice,
                                                         QString settingsFile,
                                                         QString cacheFolder) {
  if (!voice.installed())
    return nullptr;
  // The syntheses' folder is made in the temporary folder at the first one.
  const QFileInfo temp(QDir::tempPath());
  if (!temp.isDir() || !temp.isWritable())
    return nullptr;
  return std::make_unique<OpenJTalkEngine>(player, std::move(voice), std::move(settingsFile),
                                           std::move(cacheFolder));
}

const QTemporaryDir *OpenJTalkEngine::workDir() {
  // Tried once only: a folder that could not be made stays as an invalid tmp_, and later calls
  // return nullptr too.
  if (!tmp_)
    tmp_.emplace();
  return tmp_->isValid() ? &*tmp_ : nullptr;
}

QString OpenJTalkEngine::identity(const SpeechPreparer::Key &key) const {
  // The voice files by path, size and time, so a new voice makes new sounds;
  // the format tag changes whenever the sounds are trimmed otherwise.
  const auto file = [](const QString &path) {
    const QFileInfo f(path);
    return QStringLiteral("%1 %2 %3")
        .arg(f.absoluteFilePath())
        .arg(f.size())
        .arg(f.lastModified().toMSecsSinceEpoch());
  };
  // The volume is left out because play() applies it, so one stored sound serves every volume.
  // Speed and pitch count to two decimals: 1.001 and 1.0 are both written 1.00. The text goes in
  // last, so that a place marker such as %1 inside it is not filled by a later arg().
  return QStringLiteral("open_jtalk head%1ms tail%2ms\n%3\n%4\n%5\nspeed %6 pitch %7\n%8")
      .arg(SoundTrim::DefaultHeadMs)
      .arg(SoundTrim::DefaultTailMs)
      .arg(voice_.programPath(), file(voice_.dictionary), file(voice_.voice))
      .arg(key.settings.speed, 0, 'f', 2)
      .arg(key.settings.pitch, 0, 'f', 2)
      .arg(key.text);
}

std::unique_ptr<QObject> OpenJTalkEngine::synthesise(const SpeechPreparer::Key &key,
                                                     SpeechPreparer::Urgency urgency,
                                                     SpeechPreparer::Done done) {
  if (disk_) {
    if (std::optional<QByteArray> wav = disk_->find(identity(key))) {
      ++diskHits_;
      // Reported from the event loop like a synthesis; dropped with the job.
      auto job = std::make_unique<QObject>();
      // A direct call would run done before the caller has been given the job.
      QMetaObject::invokeMethod(
          job.get(), [done = std::move(done), wav = std::move(*wav)] { done(wav); },
          Qt::QueuedConnection);
      return job;
    }
  }
  const QTemporaryDir *dir = workDir();
  if (!dir)
    return nullptr;
  const QString out = dir->filePath(QStringLiteral("speech%1.wav").arg(++serial_));
  return std::make_unique<OpenJTalkProcess>(
      voice_, key.text, key.settings, out, timeoutMs_, std::move(done),
      urgency == SpeechPreparer::Urgency::Ahead ? OpenJTalkProcess::Priority::Background
                                                : OpenJTalkProcess::Priority::Normal);
}

void OpenJTalkEngine::play(const QByteArray &wav) {
  // Only an empty sound counts as a failure. When the player refuses one that has data,
  // synthesised is still emitted.
  if (!player_.playSpeech(wav, volume_) && wav.isEmpty()) {
    failed_ = true;
    emit failed();
    return;
  }
  emit synthesised(wav);
}

bool OpenJTalkEngine::speakText(const QString &text) { return speakWith(text, settings_); }

// The text itself when no written form occurs in it, which saves the analysis; otherwise the form
// found earlier, or nullopt when it has yet to be worked out.
std::optional<QString> OpenJTalkEngine::spokenForm(const QString &speakable) const {
  const QList<ReadingEntry> &entries = readings_.entries();
  if (std::none_of(entries.cbegin(), entries.cend(),
                   [&speakable](const ReadingEntry &e) { return speakable.contains(e.written); }))
    return speakable;
  const auto found = spokenForms_.constFind(speakable);
  if (found != spokenForms_.cend())
    return *found;
  return std::nullopt;
}

// Works the forms out on a pool thread with copies of the voice and readings, and stores them back
// on this object's thread before calling then. If the readings changed meanwhile, the result is
// dropped and then is not called; setReadings() has started the look-ups again itself.
void OpenJTalkEngine::findSpokenForms(const QStringList &texts, std::function<void()> then) {
  auto *watcher = new QFutureWatcher<QList<QPair<QString, QString>>>(this);
  const int generation = readingsGeneration_;
  connect(watcher, &QFutureWatcherBase::finished, this,
          [this, watcher, generation, then = std::move(then)] {
            watcher->deleteLater();
            if (generation != readingsGeneration_)
              return;
            for (const auto &[text, spoken] : watcher->result())
              spokenForms_.insert(text, spoken);
            then();
          });
  // Set after the connection above, so that a run that ends quickly is not missed.
  watcher->setFuture(QtConcurrent::run([voice = voice_, readings = readings_, texts] {
    QList<QPair<QString, QString>> forms;
    for (const QString &text : texts)
      forms.append({text, SpeechAnalysis::withReadings(voice, readings, text)});
    return forms;
  }));
}

bool OpenJTalkEngine::speakWith(const QString &text, const SpeechSettings &settings) {
  stopSpeech();
  const QString speakable = OpenJTalkVoice::speakableText(text);
  lastText_ = speakable;
  if (speakable.isEmpty())
    return true;
  if (!workDir()) {
    failed_ = true;
    return false;
  }
  const SpeechSettings voice = settings.clamped();
  // Kept for play(), which may run long after this call has returned.
  volume_ = voice.volume;
  if (const std::optional<QString> spoken = spokenForm(speakable)) {
    lastText_ = *spoken;
    preparer_.request({lastText_, voice});
    // stopSpeech() cleared the flag above, so it is set here only if the request failed before
    // returning.
    return !failed_;
  }
  // True now means only that the text was taken; a later failure shows in speechState() and the
  // failed signal.
  speakWhenFormKnown(speakable, voice);
  return true;
}

// A text not made ahead: its form is worked out first, and it is spoken
// then unless stopped meanwhile.
void OpenJTalkEngine::speakWhenFormKnown(const QString &speakable, const SpeechSettings &voice) {
  waitingForm_ = speakable;
  waitingVoice_ = voice;
  findSpokenForms({speakable}, [this, speakable] {
    // A stop has emptied waitingForm_ and a newer text has replaced it. When the same text was
    // asked for twice, the first look-up to end speaks it and the second finds the field empty.
    if (waitingForm_ != speakable)
      return;
    waitingForm_.clear();
    lastText_ = spokenForm(speakable).value_or(speakable);
    preparer_.request({lastText_, waitingVoice_});
  });
}

// Prepares what is known at once and the whole list again when the rest is known. For A, B, C with
// only B unknown, that is A, C first and then A, B, C. The second pass finds each form stored, so
// it does not start another look-up. Texts that share a spoken form are prepared once.
void OpenJTalkEngine::prepareTexts(const QStringList &texts) {
  aheadGiven_ = texts;
  QStringList spoken, unknown;
  for (const QString &text : texts) {
    const QString s = OpenJTalkVoice::speakableText(text);
    if (s.isEmpty())
      continue;
    const std::optional<QString> form = spokenForm(s);
    if (!form)
      unknown.append(s);
    else if (!spoken.contains(*form))
      spoken.append(*form);
  }
  prepareSpoken(spoken);
  // The others once their forms are known, in the order given.
  if (!unknown.isEmpty())
    findSpokenForms(unknown, [this, texts] {
      // A newer list has taken over otherwise, and this one must not replace it.
      if (aheadGiven_ == texts)
        prepareTexts(texts);
    });
}

void OpenJTalkEngine::setReadings(const ReadingDictionary &readings) {
  if (readings.entries() == readings_.entries())
    return;
  readings_ = readings;
  spokenForms_.clear();
  // Raised before the look-ups below start, as they note the number to tell whether their result
  // still holds.
  ++readingsGeneration_;
  // A text waiting for its form is spoken as the new readings have it.
  if (!waitingForm_.isEmpty())
    speakWhenFormKnown(waitingForm_, waitingVoice_);
  if (!aheadGiven_.isEmpty())
    prepareTexts(aheadGiven_);
}

void OpenJTalkEngine::prepareSpoken(const QStringList &spoken) {
  // Kept as spoken forms, so that setSettings() can prepare them for a new voice without another
  // analysis.
  ahead_ = spoken;
  QList<SpeechPreparer::Key> keys;
  for (const QString &s : spoken)
    keys.append({s, settings_});
  preparer_.prepare(keys);
}

bool OpenJTalkEngine::stopSpeech() {
  // Makes a look-up still running come to nothing: its callback no longer finds its text here.
  waitingForm_.clear();
  preparer_.cancelRequest();
  player_.stopSpeech();
  failed_ = false;
  return true;
}

SpeechEngine::State OpenJTalkEngine::speechState() {
  if (failed_)
    return State::Failed;
  // A text whose form is still being worked out has not reached the preparer yet, but counts as
  // being made.
  if (preparer_.waiting() || !waitingForm_.isEmpty())
    return State::Synthesising;
  return player_.speechPlaying() ? State::Speaking : State::Idle;
}

bool OpenJTalkEngine::setSettings(const SpeechSettings &settings) {
  const SpeechSettings voice = settings.clamped();
  // What was made with the old voice is of no more use: the same texts are
  // made again with the new one.
  const bool changed = voice != settings_;
  if (changed)
    preparer_.clear();
  // Set before prepareSpoken(), which builds its keys from settings_.
  settings_ = voice;
  if (changed)
    prepareSpoken(ahead_);
  // Tells only whether the file was saved; the new voice is in use either way.
  return settings_.save(settingsFile_);
}

bool OpenJTalkEngine::showSettingsDialog(QWidget *owner, const QString &title) {
  SpeechAdjustDialog dialog(settings_, owner);
  dialog.setWindowTitle(title);
  // Speaks the sample with the dialog's values without storing them. exec() runs an event loop, so
  // the sample can be made and heard while the dialog is open.
  connect(&dialog, &SpeechAdjustDialog::tryOut, this,
          [this](const SpeechSettings &s) { speakWith(SampleText, s); });
  const bool accepted = dialog.exec() == QDialog::Accepted;
  // Ends a sample still sounding or being made, whether the dialog was accepted or not.
  stopSpeech();
  if (accepted)
    setSettings(dialog.settings());
  // Says that the dialog was shown, not that it was accepted or the settings saved.
  return true;
}

} // namespace soratobi
