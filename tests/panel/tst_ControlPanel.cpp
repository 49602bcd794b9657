/*
 * Tests the control panel together with the simulator around it: board, route table, sounds,
 * options, preview and message boxes. A Rig holds one simulator, and init() builds a new one for
 * each test. A Reset takes route and section from an entry panel, reads the route file, runs the
 * lamp test and then writes the fares and the name of the section's stop; steps then move
 * table.currentStop and rewrite the board. Waits return at once, and the hook wait.during lets a
 * test look at the board, or disturb it, in the middle of one.
 */
#include "board/BoardWindow.h"
#include "board/DigitCell.h"
#include "common/Clock.h"
#include "common/Cp932.h"
#include "common/EventLoopWait.h"
#include "common/MessageSink.h"
#include "common/UiWait.h"
#include "panel/ControlPanel.h"
#include "panel/ReverseScrollBar.h"
#include "panel/TicketPreview.h"
#include "panel/VersionDialog.h"
#include "route/RouteTable.h"
#include "settings/OptionsDialog.h"
#include "sound/AnnouncementData.h"
#include "sound/Announcements.h"
#include "sound/SdlSoundPlayer.h"
#include "stopname/StopNameDisplay.h"
#include "stopname/StopNameStrip.h"
#include "tests/common/AtSpiAdaptor.h"
#include "tests/support/OptionsParts.h"
#include "tests/support/PanelParts.h"
#include "tests/support/ResetFailures.h"
#include "tests/support/RouteFileWriter.h"
#include "tests/support/SimulatorFixture.h"
#include "tests/support/SoundFixtures.h"
#include "trip/TripController.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <QtEndian>

#include <memory>

using namespace soratobi;
using namespace soratobi::PanelParts;

namespace {

// Stop i (1-based) is named "<prefix>i", has ticket number i and fares
// base + 10 i + k.
QList<RouteStop> route(int count, int base = 0, const QString &prefix = QStringLiteral("停留所")) {
  return RouteFileWriter::numberedStops(count, base, prefix);
}

QByteArray routeBytes(const QList<RouteStop> &stops) { return RouteFileWriter(stops).bytes(); }

// The control panel with the real board, options dialog, sound player and
// announcement module around it, as the simulator joins them, and a folder
// for the route files. Waits return at once, the clock standing still; the
// ticket preview's drawings are recorded.
struct Rig {
  // Box 0 is the folder of the fare files, box 1 that of the announcement lists. Both point to the
  // temporary folder here; resetFailures breaks the first alone and still expects the list to be
  // read.
  Rig() {
    OptionsParts::folderBox(options, 0)->setText(dir.path());
    OptionsParts::folderBox(options, 1)->setText(dir.path());
    preview.fixedDate = QStringLiteral("2008/01/14");
  }
  // Static, because it runs while the members are still being initialised. The returned setup
  // keeps a reference to drawings, which must live as long as the fixture.
  static SimulatorFixture::Setup setup(QList<TicketDrawing> &drawings) {
    SimulatorFixture::Setup s;
    s.sound = [](UiWait &wait) { return std::make_unique<SdlSoundPlayer>(wait); };
    s.drawTicket = [&drawings](QImage &surface, const TicketDrawing &d) {
      drawings << d;
      // A red corner stands in the preview's picture, so a test can tell a drawn preview from a
      // cleared one by a single pixel.
      QPainter(&surface).fillRect(QRect(0, 0, 10, 10), Qt::red);
    };
    return s;
  }

  QString write(const QString &name, const QByteArray &bytes) { return fixture.write(name, bytes); }
  // Digits press the key of their own number, R presses key 10 (系統) and S key 11. "R120S15" is
  // thus route 120, section 15; digits typed without a leading R go to the section.
  void type(const QString &keys) {
    for (QChar c : keys)
      panel.pressKeypadKey(c == u'R' ? 10 : c == u'S' ? 11 : c.digitValue());
  }
  // Reset from the keypad with route and section.
  void reset(const QString &routeNo, const QString &section) {
    // R and S begin their numbers afresh, so a second call replaces the earlier entry instead of
    // adding digits to it. Panel 1 is the keypad.
    type(QStringLiteral("R") + routeNo + QStringLiteral("S") + section);
    panel.resetFrom(1);
  }
  QVariant cell(int i) const { return board.fareCell(i)->value(); }
  QList<QVariant> cells() const {
    QList<QVariant> out;
    for (int i = 1; i <= 40; ++i)
      out << cell(i);
    return out;
  }
  // The stop-name strip as it shows text.
  QImage stripOf(const QString &text) {
    // Draws the text on a second display in the board's own colours, so a test can compare the
    // pictures. Without the same colours equal texts would still give different images.
    StopNameDisplay reference;
    reference.setBackColor(board.stopNameDisplay()->backColor());
    reference.setForeColor(board.stopNameDisplay()->foreColor());
    reference.setStopName(text);
    return reference.strip()->image();
  }
  QImage strip() const { return board.stopNameDisplay()->strip()->image(); }

  // Members are initialised in the order they stand in. The list comes first because setup()
  // captures it, and the fixture comes before the references that are bound to its parts.
  QList<TicketDrawing> drawings;
  SimulatorFixture fixture{setup(drawings)};
  Simulator &sim = fixture.simulator;
  RecordingMessageSink &messages = fixture.messages;
  ManualClock &clock = fixture.clock;
  // during sees the board as it stands during the wait.
  InstantWait &wait = fixture.wait;
  const QTemporaryDir &dir = fixture.dir;
  RouteTable &table = sim.route();
  BoardWindow &board = sim.board();
  Options &model = sim.options();
  OptionsDialog &options = sim.optionsDialog();
  SdlSoundPlayer &sound = fixture.soundAs<SdlSoundPlayer>();
  const AnnouncementData &announcementData = sim.announcements().data();
  ControlPanel &panel = sim.panel();
  Options::TicketPreview &preview = model.ticketPreview;
};

// The board's cells hold 16-bit numbers, so expected values are built in the same type.
QVariant n16(int v) { return QVariant(int16_t(v)); }

// A click queued for button, as the window system would deliver it.
void postClick(QWidget *button) {
  const QPointF at(button->width() / 2.0, button->height() / 2.0);
  const QPointF global = button->mapToGlobal(at);
  // Posted events wait until an event loop runs, unlike those of QTest::mouseClick. The queue
  // takes ownership and deletes them, so they have to come from new.
  QCoreApplication::postEvent(button,
                              new QMouseEvent(QEvent::MouseButtonPress, at, global, Qt::LeftButton,
                                              Qt::LeftButton, Qt::NoModifier));
  QCoreApplication::postEvent(button,
                              new QMouseEvent(QEvent::MouseButtonRelease, at, global,
                                              Qt::LeftButton, Qt::NoButton, Qt::NoModifier));
}

} // namespace

class tst_ControlPanel : public QObject {
  Q_OBJECT
private slots:
  // The version the version box shows, as the program sets it.
  void initTestCase() { QCoreApplication::setApplicationVersion(QStringLiteral("4.0.0")); }
  // Qt Test calls init and cleanup around each data row too, so files, settings and messages of
  // one row do not reach the next.
  void init() { rig_ = std::make_unique<Rig>(); }
  void cleanup() { rig_.reset(); }

