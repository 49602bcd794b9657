#include "sound/OpenJTalkEngine.h"

#include "sound/SoundPlayer.h"
#include "sound/SpeechAdjustDialog.h"

#include <QFile>
#include <QProcess>

namespace soratobi {

OpenJTalkEngine::OpenJTalkEngine(SoundPlayer &player, OpenJTalkVoice voice, QString settingsFile,
                                 QObject *parent)
    : QObject(parent), player_(player), voice_(std::move(voice)),
      settingsFile_(std::move(settingsFile)), settings_(SpeechSettings::load(settingsFile_)) {
  timeout_.setSingleShot(true);
  timeout_.setInterval(DefaultTimeoutMs);
  connect(&timeout_, &QTimer::timeout, this, &OpenJTalkEngine::giveUp);
}

OpenJTalkEngine::~OpenJTalkEngine() {
  killProcess();
  player_.stopSpeech();
}

std::unique_ptr<OpenJTalkEngine> OpenJTalkEngine::create(SoundPlayer &player, OpenJTalkVoice voice,
                                                         QString settingsFile) {
  if (!voice.installed())
    return nullptr;
  auto engine =
      std::make_unique<OpenJTalkEngine>(player, std::move(voice), std::move(settingsFile));
  if (!engine->tmp_.isValid())
    return nullptr;
  return engine;
}

bool OpenJTalkEngine::SpeakText(const QString &text) { return speakWith(text, settings_); }

bool OpenJTalkEngine::speakWith(const QString &text, const SpeechSettings &settings) {
  StopSpeech();
  lastText_ = OpenJTalkVoice::speakableText(text);
  if (lastText_.isEmpty())
    return true;
  if (!tmp_.isValid()) {
    failed_ = true;
    return false;
  }
  const QString out = tmp_.filePath(QStringLiteral("speech%1.wav").arg(++serial_ % 2));
  QFile::remove(out);
  volume_ = settings.clamped().volume;

  process_ = std::make_unique<QProcess>();
  process_->setStandardOutputFile(QProcess::nullDevice());
  process_->setStandardErrorFile(QProcess::nullDevice());
  process_->setProgram(voice_.programPath());
  process_->setArguments(voice_.arguments(settings, out));
  QProcess *p = process_.get();
  connect(p, &QProcess::finished, this, [this, p, out](int code, QProcess::ExitStatus status) {
    if (process_.get() != p)
      return;
    finish(code, int(status));
    QFile::remove(out);
  });
  connect(p, &QProcess::errorOccurred, this, [this, p](QProcess::ProcessError e) {
    if (process_.get() == p && e == QProcess::FailedToStart)
      giveUp();
  });
  p->setProperty("out", out);
  p->start();
  if (!p->waitForStarted(3000)) {
    giveUp();
    return false;
  }
  p->write(lastText_.toUtf8() + '\n');
  p->closeWriteChannel();
  timeout_.start();
  return true;
}

void OpenJTalkEngine::finish(int exitCode, int exitStatus) {
  timeout_.stop();
  const QString out = process_->property("out").toString();
  process_.release()->deleteLater();
  if (exitStatus != QProcess::NormalExit || exitCode != 0) {
    failed_ = true;
    emit failed();
    return;
  }
  QFile f(out);
  const QByteArray wav = f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  if (!player_.playSpeech(wav, volume_) && wav.isEmpty()) {
    failed_ = true;
    emit failed();
    return;
  }
  emit synthesised(wav);
}

void OpenJTalkEngine::giveUp() {
  killProcess();
  failed_ = true;
  emit failed();
}

void OpenJTalkEngine::killProcess() {
  timeout_.stop();
  if (!process_)
    return;
  QProcess *p = process_.release();
  p->disconnect(this);
  if (p->state() != QProcess::NotRunning) {
    p->kill();
    p->waitForFinished(1000);
  }
  p->deleteLater();
}

bool OpenJTalkEngine::StopSpeech() {
  killProcess();
  player_.stopSpeech();
  failed_ = false;
  return true;
}

bool OpenJTalkEngine::SpeechState(int32_t &state) {
  if (failed_)
    state = Failed;
  else if (process_)
    state = Synthesising;
  else if (player_.speechPlaying())
    state = Speaking;
  else
    state = Idle;
  return true;
}

bool OpenJTalkEngine::setSettings(const SpeechSettings &settings) {
  settings_ = settings.clamped();
  return settings_.save(settingsFile_);
}

bool OpenJTalkEngine::ShowSettingsDialog(QWidget *owner, const QString &title) {
  SpeechAdjustDialog dialog(settings_, owner);
  dialog.setWindowTitle(title);
  connect(&dialog, &SpeechAdjustDialog::tryOut, this,
          [this](const SpeechSettings &s) { speakWith(SampleText, s); });
  const bool accepted = dialog.exec() == QDialog::Accepted;
  StopSpeech();
  if (accepted)
    setSettings(dialog.settings());
  return true;
}

} // namespace soratobi
