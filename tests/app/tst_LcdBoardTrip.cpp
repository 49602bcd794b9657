/*
 * Runs trips in a whole simulator and checks what the LCD board's model then holds: screen, stop
 * names, fares and brightness. Most tests write a small route into the fixture's folder, reset the
 * trip, then step it or change an option, and read the model straight after each call. The
 * preferences test builds its own simulator instead, because the stored choice has to be there
 * before the start. The key test goes the other way, from the board's window back to the trip.
 */
#include "app/LcdBoardHost.h"
#include "board/BoardWindow.h"
#include "lcd/LcdBoardModel.h"
#include "lcd/LcdBoardWidget.h"
#include "panel/ControlPanel.h"
#include "settings/IniIo.h"
#include "tests/support/LogCapture.h"
#include "tests/support/RecordingMessageSink.h"
#include "tests/support/RouteFileWriter.h"
#include "tests/support/SimulatorFixture.h"
#include "trip/TripController.h"

#include <QSettings>
#include <QSignalSpy>
#include <QtTest>

using namespace soratobi;

Q_DECLARE_METATYPE(QList<soratobi::LcdFare>)

namespace {

// Route 7: three numbered stops (ticket numbers 1..3; value k at stop i is
// 10 i + k), with a side file for the first two.
void writeRoute(SimulatorFixture &f, const QByteArray &sideFile) {
  RouteFileWriter(RouteFileWriter::numberedStops(3)).write(QDir(f.dir.path()), "7.hy3");
  // A null array means that no side file is written at all; an empty array that is not null would
  // still make a file.
  if (!sideFile.isNull())
    f.write(QStringLiteral("7lcd.csv"), sideFile);
  // Routes and side files are looked up through these folders, so a test calls this before it
  // resets the trip.
  f.simulator.options().folders.fares = f.dir.path();
  f.simulator.options().folders.announcements = f.dir.path();
}

// The gaps matter: stop 1 has no Korean name and no child fare, stop 2 has no Chinese name but
// sets the child fare of ticket 2 to 9, and stop 3 has no row.
const QByteArray SideFile = "entry,ja-Hrkt,en,zh-Hant,ko,child2\n"
                            "1,ていりゅうじょいち,Stop One,一號站,,\n"
                            "2,ていりゅうじょに,Stop Two,,이번,9\n";

} // namespace

// Each test builds a simulator of its own, so no trip state passes from one to the next.
class TstLcdBoardTrip : public QObject {
  Q_OBJECT
private slots:
  void theTripDrivesTheLcdBoard();
  void theLampTestShowsTheStartScreen();
  void aFaultySideFileLeavesTheNamesAlone_data();
  void aFaultySideFileLeavesTheNamesAlone();
  void theChoiceComesFromThePreferences();
  void backlightDimsTheLcdBoard();
  void thePanelsKeysWorkFromTheLcdBoard();
};