  void entryReadsTheRoute_data();
  void entryReadsTheRoute();
  void keysAndListsPlayTheirSounds();
  void entryPanelsSwitchByDoubleClick();
  void resetLampTestThenFares_data();
  void resetLampTestThenFares();
  void clicksDuringTheLampTestAreDropped();
  void inputDuringTheLampTestChangesNothing_data();
  void inputDuringTheLampTestChangesNothing();
  void closeDuringTheLampTestIsAskedAfterIt();
  void resetFailures_data();
  void resetFailures();
  void routeBeyondTheTableStepsOnlyThroughStoredEntries();
  void sectionBeyondFortyWritesNoFare();
  void lateNightDoubling();
  void lateNightOverflowIsReportedAndTheBoardStaysUsable();
  void informationDigits();
  void ticketPreviewDrawingAndCopy();
  void steppingBounds();
  void stepSoundByDataColumn();
  void synchronousStepSoundComesBeforeTheFares();
  void linkedAnnouncementsStep();
  void displayClearAndRelease();
  void slidersPushBothValuesOnChange();
  void previewOpenerAndPanelState();
  void previewOpensOnTheScreen();
  void versionBox();
  void settingsDialogRestartsTheStopName();
  void closeAsksFirst();

private:
  std::unique_ptr<Rig> rig_;
};

// How route and section come from either entry panel. Lists: one character
// per list, "." for a list without a choice.
void tst_ControlPanel::entryReadsTheRoute_data() {
  QTest::addColumn<int>("panel");
  QTest::addColumn<QString>("input");
  QTest::addColumn<QString>("routeNo");
  QTest::addColumn<int>("section");
  QTest::addColumn<int>("firstFare"); // fareCell(section) after the Reset
  // With no route chosen the file 0.hy3 is read, whose fares start from 1000: stop 1, fare 1 is
  // 1000 + 10 + 1.
  QTest::newRow("lists without a choice read 0.hy3 at section 1") << 0 << "........"
                                                                  << "" << 1 << 1011;
  QTest::newRow("lists 00120 and 015") << 0 << "00120015"
                                       << "00120" << 15 << 150 + 15;
  // The first five characters are route lists, the last three section lists. From ".12.0" the gaps
  // drop out and 120 remains; ".3." gives section 3, whose third fare is 30 + 3.
  QTest::newRow("lists with gaps join what is chosen") << 0 << ".12.0.3."
                                                       << "120" << 3 << 30 + 3;
  QTest::newRow("keypad digits before 系統 go to the section") << 1 << "12"
                                                               << "" << 12 << 1000 + 120 + 12;
  QTest::newRow("keypad 120 section 1") << 1 << "R120S1"
                                        << "120" << 1 << 11;
  // The route keeps its zeros as typed, though the file found is 120.hy3. Section 000 counts as
  // section 1.
  QTest::newRow("keypad 00120 section 000") << 1 << "R00120S000"
                                            << "00120" << 1 << 11;
}

void tst_ControlPanel::entryReadsTheRoute() {
  QFETCH(int, panel);
  QFETCH(QString, input);
  QFETCH(QString, routeNo);
  QFETCH(int, section);
  QFETCH(int, firstFare);
  Rig &r = *rig_;
  r.write(QStringLiteral("0.hy3"), routeBytes(route(20, 1000)));
  r.write(QStringLiteral("120.hy3"), routeBytes(route(20)));
  if (panel == 0) {
    for (int i = 0; i < 8; ++i) {
      if (input[i] == u'.')
        continue;
      // Lists 0 to 4 hold the route's digits and 5 to 7 the section's, so the index starts again
      // from 0 for the section.
      QListWidget *list = i < 5 ? routeDigitList(r.panel, i) : sectionDigitList(r.panel, i - 5);
      list->item(input[i].digitValue())->setSelected(true);
    }
  } else {
    r.type(input);
  }
  r.panel.resetFrom(panel);
  QCOMPARE(r.messages.texts(), QStringList());
  QCOMPARE(r.table.routeNumber, routeNo);
  QCOMPARE(int(r.table.sectionNumber), section);
  // Sections count from 1, the table's stops from 0.
  QCOMPARE(int(r.table.currentStop), section - 1);
  QCOMPARE(r.cell(section), n16(firstFare));
}

void tst_ControlPanel::keysAndListsPlayTheirSounds() {
  Rig &r = *rig_;
  // Lengths tell the sounds apart: box 0 "系統設定時" 100 ms, box 1 "リセット時" 200 ms.
  OptionsParts::soundBox(r.options, 0)
      ->setText(r.write(QStringLiteral("route.wav"), SoundFixtures::silentWav(100)));
  OptionsParts::soundBox(r.options, 1)
      ->setText(r.write(QStringLiteral("key.wav"), SoundFixtures::silentWav(200)));
  QCOMPARE(r.sound.isLoaded(QStringLiteral("S1")), false);

  // All these sounds load under the same name, S1. The calls are ordered so that the expected
  // length switches between 200 and 100 ms each time; a call that loaded nothing would leave the
  // old length and fail.
  QTest::mouseClick(r.panel.keypadKey(7), Qt::LeftButton);
  QCOMPARE(r.sound.lengthMs(QStringLiteral("S1")), 200);
  r.panel.chooseSectionDigit(0);
  QCOMPARE(r.sound.lengthMs(QStringLiteral("S1")), 100);
  r.panel.chooseRouteDigit(4);
  QCOMPARE(r.sound.lengthMs(QStringLiteral("S1")), 200);
  r.panel.resetFrom(0); // the route is missing: the sound still played
  QCOMPARE(r.sound.lengthMs(QStringLiteral("S1")), 100);

  // A key on a full number is ignored but still sounds.
  r.type(QStringLiteral("R12345"));
  // Unloading S1 first makes the last check mean something: it can be loaded again only by the
  // sixth digit, which the full number refuses.
  r.sound.closeSounds();
  r.panel.pressKeypadKey(6);
  QCOMPARE(keypadText(r.panel, 0)->text(), QStringLiteral("12345"));
  QCOMPARE(r.sound.isLoaded(QStringLiteral("S1")), true);
}

void tst_ControlPanel::entryPanelsSwitchByDoubleClick() {
  Rig &r = *rig_;
  r.panel.show();
  QVERIFY(QTest::qWaitForWindowExposed(&r.panel));
  QCOMPARE(r.panel.frontEntryPanel(), 0);
  QCOMPARE(r.panel.routeEntry().mode(), 0);
  // The keypad keys show only their inner part once the panel is loaded.
  QCOMPARE(r.panel.keypadKey(5)->mask(), r.panel.routeEntry().keypadShape(5));
  // The middle of the key belongs to its shape, while points near two opposite corners are cut
  // off.
  QVERIFY(r.panel.keypadKey(5)->mask().contains(QPoint(15, 13)));
  QVERIFY(!r.panel.keypadKey(5)->mask().contains(QPoint(1, 1)));
  QVERIFY(!r.panel.keypadKey(5)->mask().contains(QPoint(28, 25)));
  QCOMPARE(r.board.windowTitle(), QStringLiteral("ソラトビ - 型番:472"));

  QTest::mouseDClick(entryPanel(r.panel, 0), Qt::LeftButton, {}, QPoint(60, 124));
  QCOMPARE(r.panel.frontEntryPanel(), 1);
  QCOMPARE(r.panel.routeEntry().mode(), 0);
  // 系統 was not pressed before, so the digit lands in the section's text, number 2.
  QTest::mouseClick(r.panel.keypadKey(3), Qt::LeftButton);
  QCOMPARE(keypadText(r.panel, 2)->text(), QStringLiteral("3"));
  QTest::mouseDClick(entryPanel(r.panel, 1), Qt::LeftButton, {}, QPoint(4, 60));
  QCOMPARE(r.panel.frontEntryPanel(), 0);
  // The mode did not change when the keypad came to the front, but does on the way back to the
  // lists.
  QCOMPARE(r.panel.routeEntry().mode(), 1);

  r.panel.releaseKeypadShapes();
  // An empty mask means that the whole key shows again.
  QVERIFY(r.panel.keypadKey(5)->mask().isEmpty());
}

