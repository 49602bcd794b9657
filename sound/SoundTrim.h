#pragma once

#include "sound/WavData.h"

#include <QByteArray>

namespace soratobi {

// Cuts the quiet lead-in and tail off a sound, keeping a short margin of
// each, so that a synthesised voice starts speaking as soon as it plays.
class SoundTrim {
public:
  // What is kept of the quiet head and tail.
  static constexpr int DefaultKeepMs = 20;
  // A sample whose magnitude in any channel exceeds this (of 32767, about
  // -41 dBFS) is sound; the synthesiser's own noise floor stays below it.
  static constexpr int DefaultThreshold = 300;

  // pcm without the frames more than keepMs ahead of its first sound and
  // more than keepMs past its last; a sound with no sample above threshold
  // becomes empty.
  static WavData trimmed(const WavData &pcm, int keepMs = DefaultKeepMs,
                         int threshold = DefaultThreshold);
  // The same for a WAVE file's bytes. A file that is not 16-bit PCM comes
  // back as it was.
  static QByteArray trimmedWav(const QByteArray &wav, int keepMs = DefaultKeepMs,
                               int threshold = DefaultThreshold);
  // The first frame with a sample above threshold, or -1.
  static qint64 firstSoundFrame(const WavData &pcm, int threshold = DefaultThreshold);
};

} // namespace soratobi
