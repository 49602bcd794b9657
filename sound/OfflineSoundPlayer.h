#pragma once

#include "sound/MidiRenderCache.h"
#include "sound/MidiRenderer.h"
#include "sound/SoundPlayer.h"
#include "sound/WavData.h"

#include <QString>

#include <array>
#include <atomic>
#include <memory>
#include <vector>

namespace soratobi {

class Clock;
class UiWait;

// A sound player without a device, on a virtual timeline: each sound is
// placed at the clock's moment of its play (48 samples a millisecond, frame
// 0 at the clock's 0) and cut where the live player would stop it, and
// mix() gives the track the live program would have played, in the format
// it asks of its device (48 kHz, stereo, 16-bit).
//
// The rules are those of SdlSoundPlayer: the four channels "S1".."S4" and
// the speech channel each hold one sound; a missing file leaves the channel
// playing, any other play cuts it off; WAV files are read and converted by
// SDL as SDL_mixer loads them, MIDI files rendered by FluidSynth and
// converted as the live player converts them. Decoded sounds are kept by
// file (path, size and modification time).
//
// A synchronous play waits on the virtual clock for the sound's own length
// and the pause, through the UiWait given, so the frames of that time pass
// while it sounds.
class OfflineSoundPlayer : public SoundPlayer {
public:
  static constexpr int SampleRate = 48000;
  static constexpr int OutputChannels = 2;
  static constexpr int FramesPerMs = SampleRate / 1000;
  // Channels 0..3 are "S1".."S4"; speech has the next.
  static constexpr int SpeechChannel = 4;
  static constexpr int ChannelCount = 5;
  // SDL_mixer's full volume, the channel volume of S1..S4.
  static constexpr int FullVolume = 128;

  // A sound on the timeline. source is the file's path, or "speech".
  struct Placed {
    int channel = 0;
    QString source;
    qint64 startFrame = 0;
    // The frames that sound: the whole sound, or up to where it was cut.
    qint64 frames = 0;
    // 0..FullVolume.
    int volume = FullVolume;
    bool operator==(const Placed &) const = default;
  };

  // wait holds the trip during synchronous sounds; clock is the virtual
  // time. midi renders MIDI files (the system's soundfont when not given).
  OfflineSoundPlayer(UiWait &wait, const Clock &clock,
                     std::unique_ptr<MidiRenderer> midi = nullptr);
  ~OfflineSoundPlayer() override;
  OfflineSoundPlayer(const OfflineSoundPlayer &) = delete;
  OfflineSoundPlayer &operator=(const OfflineSoundPlayer &) = delete;

  void playSoundFile(const QString &path, const QString &alias, SoundWait wait,
                     int pauseMs) override;
  void closeSounds() override;
  // Decodes the WAV files and renders the MIDI files now, so that the
  // trip's first sounds do not stop to make them.
  void prepareSounds(const QStringList &paths) override;

  bool playSpeech(const QByteArray &wav, int volumePercent) override;
  void stopSpeech() override;
  bool speechPlaying() const override;

  // Every sound placed so far, in the order they were played.
  std::vector<Placed> placedSounds() const;
  // Where the last sound to end (speech or any channel's) ends as things
  // stand, in milliseconds rounded up; 0 when nothing played.
  qint64 lastSoundEndMs() const;
  // The first totalMs milliseconds of the track (totalMs * 48 frames): each
  // placed sound at its channel's volume, the channels added in the mixer's
  // order and clipped to 16 bits after each, as SDL_MixAudioFormat does.
  WavData mix(qint64 totalMs) const;
  // The same track's frames from..from + frames (each frame two samples)
  // into out, exactly as mix() has them there: a long track mixed a window
  // at a time.
  void mixWindow(qint64 from, qint64 frames, int16_t *out) const;
  // The samples of the sounds that ended before frame are let go: a track
  // mixed up to there needs them no more. placedSounds() still tells them;
  // mix() and mixWindow() are then only right from frame on.
  void releaseBefore(qint64 frame);
  // Looked at while a MIDI file is rendered: when it is set (not 0), the
  // rendering stops and the sound is not played.
  void setStop(const std::atomic<int> *stop) { stop_ = stop; }
  // Sound files decoded or rendered so far.
  int decodedFiles() const { return decodes_; }

private:
  // Interleaved 16-bit stereo at 48 kHz; shared by the plays of one file.
  using Samples = std::shared_ptr<const std::vector<int16_t>>;
  struct Entry {
    Placed placed;
    // The whole sound.
    Samples samples;
  };
  struct Decoded {
    MidiRenderCache::Key key;
    Samples samples;
  };

  qint64 nowFrame() const;
  // The channel's sound ends now.
  void cut(int channel);
  // Places samples on channel at the current moment; false when there is
  // nothing to play.
  bool place(int channel, const QString &source, Samples samples, int volume);
  // The file decoded or rendered, kept for its next play.
  Samples decodedFile(const QString &path);
  Samples decodeFile(const QString &path);

  UiWait &wait_;
  const Clock &clock_;
  std::unique_ptr<MidiRenderer> midi_;
  std::vector<Entry> entries_;
  // Index in entries_ of each channel's sound, -1 for none.
  std::array<qsizetype, ChannelCount> current_;
  // Counts the sounds each channel was given: a wait ends when its sound
  // has been replaced.
  std::array<quint64, ChannelCount> generation_{};
  std::vector<Decoded> decoded_;
  int decodes_ = 0;
  const std::atomic<int> *stop_ = nullptr;
};

} // namespace soratobi
