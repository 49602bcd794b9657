#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>

namespace soratobi {

// Whether a play returns at once or once the sound is over.
enum class SoundWait { NoWait, UntilEnd };

// Plays sound files on the four named channels "S1".."S4", one sound per
// channel, and speech on a channel of its own.
class SoundPlayer {
public:
  virtual ~SoundPlayer() = default;

  // Plays the WAV or standard MIDI file at path on channel alias.
  // - No plain file at path (or an empty path): returns at once and whatever
  //   plays on the channel goes on.
  // - Otherwise the channel's sound stops. The last three characters of the
  //   path, upper-cased and trimmed, choose the kind: "WAV" or "MID"; any
  //   other ending plays nothing.
  // - SoundWait::UntilEnd returns when the sound has ended and pauseMs more have
  //   passed (the windows keep painting, input is held back); otherwise it
  //   returns at once while the sound plays on. A MIDI sound may take a
  //   moment to prepare: it then starts when it is ready, unless another
  //   sound has taken the channel meanwhile.
  // A file that cannot be decoded plays nothing; nothing is ever reported.
  virtual void playSoundFile(const QString &path, const QString &alias, SoundWait wait,
                             int pauseMs) = 0;
  // Stops and releases the sounds of all four channels.
  virtual void closeSounds() = 0;
  // Gets the sound files at paths ready to play (read and decoded, or
  // rendered in the background), so that their first play starts as soon
  // as a later one; what was prepared for other paths may be let go.
  // Missing files and other kinds are passed over.
  virtual void prepareSounds(const QStringList &) {}
  // Gets the audio output ready, so that the first sound does not open it.
  // The program's player (DeferredSoundPlayer) does it on a thread of its
  // own and returns at once.
  virtual void openOutput() {}

  // Plays a WAV held in memory on the speech channel, cutting off the speech
  // before it; volumePercent 0..100. False when nothing could be played.
  virtual bool playSpeech(const QByteArray &wav, int volumePercent) = 0;
  // Decodes a WAV that playSpeech is likely to be given soon (the same
  // bytes), so that it starts without decoding then.
  virtual void prepareSpeech(const QByteArray &) {}
  virtual void stopSpeech() = 0;
  virtual bool speechPlaying() const = 0;

  // Sounds turned out to play nothing: no audio output could be had.
  virtual bool unavailable() const { return false; }
  // Called once, on the program's thread, when the player finds that no
  // audio output can be had (the handler given last).
  // NOLINTNEXTLINE(performance-unnecessary-value-param): the players keep it
  virtual void setUnavailableHandler(std::function<void()>) {}
};

} // namespace soratobi
