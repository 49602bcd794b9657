#pragma once

#include <QString>
#include <QStringList>

class QWidget;

namespace soratobi {

class ReadingDictionary;

// A text-to-speech engine. Every member returns false when it failed; the
// announcement module then ends the operation silently.
class SpeechEngine {
public:
  // Where the speech is. Failed makes the caller stop the speech again.
  enum class State { Failed, Idle, Synthesising, Speaking };

  virtual ~SpeechEngine() = default;
  // Starts speaking text; returns at once while the words are spoken.
  virtual bool speakText(const QString &text) = 0;
  // Stops any speech in progress.
  virtual bool stopSpeech() = 0;
  virtual State speechState() = 0;
  // The texts likely to be spoken next, made ready in the background by an
  // engine that can; the others forget what they prepared before.
  virtual void prepareTexts(const QStringList &) {}
  // How names are to be said (the readings dictionaries of the route and
  // the user): applied to every text before it is synthesised, by an engine
  // that can; a change makes what was prepared again.
  virtual void setReadings(const ReadingDictionary &) {}
  // The engine's own dialog for adjusting the voice, modal over owner.
  virtual bool showSettingsDialog(QWidget *owner, const QString &title) = 0;
};

} // namespace soratobi
