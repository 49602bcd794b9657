#include "sound/OfflineSoundPlayer.h"

#include "common/Clock.h"
#include "common/UiWait.h"
#include "sound/SdlPcm.h"
#include "sound/SdlSoundPlayer.h"
#include "sound/SoundFile.h"
#include "sound/SoundRules.h"

#include <QFileInfo>

#include <SDL.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <utility>

namespace soratobi {

namespace {

using Kind = SoundRules::Kind;

// Samples in the device's format (native 16-bit) as numbers.
std::shared_ptr<const std::vector<int16_t>> toSamples(const QByteArray &bytes) {
  const qsizetype frames = bytes.size() / qsizetype(OfflineSoundPlayer::OutputChannels * 2);
  if (frames <= 0)
    return {};
  auto samples =
      std::make_shared<std::vector<int16_t>>(size_t(frames) * OfflineSoundPlayer::OutputChannels);
  std::memcpy(samples->data(), bytes.constData(), samples->size() * sizeof(int16_t));
  return samples;
}

} // namespace

OfflineSoundPlayer::OfflineSoundPlayer(UiWait &wait, const Clock &clock,
                                       std::unique_ptr<MidiRenderer> midi)
    : wait_(wait), clock_(clock), midi_(std::move(midi)) {
  current_.fill(-1);
  // The live player's renderer: its own rate, converted to the device's
  // after.
  if (!midi_)
    midi_ = std::make_unique<MidiRenderer>();
  // As the live player: a WAV file cut short is refused rather than played
  // in part.
  SDL_SetHint(SDL_HINT_WAVE_TRUNCATION, "verystrict");
}

OfflineSoundPlayer::~OfflineSoundPlayer() = default;

qint64 OfflineSoundPlayer::nowFrame() const { return clock_.elapsedMs() * FramesPerMs; }

void OfflineSoundPlayer::cut(int channel) {
  const auto c = size_t(channel);
  ++generation_[c];
  const qsizetype at = std::exchange(current_[c], -1);
  if (at < 0)
    return;
  Placed &p = entries_[size_t(at)].placed;
  p.frames = std::clamp<qint64>(nowFrame() - p.startFrame, 0, p.frames);
}

bool OfflineSoundPlayer::place(int channel, const QString &source, Samples samples, int volume) {
  if (!samples || samples->empty())
    return false;
  Placed p;
  p.channel = channel;
  p.source = source;
  p.startFrame = nowFrame();
  p.frames = qint64(samples->size()) / OutputChannels;
  p.volume = volume;
  current_[size_t(channel)] = qsizetype(entries_.size());
  entries_.push_back(Entry{std::move(p), std::move(samples)});
  return true;
}

OfflineSoundPlayer::Samples OfflineSoundPlayer::decodeFile(const QString &path) {
  ++decodes_;
  const SdlPcm::Format device = SdlPcm::deviceFormat();
  if (SoundRules::kindOf(path) == Kind::Wav)
    return toSamples(
        SdlPcm::decodeWav(SoundFile::read(path, SdlSoundPlayer::MaxFileBytes), device));
  // MIDI as the live player's render cache reads, renders and converts it.
  // A stop asked for ends a long rendering at its next block.
  WavData pcm;
  pcm.sampleRate = midi_->sampleRate();
  pcm.channels = 2;
  QList<int16_t> rendered;
  const bool sounded = midi_->renderBlocks(SoundFile::read(path, MidiRenderCache::MaxFileBytes),
                                           [&](const int16_t *s, qsizetype frames) {
                                             if (stop_ && stop_->load() != 0)
                                               return false;
                                             rendered.append(QList<int16_t>(s, s + frames * 2));
                                             return true;
                                           });
  if (!sounded || rendered.isEmpty() || (stop_ && stop_->load() != 0))
    return {};
  pcm.samples = std::move(rendered);
  return toSamples(SdlPcm::convert(pcm, device));
}

OfflineSoundPlayer::Samples OfflineSoundPlayer::decodedFile(const QString &path) {
  const MidiRenderCache::Key key = MidiRenderCache::Key::of(path);
  const auto known = std::find_if(decoded_.begin(), decoded_.end(),
                                  [&key](const Decoded &d) { return d.key.path == key.path; });
  if (known != decoded_.end() && known->key == key)
    return known->samples;
  Samples samples = decodeFile(path);
  if (known != decoded_.end())
    *known = Decoded{key, samples};
  else
    decoded_.push_back(Decoded{key, samples});
  return samples;
}

void OfflineSoundPlayer::playSoundFile(const QString &path, const QString &alias, SoundWait wait,
                                       int pauseMs) {
  // No file: the channel plays on.
  if (path.isEmpty() || !QFileInfo(path).isFile())
    return;
  const int channel = SoundRules::channelOf(alias);
  if (channel < 0)
    return;
  // The channel's sound ends here.
  cut(channel);
  const auto c = size_t(channel);
  const quint64 mine = generation_[c];
  if (SoundRules::kindOf(path) == Kind::None)
    return;
  // A MIDI sound starts at once too: the live program renders the sounds
  // of its options ahead, right after loading the settings, so by the
  // time a trip plays them they are ready.
  place(channel, path, decodedFile(path), FullVolume);
  if (wait == SoundWait::NoWait)
    return;
  // Synchronous: until the end, measured as the live player measures a
  // sound (its length in whole milliseconds), then the pause. The wait ends
  // early when another sound takes the channel.
  if (generation_[c] == mine && current_[c] >= 0) {
    const qint64 length = entries_[size_t(current_[c])].placed.frames * 1000 / SampleRate;
    const qint64 started = clock_.elapsedMs();
    if (length > 0)
      wait_.wait(int(std::min<qint64>(length, INT_MAX)), [this, channel, mine, length, started] {
        return generation_[size_t(channel)] != mine || clock_.elapsedMs() - started >= length;
      });
  }
  if (pauseMs > 0)
    wait_.wait(pauseMs);
}

void OfflineSoundPlayer::closeSounds() {
  for (int c = 0; c < SpeechChannel; ++c)
    cut(c);
}

void OfflineSoundPlayer::prepareSounds(const QStringList &paths) {
  for (const QString &path : paths)
    if (SoundRules::kindOf(path) != Kind::None && !path.isEmpty() && QFileInfo(path).isFile())
      decodedFile(path);
}

bool OfflineSoundPlayer::playSpeech(const QByteArray &wav, int volumePercent) {
  cut(SpeechChannel);
  // Mix_Volume's scale.
  const int volume = std::clamp(volumePercent, 0, 100) * FullVolume / 100;
  return place(SpeechChannel, QStringLiteral("speech"),
               toSamples(SdlPcm::decodeWav(wav, SdlPcm::deviceFormat())), volume);
}

void OfflineSoundPlayer::stopSpeech() { cut(SpeechChannel); }

bool OfflineSoundPlayer::speechPlaying() const {
  const qsizetype at = current_[SpeechChannel];
  if (at < 0)
    return false;
  const Placed &p = entries_[size_t(at)].placed;
  return nowFrame() < p.startFrame + p.frames;
}

std::vector<OfflineSoundPlayer::Placed> OfflineSoundPlayer::placedSounds() const {
  std::vector<Placed> out;
  out.reserve(entries_.size());
  for (const Entry &e : entries_)
    out.push_back(e.placed);
  return out;
}

qint64 OfflineSoundPlayer::lastSoundEndMs() const {
  qint64 end = 0;
  for (const Entry &e : entries_)
    end = std::max(end, (e.placed.startFrame + e.placed.frames + FramesPerMs - 1) / FramesPerMs);
  return end;
}

WavData OfflineSoundPlayer::mix(qint64 totalMs) const {
  WavData out;
  out.sampleRate = SampleRate;
  out.channels = OutputChannels;
  const qint64 frames = std::max<qint64>(totalMs, 0) * FramesPerMs;
  out.samples.resize(qsizetype(frames * OutputChannels));
  mixWindow(0, frames, out.samples.data());
  return out;
}

void OfflineSoundPlayer::mixWindow(qint64 from, qint64 frames, int16_t *out) const {
  std::fill_n(out, frames * OutputChannels, int16_t(0));
  const qint64 end = from + frames;
  // Channel by channel in the mixer's order: a sum that clips stays clipped
  // for the channels after it, as in the device's buffer.
  for (int channel = 0; channel < ChannelCount; ++channel)
    for (const Entry &e : entries_) {
      const Placed &p = e.placed;
      if (p.channel != channel || !e.samples)
        continue;
      const qint64 first = std::max({p.startFrame, from, qint64(0)});
      const qint64 last = std::min(p.startFrame + p.frames, end);
      const int16_t *sound = e.samples->data();
      for (qint64 i = first * OutputChannels; i < last * OutputChannels; ++i) {
        // SDL's ADJUST_VOLUME: the sample times the volume over 128,
        // truncated towards zero.
        const int adjusted = sound[i - p.startFrame * OutputChannels] * p.volume / FullVolume;
        int16_t &t = out[i - from * OutputChannels];
        t = int16_t(std::clamp(t + adjusted, int(INT16_MIN), int(INT16_MAX)));
      }
    }
}

void OfflineSoundPlayer::releaseBefore(qint64 frame) {
  for (Entry &e : entries_)
    if (e.samples && e.placed.startFrame + e.placed.frames <= frame)
      e.samples.reset();
}

} // namespace soratobi