void tst_ControlPanel::resetLampTestThenFares_data() {
  QTest::addColumn<int>("zeroMode");
  QTest::addColumn<QString>("zeroShows");
  QTest::newRow("zero mode 0 blanks the zeros") << 0 << "";
  QTest::newRow("zero mode 1 shows them") << 1 << "0";
}

void tst_ControlPanel::resetLampTestThenFares() {
  QFETCH(int, zeroMode);
  QFETCH(QString, zeroShows);
  Rig &r = *rig_;
  r.write(QStringLiteral("120.hy3"), routeBytes(route(20)));
  for (int i = 1; i <= 40; ++i)
    r.board.fareCell(i)->setZeroMode(int16_t(zeroMode));

  QList<QVariant> lamp;
  QImage lampName;
  // The hook runs inside the wait, while the eights are lit. Both pictures are taken there and
  // compared later, because by the end of the Reset the fares have replaced them.
  r.wait.during = [&](int) {
    lamp = r.cells();
    lampName = r.strip();
  };
  r.reset(QStringLiteral("120"), QStringLiteral("15"));

  // The wait was asked for three seconds even though it returned at once.
  QCOMPARE(r.wait.lastMs, 3000);
  QCOMPARE(lamp, QList<QVariant>(40, QVariant(QStringLiteral("8888"))));
  QCOMPARE(lampName, r.stripOf(QStringLiteral("系統選別中")));
  // Fares are written from the section on. The cells before it keep the zeros that ended the lamp
  // test, and the cell's zero mode decides whether such a zero is seen.
  for (int i = 1; i <= 14; ++i) {
    QCOMPARE(r.cell(i), n16(0));
    QCOMPARE(r.board.fareCell(i)->visibleText(), zeroShows);
  }
  // The trip starts at the section's own stop, number 15, so fare i is 10 * 15 + i.
  for (int i = 15; i <= 40; ++i)
    QCOMPARE(r.cell(i), n16(150 + i));
  QCOMPARE(r.strip(), r.stripOf(QStringLiteral("停留所15")));
  QVERIFY(r.panel.stepBackButton()->isEnabled());
  QVERIFY(r.panel.stepForwardButton()->isEnabled());
  QVERIFY(PanelParts::clearDisplayButton(r.panel)->isEnabled());
  QCOMPARE(r.sim.trip().routeSetDate(), QStringLiteral("12-19-2007"));

  // By default the date comes from the clock, as month-day-year. With Fixed, the next Reset takes
  // over the text set in Rig as it stands.
  r.preview.date = Options::TicketPreview::Date::Fixed;
  r.reset(QStringLiteral("120"), QStringLiteral("1"));
  QCOMPARE(r.sim.trip().routeSetDate(), QStringLiteral("2008/01/14"));
}

// The lamp test keeps the windows painting but takes no input: clicks on
// the step buttons and on Reset queued during it are dropped.
void tst_ControlPanel::clicksDuringTheLampTestAreDropped() {
  Rig &r = *rig_;
  r.write(QStringLiteral("120.hy3"), routeBytes(route(5)));
  r.panel.show();
  QVERIFY(QTest::qWaitForWindowExposed(&r.panel));
  // Sending the list panel back brings the keypad to the front, where its Reset button can take a
  // click.
  r.panel.sendEntryPanelBack(0);
  r.reset(QStringLiteral("120"), QStringLiteral("1"));
  int waits = 0;
  // Set after the first Reset, so the counter sees just the one that follows.
  r.wait.during = [&](int) {
    ++waits;
    postClick(r.panel.stepForwardButton());
    postClick(r.panel.stepForwardButton());
    postClick(r.panel.resetButton(1));
    // The instant wait would return before the queue is looked at. A real event loop of 30 ms
    // gives the posted clicks their chance to be delivered, and to be refused.
    EventLoopWait real;
    real.wait(30);
  };
  r.panel.resetFrom(1);
  // A second wait would mean that the queued click on Reset had started another lamp test.
  QCOMPARE(waits, 1);
  // Clicks that were merely held back would arrive now; the stop must still be the first.
  QCoreApplication::processEvents();
  QCOMPARE(r.table.currentStop, int16_t(0));
  QCOMPARE(r.cell(1), n16(11));

  // The same click outside a wait steps.
  r.wait.during = {};
  postClick(r.panel.stepForwardButton());
  QCoreApplication::processEvents();
  QCOMPARE(r.table.currentStop, int16_t(1));
}

void tst_ControlPanel::inputDuringTheLampTestChangesNothing_data() {
  // The row's name is also the value the test branches on, so the two have to be changed together.
  QTest::addColumn<QString>("what");
  for (const char *what :
       {"Right", "Left", "digit 5", "Enter", "click on forward", "double click on the keypad",
        "press forward for a screen reader", "press 表示消去 for a screen reader"})
    QTest::newRow(what) << QString::fromUtf8(what);
}