void TstLcdBoardTrip::theTripDrivesTheLcdBoard() {
  SimulatorFixture f;
  writeRoute(f, SideFile);
  LcdBoardModel &lcd = f.simulator.lcd().model();
  f.simulator.trip().reset(QStringLiteral("7"), QStringLiteral("1"));
  QVERIFY2(f.messages.messages.isEmpty(), qPrintable(f.messages.texts().join('\n')));
  QCOMPARE(lcd.screen(), LcdBoardModel::Screen::Trip);
  QCOMPARE(lcd.routeNumber(), QStringLiteral("7"));
  QCOMPARE(lcd.destination(), QStringLiteral("停留所3"));
  QCOMPARE(lcd.names().japanese, QStringLiteral("停留所1"));
  QCOMPARE(lcd.names().reading, QStringLiteral("ていりゅうじょいち"));
  QCOMPARE(lcd.names().english, QStringLiteral("Stop One"));
  QCOMPARE(lcd.names().chinese, QStringLiteral("一號站"));
  // Japanese, English and Chinese make three. The kana reading adds no language of its own, and
  // the empty Korean cell is left out.
  QCOMPARE(lcd.rotation().languages().size(), 3);
  // At stop 1 ticket number 1 alone is in use: fare 11, its child 10.
  QCOMPARE(lcd.fares(), (QList<LcdFare>{{1, 11, 10}}));

  f.simulator.trip().stepForward();
  QCOMPARE(lcd.names().korean, QStringLiteral("이번"));
  // Stop 2 gives 10 x 2 + 1 = 21 and 10 x 2 + 2 = 22. Half of 21 is 10.5, rounded up to the next
  // ten: 20. Ticket 2 would also get 20, but the side file's child2 column puts 9 in its place.
  QCOMPARE(lcd.fares(), (QList<LcdFare>{{1, 21, 20}, {2, 22, 9}}));

  // 深夜料金: the next update doubles every fare, the route's child fare too.
  f.simulator.trip().setLateNight(true);
  // Switching the late-night fare on does not redraw the fares, so the trip goes one stop on and
  // back to compare the same stop 2. The child fare is doubled after its rounding: 20 becomes 40,
  // where half of 42 rounded up would give 30.
  f.simulator.trip().stepForward();
  f.simulator.trip().stepBack();
  QCOMPARE(lcd.fares(), (QList<LcdFare>{{1, 42, 40}, {2, 44, 18}}));

  // 表示消去 and back.
  f.simulator.trip().setDisplayCleared(true);
  QCOMPARE(lcd.screen(), LcdBoardModel::Screen::Cleared);
  QVERIFY(!lcd.clockTime());
  QVERIFY(lcd.fares().isEmpty());
  f.simulator.trip().setDisplayCleared(false);
  QCOMPARE(lcd.screen(), LcdBoardModel::Screen::Trip);
  QVERIFY(lcd.clockTime());
  // The names come back without a step or a new reset.
  QCOMPARE(lcd.names().english, QStringLiteral("Stop Two"));

  // A stop without a row in the side file: its name alone.
  f.simulator.trip().stepForward();
  QCOMPARE(lcd.names().japanese, QStringLiteral("停留所3"));
  // Only the Japanese name is left in the rotation, so nothing of stop 2's translations lingers.
  QCOMPARE(lcd.rotation().languages().size(), 1);
  // The stop name restarted after the options keeps its translations.
  f.simulator.trip().stepBack();
  f.simulator.trip().restartStopName();
  QCOMPARE(lcd.names().english, QStringLiteral("Stop Two"));
}

void TstLcdBoardTrip::theLampTestShowsTheStartScreen() {
  SimulatorFixture f;
  writeRoute(f, SideFile);
  const LcdBoardModel &lcd = f.simulator.lcd().model();
  QList<std::pair<int, LcdBoardModel::Screen>> during;
  QString text;
  // The hook runs inside the trip's waits, the one moment when the start screen can be seen, since
  // reset returns with the stop already shown. It has to be set before the reset.
  f.wait.during = [&](int ms) {
    during << std::pair{ms, lcd.screen()};
    text = lcd.startText();
  };
  f.simulator.trip().reset(QStringLiteral("7"), QStringLiteral("1"));
  // The three seconds of the lamp test on the start screen, then the stop.
  QVERIFY(during.contains(std::pair{TripController::LampTestMs, LcdBoardModel::Screen::Start}));
  // Each wait overwrites the text, so this is what stood there during the last one.
  QCOMPARE(text, TripController::RouteSelecting);
  QCOMPARE(lcd.screen(), LcdBoardModel::Screen::Trip);
}

void TstLcdBoardTrip::aFaultySideFileLeavesTheNamesAlone_data() {
  QTest::addColumn<QByteArray>("sideFile");
  QTest::addColumn<QString>("said"); // on the terminal, soratobi.route
  // A null array: without a side file there is nothing to warn about.
  QTest::newRow("none") << QByteArray() << "";
  QTest::newRow("unknown language")
      << QByteArray("entry,en,fr\n1,One,Un\n") << "7lcd.csv: line 1, column 3: unknown language";
  // The byte 0x82 can only continue a UTF-8 character, never begin one, so the cell fails at its
  // first byte.
  QTest::newRow("not UTF-8") << QByteArray("entry,en\n1,\x82\xa0\n")
                             << "7lcd.csv: line 2, column 2: not UTF-8";
}

