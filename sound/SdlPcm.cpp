/*
 * Brings sound into a wanted sample format with SDL's converter, starting from samples in memory
 * or from a WAV file's bytes. Both ways copy the source to the head of an enlarged buffer and
 * convert it in place, or skip this when the formats already agree. Failure gives an empty array,
 * as does sound without samples.
 */
#include "sound/SdlPcm.h"

#include <SDL.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <memory>

namespace soratobi::SdlPcm {

Format deviceFormat() { return Format{AUDIO_S16SYS, 2, 48000}; }

QByteArray convert(const WavData &pcm, const Format &to) {
  const auto *samples = reinterpret_cast<const char *>(pcm.samples.constData());
  const qsizetype bytes = pcm.samples.size() * qsizetype(sizeof(int16_t));
  SDL_AudioCVT cvt;
  const int needed = SDL_BuildAudioCVT(&cvt, AUDIO_S16SYS, Uint8(pcm.channels), pcm.sampleRate,
                                       to.format, Uint8(to.channels), to.rate);
  // len_mult says how many times the source's size the buffer needs. Dividing the limit by it, not
  // multiplying, keeps the check itself from overflowing the int lengths SDL uses.
  if (needed < 0 || bytes > INT_MAX / std::max(1, cvt.len_mult))
    return {};
  // Zero means no conversion is needed; a negative result was turned away above.
  if (needed == 0)
    return QByteArray(samples, bytes);
  QByteArray out(bytes * cvt.len_mult, Qt::Uninitialized);
  std::copy_n(samples, bytes, out.data());
  cvt.buf = reinterpret_cast<Uint8 *>(out.data());
  cvt.len = int(bytes);
  if (SDL_ConvertAudio(&cvt) != 0)
    return {};
  out.truncate(cvt.len_cvt);
  return out;
}

QByteArray decodeWav(const QByteArray &wav, const Format &to) {
  // SDL_mixer hands only files that begin so to SDL's WAVE reader.
  if (wav.size() < 4 || (!wav.startsWith("RIFF") && !wav.startsWith("WAVE")) ||
      wav.size() > INT_MAX)
    return {};
  SDL_RWops *rw = SDL_RWFromConstMem(wav.constData(), int(wav.size()));
  if (!rw)
    return {};
  SDL_AudioSpec spec;
  Uint8 *buffer = nullptr;
  Uint32 length = 0;
  // The 1 has SDL close rw, whether loading succeeds or fails.
  if (!SDL_LoadWAV_RW(rw, 1, &spec, &buffer, &length))
    return {};
  // Frees SDL's buffer on every return below.
  const std::unique_ptr<Uint8, void (*)(Uint8 *)> loaded(buffer, SDL_FreeWAV);
  if (spec.format == to.format && spec.channels == to.channels && spec.freq == to.rate)
    return QByteArray(reinterpret_cast<const char *>(buffer), qsizetype(length));
  SDL_AudioCVT cvt;
  if (SDL_BuildAudioCVT(&cvt, spec.format, spec.channels, spec.freq, to.format, Uint8(to.channels),
                        to.rate) < 0)
    return {};
  // Whole frames of the file's format, as the mixer takes them.
  const int frame = int(SDL_AUDIO_BITSIZE(spec.format)) / 8 * spec.channels;
  const int bytes = int(length & ~Uint32(std::max(frame, 1) - 1));
  if (bytes > INT_MAX / std::max(1, cvt.len_mult))
    return {};
  // Zero-filled, as SDL_mixer allocates it.
  QByteArray out(qsizetype(bytes) * cvt.len_mult, '\0');
  std::memcpy(out.data(), buffer, size_t(bytes));
  cvt.buf = reinterpret_cast<Uint8 *>(out.data());
  cvt.len = bytes;
  if (SDL_ConvertAudio(&cvt) != 0)
    return {};
  // The buffer has room for the largest intermediate step; len_cvt is what the result fills.
  out.truncate(cvt.len_cvt);
  return out;
}

} // namespace soratobi::SdlPcm