// Nothing the driver does while the board shows its eights acts: no key,
// shortcut, click or assistive action steps the board, types a digit,
// switches the entry panel or starts another Reset.
void tst_ControlPanel::inputDuringTheLampTestChangesNothing() {
  QFETCH(QString, what);
  Rig &r = *rig_;
  r.write(QStringLiteral("120.hy3"), routeBytes(route(5)));
  r.panel.show();
  r.panel.activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(&r.panel));
  r.panel.sendEntryPanelBack(0);
  // Section 2 of five stops leaves a neighbour on both sides. A step in either direction would
  // therefore show in currentStop.
  r.reset(QStringLiteral("120"), QStringLiteral("2"));
  QCOMPARE(r.table.currentStop, int16_t(1));
  const QList<QVariant> first = r.cells();
  AtSpiAdaptor bridge;
  // The accessible interface is looked up when the posted call runs, not when it is posted.
  auto press = [&](QObject *button) {
    bridge.post([button] {
      QAccessible::queryAccessibleInterface(button)->actionInterface()->doAction(
          QAccessibleActionInterface::pressAction());
    });
  };
  // Used twice: during the lamp test, where it must change nothing, and afterwards, where it must
  // act. Without the second use an input that never works would pass the test.
  const std::function<void()> act = [&] {
    QWidget *panel = &r.panel;
    if (what == QLatin1String("Right"))
      QTest::keyClick(panel, Qt::Key_Right);
    else if (what == QLatin1String("Left"))
      QTest::keyClick(panel, Qt::Key_Left);
    else if (what == QLatin1String("digit 5"))
      QTest::keyClick(panel, Qt::Key_5);
    else if (what == QLatin1String("Enter"))
      QTest::keyClick(panel, Qt::Key_Return);
    else if (what == QLatin1String("click on forward"))
      QTest::mouseClick(r.panel.stepForwardButton(), Qt::LeftButton);
    else if (what == QLatin1String("double click on the keypad"))
      QTest::mouseDClick(entryPanel(r.panel, 1), Qt::LeftButton, {}, QPoint(4, 60));
    else if (what == QLatin1String("press forward for a screen reader"))
      press(r.panel.stepForwardButton());
    else
      press(PanelParts::clearDisplayButton(r.panel));
  };
  int waits = 0;
  EventLoopWait real;
  r.wait.during = [&](int) {
    ++waits;
    // The timer of 0 ms fires only once the loop of the real wait is running, which puts the input
    // in the middle of the lamp test.
    QTimer::singleShot(0, &r.panel, act);
    real.wait(30);
  };
  r.panel.resetFrom(1);
  // Enter starts a Reset further down, and with the hook still in place that Reset would feed in
  // the input once more.
  r.wait.during = {};
  // An animated click ends a moment later.
  QTRY_VERIFY(real.idle());
  QCoreApplication::processEvents();
  QCOMPARE(waits, 1);
  QCOMPARE(r.table.currentStop, int16_t(1));
  QCOMPARE(r.cells(), first);
  QCOMPARE(keypadText(r.panel, 0)->text(), QStringLiteral("120"));
  QCOMPARE(keypadText(r.panel, 2)->text(), QStringLiteral("2"));
  QCOMPARE(r.panel.frontEntryPanel(), 1);
  QVERIFY(!PanelParts::clearDisplayButton(r.panel)->isChecked());
  QVERIFY(r.messages.messages.isEmpty());

  // The same input after the lamp test acts.
  const QList<QVariant> before = r.cells();
  const QString typed = keypadText(r.panel, 2)->text();
  act();
  // The inputs leave different traces, so one change among them is enough. Enter repeats the same
  // Reset and ends with the same board; just the count of waits gives it away, two from the Resets
  // above and a third of its own.
  QTRY_VERIFY(r.table.currentStop != 1 || r.cells() != before ||
              keypadText(r.panel, 2)->text() != typed || r.panel.frontEntryPanel() != 1 ||
              PanelParts::clearDisplayButton(r.panel)->isChecked() || r.wait.calls > 2);
}

// The window manager's close request during the lamp test is not lost: the
// question comes once the test is over.
void tst_ControlPanel::closeDuringTheLampTestIsAskedAfterIt() {
  Rig &r = *rig_;
  int ended = 0;
  r.panel.setShutdownHandler([&] { ++ended; });
  // No keeps the panel open, so the test can go on looking at it after the question.
  r.messages.answerYesNo = Message::Answer::No;
  r.write(QStringLiteral("120.hy3"), routeBytes(route(5)));
  r.panel.show();
  QVERIFY(QTest::qWaitForWindowExposed(&r.panel));
  EventLoopWait real;
  r.wait.during = [&](int) {
    QTimer::singleShot(0, &r.panel, [&] {
      QCloseEvent close;
      // Goes to the native window's handle rather than to the widget, the way a request from
      // outside arrives.
      QCoreApplication::sendEvent(r.panel.windowHandle(), &close);
    });
    real.wait(30);
  };
  r.reset(QStringLiteral("120"), QStringLiteral("1"));
  r.wait.during = {};
  // The Reset has finished by now, but the question waits for the event loop.
  QVERIFY(r.messages.messages.isEmpty());
  QCOMPARE(r.cell(1), n16(11));
  QTRY_COMPARE(r.messages.messages.size(), 1);
  QCOMPARE(r.messages.messages.first().text, QStringLiteral("ソラトビを終了しますか？"));
  QCOMPARE(ended, 0);
  QVERIFY(r.panel.isVisible());
  // Another round of events must not bring the question a second time.
  QCoreApplication::processEvents();
  QCOMPARE(r.messages.messages.size(), 1);
}

void tst_ControlPanel::resetFailures_data() { ResetFailures::addRows(); }

// A failed Reset after a good one: its message, and the board, the buttons,
// the date and the trip stay with the previous route.
void tst_ControlPanel::resetFailures() {
  QFETCH(QString, file);
  QFETCH(QByteArray, bytes);
  QFETCH(QString, section);
  QFETCH(bool, missingFolder);
  Rig &r = *rig_;
  r.write(QStringLiteral("120.hy3"), routeBytes(route(20)));
  r.reset(QStringLiteral("120"), QStringLiteral("1"));
  // Two steps away from the section's stop, a failed Reset that went back to the start would be
  // noticed.
  r.panel.stepForward();
  r.panel.stepForward();
  const QList<QVariant> board = r.cells();
  const QImage name = r.strip();
  // Moving the clock to the next day makes the later check of the date count: it must still be the
  // day of the good Reset, not that of the failed one.
  r.clock.setNow(QDateTime(QDate(2007, 12, 20), QTime(9, 0)));

  // A row may have no file name; nothing is written then, and the Reset runs without a new fare
  // file.
  if (!file.isEmpty())
    r.write(file, bytes);
  // The route's announcements are read whatever becomes of the fare file.
  r.write(QStringLiteral("77tp.csv"), QByteArray("一,0,0\r\n二,0,0\r\n"));
  if (missingFolder)
    OptionsParts::folderBox(r.options, 0)->setText(r.dir.filePath(QStringLiteral("nowhere")));
  r.reset(QStringLiteral("77"), section);

  QCOMPARE(r.messages.messages.size(), 1);
  const Message &m = r.messages.messages.first();
  // QTEST compares with the row's own column "text", which needs no QFETCH.
  QTEST(m.text, "text");
  QCOMPARE(m.title, QStringLiteral("ソラトビRod4"));
  QCOMPARE(m.buttons, Message::Buttons::Ok);
  QCOMPARE(m.icon, Message::Icon::None);
  QCOMPARE(r.announcementData.entryCount, 2);

  QCOMPARE(r.cells(), board);
  QCOMPARE(r.strip(), name);
  QVERIFY(r.panel.stepForwardButton()->isEnabled());
  QCOMPARE(r.sim.trip().routeSetDate(), QStringLiteral("12-19-2007"));
  QCOMPARE(r.table.routeNumber, QStringLiteral("120"));
  QCOMPARE(r.table.sectionNumber, int16_t(1));
  QCOMPARE(r.table.stopCount, int16_t(20));
  QCOMPARE(r.table.currentStop, int16_t(2));

  // Stepping goes on along the route the board shows.
  r.panel.stepForward();
  // From stop 3 the step leads to stop 4, with the fare 40 + 1; two steps back lead to stop 2,
  // with 20 + 1.
  QCOMPARE(r.cell(1), n16(41));
  r.panel.stepBack();
  r.panel.stepBack();
  QCOMPARE(r.cell(1), n16(21));
}

// A file of 302 records fills the table's 301 entries and fails at the
// 302nd; stepping then ends at entry 301.
void tst_ControlPanel::routeBeyondTheTableStepsOnlyThroughStoredEntries() {
  Rig &r = *rig_;
  r.write(QStringLiteral("4.hy3"), routeBytes(route(302, 0, QStringLiteral("S"))));
  r.reset(QStringLiteral("4"), QStringLiteral("299"));
  QCOMPARE(r.messages.messages.size(), 1);
  QCOMPARE(r.table.storedCount(), 301);
  QCOMPARE(r.table.currentStop, int16_t(298));
  // Two of the five steps find an entry, 299 and 300 counted from 0. The others change nothing
  // and, as checked below, report nothing.
  for (int i = 0; i < 5; ++i)
    r.panel.stepForward();
  QCOMPARE(r.table.currentStop, int16_t(300));
  QCOMPARE(r.strip(), r.stripOf(QStringLiteral("S301")));
  QCOMPARE(r.messages.messages.size(), 1);
}

