#pragma once

#include <QByteArray>
#include <QList>

#include <cstdint>
#include <optional>

namespace soratobi {

// 16-bit PCM audio and its RIFF WAVE form.
struct WavData {
  int sampleRate = 44100;
  int channels = 1;
  // Interleaved samples.
  QList<int16_t> samples;

  qint64 frames() const { return channels > 0 ? samples.size() / channels : 0; }
  double seconds() const { return sampleRate > 0 ? double(frames()) / sampleRate : 0.0; }
  // Seconds of frames whose level is above threshold (0..32767) in any
  // channel, counted in 10 ms windows by their RMS.
  double audibleSeconds(int threshold = 300) const;

  QByteArray toWav() const;
  // The 16-bit PCM content of a WAVE file; nothing for anything else or a
  // damaged file. A data chunk longer than the file is cut to what is there.
  static std::optional<WavData> fromWav(const QByteArray &bytes);
};

} // namespace soratobi
