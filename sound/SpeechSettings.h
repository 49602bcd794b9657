#pragma once

#include <QString>

namespace soratobi {

// How the voice speaks: kept in the user's configuration folder.
struct SpeechSettings {
  static constexpr double MinSpeed = 0.5, MaxSpeed = 2.0;
  static constexpr double MinPitch = -12.0, MaxPitch = 12.0;

  // Speaking rate, 1.0 normal.
  double speed = 1.0;
  // Half-tones above (or below) the voice's own pitch.
  double pitch = 0.0;
  // 0..100 percent.
  int volume = 100;

  bool operator==(const SpeechSettings &) const = default;

  // Values outside their ranges are brought inside.
  SpeechSettings clamped() const;

  // Reads file (an INI file); missing or unreadable values keep defaults.
  static SpeechSettings load(const QString &file);
  // False when the file could not be written.
  bool save(const QString &file) const;
  // The file in the user's configuration folder.
  static QString defaultFile();
};

} // namespace soratobi
