#pragma once

#include "sound/SpeechEngine.h"

#include <QStringList>

namespace soratobi {

// A speech engine that speaks nothing and keeps the texts it was given.
class RecordingSpeechEngine : public SpeechEngine {
public:
  explicit RecordingSpeechEngine(QStringList &spoken) : spoken_(spoken) {}
  bool speakText(const QString &text) override {
    spoken_ << text;
    return true;
  }
  bool stopSpeech() override { return true; }
  State speechState() override { return State::Speaking; }
  bool showSettingsDialog(QWidget *, const QString &) override {
    ++settingsDialogs;
    return true;
  }
  int settingsDialogs = 0;

private:
  QStringList &spoken_;
};

} // namespace soratobi
