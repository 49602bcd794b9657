#pragma once

#include "sound/AnnouncementData.h"
#include "sound/AnnouncementGroupView.h"
#include "sound/AnnouncementOptions.h"
#include "sound/ReadingDictionary.h"
#include "sound/SpeechEngine.h"

#include <QString>

#include <functional>
#include <memory>

namespace soratobi {

class SoundPlayer;

// The announcements: loading a route's announcement file, walking through it
// with 送り and 戻し (each announcement optionally after a chime), and the
// speech engine that speaks them.
class Announcements {
public:
  using OptionsSource = std::function<AnnouncementOptions()>;
  // Creates the speech engine, or returns nullptr when there is none.
  using EngineFactory = std::function<std::unique_ptr<SpeechEngine>()>;
  using OsNameSource = std::function<QString()>;

  static inline const QString CaptionAvailable = QStringLiteral("音合使用可");
  static inline const QString CaptionUnavailable = QStringLiteral("音合使用不可");
  static inline const QString AdjustTitle = QStringLiteral("音声の調節");
  // Shown in the group, and written once to standard error, when no audio
  // output can be had.
  static inline const QString NoSoundNote =
      QStringLiteral("音声出力装置を開けないため、音は鳴りません。");

  // options is read at every announcement step; osName defaults to
  // operatingSystemName().
  Announcements(AnnouncementData &data, SoundPlayer &player, OptionsSource options,
                EngineFactory createEngine, OsNameSource osName = {});
  ~Announcements();

  // The panel hands in its announcement group once it has built it.
  void setGroupView(AnnouncementGroupView view);

  // Creates the speech engine; the group then reads "音合使用可" and is
  // enabled, otherwise "音合使用不可" and disabled. Without audio output
  // (the player says so, now or later) the group reads "音合使用不可", is
  // disabled and shows NoSoundNote.
  void initSpeech();
  // No audio output could be had.
  bool soundUnavailable() const { return noSound_; }
  // Drops the speech engine.
  void releaseSpeech();

  // The announcement folder whose readings dictionary applies (over the
  // user's); loadForRoute sets it too. The dictionaries are read again
  // whenever their files changed, before an announcement is spoken or made
  // ready, and handed to the speech engine.
  void setReadingsFolder(const QString &folder);
  // The readings the speech applies: the user's dictionary with the
  // announcement folder's over it, as their files read now (one that does
  // not read is left out, with a warning).
  ReadingDictionary readings() const;

  // Loads folder + key + "tp.csv". folder is empty or ends in a path
  // separator ("\" or "/"). On success with speech available the group and
  // its buttons are enabled; on a failure the group is disabled. Nothing is
  // reported to the user; the result says what happened.
  AnnouncementLoadResult loadForRoute(const QString &folder, const QString &key);

  // Loads the route's announcement file again after it was edited, keeping
  // the position (within the new count). False, with the old announcements
  // kept, when speech is still playing or the file does not load.
  bool reloadForRoute(const QString &folder, const QString &key);

  // 送り: the next announcement, after its chime on "S3".
  void announceNext();
  // An announcement that is not necessarily loaded (the editor's), played as
  // 送り plays one: the chime of its sound flag, then its speech. False
  // when there is no speech engine or it fails.
  bool playEntry(const AnnouncementEntry &entry);
  // Has the engine make texts ready first (the editor's), then what 送り
  // and 戻し speak from here.
  void prepareTexts(const QStringList &texts);
  // Whether the engine is making or speaking a text.
  bool speaking() const;
  // 戻し: the previous announcement, after its chime on "S2".
  void announceBack();
  // Speaks announcement index (1..entryCount). False on any failure.
  bool speakEntry(int32_t index);
  // ■
  void stopSpeaking();
  // 調整: the engine's dialog "音声の調節" over the panel.
  void showSpeechAdjust();

  int32_t count() const { return data_.count(); }
  int32_t position() const { return data_.position(); }
  int16_t linkFlag(int32_t index) const { return data_.linkFlag(index); }
  int16_t soundFlag(int32_t index) const { return data_.soundFlag(index); }
  bool speechAvailable() const { return data_.speechAvailable; }

  SpeechEngine *engine() const { return engine_.get(); }
  const AnnouncementData &data() const { return data_; }

  // The path loadForRoute reads for folder and key.
  static QString announcementPath(const QString &folder, const QString &key);

private:
  bool isVista() const;
  void playChime(const QString &file, const char *alias, const AnnouncementOptions &o);
  void setGroupEnabled(bool on);
  void noteNoSound();
  // Has the engine make every entry ready, those 送り and 戻し speak from
  // here first (after the texts given first).
  void prepareAhead(const QStringList &first = {});
  bool speakText(const QString &text);
  void refreshReadings();
  // The dictionaries' files, the user's first.
  QStringList readingsFiles() const;

  AnnouncementData &data_;
  SoundPlayer &player_;
  OptionsSource options_;
  EngineFactory createEngine_;
  OsNameSource osName_;
  std::unique_ptr<SpeechEngine> engine_;
  QString readingsFolder_;
  // The dictionaries' files as last read (path, size, time), and whether
  // the engine has them.
  QString readingsStamp_;
  bool readingsGiven_ = false;
  AnnouncementGroupView view_;
  bool noSound_ = false;
  bool warned_ = false;
};

} // namespace soratobi
