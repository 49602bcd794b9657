#include "sound/SdlSoundPlayer.h"

#include "common/Logging.h"
#include "common/UiWait.h"
#include "sound/SdlPcm.h"
#include "sound/SoundFile.h"

#include <QFileInfo>

#include <SDL.h>
#include <SDL_mixer.h>

#include <dlfcn.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <utility>

namespace soratobi {

namespace {

Q_LOGGING_CATEGORY(lcSoundTiming, "soratobi.sound.timing", QtWarningMsg)

qint64 steadyNs() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// The moment a sound is asked for, when sounds are timed.
qint64 askedNow() { return lcSoundTiming().isDebugEnabled() ? steadyNs() : 0; }

// Extra time a synchronous wait allows beyond the sound's own length before
// it gives up on a device that does not advance.
constexpr int WaitSlackMs = 1000;
// The longest a synchronous MIDI sound waits for its rendering; a slower
// one starts when it is ready, without holding the program.
constexpr int RenderWaitMs = 60000;

QByteArray readSoundFile(const QString &path) {
  return SoundFile::read(path, SdlSoundPlayer::MaxFileBytes);
}

// SDL's own messages (the disk driver's notice, a driver's complaints) go
// to the program's log rather than straight to standard error.
void sdlMessage(void *, int, SDL_LogPriority, const char *message) {
  qCDebug(lcSound).noquote() << "SDL:" << message;
}

// ALSA's library reports through a handler of its own. SDL loads it at run
// time; opened here first, it is the same library, and stays loaded.
void alsaMessage(const char *file, int line, const char *function, int, const char *format, ...) {
  char text[512];
  va_list args;
  va_start(args, format);
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  qCDebug(lcSound).noquote() << QStringLiteral("ALSA: %1:%2 %3: %4")
                                    .arg(QString::fromLocal8Bit(file))
                                    .arg(line)
                                    .arg(QString::fromLocal8Bit(function),
                                         QString::fromLocal8Bit(text));
}

void routeLibraryMessages() {
  static bool routed = false;
  if (std::exchange(routed, true))
    return;
  SDL_LogSetOutputFunction(&sdlMessage, nullptr);
  using AlsaHandler = void (*)(const char *, int, const char *, int, const char *, ...);
  using SetAlsaHandler = int (*)(AlsaHandler);
  if (void *alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL))
    if (auto set = reinterpret_cast<SetAlsaHandler>(dlsym(alsa, "snd_lib_error_set_handler")))
      set(&alsaMessage);
}

} // namespace

SdlSoundPlayer::SdlSoundPlayer(UiWait &wait, const Clock *clock, std::unique_ptr<MidiRenderer> midi)
    : wait_(wait), clock_(clock ? *clock : systemClock_), midi_(std::move(midi)) {
  // At the rate asked of the device, so that a MIDI sound can stream.
  if (!midi_)
    midi_ = std::make_unique<MidiRenderer>(MidiRenderer::defaultSoundFonts(), DeviceFrequency);
  for (Slot &s : slots_)
    s.player = this;
}

