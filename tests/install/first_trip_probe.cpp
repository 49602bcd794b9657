// first_trip_probe PROGRAM_DIR
// The first trip of a new user, with the files the program finds when it
// runs from PROGRAM_DIR (an installed bin folder): route 120, section 1,
// Reset, one stop forward, then the confirmed end, the sounds played
// through the sound module found from PROGRAM_DIR. Prints the settings file
// it used and the fares of cells 1 and 2 at both stops; fails on any
// message shown on the way and when no sound module played.
#include "app/Simulator.h"
#include "board/BoardWindow.h"
#include "board/DigitCell.h"
#include "common/EventLoopWait.h"
#include "common/MessageSink.h"
#include "panel/ControlPanel.h"
#include "sound/DeferredSoundPlayer.h"
#include "tests/support/RecordingMessageSink.h"

#include <QApplication>
#include <QStandardPaths>

#include <cstdio>

using namespace soratobi;

namespace {

QString fares(const BoardWindow &board) {
  return board.fareCell(1)->value().toString() + QLatin1Char(' ') +
         board.fareCell(2)->value().toString();
}

} // namespace

int main(int argc, char *argv[]) {
  QApplication app(argc, argv);
  const QStringList args = QCoreApplication::arguments();
  if (args.size() != 2) {
    std::fprintf(stderr, "usage: first_trip_probe PROGRAM_DIR\n");
    return 2;
  }
  const QString name = QStringLiteral("472");
  const Simulator::Files files = Simulator::filesFor(
      args[1], name, QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation));
  if (files.sampleData.isEmpty()) {
    std::fprintf(stderr, "first_trip_probe: no sample data found from %s\n", qPrintable(args[1]));
    return 1;
  }
  RecordingMessageSink messages;
  EventLoopWait wait;
  DeferredSoundPlayer sound(wait, DeferredSoundPlayer::defaultModules(args[1]));
  QString atFirst;
  QString atSecond;
  {
    Simulator sim(name, {.messages = &messages, .sound = &sound, .files = files});
    sim.start();
    const QString keys = QStringLiteral("R120S1");
    for (QChar c : keys)
      sim.panel().pressKeypadKey(c == u'R' ? 10 : c == u'S' ? 11 : c.digitValue());
    sim.panel().resetFrom(1);
    atFirst = fares(sim.board());
    sim.panel().stepForward();
    atSecond = fares(sim.board());
    sim.shutdown();
  }
  if (!messages.messages.isEmpty()) {
    std::fprintf(stderr, "first_trip_probe: %s\n", qPrintable(messages.texts().join(u'\n')));
    return 1;
  }
  if (sound.state() != DeferredSoundPlayer::State::Loaded) {
    std::fprintf(stderr, "first_trip_probe: no sound module played the trip's sounds\n");
    return 1;
  }
  std::printf("settings %s\nfirst stop %s\nsecond stop %s\n", qPrintable(files.settings),
              qPrintable(atFirst), qPrintable(atSecond));
  return 0;
}
