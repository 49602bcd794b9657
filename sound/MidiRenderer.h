#pragma once

#include "sound/WavData.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>
#include <memory>

namespace soratobi {

// Renders standard MIDI files into PCM through FluidSynth, so MIDI sounds
// play on any channel like WAV ones. The synthesiser and its soundfont are
// loaded at the first rendering and kept; when no soundfont can be had, a
// warning of soratobi.sound says so once. One renderer serves one thread at
// a time; it need not be the thread that made it.
class MidiRenderer {
public:
  // The longest sound rendered; a longer file is cut there.
  static constexpr int MaxSeconds = 180;
  // Once the piece is over, the sound ends when its level has stayed this
  // far below its loudest moment for TailQuietMs: what rings on below that
  // is not heard.
  static constexpr double TailQuietDb = -50.0;
  static constexpr int TailQuietMs = 100;

  // soundFonts: candidates, the first existing one is used.
  explicit MidiRenderer(QStringList soundFonts = defaultSoundFonts(), int sampleRate = 44100);
  ~MidiRenderer();
  MidiRenderer(const MidiRenderer &) = delete;
  MidiRenderer &operator=(const MidiRenderer &) = delete;

  // The system's default General MIDI soundfont, then TimGM6mb; or the one
  // that SORATOBI_SOUNDFONT names (SystemPaths).
  static QStringList defaultSoundFonts();

  // Takes the rendered sound block by block as it comes: frames of stereo
  // 16-bit samples, interleaved. Returns false to stop the rendering.
  using Sink = std::function<bool(const int16_t *samples, qsizetype frames)>;

  // Stereo 16-bit PCM of the whole piece until its last note has died away,
  // brought to the level of an ordinary WAV sound. Empty samples when the
  // file is not a playable MIDI file, holds no sound, or there is no
  // soundfont, and when cancel (if given) becomes true during the rendering.
  WavData render(const QByteArray &midi, const std::atomic<bool> *cancel = nullptr);
  // The same samples handed to sink as they are rendered, a few blocks
  // behind the synthesiser, so that the start can play while the rest is
  // made. The level follows the loudest moment so far: it starts at what
  // the opening needs and is only ever lowered, smoothly over the block
  // before a louder one, so nothing is cut off or clipped. True when the
  // piece held sound; sink has then had all of it.
  bool renderBlocks(const QByteArray &midi, const Sink &sink,
                    const std::atomic<bool> *cancel = nullptr);

  int sampleRate() const { return sampleRate_; }

private:
  struct Synth;
  Synth *ensureSynth();

  QStringList soundFonts_;
  int sampleRate_;
  std::unique_ptr<Synth> synth_;
  bool failed_ = false;
};

} // namespace soratobi
