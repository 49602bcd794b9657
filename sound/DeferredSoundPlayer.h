#pragma once

#include "common/ModuleLibrary.h"
#include "sound/SoundPlayer.h"

#include <QCoreApplication>
#include <QObject>
#include <QString>
#include <QStringList>

#include <future>
#include <memory>
#include <optional>

namespace soratobi {

class UiWait;

// The program's sound player. The SDL player lives in the sound module
// (SoundModule.h), which is loaded only when a sound really plays or is
// made ready: a playSoundFile of an existing plain file, playSpeech or
// prepareSpeech, a prepareSounds naming a sound file. Before that nothing
// plays, so closeSounds and stopSpeech have nothing to do and no speech is
// playing; the audio libraries stay out of the program's start.
//
// openOutput loads it ahead on a thread of its own, with the audio device
// opened there too, so that the program's thread never waits for the audio
// libraries or the device (a session without a message bus keeps SDL's
// start waiting for seconds). Sounds to prepare meanwhile are prepared once
// it is loaded; a sound played or speech given meanwhile waits for the
// load. What the load made is taken on the program's thread, from its
// event loop or at the first call that needs the player.
//
// When the module cannot be found or loaded, or is not of this program's
// check value, sounds play nothing, as when no audio device opens (a
// synchronous sound still keeps its pause), and one warning of
// soratobi.sound says so.
class DeferredSoundPlayer : public SoundPlayer {
public:
  enum class State { NotLoaded, Loaded, Failed, Loading };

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
  // Loads the module when one of paths is a sound file to prepare; while
  // it loads in the background, they are prepared when it is loaded.
  void prepareSounds(const QStringList &paths) override;
  // Loads the module and opens the device in the background; at once when
  // it is loaded or being loaded.
  void openOutput() override;

  bool playSpeech(const QByteArray &wav, int volumePercent) override;
  void prepareSpeech(const QByteArray &wav) override;
  void stopSpeech() override;
  bool speechPlaying() const override;
  // The module could not be had, or its player found no device (not known
  // while it loads).
  bool unavailable() const override;
  void setUnavailableHandler(std::function<void()> handler) override;

  State state() const;
  // The module file loaded; empty before loading, while it loads in the
  // background and when none could be.
  QString moduleFile() const;
  // Takes what the background load made, waiting for it if it is not over;
  // nothing to do when none runs.
  void finishLoading();

private:
  // The module's player, or why none could be had.
  struct Made {
    std::unique_ptr<SoundPlayer> player;
    QString failure;
  };
  // Loads the module and makes its player, its output opened when open;
  // on any thread, while the program's thread leaves module_ alone.
  Made make(bool open);
  // Takes the player made (on the program's thread).
  void adopt(Made made);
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
  // The load in the background, until its result is taken.
  std::future<Made> loading_;
  // Sounds to prepare once the background load is over.
  std::optional<QStringList> toPrepare_;
  // Receives the end of the background load on the program's thread.
  QObject events_;
};

} // namespace soratobi
