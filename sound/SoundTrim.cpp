/*
 * Cuts a decoded sound down to the stretch between its first and last loud frames, plus a margin
 * at each end. trimmedWav decodes a file's bytes, runs them through trimmed and encodes the result
 * again. trimmed finds the two ends by scanning inwards from either side with the same per-frame
 * test. No state is kept and the input is left unchanged.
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

WavData SoundTrim::trimmed(const WavData &pcm, int headMs, int tailMs, int threshold) {
  WavData out;
  out.sampleRate = pcm.sampleRate;
  out.channels = pcm.channels;
  if (pcm.channels <= 0)
    return out;
  const qint64 first = firstSoundFrame(pcm, threshold);
  if (first < 0)
    return out;
  const qint64 last = lastSoundFrame(pcm, threshold);
  // Whole frames, rounded down: 2 ms at 22050 Hz gives 44. A negative margin counts as none.
  const qint64 head = qint64(std::max(headMs, 0)) * pcm.sampleRate / 1000;
  const qint64 tail = qint64(std::max(tailMs, 0)) * pcm.sampleRate / 1000;
  const qint64 from = std::max<qint64>(0, first - head);
  // to is exclusive, hence the + 1.
  const qint64 to = std::min(pcm.frames(), last + 1 + tail);
  out.samples =
      pcm.samples.mid(qsizetype(from) * pcm.channels, qsizetype(to - from) * pcm.channels);
  // Where the cut fell inside the quiet head, the head rises from silence.
  if (from > 0) {
    // With from above 0 the ramp equals head, and a head of 0 skips the loop, so there is no
    // division by zero. Over 44 frames, frame 0 becomes silent and frame 22 is halved.
    const qint64 ramp = first - from;
    for (qint64 f = 0; f < ramp; ++f)
      for (int c = 0; c < pcm.channels; ++c) {
        int16_t &s = out.samples[qsizetype(f) * pcm.channels + c];
        s = int16_t(qint64(s) * f / ramp);
      }
  }
  return out;
}

QByteArray SoundTrim::trimmedWav(const QByteArray &wav, int headMs, int tailMs, int threshold) {
  const std::optional<WavData> pcm = WavData::fromWav(wav);
  if (!pcm)
    return wav;
  return trimmed(*pcm, headMs, tailMs, threshold).toWav();
}

} // namespace soratobi
