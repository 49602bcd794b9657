#include "sound/OpenJTalkEngine.h"

#include "sound/OpenJTalkProcess.h"
#include "sound/SoundPlayer.h"
#include "sound/SpeechAdjustDialog.h"

#include <QDir>
#include <QFileInfo>

namespace soratobi {

OpenJTalkEngine::OpenJTalkEngine(SoundPlayer &player, OpenJTalkVoice voice, QString settingsFile,
                                 QObject *parent)
    : QObject(parent), player_(player), voice_(std::move(voice)),
      settingsFile_(std::move(settingsFile)), settings_(SpeechSettings::load(settingsFile_)),
      preparer_([this](const SpeechPreparer::Key &key, SpeechPreparer::Done done) {
        return synthesise(key, std::move(done));
      }) {
  preparer_.setPlayHandler(
      [this](const SpeechPreparer::Key &, const QByteArray &wav) { play(wav); });
  // Decoded for the device as soon as it is made.
  preparer_.setMadeHandler(
      [this](const SpeechPreparer::Key &, const QByteArray &wav) { player_.prepareSpeech(wav); });
  preparer_.setFailHandler([this](const SpeechPreparer::Key &) {
    failed_ = true;
    emit failed();
  });
}

// The preparer, the last member, ends its processes before the temporary
// folder goes.
OpenJTalkEngine::~OpenJTalkEngine() { player_.stopSpeech(); }

std::unique_ptr<OpenJTalkEngine> OpenJTalkEngine::create(SoundPlayer &player, OpenJTalkVoice voice,
                                                         QString settingsFile) {
  if (!voice.installed())
    return nullptr;
  // The syntheses' folder is made in the temporary folder at the first one.
  const QFileInfo temp(QDir::tempPath());
  if (!temp.isDir() || !temp.isWritable())
    return nullptr;
  return std::make_unique<OpenJTalkEngine>(player, std::move(voice), std::move(settingsFile));
}

const QTemporaryDir *OpenJTalkEngine::workDir() {
  if (!tmp_)
    tmp_.emplace();
  return tmp_->isValid() ? &*tmp_ : nullptr;
}

std::unique_ptr<QObject> OpenJTalkEngine::synthesise(const SpeechPreparer::Key &key,
                                                     SpeechPreparer::Done done) {
  const QTemporaryDir *dir = workDir();
  if (!dir)
    return nullptr;
  const QString out = dir->filePath(QStringLiteral("speech%1.wav").arg(++serial_));
  return std::make_unique<OpenJTalkProcess>(voice_, key.text, key.settings, out, timeoutMs_,
                                            std::move(done));
}

void OpenJTalkEngine::play(const QByteArray &wav) {
  if (!player_.playSpeech(wav, volume_) && wav.isEmpty()) {
    failed_ = true;
    emit failed();
    return;
  }
  emit synthesised(wav);
}

bool OpenJTalkEngine::speakText(const QString &text) { return speakWith(text, settings_); }

bool OpenJTalkEngine::speakWith(const QString &text, const SpeechSettings &settings) {
  stopSpeech();
  lastText_ = OpenJTalkVoice::speakableText(text);
  if (lastText_.isEmpty())
    return true;
  if (!workDir()) {
    failed_ = true;
    return false;
  }
  const SpeechSettings voice = settings.clamped();
  volume_ = voice.volume;
  preparer_.request({lastText_, voice});
  return !failed_;
}

void OpenJTalkEngine::prepareTexts(const QStringList &texts) {
  QList<SpeechPreparer::Key> keys;
  for (const QString &text : texts) {
    const QString spoken = OpenJTalkVoice::speakableText(text);
    if (!spoken.isEmpty())
      keys.append({spoken, settings_});
  }
  preparer_.prepare(keys);
}

bool OpenJTalkEngine::stopSpeech() {
  preparer_.cancelRequest();
  player_.stopSpeech();
  failed_ = false;
  return true;
}

SpeechEngine::State OpenJTalkEngine::speechState() {
  if (failed_)
    return State::Failed;
  if (preparer_.waiting())
    return State::Synthesising;
  return player_.speechPlaying() ? State::Speaking : State::Idle;
}

bool OpenJTalkEngine::setSettings(const SpeechSettings &settings) {
  const SpeechSettings voice = settings.clamped();
  // What was made with the old voice is of no more use.
  if (voice != settings_)
    preparer_.clear();
  settings_ = voice;
  return settings_.save(settingsFile_);
}

bool OpenJTalkEngine::showSettingsDialog(QWidget *owner, const QString &title) {
  SpeechAdjustDialog dialog(settings_, owner);
  dialog.setWindowTitle(title);
  connect(&dialog, &SpeechAdjustDialog::tryOut, this,
          [this](const SpeechSettings &s) { speakWith(SampleText, s); });
  const bool accepted = dialog.exec() == QDialog::Accepted;
  stopSpeech();
  if (accepted)
    setSettings(dialog.settings());
  return true;
}

} // namespace soratobi
