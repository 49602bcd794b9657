#include "sound/MidiRenderer.h"

#include "common/Logging.h"
#include "common/SystemPaths.h"

#include <QFileInfo>

#include <fluidsynth.h>

#include <algorithm>
#include <cmath>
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

void silenceFluidLog() {
  for (int level = FLUID_PANIC; level < LAST_LOG_LEVEL; ++level)
    fluid_set_log_function(level, nullptr, nullptr);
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
  silenceFluidLog();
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
  Synth *s = midi.startsWith("MThd") ? ensureSynth() : nullptr;
  if (!s)
    return out;
  fluid_synth_t *synth = s->synth;

  PlayerGuard player(synth);
  if (!player.get() ||
      fluid_player_add_mem(player.get(), midi.constData(), size_t(midi.size())) != FLUID_OK ||
      fluid_player_play(player.get()) != FLUID_OK)
    return out;

  const qint64 maxFrames = qint64(MaxSeconds) * sampleRate_;
  const float quietRatio = float(std::pow(10.0, TailQuietDb / 20.0));
  const qint64 tailFrames = qint64(TailQuietMs) * sampleRate_ / 1000;
  std::vector<float> left(BlockFrames), right(BlockFrames), pcm;
  float peak = 0.0f;
  // Frames since the level last rose above the quiet line.
  qint64 quietFrames = 0;
  for (qint64 frames = 0; frames < maxFrames; frames += BlockFrames) {
    if (cancel && cancel->load(std::memory_order_relaxed))
      return out;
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
    float blockPeak = 0.0f;
    for (int i = 0; i < BlockFrames; ++i) {
      pcm.push_back(left[size_t(i)]);
      pcm.push_back(right[size_t(i)]);
      blockPeak = std::max({blockPeak, std::fabs(left[size_t(i)]), std::fabs(right[size_t(i)])});
    }
    peak = std::max(peak, blockPeak);
    // Some instruments keep their voices for many seconds far below
    // hearing: once the piece is over, a tail that has stayed quiet long
    // enough is the end.
    quietFrames =
        blockPeak < std::max(peak * quietRatio, SilentPeak) ? quietFrames + BlockFrames : 0;
    if (done && quietFrames >= tailFrames)
      break;
  }

  // A file the player could not read has no ticks; what sounded then is
  // only the reverb of the piece before.
  if (fluid_player_get_total_ticks(player.get()) <= 0 || peak < SilentPeak || !std::isfinite(peak))
    return out;
  // Fade out the last few milliseconds so a cut tail does not click.
  const size_t fadeFrames = std::min(pcm.size() / 2, size_t(sampleRate_ / 50));
  for (size_t i = 0; i < fadeFrames * 2; ++i) {
    const size_t frameFromEnd = i / 2;
    pcm[pcm.size() - 1 - i] *= float(frameFromEnd) / float(fadeFrames);
  }
  const float gain = std::min(TargetPeak / peak, MaxBoost);
  out.samples.resize(qsizetype(pcm.size()));
  for (size_t i = 0; i < pcm.size(); ++i)
    out.samples[qsizetype(i)] =
        int16_t(std::lround(std::clamp(pcm[i] * gain, -1.0f, 1.0f) * 32767.0f));
  return out;
}

} // namespace soratobi
