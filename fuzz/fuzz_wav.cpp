// WAVE files come from the user and from the speech synthesiser: any bytes
// are read as 16-bit PCM or refused, and what is read trims and writes out
// again without a fault. The first byte chooses the trimming's margin and
// threshold.
#include "sound/SoundTrim.h"
#include "sound/WavData.h"

#include <cstddef>
#include <cstdint>

using namespace soratobi;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size == 0)
    return 0;
  const int keepMs = data[0] & 0x3F;
  const int threshold = (data[0] >> 6) * 10000;
  const QByteArray bytes(reinterpret_cast<const char *>(data) + 1, qsizetype(size - 1));
  const QByteArray trimmedFile = SoundTrim::trimmedWav(bytes, keepMs, threshold);
  const std::optional<WavData> pcm = WavData::fromWav(bytes);
  if (!pcm) {
    if (trimmedFile != bytes)
      __builtin_trap(); // not PCM: handed back as it was
    return 0;
  }
  if (pcm->channels < 1 || pcm->sampleRate < 1 || pcm->samples.size() % pcm->channels != 0)
    __builtin_trap();
  pcm->audibleSeconds();
  const WavData trimmed = SoundTrim::trimmed(*pcm, keepMs, threshold);
  if (trimmed.frames() > pcm->frames() || trimmed.channels != pcm->channels)
    __builtin_trap();
  const std::optional<WavData> back = WavData::fromWav(trimmed.toWav());
  if (!back || back->samples != trimmed.samples)
    __builtin_trap();
  return 0;
}
