/*
 * Finds the speech program and prepares what a synthesis run is given: its command line and the
 * cleaned text. The program is looked up afresh at each call, so one installed or removed
 * meanwhile is noticed.
 */
#include "sound/OpenJTalkVoice.h"

#include "common/Cp932.h"

#include <QFileInfo>
#include <QStandardPaths>

namespace soratobi {

QString OpenJTalkVoice::programPath() const {
  // A name holding a slash is taken as a path and not searched for on PATH.
  if (program.contains(QLatin1Char('/')))
    return QFileInfo(program).isExecutable() ? program : QString();
  return QStandardPaths::findExecutable(program);
}

bool OpenJTalkVoice::installed() const {
  return !programPath().isEmpty() && QFileInfo(dictionary).isDir() && QFileInfo(voice).isFile();
}

QStringList OpenJTalkVoice::arguments(const SpeechSettings &settings, const QString &outWav) const {
  const SpeechSettings s = settings.clamped();
  return {QStringLiteral("-x"),  dictionary,
          QStringLiteral("-m"),  voice,
          QStringLiteral("-r"),  QString::number(s.speed, 'f', 2),
          QStringLiteral("-fm"), QString::number(s.pitch, 'f', 1),
          QStringLiteral("-ow"), outWav};
}

QString OpenJTalkVoice::speakableText(const QString &text) {
  QString out;
  out.reserve(text.size());
  const QList<uint> points = text.toUcs4();
  for (uint cp : points) {
    const QString ch = QString::fromUcs4(reinterpret_cast<const char32_t *>(&cp), 1);
    if (cp < 0x20 || cp == 0x7F) {
      out += QLatin1Char(' ');
      continue;
    }
    // Tested one code point at a time, so an unencodable character costs only itself.
    if (Cp932::canEncode(ch))
      out += ch;
  }
  return out.trimmed();
}

} // namespace soratobi
