#pragma once

#include "sound/OpenJTalkVoice.h"
#include "sound/ReadingDictionary.h"
#include "sound/SpeechDiskCache.h"
#include "sound/SpeechEngine.h"
#include "sound/SpeechPreparer.h"
#include "sound/SpeechSettings.h"

#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QTemporaryDir>

#include <functional>
#include <memory>
#include <optional>

namespace soratobi {

class SoundPlayer;

// Japanese speech through Open JTalk: each text is synthesised by an
// open_jtalk child process (an argument list, the text on its standard
// input, a time limit) into a WAV that the sound player plays on its speech
// channel. Texts handed to prepareTexts are synthesised before they are
// spoken and kept (SpeechPreparer), so speaking them starts at once; a
// change of the voice settings drops what was kept and makes the same texts
// again. What was made is also kept on disk (SpeechDiskCache), so a route
// spoken before is ready at once, also after a restart. The voice settings
// live in an INI file.
//
// The readings dictionaries are applied to each text before it becomes the
// text synthesised (and the sound's key). Where a written form of theirs
// occurs in a text, the engine's analysis of the text (another open_jtalk
// run) decides where it applies: that runs on a worker thread, for the
// texts made ahead as they are handed in, so that by the time they are
// spoken their form is known; a text asked for before its form is known
// waits for its analysis (reported as synthesising).
class OpenJTalkEngine : public QObject, public SpeechEngine {
  Q_OBJECT
public:
  // A synthesis that takes longer than this is given up.
  static constexpr int DefaultTimeoutMs = 15000;
  static inline const QString SampleText = QStringLiteral("次は、市役所前です。");

  // cacheFolder: where speech is kept between runs; empty keeps none.
  OpenJTalkEngine(SoundPlayer &player, OpenJTalkVoice voice, QString settingsFile,
                  QString cacheFolder = {}, QObject *parent = nullptr);
  ~OpenJTalkEngine() override;

  // The engine, or nullptr when Open JTalk, its dictionary or voice is
  // missing or the temporary folder is not writable.
  static std::unique_ptr<OpenJTalkEngine>
  create(SoundPlayer &player, OpenJTalkVoice voice = {},
         QString settingsFile = SpeechSettings::defaultFile(),
         QString cacheFolder = SpeechDiskCache::defaultFolder());

  bool speakText(const QString &text) override;
  bool stopSpeech() override;
  State speechState() override;
  void prepareTexts(const QStringList &texts) override;
  void setReadings(const ReadingDictionary &readings) override;
  bool showSettingsDialog(QWidget *owner, const QString &title) override;

  // Speaks text with settings other than the stored ones (the dialog's
  // test button).
  bool speakWith(const QString &text, const SpeechSettings &settings);

  const SpeechSettings &settings() const { return settings_; }
  // Takes and stores new settings; false when the file could not be written.
  bool setSettings(const SpeechSettings &settings);
  const QString &settingsFile() const { return settingsFile_; }
  void setTimeoutMs(int ms) { timeoutMs_ = ms; }
  // The text handed to the synthesiser last (after dropping what cannot be
  // spoken).
  const QString &lastText() const { return lastText_; }
  // The syntheses made ahead and kept.
  const SpeechPreparer &preparer() const { return preparer_; }
  // Speech kept between runs, or nullptr.
  const SpeechDiskCache *diskCache() const { return disk_ ? &*disk_ : nullptr; }
  // What a sound on disk is known by: the text, the voice and how it speaks.
  QString identity(const SpeechPreparer::Key &key) const;
  // Sounds read back from disk instead of synthesised.
  int diskHits() const { return diskHits_; }

signals:
  // A synthesis that was asked for finished; wav is what is being played.
  void synthesised(const QByteArray &wav);
  // A synthesis failed or timed out.
  void failed();

private:
  std::unique_ptr<QObject> synthesise(const SpeechPreparer::Key &key,
                                      SpeechPreparer::Urgency urgency, SpeechPreparer::Done done);
  void prepareSpoken(const QStringList &spoken);
  // The text as it is to be synthesised (the readings applied), when known
  // without an analysis still to run.
  std::optional<QString> spokenForm(const QString &speakable) const;
  // Works out the spoken forms of texts off this thread, then calls then
  // here (unless the readings changed meanwhile).
  void findSpokenForms(const QStringList &texts, std::function<void()> then);
  void speakWhenFormKnown(const QString &speakable, const SpeechSettings &voice);
  void play(const QByteArray &wav);
  // The folder the syntheses are written to, made at the first synthesis
  // (a start that speaks nothing makes and removes none); nullptr when it
  // cannot be made.
  const QTemporaryDir *workDir();

  SoundPlayer &player_;
  OpenJTalkVoice voice_;
  QString settingsFile_;
  SpeechSettings settings_;
  std::optional<QTemporaryDir> tmp_;
  int timeoutMs_ = DefaultTimeoutMs;
  QString lastText_;
  int volume_ = 100;
  bool failed_ = false;
  int serial_ = 0;
  int diskHits_ = 0;
  std::optional<SpeechDiskCache> disk_;
  // The texts last handed to prepareTexts, as they are spoken, and as given.
  QStringList ahead_;
  QStringList aheadGiven_;
  ReadingDictionary readings_;
  // Spoken forms of texts where the readings' written forms occur.
  QHash<QString, QString> spokenForms_;
  int readingsGeneration_ = 0;
  // A text asked for while its spoken form is worked out.
  QString waitingForm_;
  SpeechSettings waitingVoice_;
  SpeechPreparer preparer_;
};

} // namespace soratobi
