#pragma once

#include "sound/SpeechEngine.h"

#include <QStringList>

namespace soratobi {

// A speech engine that speaks nothing and keeps the texts it was given (and
// those it was asked to prepare); it reports state (speaking, unless set).
class RecordingSpeechEngine : public SpeechEngine {
public:
  explicit RecordingSpeechEngine(QStringList &spoken) : spoken_(spoken) {}
  bool speakText(const QString &text) override {
    spoken_ << text;
    return true;
  }
  bool stopSpeech() override { return true; }
  State speechState() override { return state; }
  void prepareTexts(const QStringList &texts) override { prepared = texts; }
  bool showSettingsDialog(QWidget *, const QString &) override {
    ++settingsDialogs;
    return true;
  }
  int settingsDialogs = 0;
  State state = State::Speaking;
  QStringList prepared;

private:
  QStringList &spoken_;
};

} // namespace soratobi
