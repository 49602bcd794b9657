#pragma once

#include "common/Clock.h"
#include "sound/MidiRenderCache.h"
#include "sound/MidiRenderer.h"
#include "sound/SoundPlayer.h"
#include "sound/SoundRules.h"

#include <QString>

#include <array>
#include <atomic>
#include <deque>
#include <memory>
#include <vector>

struct Mix_Chunk;

namespace soratobi {

class UiWait;

// The sound player over SDL2_mixer: the channels "S1".."S4" and the speech
// channel are mixer channels, each holding at most one decoded sound. The
// audio device is opened at the first sound; when no device can be opened
// sounds are not played, silently.
//
// MIDI files are rendered on a thread of their own and kept for the next
// play (MidiRenderCache). A MIDI sound that is still rendering holds its
// channel as a sound would: it starts when it is ready, unless another
// sound or closeSounds took the channel meanwhile. A play that does not
// wait returns at once; one that waits, waits through the rendering too.
//
// A sound that is stopped (by the next sound on its channel, stopSpeech or
// closeSounds) is not cut but fades out over FadeOutMs on a mixer channel
// of its own, while the channel's next sound already starts on the other
// one: each channel has two mixer channels and takes turns with them.
//
// With the debug messages of soratobi.sound.timing on, each sound started
// is logged with the moments, on the steady clock in nanoseconds, that it
// was asked for and that the mixer first took it ("asked 1234 mixed 5678"),
// at the next sound, at a stop or when the player goes.
//
// SDL's mixer is one per process: keep one player alive at a time.
class SdlSoundPlayer : public SoundPlayer {
public:
  // The rate asked of the device: Open JTalk's own, so speech plays without
  // resampling.
  static constexpr int DeviceFrequency = 48000;
  // The device's buffer, under 6 ms: a sound started between two buffers
  // is mixed into the next one, so half a buffer on average passes from a
  // press to its sound.
  static constexpr int BufferFrames = 256;
  // How long a stopped sound takes to fade to silence. A cut at full scale
  // is a step of up to 65535 from one sample to the next; over 3 ms (144
  // frames at 48 kHz) a linear fall adds at most 228 to each step, far below
  // the steps of speech or a chime themselves (speech's largest are several
  // times that), so nothing clicks. It is shorter than a device buffer, so ■
  // is silent within the buffer after the one playing.
  static constexpr int FadeOutMs = 3;
  // The biggest sound file read; bigger ones play nothing.
  static constexpr qint64 MaxFileBytes = qint64(256) << 20;

  // wait holds the program during synchronous sounds; clock (the system's
  // when not given) measures them.
  explicit SdlSoundPlayer(UiWait &wait, const Clock *clock = nullptr,
                          std::unique_ptr<MidiRenderer> midi = nullptr);
  ~SdlSoundPlayer() override;
  SdlSoundPlayer(const SdlSoundPlayer &) = delete;
  SdlSoundPlayer &operator=(const SdlSoundPlayer &) = delete;

  void playSoundFile(const QString &path, const QString &alias, SoundWait wait,
                     int pauseMs) override;
  void closeSounds() override;
  // Opens the device, decodes the WAV files and has the MIDI files
  // rendered. The decoded WAV sounds of earlier calls are let go.
  void prepareSounds(const QStringList &paths) override;
  // Opens the device now. The player may be made and opened on one thread
  // and used from then on on another; a device that does not open is told
  // to the handler set by then, if any.
  void openOutput() override { openDevice(); }

  bool playSpeech(const QByteArray &wav, int volumePercent) override;
  // Keeps the decoded speech of the last few WAVs prepared.
  void prepareSpeech(const QByteArray &wav) override;
  void stopSpeech() override;
  bool speechPlaying() const override;

  // What a channel holds: a sound is loaded (its "device" is open), and it
  // is still sounding. Unknown aliases hold nothing.
  bool isLoaded(const QString &alias) const;
  bool isPlaying(const QString &alias) const;
  // A MIDI sound waits for its rendering on the channel.
  bool isRendering(const QString &alias) const;
  // The loaded sound's length, 0 when none.
  qint64 lengthMs(const QString &alias) const;
  // MIDI renderings finished so far.
  int midiRenders() const { return midiCache_ ? midiCache_->renderCount() : 0; }
  // WAV sounds decoded ahead and kept.
  int preparedWavs() const { return int(preparedWavs_.size()); }
  // Speech decoded ahead and kept.
  int preparedSpeech() const { return int(preparedSpeech_.size()); }
  // The audio device could be opened.
  bool deviceOpen() const { return device_ == Device::Open; }
  bool unavailable() const override { return device_ == Device::Failed; }
  void setUnavailableHandler(std::function<void()> handler) override {
    unavailable_ = std::move(handler);
  }

private:
  enum class Device { NotTried, Open, Failed };
  using Kind = SoundRules::Kind;
  static constexpr int SpeechChannel = 4;
  static constexpr int ChannelCount = 5;
  static constexpr int SlotCount = 2 * ChannelCount;

