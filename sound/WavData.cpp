/*
 * Converts 16-bit PCM between interleaved samples and the bytes of a WAVE file, and measures how
 * much of a sound is audible. Reading walks the chunks after the 12-byte file header, needs the
 * format before the data and ends at the first data chunk. Writing puts a fixed 44-byte header
 * before the samples.
 */
#include "sound/WavData.h"

#include <QtEndian>

#include <cmath>

namespace soratobi {

namespace {

void put32(QByteArray &b, quint32 v) {
  char x[4];
  qToLittleEndian(v, x);
  b.append(x, 4);
}
void put16(QByteArray &b, quint16 v) {
  char x[2];
  qToLittleEndian(v, x);
  b.append(x, 2);
}
// Callers have checked that the bytes are there.
quint16 get16(const QByteArray &b, qsizetype at) {
  // Going through quint8 keeps a byte above 127 from being sign-extended over the other half.
  return quint16(quint8(b.at(at)) | quint8(b.at(at + 1)) << 8);
}
quint32 get32(const QByteArray &b, qsizetype at) {
  return get16(b, at) | quint32(get16(b, at + 2)) << 16;
}

} // namespace

double WavData::audibleSeconds(int threshold) const {
  if (channels <= 0 || sampleRate <= 0)
    return 0.0;
  // 441 frames at 44100 Hz. The minimum of 1 keeps the loop moving when the rate is below 100.
  const qint64 window = std::max<qint64>(1, sampleRate / 100);
  qint64 audibleFrames = 0;
  for (qint64 start = 0; start < frames(); start += window) {
    const qint64 end = std::min(frames(), start + window);
    double sum = 0;
    for (qint64 f = start; f < end; ++f)
      for (int c = 0; c < channels; ++c) {
        const double s = samples[f * channels + c];
        sum += s * s;
      }
    // One level is taken over the samples of all channels together. The last window may be
    // shorter, so it is averaged and counted by its own length.
    if (std::sqrt(sum / double((end - start) * channels)) > threshold)
      audibleFrames += end - start;
  }
  return double(audibleFrames) / sampleRate;
}

QByteArray WavData::toWav() const {
  const quint32 dataBytes = quint32(samples.size() * 2);
  QByteArray b;
  b.reserve(44 + qsizetype(dataBytes));
  b.append("RIFF");
  // The RIFF size leaves out its own tag and size field: 44 - 8 = 36 bytes of header, plus the
  // data.
  put32(b, 36 + dataBytes);
  b.append("WAVEfmt ");
  put32(b, 16);
  put16(b, 1);
  put16(b, quint16(channels));
  put32(b, quint32(sampleRate));
  put32(b, quint32(sampleRate * channels * 2));
  put16(b, quint16(channels * 2));
  put16(b, 16);
  b.append("data");
  put32(b, dataBytes);
  for (int16_t s : samples)
    put16(b, quint16(s));
  return b;
}

std::optional<WavData> WavData::fromWav(const QByteArray &bytes) {
  if (bytes.size() < 12 || !bytes.startsWith("RIFF") || bytes.mid(8, 4) != "WAVE")
    return std::nullopt;
  WavData w;
  bool haveFormat = false;
  qsizetype at = 12;
  while (at + 8 <= bytes.size()) {
    const QByteArray id = bytes.mid(at, 4);
    const qint64 size = get32(bytes, at + 4);
    const qsizetype body = at + 8;
    if (id == "fmt ") {
      if (size < 16 || body + 16 > bytes.size())
        return std::nullopt;
      if (get16(bytes, body) != 1 || get16(bytes, body + 14) != 16)
        return std::nullopt;
      w.channels = get16(bytes, body + 2);
      w.sampleRate = int(get32(bytes, body + 4));
      // At least one channel is needed for the remainder taken below. A rate too large for int
      // turns negative and is refused here too.
      if (w.channels < 1 || w.channels > 8 || w.sampleRate < 1)
        return std::nullopt;
      haveFormat = true;
    } else if (id == "data") {
      if (!haveFormat)
        return std::nullopt;
      const qsizetype n = qsizetype(std::min<qint64>(size, bytes.size() - body)) / 2;
      // Drops an incomplete frame at the end: 11 bytes of stereo give n = 5, of which 4 samples
      // are kept.
      w.samples.resize(n - n % w.channels);
      for (qsizetype i = 0; i < w.samples.size(); ++i)
        w.samples[i] = int16_t(get16(bytes, body + 2 * i));
      return w;
    }
    // Chunks are padded to an even length, so one of 5 bytes moves on by 6.
    at = body + qsizetype(size) + (size & 1);
  }
  return std::nullopt;
}

} // namespace soratobi
