#pragma once

#include "sound/SoundPlayer.h"

#include <QStringList>
#include <QTimer>

#include <functional>

namespace soratobi {

// Gets the sounds named in the options ready before they first play: a
// moment after the settings are loaded, and again after the options are
// accepted, the player opens its output (the program's player loads its
// module and opens the device in the background), reads and decodes the WAV
// files and renders the MIDI files in the background. The moment's delay
// keeps the audio libraries out of the program's start.
class SoundWarmer {
public:
  using Names = std::function<QStringList()>;
  static constexpr int DefaultDelayMs = 300;

  // names is read when the delay has passed.
  SoundWarmer(SoundPlayer &player, Names names, int delayMs = DefaultDelayMs);

  // Prepares the named sounds once delayMs has passed; a second call before
  // then waits anew.
  void schedule();
  // Opens the output and prepares them now, even with none named: speech
  // plays on the same output.
  void warm();
  bool scheduled() const { return timer_.isActive(); }

private:
  SoundPlayer &player_;
  Names names_;
  QTimer timer_;
};

} // namespace soratobi
