// MIDI sounds come from the user: any bytes, headers and tracks alike, are
// rendered to PCM or to silence within the renderer's time limit.
#include "sound/MidiRenderer.h"

#include <cstddef>
#include <cstdint>

using namespace soratobi;

namespace {

constexpr int Rate = 8000; // low, so that a long piece renders quickly

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  static MidiRenderer renderer(MidiRenderer::defaultSoundFonts(), Rate);
  const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
  const WavData pcm = renderer.render(bytes);
  if (pcm.channels != 2 || pcm.sampleRate != Rate || pcm.samples.size() % 2 != 0 ||
      pcm.frames() > qint64(MidiRenderer::MaxSeconds + 1) * Rate)
    __builtin_trap();
  return 0;
}
