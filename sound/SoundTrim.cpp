/*
 * Finds the first and last frame of a sound that are louder than a threshold and copies out the
 * span between them with a margin on both sides. The byte version decodes a WAVE file, makes the
 * same cut and encodes the result again.
 */
#include "sound/SoundTrim.h"

#include <algorithm>
#include <cstdlib>

namespace soratobi {

namespace {

bool loud(const WavData &pcm, qint64 frame, int threshold) {
  const qsizetype at = qsizetype(frame) * pcm.channels;
  for (int c = 0; c < pcm.channels; ++c)
    if (std::abs(int(pcm.samples[at + c])) > threshold)
      return true;
  return false;
}

qint64 lastSoundFrame(const WavData &pcm, int threshold) {
  for (qint64 f = pcm.frames() - 1; f >= 0; --f)
    if (loud(pcm, f, threshold))
      return f;
  return -1;
}

} // namespace

qint64 SoundTrim::firstSoundFrame(const WavData &pcm, int threshold) {
  const qint64 frames = pcm.frames();
  for (qint64 f = 0; f < frames; ++f)
    if (loud(pcm, f, threshold))
      return f;
  return -1;
}

WavData SoundTrim::trimmed(const WavData &pcm, int keepMs, int threshold) {
  WavData out;
  out.sampleRate = pcm.sampleRate;
  out.channels = pcm.channels;
  if (pcm.channels <= 0)
    return out;
  const qint64 first = firstSoundFrame(pcm, threshold);
  if (first < 0)
    return out;
  // Cannot be -1 here, since the forward scan has already found a loud frame.
  const qint64 last = lastSoundFrame(pcm, threshold);
  // A keepMs of 20 at 44100 Hz gives 882 frames. The product is formed in 64 bits, and a negative
  // margin counts as 0.
  const qint64 keep = qint64(std::max(keepMs, 0)) * pcm.sampleRate / 1000;
  const qint64 from = std::max<qint64>(0, first - keep);
  // One past the last frame kept, hence the + 1.
  const qint64 to = std::min(pcm.frames(), last + 1 + keep);
  out.samples =
      pcm.samples.mid(qsizetype(from) * pcm.channels, qsizetype(to - from) * pcm.channels);
  return out;
}

QByteArray SoundTrim::trimmedWav(const QByteArray &wav, int keepMs, int threshold) {
  const std::optional<WavData> pcm = WavData::fromWav(wav);
  if (!pcm)
    return wav;
  return trimmed(*pcm, keepMs, threshold).toWav();
}

} // namespace soratobi
