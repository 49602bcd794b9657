#include "sound/SdlSoundPlayer.h"

#include "companion/UiWait.h"

#include <QFile>
#include <QFileInfo>

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <climits>

namespace {

// Extra time a synchronous wait allows beyond the sound's own length before
// it gives up on a device that does not advance.
constexpr int WaitSlackMs = 1000;

QByteArray readSoundFile(const QString &path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly) || f.size() > SdlSoundPlayer::MaxFileBytes)
    return {};
  return f.read(SdlSoundPlayer::MaxFileBytes);
}

} // namespace

SdlSoundPlayer::SdlSoundPlayer(UiWait &wait, const Clock *clock, std::unique_ptr<MidiRenderer> midi)
    : wait_(wait), clock_(clock ? *clock : systemClock_), midi_(std::move(midi)) {
  if (!midi_)
    midi_ = std::make_unique<MidiRenderer>();
}

SdlSoundPlayer::~SdlSoundPlayer() {
  for (int c = 0; c < ChannelCount; ++c)
    close(c);
  if (device_ == Device::Open) {
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
}

bool SdlSoundPlayer::openDevice() {
  if (device_ != Device::NotTried)
    return device_ == Device::Open;
  device_ = Device::Failed;
  // Ctrl+C and the window system's end requests belong to Qt, not to SDL.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  SDL_SetHint(SDL_HINT_AUDIO_DEVICE_APP_NAME, "soratobi");
  // A WAV file cut short is refused rather than played in part.
  SDL_SetHint(SDL_HINT_WAVE_TRUNCATION, "verystrict");
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
    return false;
  if (Mix_OpenAudioDevice(44100, AUDIO_S16SYS, 2, 1024, nullptr,
                          SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE) !=
      0) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  Uint16 format = AUDIO_S16SYS;
  Mix_QuerySpec(&frequency_, &format, &outChannels_);
  bytesPerSample_ = std::max(1, int(SDL_AUDIO_BITSIZE(format)) / 8);
  Mix_AllocateChannels(ChannelCount);
  Mix_Volume(-1, MIX_MAX_VOLUME);
  device_ = Device::Open;
  return true;
}

void SdlSoundPlayer::close(int channel) {
  if (channel < 0 || channel >= ChannelCount || !chunks_[size_t(channel)])
    return;
  // Halting takes the mixer's lock, so the chunk is no longer read after it.
  Mix_HaltChannel(channel);
  Mix_FreeChunk(chunks_[size_t(channel)]);
  chunks_[size_t(channel)] = nullptr;
}

Mix_Chunk *SdlSoundPlayer::decode(const QByteArray &bytes, Kind kind) {
  if (bytes.isEmpty())
    return nullptr;
  QByteArray wav;
  if (kind == Kind::Midi) {
    const WavData pcm = midi_->render(bytes);
    if (pcm.samples.isEmpty())
      return nullptr;
    wav = pcm.toWav();
  }
  const QByteArray &data = kind == Kind::Midi ? wav : bytes;
  SDL_RWops *rw = SDL_RWFromConstMem(data.constData(), int(data.size()));
  if (!rw)
    return nullptr;
  // The chunk gets its own converted copy of the samples.
  return Mix_LoadWAV_RW(rw, 1);
}

qint64 SdlSoundPlayer::chunkMs(const Mix_Chunk *chunk) const {
  if (!chunk)
    return 0;
  const qint64 bytesPerSecond = qint64(frequency_) * outChannels_ * bytesPerSample_;
  return bytesPerSecond > 0 ? qint64(chunk->alen) * 1000 / bytesPerSecond : 0;
}

bool SdlSoundPlayer::start(int channel, Mix_Chunk *chunk) {
  if (!chunk)
    return false;
  chunks_[size_t(channel)] = chunk;
  if (Mix_PlayChannel(channel, chunk, 0) != channel) {
    close(channel);
    return false;
  }
  return true;
}

void SdlSoundPlayer::PlaySoundFile(const QString &path, const QString &alias, int16_t synchronous,
                                   int16_t pauseMs) {
  // 1. No file: the channel plays on.
  if (path.isEmpty() || !QFileInfo(path).isFile())
    return;
  const int channel = SoundRules::channelOf(alias);
  if (channel < 0)
    return;
  // 2. The channel's sound ends here.
  close(channel);
  // 3. The ending chooses the kind.
  const Kind kind = SoundRules::kindOf(path);
  if (kind == Kind::None)
    return;
  // 4. Open.
  bool playing = false;
  if (openDevice())
    playing = start(channel, decode(readSoundFile(path), kind));
  if (synchronous == 0)
    return;
  // 5. Synchronous: until the end, then the pause.
  if (playing) {
    // The mixer is done with a sound a buffer before the device has played
    // it out: the sound's own length counts too.
    const qint64 length = chunkMs(chunks_[size_t(channel)]);
    const qint64 started = clock_.elapsedMs();
    wait_.wait(int(std::min<qint64>(length + WaitSlackMs, INT_MAX)),
               [this, channel, length, started] {
                 return Mix_Playing(channel) == 0 && clock_.elapsedMs() - started >= length;
               });
  }
  if (pauseMs > 0)
    wait_.wait(pauseMs);
}

void SdlSoundPlayer::CloseSounds() {
  for (int c = 0; c < 4; ++c)
    close(c);
}

bool SdlSoundPlayer::playSpeech(const QByteArray &wav, int volumePercent) {
  close(SpeechChannel);
  if (!openDevice())
    return false;
  Mix_Volume(SpeechChannel, std::clamp(volumePercent, 0, 100) * MIX_MAX_VOLUME / 100);
  return start(SpeechChannel, decode(wav, Kind::Wav));
}

void SdlSoundPlayer::stopSpeech() { close(SpeechChannel); }

bool SdlSoundPlayer::speechPlaying() const {
  return chunks_[SpeechChannel] && Mix_Playing(SpeechChannel) != 0;
}

bool SdlSoundPlayer::isLoaded(const QString &alias) const {
  const int c = SoundRules::channelOf(alias);
  return c >= 0 && chunks_[size_t(c)] != nullptr;
}

bool SdlSoundPlayer::isPlaying(const QString &alias) const {
  return isLoaded(alias) && Mix_Playing(SoundRules::channelOf(alias)) != 0;
}

qint64 SdlSoundPlayer::lengthMs(const QString &alias) const {
  const int c = SoundRules::channelOf(alias);
  return c >= 0 ? chunkMs(chunks_[size_t(c)]) : 0;
}