void tst_ControlPanel::sectionBeyondFortyWritesNoFare() {
  Rig &r = *rig_;
  r.write(QStringLiteral("3.hy3"), routeBytes(route(45)));
  r.reset(QStringLiteral("3"), QStringLiteral("41"));
  QCOMPARE(r.messages.texts(), QStringList());
  // The board has 40 fare cells, and writing would begin with number 41. The zeros from the end of
  // the lamp test stay, while the stop name still follows each step.
  QCOMPARE(r.cells(), QList<QVariant>(40, n16(0)));
  QCOMPARE(r.strip(), r.stripOf(QStringLiteral("停留所41")));
  r.panel.stepForward();
  QCOMPARE(r.cells(), QList<QVariant>(40, n16(0)));
  QCOMPARE(r.strip(), r.stripOf(QStringLiteral("停留所42")));
}

void tst_ControlPanel::lateNightDoubling() {
  Rig &r = *rig_;
  QList<RouteStop> stops = route(3);
  stops[0].setFare(1, 230);
  stops[0].setFare(2, -1);
  stops[0].setFare(3, 0);
  r.write(QStringLiteral("5.hy3"), routeBytes(stops));
  r.reset(QStringLiteral("5"), QStringLiteral("1"));
  QCOMPARE(r.cell(1), n16(230));

  // Only the next update takes the switch.
  PanelParts::lateNightBox(r.panel)->setChecked(true);
  QCOMPARE(r.cell(1), n16(230));
  // A step forward and back returns to the same stop but writes it anew, this time doubled: 230
  // becomes 460. The -1 for no fare must not become -2, and 0 stays 0.
  r.panel.stepForward();
  r.panel.stepBack();
  QCOMPARE(r.cell(1), n16(460));
  QCOMPARE(r.cell(2), n16(-1));
  QCOMPARE(r.cell(3), n16(0));
  QCOMPARE(r.cell(4), n16(2 * 14));
}

// An overflowing late-night fare ends the update with a message wherever it
// comes from; the cells before it are written, and the board goes on.
void tst_ControlPanel::lateNightOverflowIsReportedAndTheBoardStaysUsable() {
  Rig &r = *rig_;
  QList<RouteStop> stops = route(4);
  // Twice 16384 is 32768, one more than a 16-bit cell can hold. Stops 1 and 3 get this fare, stops
  // 2 and 4 stay within range.
  stops[0].setFare(6, 16384);
  stops[2].setFare(6, 16384);
  r.write(QStringLiteral("5.hy3"), routeBytes(stops));
  PanelParts::lateNightBox(r.panel)->setChecked(true);
  r.reset(QStringLiteral("5"), QStringLiteral("1"));
  const QStringList overflow{QStringLiteral("オーバーフローしました。")};
  QCOMPARE(r.messages.texts(), overflow);
  QCOMPARE(r.messages.messages.first().title, QStringLiteral("ソラトビRod4"));
  // Cells are written in ascending order, so number 5 already has its doubled fare when number 6
  // overflows.
  QCOMPARE(r.cell(5), n16(2 * 15));
  QCOMPARE(r.cell(6), n16(0)); // from the lamp test's end; nothing after the overflow
  // The name is written after the fares. As the update ended early, the strip still shows the text
  // of the lamp test.
  QCOMPARE(r.strip(), r.stripOf(QStringLiteral("系統選別中")));
  QVERIFY(r.panel.stepForwardButton()->isEnabled());

  r.panel.stepForward(); // entry 2 fits
  QCOMPARE(r.messages.messages.size(), 1);
  QCOMPARE(r.cell(6), n16(2 * 26));
  r.panel.stepForward(); // entry 3 overflows again
  QCOMPARE(r.messages.texts(), overflow + overflow);
  QCOMPARE(r.table.currentStop, int16_t(2));
  r.panel.stepForward();
  QCOMPARE(r.cell(6), n16(2 * 46));
  QCOMPARE(r.strip(), r.stripOf(QStringLiteral("停留所4")));

  // Releasing the display clear on an overflowing stop reports it too.
  r.panel.stepBack();
  PanelParts::clearDisplayButton(r.panel)->click();
  PanelParts::clearDisplayButton(r.panel)->click();
  // The step back to stop 3 gives the third message, and the release, which writes the same stop
  // again, the fourth.
  QCOMPARE(r.messages.messages.size(), 4);
}

void tst_ControlPanel::informationDigits() {
  Rig &r = *rig_;
  r.write(QStringLiteral("120.hy3"), routeBytes(route(5)));
  OptionsDialog &o = r.options;
  OptionsParts::infoDigitCheck(o, 0)->setChecked(true); // stop position in cell 5
  // List positions count from 0, so position 4 is cell 5; the data column list works alike, with
  // 149 for column 150.
  OptionsParts::infoDigitList(o, 0)->setCurrentIndex(4);
  OptionsParts::infoDigitCheck(o, 2)->setChecked(true); // route number in cell 10
  OptionsParts::infoDigitList(o, 2)->setCurrentIndex(9);
  OptionsParts::infoDigitCheck(o, 3)->setChecked(true); // data column 150 in cell 40
  OptionsParts::infoDigitList(o, 3)->setCurrentIndex(39);
  OptionsParts::infoDigitList(o, 4)->setCurrentIndex(149);
  PanelParts::lateNightBox(r.panel)->setChecked(true);
  r.reset(QStringLiteral("00120"), QStringLiteral("1"));
  QCOMPARE(r.cell(5), n16(1));
  // The route number is shown as text, with the zeros that were typed.
  QCOMPARE(r.cell(10), QVariant(QStringLiteral("00120")));
  // Late night is on, and cell 39 beside it is doubled to 98. The data column replaces the fare in
  // cell 40 and keeps its value of 160.
  QCOMPARE(r.cell(40), n16(10 + 150)); // the data column is not doubled
  QCOMPARE(r.cell(39), n16(2 * (10 + 39)));

  OptionsParts::infoDigitCheck(o, 4)->setChecked(true); // "0から数える"
  OptionsParts::infoDigitCheck(o, 1)->setChecked(true); // ticket number, over the stop position
  OptionsParts::infoDigitList(o, 1)->setCurrentIndex(4);
  r.panel.stepForward();
  // Both values are directed to cell 5. At stop 2 the ticket number is 2, while the position
  // counted from 0 would be 1, so the 2 shows that the ticket number wins.
  QCOMPARE(r.cell(5), n16(2));
  OptionsParts::infoDigitCheck(o, 1)->setChecked(false);
  r.panel.stepBack();
  // With the ticket number off, the position shows again: the first stop, counted from 0.
  QCOMPARE(r.cell(5), n16(0));
}

