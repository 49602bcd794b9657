#pragma once

#include "sound/SpeechEngine.h"
#include "sound/TapeData.h"
#include "sound/TapeGroupView.h"
#include "sound/TapeOptions.h"

#include <QString>

#include <functional>
#include <memory>

class SoundPlayer;

// The announcements: loading a route's announcement file, walking through it
// with 送り and 戻し (each announcement optionally after a chime), and the
// speech engine that speaks them.
class mdlM_Tape {
public:
  using OptionsSource = std::function<TapeOptions()>;
  // Creates the speech engine, or returns nullptr when there is none.
  using EngineFactory = std::function<std::unique_ptr<SpeechEngine>()>;
  using OsNameSource = std::function<QString()>;

  static inline const QString CaptionAvailable = QStringLiteral("音合使用可");
  static inline const QString CaptionUnavailable = QStringLiteral("音合使用不可");
  static inline const QString AdjustTitle = QStringLiteral("音声の調節");

  // options is read at every announcement step; osName defaults to
  // GetOsInfo().
  mdlM_Tape(TapeData &data, SoundPlayer &player, OptionsSource options, EngineFactory createEngine,
            OsNameSource osName = {});
  ~mdlM_Tape();

  // The panel hands in its announcement group once it has built it.
  void setGroupView(TapeGroupView view) { view_ = std::move(view); }

  // Creates the speech engine; the group then reads "音合使用可" and is
  // enabled, otherwise "音合使用不可" and disabled.
  void InitSpeech();
  // Drops the speech engine.
  void ReleaseSpeech();

  // Loads folder + key + "tp.csv". folder is empty or ends in a path
  // separator ("\" or "/"). On success with speech available the group and
  // its buttons are enabled; on a failure the group is disabled. Nothing is
  // reported to the user; the result says what happened.
  TapeLoadResult LoadTapeData(const QString &folder, const QString &key);

  // 送り: the next announcement, after its chime on "S3".
  void TapeNext();
  // 戻し: the previous announcement, after its chime on "S2".
  void TapeBack();
  // Speaks announcement index (1..TapeCount). False on any failure.
  bool SpeakTapeEntry(int32_t index);
  // ■
  void StopSpeaking();
  // 調整: the engine's dialog "音声の調節" over the panel.
  void ShowSpeechAdjust();

  int32_t GetTapeCount() const { return data_.GetTapeCount(); }
  int32_t GetTapePosition() const { return data_.GetTapePosition(); }
  int16_t GetTapeLinkFlag(int32_t index) const { return data_.GetTapeLinkFlag(index); }
  int16_t GetTapeSoundFlag(int32_t index) const { return data_.GetTapeSoundFlag(index); }
  bool SpeechAvailable() const { return data_.SpeechAvailable; }

  SpeechEngine *engine() const { return engine_.get(); }
  const TapeData &data() const { return data_; }

  // The path LoadTapeData reads for folder and key.
  static QString tapePath(const QString &folder, const QString &key);

private:
  bool isVista() const;
  void playChime(const QString &file, const char *alias, const TapeOptions &o);
  void setGroupEnabled(bool on);

  TapeData &data_;
  SoundPlayer &player_;
  OptionsSource options_;
  EngineFactory createEngine_;
  OsNameSource osName_;
  std::unique_ptr<SpeechEngine> engine_;
  TapeGroupView view_;
};
