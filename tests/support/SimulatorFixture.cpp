/*
 * Builds a simulator whose clock, waits, messages and files belong to the test. The constructor
 * makes the sound player first, then hands pointers to the fixture's members to the simulator
 * through services(). The header declares the simulator last, so it is built after the objects it
 * points to and destroyed before them.
 */
#include "tests/support/SimulatorFixture.h"

#include "sound/SoundPlayer.h"
#include "sound/SpeechEngine.h"
#include "tests/support/RecordingSoundPlayer.h"

#include <QFile>

namespace soratobi {

namespace {

Simulator::Services services(RecordingMessageSink &messages, ManualClock &clock, InstantWait &wait,
                             SoundPlayer &sound, const QTemporaryDir &dir,
                             SimulatorFixture::Setup &setup) {
  Simulator::Services s;
  s.messages = &messages;
  s.clock = &clock;
  s.wait = &wait;
  s.sound = &sound;
  // Without a factory in the setup, one that returns a null engine is passed, so the simulator
  // gets a callable either way.
  s.speech = setup.speech ? std::move(setup.speech)
                          : [](SoundPlayer &) { return std::unique_ptr<SpeechEngine>(); };
  s.pickers = setup.pickers;
  s.files = Simulator::Files{dir.filePath(QStringLiteral("472.in4")), QString()};
  s.drawTicket = std::move(setup.drawTicket);
  return s;
}

} // namespace

SimulatorFixture::SimulatorFixture(Setup setup)
    : clock(setup.start), wait(setup.waitsMoveTheClock ? &clock : nullptr),
      sound_(setup.sound ? setup.sound(wait) : std::make_unique<RecordingSoundPlayer>()),
      simulator(QStringLiteral("472"), services(messages, clock, wait, *sound_, dir, setup)) {
  // The folders are set on the finished simulator, as its options exist only then.
  Options::Folders &folders = simulator.options().folders;
  folders.fares = dir.path();
  folders.announcements = dir.path();
}

// Defined here, where SoundPlayer is a complete type, as deleting it through the unique_ptr
// requires.
SimulatorFixture::~SimulatorFixture() = default;

QString SimulatorFixture::write(const QString &name, const QByteArray &bytes) const {
  QString path = dir.filePath(name);
  QFile f(path);
  if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
    return {};
  return path;
}

} // namespace soratobi