  // One mixer channel. The fade is asked for on the program's thread and
  // carried out sample by sample on the audio thread (fadeOut).
  struct Slot {
    Mix_Chunk *chunk = nullptr;
    // The rendered MIDI sound or prepared samples the chunk plays from,
    // kept while it does.
    MidiRenderCache::Sound rendered;
    // A MIDI sound played while it renders, and how much of it the mixer
    // has taken (on the audio thread); it has played out once the rendering
    // is over and the mixer has passed its end.
    MidiRenderCache::StreamSound stream;
    qsizetype streamed = 0;
    std::atomic<bool> streamEnded{false};
    // Frames of the fade still to go; -1 while the sound plays on.
    std::atomic<int> fadeLeft{-1};
    // A stopped sound still fading.
    bool retiring = false;
    // The device's format and the fade's length, for the audio thread.
    const SdlSoundPlayer *player = nullptr;
    // When the sound was asked for (0: not timed) and when the mixer first
    // took it (0: not yet; set on the audio thread).
    std::atomic<qint64> askedNs{0};
    std::atomic<qint64> mixedNs{0};
  };
  static void fadeOut(int mixerChannel, void *stream, int len, void *slot);

  bool openDevice();
  bool tryOpenDevice();
  MidiRenderCache &midiCache();
  QByteArray toDeviceFormat(const WavData &pcm) const;
  // The mixer channel a channel plays on now.
  int slotOf(int channel) const { return 2 * channel + active_[size_t(channel)]; }
  // The sound the channel holds (not one fading out), or nullptr.
  Mix_Chunk *chunkOf(int channel) const {
    const Slot &s = slots_[size_t(slotOf(channel))];
    return s.retiring ? nullptr : s.chunk;
  }
  void close(int channel);
  // Halts the mixer channel and frees its sound.
  void release(int slot);
  // Frees the sounds whose fade is over.
  void reap();
  Mix_Chunk *decodeWav(const QByteArray &bytes);
  // Logs the timed sounds the mixer has taken.
  void logTimes();
  qint64 chunkMs(const Mix_Chunk *chunk) const;
  bool start(int channel, Mix_Chunk *chunk, MidiRenderCache::StreamSound stream = {});
  bool startRendered(int channel, const MidiRenderCache::Sound &sound);
  bool startStreaming(int channel, const MidiRenderCache::StreamSound &stream);
  // Starts the channel's MIDI sound from what the cache has of key, whole
  // or still rendering; false when it has nothing yet.
  bool startMidi(int channel, const MidiRenderCache::Key &key);
  // The mixer channel's sound is still heard (a stream until its end).
  bool sounding(int slot) const;
  // The length of the mixer channel's sound as far as it is known.
  qint64 slotMs(int slot) const;
  // The WAV file at path decoded ahead, when it has not changed since.
  MidiRenderCache::Sound preparedWav(const QString &path) const;
  // Starts the channel's MIDI sound if its rendering is ready.
  void startWhenRendered(int channel);

  UiWait &wait_;
  std::function<void()> unavailable_;
  SystemClock systemClock_;
  const Clock &clock_;
  std::unique_ptr<MidiRenderer> midi_;
  Device device_ = Device::NotTried;
  int frequency_ = DeviceFrequency;
  unsigned short format_ = 0;
  int outChannels_ = 2;
  int bytesPerSample_ = 2;
  int fadeFrames_ = 0;
  // When the sound being started was asked for, while it is timed.
  qint64 askedNs_ = 0;
  std::array<Slot, SlotCount> slots_{};
  // Which of its two mixer channels each channel plays on.
  std::array<int, ChannelCount> active_{};
  // The MIDI file each channel waits for.
  std::array<std::optional<MidiRenderCache::Key>, ChannelCount> pending_{};
  // Counts the sounds each channel was given: a wait ends when its sound
  // has been replaced.
  std::array<quint64, ChannelCount> generation_{};
  std::unique_ptr<MidiRenderCache> midiCache_;
  struct PreparedWav {
    MidiRenderCache::Key key;
    MidiRenderCache::Sound sound;
  };
  std::vector<PreparedWav> preparedWavs_;
  // Known by the very bytes given: holding them keeps their address to them.
  struct PreparedSpeech {
    QByteArray wav;
    MidiRenderCache::Sound sound;
  };
  static constexpr size_t PreparedSpeechKept = 4;
  std::deque<PreparedSpeech> preparedSpeech_; // newest first
  // The WAV's samples in the device's format, or nothing.
  MidiRenderCache::Sound decodeToDevice(const QByteArray &wav);
};

} // namespace soratobi