void tst_ControlPanel::ticketPreviewDrawingAndCopy() {
  Rig &r = *rig_;
  r.write(QStringLiteral("120.hy3"), routeBytes(route(5)));
  r.reset(QStringLiteral("00120"), QStringLiteral("2"));
  QVERIFY(r.drawings.isEmpty()); // the preview is off by default

  r.preview.use = true;
  r.preview.pluginPath = QStringLiteral("/plugins/ticket.4SP");
  r.panel.companyList()->addItems({QStringLiteral("東社"), QStringLiteral("西社")});
  r.panel.companyList()->setCurrentIndex(1);
  r.clock.setNow(QDateTime(QDate(2008, 3, 4), QTime(17, 5, 9)));
  r.panel.stepForward();
  QCOMPARE(r.drawings.size(), 1);
  // This refers into the list. The next step adds a drawing and may move the entries, so it is
  // used only up to there.
  const TicketDrawing &d = r.drawings.first();
  QCOMPARE(d.pluginPath, QStringLiteral("/plugins/ticket.4SP"));
  // Text goes to the drawing as CP932 bytes, not as a QString.
  QCOMPARE(d.stopName, Cp932::encode(QStringLiteral("停留所3")));
  QCOMPARE(d.date, QByteArray("03-04-2008"));
  QCOMPARE(d.time, QByteArray("17:05:09"));
  // Here the route is a number, so the leading zeros of 00120 are gone.
  QCOMPARE(d.routeNo, 120);
  QCOMPARE(d.ticketNo, int16_t(3));
  QCOMPARE(d.stopNo, int16_t(3));
  QCOMPARE(d.companyIndex, int16_t(1));
  QCOMPARE(r.panel.ticketPreview()->image().pixelColor(2, 2), QColor(Qt::red));

  r.preview.date = Options::TicketPreview::Date::KeptAtRouteSet;
  r.panel.stepForward();
  // The clock stands in March 2008, but the kept date is the day of the Reset.
  QCOMPARE(r.drawings.last().date, QByteArray("12-19-2007"));

  copyTicketAction(r.panel)->trigger();
  QCOMPARE(QGuiApplication::clipboard()->image(), r.panel.ticketPreview()->image());

  // Switched off, the preview is cleared and stays blank.
  r.preview.use = false;
  r.panel.stepBack();
  QCOMPARE(r.panel.ticketPreview()->image().pixelColor(2, 2), QColor(Qt::white));
  // No third drawing: the blank picture comes without a call of the drawing function.
  QCOMPARE(r.drawings.size(), 2);
}

// A 10-stop route from section 3: back to entry 1 and no further; forward
// to entry 10 and no further.
void tst_ControlPanel::steppingBounds() {
  Rig &r = *rig_;
  r.write(QStringLiteral("10.hy3"), routeBytes(route(10)));
  OptionsParts::soundBox(r.options, 7)
      ->setText(r.write(QStringLiteral("step.wav"), SoundFixtures::silentWav(50)));
  r.reset(QStringLiteral("10"), QStringLiteral("3"));
  // Stop 3, fare 3: 30 + 3. Two steps back the same cell shows 10 + 3.
  QCOMPARE(r.cell(3), n16(33));
  QTest::mouseClick(r.panel.stepBackButton(), Qt::LeftButton);
  QTest::mouseClick(r.panel.stepBackButton(), Qt::LeftButton);
  QCOMPARE(r.table.currentStop, int16_t(0));
  QCOMPARE(r.cell(3), n16(13));
  QCOMPARE(r.cell(2), n16(0)); // below the section: never written
  // With the sounds unloaded, S2 can be loaded below only if the refused step plays its sound
  // after all.
  r.sound.closeSounds();
  const QList<QVariant> atFirst = r.cells();
  r.panel.stepBack();
  QCOMPARE(r.table.currentStop, int16_t(0));
  QCOMPARE(r.cells(), atFirst);
  QVERIFY(!r.sound.isLoaded(QStringLiteral("S2"))); // no sound either

  // Nine steps reach the last stop from the first; the other three must be refused.
  for (int i = 0; i < 12; ++i)
    r.panel.stepForward();
  QCOMPARE(r.table.currentStop, int16_t(9));
  QCOMPARE(r.cell(3), n16(103));
  QCOMPARE(r.strip(), r.stripOf(QStringLiteral("停留所10")));
}

// Column mode: column 150 holds 1, 2, 3, 0 in entries 2 to 5; the fares
// change at every step.
void tst_ControlPanel::stepSoundByDataColumn() {
  Rig &r = *rig_;
  QList<RouteStop> stops = route(5);
  for (int i = 1; i <= 4; ++i)
    stops[i].setFare(150, int16_t(i % 4));
  r.write(QStringLiteral("9.hy3"), routeBytes(stops));
  // Both buttons of the choice are set: the dialog's buttons do not yet
  // clear each other.
  OptionsDialog::setOption(OptionsParts::stepByColumnButton(r.options), true);
  OptionsDialog::setOption(OptionsParts::stepAlwaysButton(r.options), false);
  OptionsParts::stepColumnList(r.options)->setCurrentIndex(149);
  // This is the sound of the other mode. Its length of 400 ms differs from those below, so playing
  // it by mistake would be noticed.
  OptionsParts::soundBox(r.options, 7)
      ->setText(r.write(QStringLiteral("always.wav"), SoundFixtures::silentWav(400)));
  // Boxes 8 to 10 belong to the column's values 1 to 3, with lengths of 100, 200 and 300 ms.
  for (int box = 8; box <= 10; ++box)
    OptionsParts::soundBox(r.options, box)
        ->setText(
            r.write(QStringLiteral("b%1.wav").arg(box), SoundFixtures::silentWav(100 * (box - 7))));
  r.reset(QStringLiteral("9"), QStringLiteral("1"));

  for (int expectMs : {100, 200, 300}) {
    r.panel.stepForward();
    QCOMPARE(r.sound.lengthMs(QStringLiteral("S2")), expectMs);
  }
  // The column holds 0 at the last stop, which means no sound. Unloading S2 before the step makes
  // the silence visible, while the fare still changes to 50 + 1.
  r.sound.closeSounds();
  r.panel.stepForward();
  QVERIFY(!r.sound.isLoaded(QStringLiteral("S2")));
  QCOMPARE(r.cell(1), n16(51));
}

void tst_ControlPanel::synchronousStepSoundComesBeforeTheFares() {
  Rig &r = *rig_;
  r.write(QStringLiteral("9.hy3"), routeBytes(route(5)));
  OptionsParts::soundBox(r.options, 7)
      ->setText(r.write(QStringLiteral("step.wav"), SoundFixtures::silentWav(100)));
  r.reset(QStringLiteral("9"), QStringLiteral("1"));

  QVariant duringSound;
  // The only wait in a step is the one for the sound. The hook reads cell 1 at that point and
  // finds 11, the fare of the stop being left, so the new fares come after the sound has ended.
  r.wait.during = [&](int) { duringSound = r.cell(1); };
  OptionsParts::stepWaitButton(r.options)->setChecked(true);
  // The count is taken as a difference, because the lamp test of the Reset has already waited
  // once.
  const int before = r.wait.calls;
  r.panel.stepForward();
  QCOMPARE(r.wait.calls, before + 1);
  QCOMPARE(duringSound, n16(11));
  QCOMPARE(r.cell(1), n16(21));

  OptionsParts::stepNoWaitButton(r.options)->setChecked(true);
  r.panel.stepForward();
  QCOMPARE(r.wait.calls, before + 1); // asynchronous: nothing waits
  QCOMPARE(r.cell(1), n16(31));
  QVERIFY(r.sound.isLoaded(QStringLiteral("S2")));
}

