#pragma once

#include "common/SystemPaths.h"
#include "sound/SpeechSettings.h"

#include <QString>
#include <QStringList>

namespace soratobi {

// Where Open JTalk, its dictionary and its voice are installed, and how it is
// called: open_jtalk reads the text on its standard input and writes a WAV.
// The dictionary and the voice are the system's (SystemPaths: Debian's, or
// those SORATOBI_DICTIONARY and SORATOBI_VOICE name).
struct OpenJTalkVoice {
  OpenJTalkVoice() : OpenJTalkVoice(SystemPaths()) {}
  explicit OpenJTalkVoice(const SystemPaths &paths)
      : dictionary(paths.dictionary()), voice(paths.voice()) {}

  QString program = QStringLiteral("open_jtalk");
  QString dictionary;
  QString voice;

  // The program is found (on PATH, or at its path), the dictionary folder and
  // the voice file exist.
  bool installed() const;
  // The program's full path, or empty.
  QString programPath() const;
  // Arguments for one utterance written to outWav.
  QStringList arguments(const SpeechSettings &settings, const QString &outWav) const;

  // The text as it is handed to the engine: characters that code page 932
  // cannot hold are dropped (announcement text passes through that code
  // page), and line breaks and other control characters become spaces, so
  // the whole text is one utterance.
  static QString speakableText(const QString &text);
};

} // namespace soratobi