void TstLcdBoardTrip::aFaultySideFileLeavesTheNamesAlone() {
  QFETCH(QByteArray, sideFile);
  QFETCH(QString, said);
  SimulatorFixture f;
  writeRoute(f, sideFile);
  // Capturing starts before the reset, which is when the side file is read and the warning logged.
  LogCapture log("soratobi.route");
  f.simulator.trip().reset(QStringLiteral("7"), QStringLiteral("1"));
  // The trip runs as ever; the LCD board shows what the fare file has.
  QVERIFY(f.messages.messages.isEmpty());
  const LcdBoardModel &lcd = f.simulator.lcd().model();
  QCOMPARE(lcd.names().japanese, QStringLiteral("停留所1"));
  // One fault drops the whole file: in the unknown-language row the en column is well formed, yet
  // its "One" does not appear.
  QVERIFY(lcd.names().english.isEmpty());
  QCOMPARE(lcd.fares(), (QList<LcdFare>{{1, 11, 10}}));
  // One warning for a faulty file, however many stops the route has, and none when there is no
  // file.
  QCOMPARE(log.warnings().size(), said.isEmpty() ? 0 : 1);
  if (!said.isEmpty())
    QVERIFY2(log.warnings()[0].contains(said), qPrintable(log.warnings()[0]));
}

void TstLcdBoardTrip::theChoiceComesFromThePreferences() {
  QTemporaryDir dir;
  QSettings preferences(dir.filePath(QStringLiteral("soratobi.conf")), QSettings::IniFormat);
  preferences.setValue(QLatin1String(LcdBoardHost::ModelKey), QStringLiteral("lcd"));
  preferences.setValue(QLatin1String(LcdBoardHost::NoticeKey),
                       QStringLiteral("お忘れ物のないように"));
  preferences.setValue(QLatin1String(LcdBoardHost::ChildFaresKey), false);
  RecordingMessageSink messages;
  Simulator sim(QStringLiteral("472"),
                {.messages = &messages,
                 .files = Simulator::Files{dir.filePath(QStringLiteral("472.in4")), QString()},
                 .preferences = &preferences});
  // The start takes the board model, the notice and the child column from the preferences filled
  // in above.
  sim.start();
  QCOMPARE(sim.options().display.model, Options::Display::Model::Lcd);
  QTRY_VERIFY(sim.lcd().window().isVisible());
  QVERIFY(!sim.board().isVisible());
  QCOMPARE(sim.lcd().model().notice(), QStringLiteral("お忘れ物のないように"));
  QVERIFY(!sim.lcd().model().childColumnShown());

  // The LED board again, from the board's menu.
  sim.chooseDisplay(Options::Display::Model::Led);
  QVERIFY(sim.board().isVisible());
  QVERIFY(!sim.lcd().window().isVisible());
  // The new choice is stored as soon as it is made, before any shutdown.
  QCOMPARE(preferences.value(QLatin1String(LcdBoardHost::ModelKey)).toString(),
           QStringLiteral("led"));
  // The settings file knows nothing of it.
  sim.settingsFile().save();
  QFile in4(dir.filePath(QStringLiteral("472.in4")));
  if (in4.open(QIODevice::ReadOnly))
    QVERIFY(!in4.readAll().contains("lcd"));
  sim.shutdown();
}

void TstLcdBoardTrip::backlightDimsTheLcdBoard() {
  SimulatorFixture f;
  f.simulator.panel().setBacklight(0);
  // The backlight's number reaches the model unchanged, with no trip running.
  QCOMPARE(f.simulator.lcd().model().brightness(), 0);
  f.simulator.panel().setBacklight(2);
  QCOMPARE(f.simulator.lcd().model().brightness(), 2);
}

void TstLcdBoardTrip::thePanelsKeysWorkFromTheLcdBoard() {
  SimulatorFixture f;
  writeRoute(f, SideFile);
  f.simulator.trip().reset(QStringLiteral("7"), QStringLiteral("1"));
  LcdBoardWidget &window = f.simulator.lcd().window();
  // The key goes to the LCD window, not the panel, and still steps the trip.
  QTest::keyClick(&window, Qt::Key_Right);
  QCOMPARE(f.simulator.lcd().model().names().japanese, QStringLiteral("停留所2"));
  QTest::keyClick(&window, Qt::Key_Left);
  QCOMPARE(f.simulator.lcd().model().names().japanese, QStringLiteral("停留所1"));
  QSignalSpy asked(&window, &LcdBoardWidget::fullScreenAsked);
  QTest::keyClick(&window, Qt::Key_F11);
  QCOMPARE(asked.count(), 1);
  // F11 is passed on as a signal; its argument is true because the window is not yet full screen.
  QCOMPARE(asked.front().front().toBool(), true);
}

QTEST_MAIN(TstLcdBoardTrip)
#include "tst_LcdBoardTrip.moc"
