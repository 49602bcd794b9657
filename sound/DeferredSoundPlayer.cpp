/*
 * Stands in for a sound player that lives in a separately loaded module, and passes calls on to it
 * once it exists. The load runs on the calling thread through load(), or on a background thread
 * through openOutput(); both use make() to create the player and adopt() to install it. While
 * loading_ is valid the background thread uses module_, so the program's thread checks loading_
 * before touching it. finishLoading() collects a background result, from the event loop or from
 * the first call that needs the player.
 */
#include "sound/DeferredSoundPlayer.h"

#include "common/Logging.h"
#include "common/UiWait.h"
#include "sound/SoundModule.h"
#include "sound/SoundRules.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <optional>
#include <utility>

namespace soratobi {

DeferredSoundPlayer::DeferredSoundPlayer(UiWait &wait, QStringList modules)
    : wait_(wait), module_(QStringLiteral("sound"), std::move(modules)) {}

DeferredSoundPlayer::~DeferredSoundPlayer() {
  // The load reports to events_: it ends before that goes.
  if (loading_.valid())
    loading_.wait();
}

QStringList DeferredSoundPlayer::defaultModules(const QString &programDir) {
  return ModuleLibrary::candidatesFor(programDir, QStringLiteral(SORATOBI_SOUND_MODULE));
}

void DeferredSoundPlayer::giveUp(const QString &why) {
  module_.fail(why);
  qCWarning(lcSound).noquote() << QStringLiteral("sounds are silent:") << why;
  if (unavailable_)
    unavailable_();
}

bool DeferredSoundPlayer::unavailable() const {
  if (loading_.valid())
    return false;
  return module_.state() == ModuleLibrary::State::Failed || (player_ && player_->unavailable());
}

DeferredSoundPlayer::State DeferredSoundPlayer::state() const {
  // The cast goes by number: the first three enumerators here must keep the values of their
  // ModuleLibrary::State counterparts.
  return loading_.valid() ? State::Loading : State(module_.state());
}

QString DeferredSoundPlayer::moduleFile() const {
  return loading_.valid() ? QString() : module_.file();
}

void DeferredSoundPlayer::setUnavailableHandler(std::function<void()> handler) {
  // The module's player reports through the handler set when it was made.
  unavailable_ = std::move(handler);
}

// A failure comes back as text instead of going to giveUp(), because this may run on the
// background thread and the handler belongs on the program's.
DeferredSoundPlayer::Made DeferredSoundPlayer::make(bool open) {
  const auto create = reinterpret_cast<SoundModuleFactory>(module_.resolve(SoundModuleFactoryName));
  if (!create)
    return {nullptr, module_.reason()};
  std::unique_ptr<SoundPlayer> player(create(SoundModuleAbi, &wait_));
  if (!player)
    return {nullptr,
            QStringLiteral("%1 is not a sound module of this program").arg(module_.file())};
  if (open)
    player->openOutput();
  return {std::move(player), QString()};
}

void DeferredSoundPlayer::adopt(Made made) {
  if (!made.player) {
    giveUp(made.failure);
    return;
  }
  player_ = std::move(made.player);
  // The lambda reads unavailable_ when it fires, so replacing the handler later takes effect
  // without touching the player.
  player_->setUnavailableHandler([this] {
    if (unavailable_)
      unavailable_();
  });
  // A device that did not open in the background is told here, once: the
  // player tells only at its first try.
  if (player_->unavailable() && unavailable_)
    unavailable_();
}

void DeferredSoundPlayer::openOutput() {
  if (loading_.valid())
    return;
  // A load already tried is not repeated: with a player only its output is opened, after a failure
  // nothing happens.
  if (module_.state() != ModuleLibrary::State::NotLoaded) {
    if (player_)
      player_->openOutput();
    return;
  }
  loading_ = std::async(std::launch::async, [this] {
    Made made = make(true);
    // Posted before the lambda returns, so finishLoading() can run slightly early; its get() then
    // waits for the return.
    QMetaObject::invokeMethod(
        &events_, [this] { finishLoading(); }, Qt::QueuedConnection);
    return made;
  });
}

void DeferredSoundPlayer::finishLoading() {
  if (!loading_.valid())
    return;
  // get() leaves loading_ invalid before adopt() runs, so a handler called from there already sees
  // the final state().
  adopt(loading_.get());
  if (const std::optional<QStringList> paths = std::exchange(toPrepare_, std::nullopt))
    if (player_)
      player_->prepareSounds(*paths);
}

SoundPlayer *DeferredSoundPlayer::load() {
  finishLoading();
  if (module_.state() == ModuleLibrary::State::NotLoaded)
    adopt(make(false));
  return player_.get();
}

void DeferredSoundPlayer::playSoundFile(const QString &path, const QString &alias, SoundWait wait,
                                        int pauseMs) {
  // No file: the channel plays on, and there is nothing to load for.
  if (path.isEmpty() || !QFileInfo(path).isFile())
    return;
  if (SoundPlayer *player = load()) {
    player->playSoundFile(path, alias, wait, pauseMs);
    return;
  }
  // Without the module, as without an audio device: nothing plays, but a
  // synchronous sound of a channel and kind keeps its pause.
  if (SoundRules::channelOf(alias) < 0 || SoundRules::kindOf(path) == SoundRules::Kind::None)
    return;
  if (wait == SoundWait::UntilEnd && pauseMs > 0)
    wait_.wait(pauseMs);
}

void DeferredSoundPlayer::prepareSounds(const QStringList &paths) {
  const bool any = std::any_of(paths.cbegin(), paths.cend(), [](const QString &p) {
    return SoundRules::kindOf(p) != SoundRules::Kind::None && QFileInfo(p).isFile();
  });
  if (!any)
    return;
  if (loading_.valid()) {
    // Calling load() here would block until the background load ends, so the list is set aside.
    toPrepare_ = paths;
    return;
  }
  if (SoundPlayer *player = load())
    player->prepareSounds(paths);
}

void DeferredSoundPlayer::closeSounds() {
  // load() is not used: without player_ nothing has been started, and closing should neither load
  // the module nor wait for it.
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