void tst_ControlPanel::linkedAnnouncementsStep() {
  Rig &r = *rig_;
  // Announcements without any fare file: a linked step finds nothing to do.
  r.write(QStringLiteral("8tp.csv"), QByteArray("a,1,0\r\nb,0,0\r\nc,1,0\r\n"));
  r.reset(QStringLiteral("8"), QStringLiteral("1"));
  QCOMPARE(r.announcementData.entryCount, 3);
  r.panel.announceNext();
  QCOMPARE(r.table.currentStop, int16_t(0));
  QCOMPARE(r.cells(), QList<QVariant>(40, n16(0)));

  // The second field of a line marks an announcement as linked to the stops: a and c carry a 1, b
  // a 0. Now that the fares exist, a linked announcement moves the board along.
  r.write(QStringLiteral("8.hy3"), routeBytes(route(5)));
  r.reset(QStringLiteral("8"), QStringLiteral("1"));
  r.panel.announceNext(); // a: linked
  QCOMPARE(r.table.currentStop, int16_t(1));
  r.panel.announceNext(); // b
  QCOMPARE(r.table.currentStop, int16_t(1));
  r.panel.announceNext(); // c: linked
  QCOMPARE(r.table.currentStop, int16_t(2));
  r.panel.announceNext(); // stays at c, still linked
  QCOMPARE(r.table.currentStop, int16_t(3));
  r.panel.announceBack(); // b
  QCOMPARE(r.table.currentStop, int16_t(3));
  r.panel.announceBack(); // a: linked, back
  // Going back to a linked announcement steps the board back. The position is 2 and not 0, since
  // the repeated call at c had added a step.
  QCOMPARE(r.table.currentStop, int16_t(2));
  QCOMPARE(r.cell(1), n16(31));
}

// Clear and release at a stop of a trip from section 15.
void tst_ControlPanel::displayClearAndRelease() {
  Rig &r = *rig_;
  r.write(QStringLiteral("120.hy3"), routeBytes(route(20)));
  r.reset(QStringLiteral("120"), QStringLiteral("15"));
  r.panel.stepForward();
  r.panel.show();

  QTest::mouseClick(PanelParts::clearDisplayButton(r.panel), Qt::LeftButton);
  // The cells hold an empty text, not a zero, so nothing shows whatever the zero mode is.
  QCOMPARE(r.cells(), QList<QVariant>(40, QVariant(QString())));
  for (int i = 1; i <= 40; ++i)
    QCOMPARE(r.board.fareCell(i)->visibleText(), QString());
  QCOMPARE(r.strip(), r.stripOf(QString()));
  // What would write to the cleared board is locked, while the backlight group stays in use.
  for (QWidget *w : std::initializer_list<QWidget *>{
           entryPanel(r.panel, 0), entryPanel(r.panel, 1), r.panel.stepBackButton(),
           r.panel.stepForwardButton(), PanelParts::announcementGroup(r.panel),
           scrollGroup(r.panel)})
    QVERIFY(!w->isEnabled());
  QVERIFY(backlightGroup(r.panel)->isEnabled());
  QVERIFY(!r.board.clockTimer()->isActive());
  QCOMPARE(r.board.timeCell(0)->value(), QVariant(QString()));

  QTest::mouseClick(PanelParts::clearDisplayButton(r.panel), Qt::LeftButton);
  // The release writes from the section on, like a step. Cells 1 to 14 therefore keep the blank of
  // the clear and do not get back the zeros they had before it.
  for (int i = 1; i <= 14; ++i)
    QCOMPARE(r.cell(i), QVariant(QString()));
  // The trip is still at stop 16, one step after the Reset: 10 * 16 + i.
  for (int i = 15; i <= 40; ++i)
    QCOMPARE(r.cell(i), n16(160 + i));
  QCOMPARE(r.strip(), r.stripOf(QStringLiteral("停留所16")));
  for (QWidget *w : std::initializer_list<QWidget *>{
           entryPanel(r.panel, 0), entryPanel(r.panel, 1), r.panel.stepBackButton(),
           r.panel.stepForwardButton(), scrollGroup(r.panel)})
    QVERIFY(w->isEnabled());
  QVERIFY(!PanelParts::announcementGroup(r.panel)->isEnabled()); // no speech here
  QVERIFY(!r.board.clockTimer()->isActive());                    // the clock cells are hidden

  // With a clock cell visible the release has something to run the timer for, so the same two
  // clicks now start it again.
  r.board.timeCell(0)->setVisible(true);
  PanelParts::clearDisplayButton(r.panel)->click();
  PanelParts::clearDisplayButton(r.panel)->click();
  QVERIFY(r.board.clockTimer()->isActive());
}

void tst_ControlPanel::slidersPushBothValuesOnChange() {
  Rig &r = *rig_;
  StopNameDisplay *nameDisplay = r.board.stopNameDisplay();
  // At the start the sliders and the display disagree: the sliders stand at 1 and 0, the display
  // at 5 and 1500. Nothing has been pushed yet.
  QCOMPARE(scrollValue(r.panel, 0)->text(), QStringLiteral("1"));
  QCOMPARE(scrollValue(r.panel, 1)->text(), QStringLiteral("0"));
  QCOMPARE(nameDisplay->speed(), int16_t(5));
  QCOMPARE(nameDisplay->scrollStartWait(), 1500);

  PanelParts::scrollSlider(r.panel, 1)->setValue(1);
  QCOMPARE(scrollValue(r.panel, 1)->text(), QStringLiteral("1"));
  // Just the wait slider was moved, yet the speed goes from 5 to 1: a change of either slider
  // sends both.
  QCOMPARE(nameDisplay->speed(), int16_t(1));
  QCOMPARE(nameDisplay->scrollStartWait(), 1);

  // Right to left: a click on the right arrow lowers the value.
  r.panel.show();
  QVERIFY(QTest::qWaitForWindowExposed(&r.panel));
  ReverseScrollBar *speed = PanelParts::scrollSlider(r.panel, 0);
  speed->setValue(100);
  QCOMPARE(nameDisplay->speed(), int16_t(100));
  // Three pixels from the right edge lies the bar's arrow button, at half height.
  QTest::mouseClick(speed->bar(), Qt::LeftButton, {},
                    QPoint(speed->width() - 3, speed->height() / 2));
  QCOMPARE(speed->value(), 99);
  QCOMPARE(scrollValue(r.panel, 0)->text(), QStringLiteral("99"));
  QCOMPARE(nameDisplay->speed(), int16_t(99));
  QCOMPARE(speed->minimum(), 1);
  QCOMPARE(speed->maximum(), 2000);
  QCOMPARE(PanelParts::scrollSlider(r.panel, 1)->maximum(), 3000);

  // No change, no push: the display keeps a value set on it.
  nameDisplay->setSpeed(7);
  speed->setValue(99);
  QCOMPARE(nameDisplay->speed(), int16_t(7));
}

