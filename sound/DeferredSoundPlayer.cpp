#include "sound/DeferredSoundPlayer.h"

#include "common/Logging.h"
#include "common/UiWait.h"
#include "sound/SoundModule.h"
#include "sound/SoundRules.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <utility>

namespace soratobi {

DeferredSoundPlayer::DeferredSoundPlayer(UiWait &wait, QStringList modules)
    : wait_(wait), modules_(std::move(modules)) {}

DeferredSoundPlayer::~DeferredSoundPlayer() = default;

QStringList DeferredSoundPlayer::defaultModules(const QString &programDir) {
  const QDir dir(programDir);
  const QString name = QStringLiteral(SORATOBI_SOUND_MODULE);
  return {QDir::cleanPath(dir.filePath(name)),
          QDir::cleanPath(dir.filePath(QStringLiteral(SORATOBI_MODULE_DIR_FROM_BIN "/") + name))};
}

void DeferredSoundPlayer::giveUp(const QString &why) {
  state_ = State::Failed;
  qCWarning(lcSound).noquote() << QStringLiteral("sounds are silent:") << why;
}

SoundPlayer *DeferredSoundPlayer::load() {
  if (state_ != State::NotLoaded)
    return player_.get();
  QString file;
  for (const QString &m : std::as_const(modules_))
    if (QFileInfo(m).isFile()) {
      file = m;
      break;
    }
  if (file.isEmpty()) {
    giveUp(QStringLiteral("no sound module (%1)").arg(modules_.join(QStringLiteral(", "))));
    return nullptr;
  }
  library_.setFileName(file);
  if (!library_.load()) {
    giveUp(QStringLiteral("the sound module does not load: %1").arg(library_.errorString()));
    return nullptr;
  }
  const auto create =
      reinterpret_cast<SoundModuleFactory>(library_.resolve(SoundModuleFactoryName));
  if (create)
    player_.reset(create(SoundModuleAbi, &wait_));
  if (!player_) {
    giveUp(QStringLiteral("%1 is not a sound module of this program").arg(file));
    return nullptr;
  }
  moduleFile_ = file;
  state_ = State::Loaded;
  return player_.get();
}

void DeferredSoundPlayer::playSoundFile(const QString &path, const QString &alias,
                                        int16_t synchronous, int16_t pauseMs) {
  // No file: the channel plays on, and there is nothing to load for.
  if (path.isEmpty() || !QFileInfo(path).isFile())
    return;
  if (SoundPlayer *player = load()) {
    player->playSoundFile(path, alias, synchronous, pauseMs);
    return;
  }
  // Without the module, as without an audio device: nothing plays, but a
  // synchronous sound of a channel and kind keeps its pause.
  if (SoundRules::channelOf(alias) < 0 || SoundRules::kindOf(path) == SoundRules::Kind::None)
    return;
  if (synchronous != 0 && pauseMs > 0)
    wait_.wait(pauseMs);
}

void DeferredSoundPlayer::prepareSounds(const QStringList &paths) {
  const bool any = std::any_of(paths.cbegin(), paths.cend(), [](const QString &p) {
    return SoundRules::kindOf(p) != SoundRules::Kind::None && QFileInfo(p).isFile();
  });
  if (!any)
    return;
  if (SoundPlayer *player = load())
    player->prepareSounds(paths);
}

void DeferredSoundPlayer::closeSounds() {
  if (player_)
    player_->closeSounds();
}

bool DeferredSoundPlayer::playSpeech(const QByteArray &wav, int volumePercent) {
  SoundPlayer *player = load();
  return player && player->playSpeech(wav, volumePercent);
}

void DeferredSoundPlayer::prepareSpeech(const QByteArray &wav) {
  if (SoundPlayer *player = load())
    player->prepareSpeech(wav);
}

void DeferredSoundPlayer::stopSpeech() {
  if (player_)
    player_->stopSpeech();
}

bool DeferredSoundPlayer::speechPlaying() const { return player_ && player_->speechPlaying(); }

} // namespace soratobi
