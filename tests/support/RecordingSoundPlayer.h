#pragma once

#include "sound/SoundPlayer.h"

#include <QStringList>

namespace soratobi {

// A sound player that plays nothing and keeps every call: "S2 step.wav" for
// a sound that plays on, "S2 step.wav wait" for one the caller waits for
// (the file name only; an empty path reads "-").
class RecordingSoundPlayer : public SoundPlayer {
public:
  void playSoundFile(const QString &path, const QString &alias, SoundWait wait,
                     int pauseMs) override;
  void closeSounds() override { ++closes; }
  bool playSpeech(const QByteArray &wav, int volumePercent) override;
  void stopSpeech() override { speaking_ = false; }
  bool speechPlaying() const override { return speaking_; }

  QStringList played;
  int closes = 0;
  int speeches = 0;

private:
  bool speaking_ = false;
};

} // namespace soratobi
