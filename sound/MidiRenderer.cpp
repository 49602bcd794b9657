#include "sound/MidiRenderer.h"

#include "common/Logging.h"
#include "common/SystemPaths.h"

#include <QFileInfo>

#include <fluidsynth.h>

#include <algorithm>
#include <cmath>
#include <deque>
#include <vector>

namespace soratobi {

namespace {

constexpr int BlockFrames = 512;
// Rendered sounds are brought to this peak level, like a normalised WAV.
constexpr float TargetPeak = 0.8f;
constexpr float MaxBoost = 8.0f;
// A peak below this (about -80 dB) is silence.
constexpr float SilentPeak = 1e-4f;

// Hands a player to FluidSynth for one rendering and takes it back.
class PlayerGuard {
public:
  explicit PlayerGuard(fluid_synth_t *synth) : synth_(synth), player_(new_fluid_player(synth)) {}
  ~PlayerGuard() {
    if (player_) {
      fluid_player_stop(player_);
      delete_fluid_player(player_);
    }
    fluid_synth_system_reset(synth_);
  }
  fluid_player_t *get() const { return player_; }

private:
  fluid_synth_t *synth_;
  fluid_player_t *player_;
};

// FluidSynth's messages go to the program's log, not to standard error.
void fluidMessage(int, const char *message, void *) {
  qCDebug(lcSound).noquote() << "FluidSynth:" << message;
}

void routeFluidLog() {
  for (int level = FLUID_PANIC; level < LAST_LOG_LEVEL; ++level)
    fluid_set_log_function(level, &fluidMessage, nullptr);
}

} // namespace

// The synthesiser with its settings and soundfont.
struct MidiRenderer::Synth {
  fluid_settings_t *settings = nullptr;
  fluid_synth_t *synth = nullptr;
  ~Synth() {
    if (synth)
      delete_fluid_synth(synth);
    if (settings)
      delete_fluid_settings(settings);
  }
};

MidiRenderer::MidiRenderer(QStringList soundFonts, int sampleRate)
    : soundFonts_(std::move(soundFonts)), sampleRate_(sampleRate) {}

MidiRenderer::~MidiRenderer() = default;

QStringList MidiRenderer::defaultSoundFonts() { return SystemPaths().soundFonts(); }

MidiRenderer::Synth *MidiRenderer::ensureSynth() {
  if (synth_ || failed_)
    return synth_.get();
  failed_ = true;
  const auto font = std::find_if(soundFonts_.cbegin(), soundFonts_.cend(),
                                 [](const QString &f) { return QFileInfo(f).isFile(); });
  if (font == soundFonts_.cend()) {
    qCWarning(lcSound).noquote() << QStringLiteral("no soundfont (%1); MIDI sounds are silent")
                                        .arg(soundFonts_.join(QStringLiteral(", ")));
    return nullptr;
  }
  routeFluidLog();
  auto s = std::make_unique<Synth>();
  s->settings = new_fluid_settings();
  if (!s->settings)
    return nullptr;
  fluid_settings_setnum(s->settings, "synth.sample-rate", sampleRate_);
  // The player's clock is the rendered samples, not the wall clock: the
  // piece renders as fast as the machine can.
  fluid_settings_setstr(s->settings, "player.timing-source", "sample");
  fluid_settings_setint(s->settings, "synth.lock-memory", 0);
  fluid_settings_setnum(s->settings, "synth.gain", 1.0);
  s->synth = new_fluid_synth(s->settings);
  if (!s->synth ||
      fluid_synth_sfload(s->synth, font->toLocal8Bit().constData(), 1) == FLUID_FAILED) {
    qCWarning(lcSound).noquote()
        << QStringLiteral("the soundfont %1 does not load; MIDI sounds are silent").arg(*font);
    return nullptr;
  }
  failed_ = false;
  synth_ = std::move(s);
  return synth_.get();
}

WavData MidiRenderer::render(const QByteArray &midi, const std::atomic<bool> *cancel) {
  WavData out;
  out.sampleRate = sampleRate_;
  out.channels = 2;
  QList<int16_t> samples;
  const bool sounded = renderBlocks(
      midi,
      [&samples](const int16_t *s, qsizetype frames) {
        const qsizetype at = samples.size();
        samples.resize(at + frames * 2);
        std::copy_n(s, frames * 2, samples.begin() + at);
        return true;
      },
      cancel);
  if (sounded)
    out.samples = std::move(samples);
  return out;
}

namespace {

// A rendered block waiting to be handed on, with the gain it gets: from
// gainFrom at its first frame to gainTo at its last.
struct PendingBlock {
  std::vector<float> pcm; // interleaved stereo
  float gainFrom = 1.0f;
  float gainTo = 1.0f;
};

} // namespace

bool MidiRenderer::renderBlocks(const QByteArray &midi, const Sink &sink,
                                const std::atomic<bool> *cancel) {
  Synth *s = midi.startsWith("MThd") ? ensureSynth() : nullptr;
  if (!s)
    return false;
  fluid_synth_t *synth = s->synth;

  PlayerGuard player(synth);
  if (!player.get() ||
      fluid_player_add_mem(player.get(), midi.constData(), size_t(midi.size())) != FLUID_OK ||
      fluid_player_play(player.get()) != FLUID_OK)
    return false;

  const qint64 maxFrames = qint64(MaxSeconds) * sampleRate_;
  const float quietRatio = float(std::pow(10.0, TailQuietDb / 20.0));
  const qint64 tailFrames = qint64(TailQuietMs) * sampleRate_ / 1000;
  // The last 20 ms fade out, so a cut tail does not click: that many blocks
  // stay behind the synthesiser.
  const size_t endFadeFrames = size_t(sampleRate_ / 50);
  const size_t held = (endFadeFrames + BlockFrames - 1) / BlockFrames + 1;
  std::vector<float> left(BlockFrames), right(BlockFrames);
  std::deque<PendingBlock> pending;
  std::vector<int16_t> out(size_t(BlockFrames) * 2);
  float peak = 0.0f;
  float gain = MaxBoost;
  bool stopped = false;
  const auto handOn = [&](const PendingBlock &b) {
    const size_t frames = b.pcm.size() / 2;
    for (size_t f = 0; f < frames; ++f) {
      const float g = b.gainFrom + (b.gainTo - b.gainFrom) * float(f + 1) / float(frames);
      for (size_t c = 0; c < 2; ++c)
        out[f * 2 + c] =
            int16_t(std::lround(std::clamp(b.pcm[f * 2 + c] * g, -1.0f, 1.0f) * 32767.0f));
    }
    if (!stopped && !sink(out.data(), qsizetype(frames)))
      stopped = true;
  };
  // Frames since the level last rose above the quiet line.
  qint64 quietFrames = 0;
  for (qint64 frames = 0; frames < maxFrames && !stopped; frames += BlockFrames) {
    if (cancel && cancel->load(std::memory_order_relaxed))
      return false;
    // The player reports playing while notes still ring: the piece is over
    // once it has passed its last tick.
    const int total = fluid_player_get_total_ticks(player.get());
    const bool done = fluid_player_get_status(player.get()) != FLUID_PLAYER_PLAYING ||
                      (total > 0 && fluid_player_get_current_tick(player.get()) >= total);
    if (done && fluid_synth_get_active_voice_count(synth) == 0)
      break;
    if (fluid_synth_write_float(synth, BlockFrames, left.data(), 0, 1, right.data(), 0, 1) !=
        FLUID_OK)
      break;
    // A file the player could not read has no ticks; what sounds then is
    // only the reverb of the piece before.
    if (fluid_player_get_total_ticks(player.get()) <= 0)
      return false;
    PendingBlock block;
    block.pcm.resize(size_t(BlockFrames) * 2);
    float blockPeak = 0.0f;
    for (int i = 0; i < BlockFrames; ++i) {
      block.pcm[size_t(i) * 2] = left[size_t(i)];
      block.pcm[size_t(i) * 2 + 1] = right[size_t(i)];
      blockPeak = std::max({blockPeak, std::fabs(left[size_t(i)]), std::fabs(right[size_t(i)])});
    }
    if (!std::isfinite(blockPeak))
      return false;
    peak = std::max(peak, blockPeak);
    // A louder block lowers the gain; the block before it leads down to it.
    if (blockPeak >= SilentPeak && gain * blockPeak > TargetPeak) {
      const float lower = TargetPeak / blockPeak;
      if (!pending.empty())
        pending.back().gainTo = lower;
      gain = lower;
    }
    block.gainFrom = block.gainTo = gain;
    pending.push_back(std::move(block));
    while (pending.size() > held) {
      handOn(pending.front());
      pending.pop_front();
    }
    // Some instruments keep their voices for many seconds far below
    // hearing: once the piece is over, a tail that has stayed quiet long
    // enough is the end.
    quietFrames =
        blockPeak < std::max(peak * quietRatio, SilentPeak) ? quietFrames + BlockFrames : 0;
    if (done && quietFrames >= tailFrames)
      break;
  }
  if (peak < SilentPeak)
    return false;
  // The end fades out over the blocks still held.
  size_t heldFrames = 0;
  for (const PendingBlock &b : pending)
    heldFrames += b.pcm.size() / 2;
  const size_t fade = std::min(heldFrames, endFadeFrames);
  size_t fromEnd = heldFrames;
  for (PendingBlock &b : pending) {
    const size_t frames = b.pcm.size() / 2;
    for (size_t f = 0; f < frames; ++f) {
      const size_t left = fromEnd - f - 1; // frames after this one
      if (left < fade)
        for (size_t c = 0; c < 2; ++c)
          b.pcm[f * 2 + c] *= float(left) / float(fade);
    }
    fromEnd -= frames;
  }
  for (const PendingBlock &b : pending)
    handOn(b);
  return !stopped;
}

} // namespace soratobi
