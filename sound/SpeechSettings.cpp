/*
 * Reads and writes the voice settings as one group of an INI file. Values are clamped both after
 * reading and before writing, so numbers out of range neither come in from an edited file nor get
 * stored. The struct's own defaults stand in for a missing file or key.
 */
#include "sound/SpeechSettings.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

#include <algorithm>
#include <cmath>

namespace soratobi {

namespace {

double clampNumber(double v, double lo, double hi, double fallback) {
  // Needed before std::clamp, which would hand a NaN back unchanged because comparisons with it
  // are false.
  if (!std::isfinite(v))
    return fallback;
  return std::clamp(v, lo, hi);
}

} // namespace

SpeechSettings SpeechSettings::clamped() const {
  SpeechSettings s;
  s.speed = clampNumber(speed, MinSpeed, MaxSpeed, 1.0);
  s.pitch = clampNumber(pitch, MinPitch, MaxPitch, 0.0);
  s.volume = std::clamp(volume, 0, 100);
  return s;
}

SpeechSettings SpeechSettings::load(const QString &file) {
  SpeechSettings s;
  if (file.isEmpty() || !QFileInfo(file).isFile())
    return s;
  QSettings ini(file, QSettings::IniFormat);
  ini.beginGroup(QStringLiteral("speech"));
  s.speed = ini.value(QStringLiteral("speed"), s.speed).toDouble();
  s.pitch = ini.value(QStringLiteral("pitch"), s.pitch).toDouble();
  s.volume = ini.value(QStringLiteral("volume"), s.volume).toInt();
  return s.clamped();
}

bool SpeechSettings::save(const QString &file) const {
  // mkpath also succeeds when the folder is already there.
  if (file.isEmpty() || !QDir().mkpath(QFileInfo(file).absolutePath()))
    return false;
  const SpeechSettings s = clamped();
  QSettings ini(file, QSettings::IniFormat);
  ini.beginGroup(QStringLiteral("speech"));
  ini.setValue(QStringLiteral("speed"), s.speed);
  ini.setValue(QStringLiteral("pitch"), s.pitch);
  ini.setValue(QStringLiteral("volume"), s.volume);
  ini.endGroup();
  // Forces the write now so that status() can report its failure; the destructor's own write would
  // come too late for the result.
  ini.sync();
  return ini.status() == QSettings::NoError;
}

QString SpeechSettings::defaultFile() {
  return QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation) +
         QStringLiteral("/speech.ini");
}

} // namespace soratobi