void tst_ControlPanel::previewOpenerAndPanelState() {
  Rig &r = *rig_;
  r.panel.show();
  QVERIFY(QTest::qWaitForWindowExposed(&r.panel));
  r.panel.move(100, 200); // room for the preview on the right
  const QPoint at = r.panel.pos();
  QCOMPARE(r.panel.width(), 353);

  QTest::mouseClick(previewOpener(r.panel), Qt::LeftButton);
  QCOMPARE(r.panel.width(), 594);
  QCOMPARE(r.panel.height(), 173);
  QCOMPARE(r.panel.pos(), at);
  QCOMPARE(previewOpener(r.panel)->text(), QStringLiteral("<<"));
  QCOMPARE(previewOpener(r.panel)->toolTip(), QStringLiteral("整理券プレビューを隠します"));
  QTest::mouseClick(previewOpener(r.panel), Qt::LeftButton);
  QCOMPARE(r.panel.width(), 353);
  QCOMPARE(previewOpener(r.panel)->text(), QStringLiteral(">>"));
  QCOMPARE(previewOpener(r.panel)->toolTip(), QStringLiteral("整理券プレビューを開きます"));

  Options::ControlPanel saved;
  saved.entryPanel = 0;
  saved.scrollSpeed = 40;
  saved.scrollWait = 500;
  saved.lateNight = true;
  saved.previewOpen = true;
  // Saved positions are in twips, 15 to a pixel: 1500 and 3000 become the point (100, 200) checked
  // below.
  saved.leftTwips = 1500;
  saved.topTwips = 3000;
  r.panel.restoreState(saved);
  QCOMPARE(r.panel.width(), 594);
  QCOMPARE(r.panel.pos(), QPoint(100, 200));
  QCOMPARE(r.panel.frontEntryPanel(), 1); // a saved 0 shows the keypad
  QCOMPARE(r.board.stopNameDisplay()->speed(), int16_t(40));
  QCOMPARE(r.board.stopNameDisplay()->scrollStartWait(), 500);
  QVERIFY(PanelParts::lateNightBox(r.panel)->isChecked());

  // The saved state has to come back unchanged, including the entry panel's 0, although that value
  // put panel 1 in front.
  QCOMPARE(r.panel.state(), saved);
}

// A panel flush with the screen's right edge, where the first start puts it,
// moves left as far as the opened preview needs, and back when it closes.
void tst_ControlPanel::previewOpensOnTheScreen() {
  Rig &r = *rig_;
  r.panel.show();
  QVERIFY(QTest::qWaitForWindowExposed(&r.panel));
  const QRect area = r.panel.screen()->availableGeometry();
  // QRect::right() is the last column inside the area, so the 1 is needed for the window frame to
  // end exactly on it.
  r.panel.move(area.right() + 1 - r.panel.frameGeometry().width(), area.top() + 50);
  const QPoint flush = r.panel.pos();

  QTest::mouseClick(previewOpener(r.panel), Qt::LeftButton);
  QCOMPARE(r.panel.width(), 594);
  // The frame's edge is compared, not the widget's, since the window's border has to fit on the
  // screen as well.
  QCOMPARE(r.panel.frameGeometry().right(), area.right());
  QCOMPARE(r.panel.pos().y(), flush.y());
  QTest::mouseClick(previewOpener(r.panel), Qt::LeftButton);
  QCOMPARE(r.panel.width(), 353);
  QCOMPARE(r.panel.pos(), flush);

  // Where there is room, the left edge stays.
  r.panel.move(area.left() + 10, area.top() + 50);
  QTest::mouseClick(previewOpener(r.panel), Qt::LeftButton);
  QCOMPARE(r.panel.pos(), QPoint(area.left() + 10, area.top() + 50));
  QTest::mouseClick(previewOpener(r.panel), Qt::LeftButton);
}

void tst_ControlPanel::versionBox() {
  Rig &r = *rig_;
  QString shown;
  bool boardEnabled = true;
  // showVersion() does not return until the box is closed. The timer is therefore set first and
  // fires in the box's own event loop, where it reads the text and presses OK; otherwise the test
  // would hang.
  QTimer::singleShot(0, [&] {
    auto *box = qobject_cast<VersionDialog *>(QApplication::activeModalWidget());
    QVERIFY(box);
    shown = box->textLabel()->text();
    boardEnabled = r.board.isEnabled();
    box->okButton()->click();
  });
  r.panel.showVersion();
  const QStringList lines = shown.split(QLatin1Char('\n'));
  QCOMPARE(lines.value(0), QStringLiteral("型番：472"));
  QCOMPARE(lines.value(1), QStringLiteral("バージョン：4.0.0"));
  QCOMPARE(lines.value(2), QString());
  QCOMPARE(lines.size(), 5);
  QVERIFY(lines.value(4).endsWith(QStringLiteral("2007")));
  // Read while the box was open. The board has to be locked for that time and free again
  // afterwards.
  QVERIFY(!boardEnabled);
  QVERIFY(r.board.isEnabled());
}

void tst_ControlPanel::settingsDialogRestartsTheStopName() {
  Rig &r = *rig_;
  r.write(QStringLiteral("120.hy3"), routeBytes(route(5)));
  r.reset(QStringLiteral("120"), QStringLiteral("2"));
  // A foreign name is put on the strip behind the trip's back. When the dialog closes, the name of
  // the current stop, number 2, has to replace it.
  r.board.stopNameDisplay()->setStopName(QStringLiteral("別名"));
  bool boardEnabled = true;
  bool panelEnabled = true;
  // As with the version box, the dialog blocks the call below, so this timer looks at the windows
  // and closes it.
  QTimer::singleShot(0, [&] {
    boardEnabled = r.board.isEnabled();
    panelEnabled = r.panel.isEnabled();
    QVERIFY(r.options.isVisible());
    r.options.hide();
  });
  r.panel.openOptions();
  QVERIFY(!boardEnabled);
  QVERIFY(!panelEnabled);
  QVERIFY(r.board.isEnabled());
  QVERIFY(r.panel.isEnabled());
  QCOMPARE(r.strip(), r.stripOf(QStringLiteral("停留所2")));

  // A cleared display keeps its name blank.
  PanelParts::clearDisplayButton(r.panel)->click();
  // The second closing must not write the stop's name, because the display is still cleared and
  // the step buttons stay locked.
  QTimer::singleShot(0, [&] { r.options.hide(); });
  r.panel.openOptions();
  QCOMPARE(r.strip(), r.stripOf(QString()));
  QVERIFY(!r.panel.stepForwardButton()->isEnabled());
}

void tst_ControlPanel::closeAsksFirst() {
  Rig &r = *rig_;
  int ended = 0;
  r.panel.setShutdownHandler([&] { ++ended; });
  r.panel.show();
  r.messages.answerYesNo = Message::Answer::No;
  // close() returns false when the answer No has refused the event.
  QVERIFY(!r.panel.close());
  QCOMPARE(ended, 0);
  QVERIFY(r.panel.isVisible());
  // Refers to the last message so far and is not used again after the second question is asked.
  const Message &m = r.messages.messages.last();
  QCOMPARE(m.text, QStringLiteral("ソラトビを終了しますか？"));
  QCOMPARE(m.title, QStringLiteral("ソラトビの終了確認"));
  QCOMPARE(m.icon, Message::Icon::Question);
  r.messages.answerYesNo = Message::Answer::Yes;
  r.panel.close();
  // One call in all: the refused attempt did not reach the handler.
  QCOMPARE(ended, 1);
}

QTEST_MAIN(tst_ControlPanel)
#include "tst_ControlPanel.moc"
