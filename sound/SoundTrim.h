#pragma once

#include "sound/WavData.h"

#include <QByteArray>

namespace soratobi {

// Cuts the quiet lead-in and tail off a sound, keeping a short margin of
// each, so that a synthesised voice starts speaking as soon as it plays.
class SoundTrim {
public:
  // What is kept of the quiet head: the breath before the first loud
  // sample, enough for a soft onset, and no more, since every frame of it is
  // heard as delay. It fades in from silence, so the cut makes no step.
  static constexpr int DefaultHeadMs = 2;
  // What is kept of the quiet tail: the voice's own dying away.
  static constexpr int DefaultTailMs = 20;
  // A sample whose magnitude in any channel exceeds this (of 32767, about
  // -41 dBFS) is sound; the synthesiser's own noise floor stays below it.
  static constexpr int DefaultThreshold = 300;

  // pcm without the frames more than headMs ahead of its first sound and
  // more than tailMs past its last, the kept head rising linearly from
  // silence; a sound with no sample above threshold becomes empty.
  static WavData trimmed(const WavData &pcm, int headMs = DefaultHeadMs, int tailMs = DefaultTailMs,
                         int threshold = DefaultThreshold);
  // The same for a WAVE file's bytes. A file that is not 16-bit PCM comes
  // back as it was.
  static QByteArray trimmedWav(const QByteArray &wav, int headMs = DefaultHeadMs,
                               int tailMs = DefaultTailMs, int threshold = DefaultThreshold);
  // The first frame with a sample above threshold, or -1.
  static qint64 firstSoundFrame(const WavData &pcm, int threshold = DefaultThreshold);
};

} // namespace soratobi
