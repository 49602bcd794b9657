#pragma once

#include "sound/WavData.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QList>
#include <QString>

#include <cmath>

namespace soratobi {

// Small sound files made in the tests: WAV files written by the program's
// own WAV writer (WavData), and standard MIDI files.
namespace SoundFixtures {

// A sine tone of ms milliseconds, mono 22050 Hz.
inline QByteArray toneWav(int ms, double hz = 660.0) {
  WavData w;
  w.sampleRate = 22050;
  w.channels = 1;
  const int n = w.sampleRate * ms / 1000;
  w.samples.resize(n);
  for (int i = 0; i < n; ++i)
    w.samples[i] = int16_t(12000 * std::sin(2 * M_PI * hz * i / w.sampleRate));
  return w.toWav();
}

// A silent 16-bit mono PCM WAV of ms milliseconds at 8000 Hz.
inline QByteArray silentWav(int ms) {
  WavData w;
  w.sampleRate = 8000;
  w.channels = 1;
  w.samples.resize(w.sampleRate * ms / 1000);
  return w.toWav();
}

// A standard MIDI file (format 0) with one piano note of a quarter second.
inline QByteArray oneNoteMidi() {
  QByteArray track;
  track.append("\x00\xC0\x00", 3);                                    // program 0
  track.append("\x00\x90\x48\x64", 4);                                // note on C5
  track.append("\x60\x80\x48\x40", 4);                                // 96 ticks later: note off
  track.append("\x00\xFF\x2F\x00", 4);                                // end of track
  QByteArray smf("MThd\x00\x00\x00\x06\x00\x00\x00\x01\x00\xC0", 14); // 192 ticks per quarter
  smf.append("MTrk");
  smf.append(char(0)).append(char(0)).append(char(0)).append(char(track.size()));
  smf.append(track);
  return smf;
}

// A note of a generated MIDI file: it starts restTicks after the end of the
// note before and lasts lengthTicks.
struct MidiNote {
  int key = 72;
  int restTicks = 0;
  int lengthTicks = 96;
};

// A standard MIDI file (format 0, 192 ticks per quarter at the default 120
// beats a minute: 384 ticks a second) playing notes one after another on
// General MIDI program (0 piano, 14 tubular bells).
inline QByteArray midiNotes(int program, const QList<MidiNote> &notes) {
  auto varLen = [](QByteArray &out, int n) {
    QByteArray bytes(1, char(n & 0x7F));
    while (n >>= 7)
      bytes.prepend(char(0x80 | (n & 0x7F)));
    out.append(bytes);
  };
  QByteArray track;
  varLen(track, 0);
  track.append(char(0xC0)).append(char(program));
  for (const MidiNote &n : notes) {
    varLen(track, n.restTicks);
    track.append(char(0x90)).append(char(n.key)).append(char(100));
    varLen(track, n.lengthTicks);
    track.append(char(0x80)).append(char(n.key)).append(char(64));
  }
  track.append("\x00\xFF\x2F\x00", 4);
  QByteArray smf("MThd\x00\x00\x00\x06\x00\x00\x00\x01\x00\xC0", 14);
  smf.append("MTrk");
  const auto size = quint32(track.size());
  for (int shift = 24; shift >= 0; shift -= 8)
    smf.append(char((size >> shift) & 0xFF));
  smf.append(track);
  return smf;
}

inline QString write(const QDir &dir, const QString &name, const QByteArray &bytes) {
  QString path = dir.filePath(name);
  QFile f(path);
  if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
    return {};
  f.write(bytes);
  return path;
}

} // namespace SoundFixtures

} // namespace soratobi