SdlSoundPlayer::~SdlSoundPlayer() {
  logTimes();
  midiCache_.reset();
  for (int s = 0; s < SlotCount; ++s)
    release(s);
  if (device_ == Device::Open) {
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
}

bool SdlSoundPlayer::openDevice() {
  if (device_ != Device::NotTried)
    return device_ == Device::Open;
  if (tryOpenDevice())
    return true;
  device_ = Device::Failed;
  qCDebug(lcSound).noquote() << "no audio device:" << SDL_GetError();
  if (unavailable_)
    unavailable_();
  return false;
}

bool SdlSoundPlayer::tryOpenDevice() {
  device_ = Device::Failed;
  routeLibraryMessages();
  // Ctrl+C and the window system's end requests belong to Qt, not to SDL.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  SDL_SetHint(SDL_HINT_AUDIO_DEVICE_APP_NAME, "soratobi");
  // A WAV file cut short is refused rather than played in part.
  SDL_SetHint(SDL_HINT_WAVE_TRUNCATION, "verystrict");
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
    return false;
  if (Mix_OpenAudioDevice(DeviceFrequency, AUDIO_S16SYS, 2, BufferFrames, nullptr,
                          SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE) !=
      0) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  Uint16 format = AUDIO_S16SYS;
  Mix_QuerySpec(&frequency_, &format, &outChannels_);
  format_ = format;
  bytesPerSample_ = std::max(1, int(SDL_AUDIO_BITSIZE(format)) / 8);
  Mix_AllocateChannels(SlotCount);
  fadeFrames_ = std::max(1, frequency_ * FadeOutMs / 1000);
  Mix_Volume(-1, MIX_MAX_VOLUME);
  device_ = Device::Open;
  return true;
}

// Made at the first MIDI sound, once the device's format is known.
MidiRenderCache &SdlSoundPlayer::midiCache() {
  if (!midiCache_) {
    const bool native =
        midi_->sampleRate() == frequency_ && outChannels_ == 2 && format_ == AUDIO_S16SYS;
    midiCache_ = std::make_unique<MidiRenderCache>(
        std::move(midi_), [this](const WavData &pcm) { return toDeviceFormat(pcm); });
    // In the device's own format a sound plays while it renders.
    midiCache_->setStreaming(native);
    midiCache_->setReadyHandler([this](const MidiRenderCache::Key &key) {
      for (int c = 0; c < ChannelCount; ++c)
        if (pending_[size_t(c)] == key)
          startWhenRendered(c);
    });
  }
  return *midiCache_;
}

// On the render thread: reads only the device's format, fixed once the
// device is open, and converts without the mixer.
QByteArray SdlSoundPlayer::toDeviceFormat(const WavData &pcm) const {
  return SdlPcm::convert(pcm, SdlPcm::Format{format_, outChannels_, frequency_});
}

// On the audio thread, under the mixer's lock, before the channel is mixed:
// the samples fall linearly to silence over the fade, then stay silent.
void SdlSoundPlayer::fadeOut(int, void *stream, int len, void *slot) {
  auto &s = *static_cast<Slot *>(slot);
  if (s.askedNs.load(std::memory_order_relaxed) != 0 &&
      s.mixedNs.load(std::memory_order_relaxed) == 0)
    s.mixedNs.store(steadyNs(), std::memory_order_relaxed);
  if (s.stream) {
    // What is not rendered yet plays as silence.
    const qsizetype ready = s.stream->ready.load(std::memory_order_acquire);
    const bool complete = s.stream->complete.load(std::memory_order_acquire);
    if (s.streamed + len > ready) {
      const qsizetype from = std::max<qsizetype>(0, ready - s.streamed);
      std::memset(static_cast<char *>(stream) + from, 0, size_t(len - from));
    }
    s.streamed += len;
    if (complete && s.streamed >= ready)
      s.streamEnded.store(true);
  }
  int left = s.fadeLeft.load(std::memory_order_relaxed);
  if (left < 0)
    return;
  const SdlSoundPlayer *player = s.player;
  const int channels = player->outChannels_;
  const int total = player->fadeFrames_;
  auto *samples = static_cast<int16_t *>(stream);
  const int frames = len / int(sizeof(int16_t)) / channels;
  for (int f = 0; f < frames; ++f) {
    for (int c = 0; c < channels; ++c) {
      int16_t &v = samples[f * channels + c];
      v = int16_t(int(v) * left / total);
    }
    if (left > 0)
      --left;
  }
  s.fadeLeft.store(left, std::memory_order_relaxed);
}

void SdlSoundPlayer::release(int slot) {
  Slot &s = slots_[size_t(slot)];
  s.retiring = false;
  if (!s.chunk)
    return;
  // Halting takes the mixer's lock, so the chunk is no longer read after it.
  Mix_HaltChannel(slot);
  Mix_FreeChunk(s.chunk);
  s.chunk = nullptr;
  s.rendered.reset();
  s.stream.reset();
}

void SdlSoundPlayer::logTimes() {
  for (Slot &s : slots_) {
    const qint64 asked = s.askedNs.load(std::memory_order_relaxed);
    const qint64 mixed = s.mixedNs.load(std::memory_order_relaxed);
    if (asked == 0 || mixed == 0)
      continue;
    qCDebug(lcSoundTiming).noquote() << QStringLiteral("asked %1 mixed %2").arg(asked).arg(mixed);
    s.askedNs.store(0, std::memory_order_relaxed);
  }
}

void SdlSoundPlayer::reap() {
  logTimes();
  for (int slot = 0; slot < SlotCount; ++slot) {
    const Slot &s = slots_[size_t(slot)];
    if (s.retiring && (s.fadeLeft.load() == 0 || Mix_Playing(slot) == 0))
      release(slot);
    // A stream played out keeps its channel, as a finished sound does.
    else if (s.stream && s.streamEnded.load() && Mix_Playing(slot) != 0)
      Mix_HaltChannel(slot);
  }
}

void SdlSoundPlayer::close(int channel) {
  if (channel < 0 || channel >= ChannelCount)
    return;
  const auto c = size_t(channel);
  ++generation_[c];
  pending_[c].reset();
  const int slot = slotOf(channel);
  Slot &s = slots_[size_t(slot)];
  if (!s.chunk || s.retiring)
    return;
  if (!sounding(slot)) {
    release(slot);
    return;
  }
  // It fades out where it is; the channel's next sound takes the other
  // mixer channel.
  s.fadeLeft.store(fadeFrames_);
  s.retiring = true;
  active_[c] ^= 1;
}

Mix_Chunk *SdlSoundPlayer::decodeWav(const QByteArray &bytes) {
  if (bytes.isEmpty())
    return nullptr;
  SDL_RWops *rw = SDL_RWFromConstMem(bytes.constData(), int(bytes.size()));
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

bool SdlSoundPlayer::start(int channel, Mix_Chunk *chunk, MidiRenderCache::StreamSound stream) {
  if (!chunk)
    return false;
  const int slot = slotOf(channel);
  // A sound stopped twice in a fade's time is cut after all.
  release(slot);
  Slot &s = slots_[size_t(slot)];
  // Set while the mixer channel is halted, so never while its effect runs.
  s.chunk = chunk;
  s.stream = std::move(stream);
  s.fadeLeft.store(-1);
  s.askedNs.store(std::exchange(askedNs_, 0), std::memory_order_relaxed);
  s.mixedNs.store(0);
  s.streamed = 0;
  s.streamEnded.store(false);
  // In place before the first samples are mixed; the mixer drops a
  // channel's effects whenever its sound ends.
  Mix_UnregisterAllEffects(slot);
  Mix_RegisterEffect(slot, &SdlSoundPlayer::fadeOut, nullptr, &s);
  if (Mix_PlayChannel(slot, chunk, 0) != slot) {
    release(slot);
    return false;
  }
  return true;
}

bool SdlSoundPlayer::startStreaming(int channel, const MidiRenderCache::StreamSound &stream) {
  const qsizetype frame = qsizetype(outChannels_) * bytesPerSample_;
  const qsizetype bytes = stream ? stream->bytes.size() / frame * frame : 0;
  if (bytes <= 0 || bytes > qsizetype(UINT32_MAX))
    return false;
  Mix_Chunk *chunk = Mix_QuickLoad_RAW(
      reinterpret_cast<Uint8 *>(const_cast<char *>(stream->bytes.constData())), Uint32(bytes));
  if (!chunk)
    return false;
  return start(channel, chunk, stream);
}

bool SdlSoundPlayer::startMidi(int channel, const MidiRenderCache::Key &key) {
  if (const std::optional<MidiRenderCache::Sound> sound = midiCache().find(key)) {
    startRendered(channel, *sound);
    return true;
  }
  if (const MidiRenderCache::StreamSound stream = midiCache().streaming(key)) {
    startStreaming(channel, stream);
    return true;
  }
  return false;
}

bool SdlSoundPlayer::sounding(int slot) const {
  const Slot &s = slots_[size_t(slot)];
  return s.chunk && Mix_Playing(slot) != 0 && !(s.stream && s.streamEnded.load());
}

qint64 SdlSoundPlayer::slotMs(int slot) const {
  const Slot &s = slots_[size_t(slot)];
  if (!s.stream)
    return chunkMs(s.chunk);
  const qint64 bytesPerSecond = qint64(frequency_) * outChannels_ * bytesPerSample_;
  return bytesPerSecond > 0 ? qint64(s.stream->ready.load()) * 1000 / bytesPerSecond : 0;
}

bool SdlSoundPlayer::startRendered(int channel, const MidiRenderCache::Sound &sound) {
  // Whole sample frames of the device's format.
  const qsizetype frame = qsizetype(outChannels_) * bytesPerSample_;
  const qsizetype bytes = sound ? sound->size() / frame * frame : 0;
  if (bytes <= 0 || bytes > qsizetype(UINT32_MAX))
    return false;
  // The chunk plays from the kept sound without copying it and does not own
  // it; the channel holds the sound until the chunk is freed.
  Mix_Chunk *chunk = Mix_QuickLoad_RAW(
      reinterpret_cast<Uint8 *>(const_cast<char *>(sound->constData())), Uint32(bytes));
  if (!chunk)
    return false;
  if (!start(channel, chunk))
    return false;
  slots_[size_t(slotOf(channel))].rendered = sound;
  return true;
}

void SdlSoundPlayer::startWhenRendered(int channel) {
  auto &pending = pending_[size_t(channel)];
  if (!pending || !midiCache_)
    return;
  const MidiRenderCache::Key key = *pending;
  if (startMidi(channel, key))
    pending.reset();
}

void SdlSoundPlayer::playSoundFile(const QString &path, const QString &alias, SoundWait wait,
                                   int pauseMs) {
  const qint64 asked = askedNow();
  // No file: the channel plays on.
  if (path.isEmpty() || !QFileInfo(path).isFile())
    return;
  const int channel = SoundRules::channelOf(alias);
  if (channel < 0)
    return;
  // The channel's sound ends here.
  reap();
  close(channel);
  const auto c = size_t(channel);
  const quint64 mine = generation_[c];
  // The ending chooses the kind.
  const Kind kind = SoundRules::kindOf(path);
  if (kind == Kind::None)
    return;
  // Open. A MIDI sound rendered before starts at once; a new one starts
  // when its rendering is ready.
  if (openDevice()) {
    askedNs_ = asked;
    if (kind == Kind::Wav) {
      if (const MidiRenderCache::Sound ready = preparedWav(path))
        startRendered(channel, ready);
      else
        start(channel, decodeWav(readSoundFile(path)));
    } else {
      const MidiRenderCache::Key key = MidiRenderCache::Key::of(path);
      if (!startMidi(channel, key)) {
        pending_[c] = key;
        midiCache().request(key);
      }
    }
  }
  // Only a sound started now is timed.
  askedNs_ = 0;
  if (wait == SoundWait::NoWait)
    return;
  // Synchronous: through the rendering, until the end, then the pause.
  // Each wait ends early when another sound takes the channel.
  if (pending_[c])
    wait_.wait(RenderWaitMs, [this, channel, mine] {
      startWhenRendered(channel);
      return generation_[size_t(channel)] != mine || !pending_[size_t(channel)];
    });
  const int slot = slotOf(channel);
  if (generation_[c] == mine && chunkOf(channel)) {
    // The mixer is done with a sound a buffer before the device has played
    // it out: the sound's own length counts too (a stream's, once known).
    const bool stream = slots_[size_t(slot)].stream != nullptr;
    const qint64 limit = stream ? qint64(MidiRenderer::MaxSeconds) * 1000 : slotMs(slot);
    const qint64 started = clock_.elapsedMs();
    wait_.wait(int(std::min<qint64>(limit + WaitSlackMs, INT_MAX)),
               [this, channel, slot, mine, started] {
                 return generation_[size_t(channel)] != mine ||
                        (!sounding(slot) && clock_.elapsedMs() - started >= slotMs(slot));
               });
  }
  if (pauseMs > 0)
    wait_.wait(pauseMs);
}

void SdlSoundPlayer::prepareSounds(const QStringList &paths) {
  std::vector<PreparedWav> wavs;
  for (const QString &path : paths) {
    const Kind kind = SoundRules::kindOf(path);
    if (kind == Kind::None || path.isEmpty() || !QFileInfo(path).isFile() || !openDevice())
      continue;
    const MidiRenderCache::Key key = MidiRenderCache::Key::of(path);
    if (kind == Kind::Midi) {
      midiCache().request(key);
      continue;
    }
    if (std::any_of(wavs.cbegin(), wavs.cend(),
                    [&key](const PreparedWav &w) { return w.key == key; }))
      continue;
    if (MidiRenderCache::Sound sound = preparedWav(path)) {
      wavs.push_back({key, std::move(sound)});
      continue;
    }
    // Decoded into the device's format once; plays from the kept samples.
    if (MidiRenderCache::Sound sound = decodeToDevice(readSoundFile(path)))
      wavs.push_back({key, std::move(sound)});
  }
  preparedWavs_ = std::move(wavs);
}

MidiRenderCache::Sound SdlSoundPlayer::decodeToDevice(const QByteArray &wav) {
  Mix_Chunk *chunk = decodeWav(wav);
  if (!chunk)
    return {};
  auto sound = std::make_shared<const QByteArray>(reinterpret_cast<const char *>(chunk->abuf),
                                                  qsizetype(chunk->alen));
  Mix_FreeChunk(chunk);
  return sound;
}

void SdlSoundPlayer::prepareSpeech(const QByteArray &wav) {
  if (wav.isEmpty() || !openDevice())
    return;
  for (const PreparedSpeech &p : preparedSpeech_)
    if (p.wav.constData() == wav.constData() && p.wav.size() == wav.size())
      return;
  MidiRenderCache::Sound sound = decodeToDevice(wav);
  if (!sound)
    return;
  preparedSpeech_.push_front({wav, std::move(sound)});
  if (preparedSpeech_.size() > PreparedSpeechKept)
    preparedSpeech_.pop_back();
}

MidiRenderCache::Sound SdlSoundPlayer::preparedWav(const QString &path) const {
  if (preparedWavs_.empty())
    return {};
  const MidiRenderCache::Key key = MidiRenderCache::Key::of(path);
  for (const PreparedWav &w : preparedWavs_)
    if (w.key == key)
      return w.sound;
  return {};
}

void SdlSoundPlayer::closeSounds() {
  reap();
  for (int c = 0; c < 4; ++c)
    close(c);
}

bool SdlSoundPlayer::playSpeech(const QByteArray &wav, int volumePercent) {
  const qint64 asked = askedNow();
  reap();
  close(SpeechChannel);
  if (!openDevice())
    return false;
  Mix_Volume(slotOf(SpeechChannel), std::clamp(volumePercent, 0, 100) * MIX_MAX_VOLUME / 100);
  askedNs_ = asked;
  const auto prepared = std::find_if(
      preparedSpeech_.cbegin(), preparedSpeech_.cend(), [&wav](const PreparedSpeech &p) {
        return p.wav.constData() == wav.constData() && p.wav.size() == wav.size();
      });
  const bool started = prepared != preparedSpeech_.cend()
                           ? startRendered(SpeechChannel, prepared->sound)
                           : start(SpeechChannel, decodeWav(wav));
  askedNs_ = 0;
  return started;
}

void SdlSoundPlayer::stopSpeech() {
  logTimes();
  close(SpeechChannel);
}

bool SdlSoundPlayer::speechPlaying() const {
  return chunkOf(SpeechChannel) && Mix_Playing(slotOf(SpeechChannel)) != 0;
}

bool SdlSoundPlayer::isLoaded(const QString &alias) const {
  const int c = SoundRules::channelOf(alias);
  return c >= 0 && chunkOf(c) != nullptr;
}

bool SdlSoundPlayer::isRendering(const QString &alias) const {
  const int c = SoundRules::channelOf(alias);
  return c >= 0 && pending_[size_t(c)].has_value();
}

bool SdlSoundPlayer::isPlaying(const QString &alias) const {
  return isLoaded(alias) && sounding(slotOf(SoundRules::channelOf(alias)));
}

qint64 SdlSoundPlayer::lengthMs(const QString &alias) const {
  const int c = SoundRules::channelOf(alias);
  return c >= 0 && chunkOf(c) ? slotMs(slotOf(c)) : 0;
}

} // namespace soratobi
