#pragma once

#include "app/Simulator.h"
#include "tests/support/InstantWait.h"
#include "tests/support/ManualClock.h"
#include "tests/support/RecordingMessageSink.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QTemporaryDir>

#include <functional>
#include <memory>

namespace soratobi {

class Pickers;
class SoundPlayer;

// The simulator on test doubles, built and joined as the program builds it
// but not started: nothing is shown and no settings file is read. Messages
// are recorded and answered with a preset answer, the clock moves only when
// told (or with the waits, when set up so), waits return at once, there is
// no speech (unless set up), and the settings file, the fare files and the announcement
// files live in a folder of the fixture's own.
class SimulatorFixture {
public:
  struct Setup {
    QDateTime start = QDateTime(QDate(2007, 12, 19), QTime(9, 0));
    // Each wait moves the clock on by its length; otherwise the clock stands
    // still through the waits.
    bool waitsMoveTheClock = false;
    // Makes the sound player over the fixture's wait; none: a
    // RecordingSoundPlayer.
    std::function<std::unique_ptr<SoundPlayer>(UiWait &)> sound = {};
    // Draws the ticket preview; none: the plug-in.
    Simulator::TicketDrawer drawTicket = {};
    // Makes the speech engine; none: no speech.
    Simulator::SpeechFactory speech = {};
    // The pickers, which must outlive the fixture; none: Qt's.
    Pickers *pickers = nullptr;
  };

  SimulatorFixture() : SimulatorFixture(Setup{}) {}
  explicit SimulatorFixture(Setup setup);
  ~SimulatorFixture();

  // Writes bytes to name in the fixture's folder; returns its path (empty
  // when it fails).
  QString write(const QString &name, const QByteArray &bytes) const;
  SoundPlayer &sound() { return *sound_; }
  // The sound player as the type the setup made it.
  template <typename Player> Player &soundAs() { return dynamic_cast<Player &>(*sound_); }

  RecordingMessageSink messages;
  ManualClock clock;
  InstantWait wait;
  QTemporaryDir dir;

private:
  std::unique_ptr<SoundPlayer> sound_;

public:
  Simulator simulator;
};

} // namespace soratobi
