#pragma once

#include "sound/WavData.h"

#include <QByteArray>

#include <cstdint>

namespace soratobi {

// Sample conversion through SDL's own converter (SDL_BuildAudioCVT and
// SDL_ConvertAudio), without an audio device: the conversion the mixer's
// sounds go through, shared by the live player and the offline one so both
// hold the very same samples.
namespace SdlPcm {

// An SDL sample format (AUDIO_S16SYS ...), channel count and rate.
struct Format {
  uint16_t format = 0;
  int channels = 2;
  int rate = 48000;
};

// 16-bit stereo at 48 kHz in the machine's byte order: the format the
// player asks of the device.
Format deviceFormat();

// pcm's samples in format to; empty when SDL has no conversion for them.
QByteArray convert(const WavData &pcm, const Format &to);

// A RIFF WAVE file read by SDL_LoadWAV_RW and brought to format to as
// SDL_mixer's Mix_LoadWAV_RW does (whole sample frames of the file,
// converted only when its format differs). Empty when SDL refuses the file.
// SDL's hints in force apply (the player makes a truncated file be refused).
QByteArray decodeWav(const QByteArray &wav, const Format &to);

} // namespace SdlPcm

} // namespace soratobi
