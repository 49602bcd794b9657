#pragma once

#include "common/ModuleLibrary.h"
#include "sound/SoundPlayer.h"

#include <QCoreApplication>
#include <QString>
#include <QStringList>

#include <memory>

namespace soratobi {

class UiWait;

// The program's sound player. The SDL player lives in the sound module
// (SoundModule.h), which is loaded only when a sound really plays or is
// made ready: a playSoundFile of an existing plain file, playSpeech or
// prepareSpeech, a prepareSounds naming a sound file. Before that nothing
// plays, so closeSounds and stopSpeech have nothing to do and no speech is
// playing; the audio libraries stay out of the program's start.
//
// When the module cannot be found or loaded, or is not of this program's
// check value, sounds play nothing, as when no audio device opens (a
// synchronous sound still keeps its pause), and one warning of
// soratobi.sound says so.
class DeferredSoundPlayer : public SoundPlayer {
public:
  enum class State { NotLoaded, Loaded, Failed };

  // The module beside the program (the build tree), then in the installed
  // library folder seen from the program's folder.
  static QStringList
  defaultModules(const QString &programDir = QCoreApplication::applicationDirPath());

  // wait holds the program during synchronous sounds. modules: candidate
  // files of the module, the first existing one is loaded.
  explicit DeferredSoundPlayer(UiWait &wait, QStringList modules = defaultModules());
  ~DeferredSoundPlayer() override;
  DeferredSoundPlayer(const DeferredSoundPlayer &) = delete;
  DeferredSoundPlayer &operator=(const DeferredSoundPlayer &) = delete;

  void playSoundFile(const QString &path, const QString &alias, SoundWait wait,
                     int pauseMs) override;
  void closeSounds() override;
  // Loads the module when one of paths is a sound file to prepare.
  void prepareSounds(const QStringList &paths) override;

  bool playSpeech(const QByteArray &wav, int volumePercent) override;
  void prepareSpeech(const QByteArray &wav) override;
  void stopSpeech() override;
  bool speechPlaying() const override;
  // The module could not be had, or its player found no device.
  bool unavailable() const override;
  void setUnavailableHandler(std::function<void()> handler) override;

  State state() const { return State(module_.state()); }
  // The module file loaded; empty before loading and when none could be.
  const QString &moduleFile() const { return module_.file(); }

private:
  // The module's player, loading it at the first call; nullptr when it
  // could not be had.
  SoundPlayer *load();
  void giveUp(const QString &why);

  UiWait &wait_;
  std::function<void()> unavailable_;
  // The module stays loaded to the end of the process; the player goes
  // first.
  ModuleLibrary module_;
  std::unique_ptr<SoundPlayer> player_;
};

} // namespace soratobi
