#pragma once

#include "sound/OpenJTalkVoice.h"
#include "sound/ReadingDictionary.h"
#include "sound/SpeechEngine.h"
#include "sound/SpeechPreparer.h"
#include "sound/SpeechSettings.h"

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

#include <future>
#include <list>
#include <memory>
#include <optional>

namespace soratobi {

class OfflineSoundPlayer;

// Japanese speech through Open JTalk for the offline player: the same voice,
// saved voice settings, text clean-up and trimming as the live engine, but a
// text is spoken at the very moment speakText is called on the virtual
// timeline, however long its synthesis takes on the real clock: speakText
// returns once the synthesis has ended and the speech is placed.
//
// Texts handed to prepareTexts are synthesised ahead on threads of their
// own, so that speaking them waits less; what was made is kept by text and
// voice settings, the most recently used few. The readings dictionaries
// apply as live: on those threads, each text's spoken form is worked out
// (with the engine's analysis where a written form occurs) before it is
// synthesised.
class OfflineSpeechEngine : public SpeechEngine {
public:
  // A synthesis that takes longer than this is given up, as live.
  static constexpr int DefaultTimeoutMs = 15000;
  // Syntheses kept (finished ones; those still running stay too).
  static constexpr int DefaultKept = 16;

  // settingsFile: the voice settings the live program saved.
  OfflineSpeechEngine(OfflineSoundPlayer &player, OpenJTalkVoice voice,
                      const QString &settingsFile);
  // Waits for the syntheses still running.
  ~OfflineSpeechEngine() override;
  OfflineSpeechEngine(const OfflineSpeechEngine &) = delete;
  OfflineSpeechEngine &operator=(const OfflineSpeechEngine &) = delete;

  // The engine, or nullptr when Open JTalk, its dictionary or voice is
  // missing.
  static std::unique_ptr<OfflineSpeechEngine>
  create(OfflineSoundPlayer &player, OpenJTalkVoice voice = {},
         const QString &settingsFile = SpeechSettings::defaultFile());

  bool speakText(const QString &text) override;
  bool stopSpeech() override;
  State speechState() override;
  void prepareTexts(const QStringList &texts) override;
  void setReadings(const ReadingDictionary &readings) override;
  // There is no one to show a dialog to.
  bool showSettingsDialog(QWidget *owner, const QString &title) override;

  // The stored settings, brought into their ranges.
  const SpeechSettings &settings() const { return settings_; }
  void setTimeoutMs(int ms) { timeoutMs_ = ms; }
  // The text handed to the synthesiser last (the readings applied).
  const QString &lastText() const { return lastText_; }
  // Syntheses started so far.
  int started() const { return started_; }

private:
  using Key = SpeechPreparer::Key;
  // What a synthesis made: the text as synthesised and its sound.
  struct Made {
    QString spoken;
    QByteArray wav;
  };
  struct Synthesis {
    Key key; // by the text as given (made speakable)
    std::shared_future<Made> made;
  };

  // The synthesis of key, kept or started now; nullopt when none can start.
  std::optional<std::shared_future<Made>> synthesis(const Key &key);
  void forget(const Key &key);
  // Lets the least recently used finished syntheses go.
  void trim();

  OfflineSoundPlayer &player_;
  OpenJTalkVoice voice_;
  SpeechSettings settings_;
  ReadingDictionary readings_;
  int timeoutMs_ = DefaultTimeoutMs;
  QString lastText_;
  bool failed_ = false;
  int started_ = 0;
  // Before the syntheses: it goes after they have ended.
  std::optional<QTemporaryDir> tmp_;
  std::list<Synthesis> syntheses_; // most recently used first
};

} // namespace soratobi
