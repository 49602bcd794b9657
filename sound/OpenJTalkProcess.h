#pragma once

#include "sound/OpenJTalkVoice.h"
#include "sound/SpeechSettings.h"

#include <QByteArray>
#include <QObject>
#include <QProcess>
#include <QString>
#include <QTimer>

#include <functional>

namespace soratobi {

// One synthesis by an open_jtalk child process: the text on its standard
// input, the WAV written to a file, a time limit. The sound comes back
// without its quiet head and tail (SoundTrim). Destroying the object ends
// the process.
class OpenJTalkProcess : public QObject {
  Q_OBJECT
public:
  // Called once with the WAV's bytes, empty when the program failed, wrote
  // nothing or ran out of time.
  using Done = std::function<void(const QByteArray &wav)>;

  // How the process is scheduled: Background runs at a lower priority
  // (nice 10) than the program.
  enum class Priority { Normal, Background };

  // Starts at once; outWav is the file the program writes (removed after).
  OpenJTalkProcess(const OpenJTalkVoice &voice, const QString &text, const SpeechSettings &settings,
                   const QString &outWav, int timeoutMs, Done done,
                   Priority priority = Priority::Normal);
  ~OpenJTalkProcess() override;

  // The same synthesis run to its end before returning, with no event loop
  // (on any thread): the WAV's bytes as done would be given them.
  static QByteArray synthesise(const OpenJTalkVoice &voice, const QString &text,
                               const SpeechSettings &settings, const QString &outWav,
                               int timeoutMs);

private:
  void finish(const QByteArray &wav);

  QProcess process_;
  QTimer timeout_;
  QString outWav_;
  Done done_;
};

} // namespace soratobi
