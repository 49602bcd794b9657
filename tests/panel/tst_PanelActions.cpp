// The trip actions on the control panel: performed through the panel's own
// buttons and keys, and told to an observer as the driver presses them.
#include "board/BoardWindow.h"
#include "board/DigitCell.h"
#include "panel/ControlPanel.h"
#include "route/RouteTable.h"
#include "tests/support/PanelParts.h"
#include "tests/support/RecordingSpeechEngine.h"
#include "tests/support/RouteFileWriter.h"
#include "tests/support/SimulatorFixture.h"
#include "trip/TripController.h"
#include "trip/TripScript.h"

#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <memory>

using namespace soratobi;
using namespace soratobi::PanelParts;

namespace {

// The simulator with speech, route 120 (20 stops, fare k at stop n:
// 10 n + k) with its announcements "a" (linked), "b", "c" (linked), and
// route 3 (6 stops, 1000 more); every action the panel tells is kept.
// Waits return at once.
struct Rig {
  // Runs after every member is built, so the routes are on disk before the first Reset looks for
  // them and told is ready before the observer can add to it.
  Rig() {
    fixture.write(QStringLiteral("120.hy3"),
                  RouteFileWriter(RouteFileWriter::numberedStops(20)).bytes());
    // The 1 or 0 in the second field marks an announcement as linked: a and c step the board when
    // spoken, b does not.
    fixture.write(QStringLiteral("120tp.csv"), QByteArray("a,1,0\r\nb,0,0\r\nc,1,0\r\n"));
    fixture.write(QStringLiteral("3.hy3"),
                  RouteFileWriter(RouteFileWriter::numberedStops(6, 1000)).bytes());
    // Built-in panel pictures that tell the modes apart.
    for (int m = 0; m < 3; ++m) {
      board.builtInPicture(m) = QImage(4, 4, QImage::Format_RGB32);
      // Hues 0, 100 and 200 give three pictures that differ in every pixel, which backlight()
      // relies on when it compares whole images.
      board.builtInPicture(m).fill(QColor::fromHsv(m * 100, 255, 255));
    }
    // Puts the new picture for mode 0 on the board, so backlight() reads 0 in rows that press no
    // backlight button.
    board.setPanelImage(board.builtInPicture(0));
    // Most of these tests never show the panel, so the load is called directly. It comes before
    // the observer is set, so nothing it switches can end up in told.
    panel.loadOnFirstShow();
    panel.setActionObserver([this](const TripAction &a) { told << describe(a); });
  }
  // The engine factory keeps a reference to spoken, not a copy, so the list must outlive the
  // simulator that uses the factory.
  static SimulatorFixture::Setup setup(QStringList &spoken) {
    SimulatorFixture::Setup s;
    s.speech = [&spoken](SoundPlayer &) { return std::make_unique<RecordingSpeechEngine>(spoken); };
    return s;
  }
  // Turns an action into the text the tests compare, such as "step-forward", "backlight on2" or
  // "reset 120 15". A Reset without a route shows "?", and its section must be set.
  static QString describe(const TripAction &a) {
    QString text = TripAction::nameOf(a.kind);
    if (a.kind == TripAction::Kind::Backlight)
      text += QLatin1Char(' ') + TripAction::backlightName(a.backlight);
    if (a.kind == TripAction::Kind::Reset)
      text += QStringLiteral(" %1 %2").arg(a.route.value_or(QStringLiteral("?"))).arg(*a.section);
    return text;
  }
  // The actions of a script on route 120, section 1, as the panel is to
  // perform them.
  static std::vector<TripAction> actions(const QString &list) {
    // The list is wrapped into a whole script, so the tests go through the real parser. A list it
    // cannot read gives a warning and an empty vector, and callers that take front() need a
    // readable list.
    const auto read = TripScript::parse(
        QStringLiteral(R"({"route": "120", "actions": [%1]})").arg(list).toUtf8());
    if (const auto *error = std::get_if<TripScriptError>(&read)) {
      qWarning("%s", qPrintable(error->text()));
      return {};
    }
    const TripScript &script = std::get<TripScript>(read);
    std::vector<TripAction> out;
    // Resolving fills in what an action leaves out: a bare reset becomes route 120, section 1,
    // while one with "section": 15 keeps the 15 and gets only the route.
    for (const TripAction &a : script.actions)
      out.push_back(script.resolved(a));
    return out;
  }
  QString cell(int i) const { return board.fareCell(i)->value().toString(); }
  // The backlight mode whose built-in panel picture the board shows.
  int backlight() const {
    // Found by comparing images, so it tests what the board really shows and not which button is
    // checked. The result is -1 when none of the three pictures is on the board.
    for (int m = 0; m < 3; ++m)
      if (board.panelImage() == board.builtInPicture(m))
        return m;
    return -1;
  }

  // Must stay above fixture: members are built in the order declared and destroyed in reverse, and
  // the fixture's speech factory refers to this list for as long as it lives.
  QStringList spoken;
  SimulatorFixture fixture{setup(spoken)};
  // These references point into fixture and so must be declared after it.
  Simulator &sim = fixture.simulator;
  ControlPanel &panel = sim.panel();
  BoardWindow &board = sim.board();
  RouteTable &table = sim.route();
  QStringList told;
};

} // namespace

class tst_PanelActions : public QObject {
  Q_OBJECT
private slots:
  // Qt Test calls init() and cleanup() around each data row as well, so every row starts with a
  // fresh simulator and empty told and spoken lists.
  void init() { rig_ = std::make_unique<Rig>(); }
  void cleanup() { rig_.reset(); }

  void performs_data();
  void performs();
  void resetEntersOnTheFrontPanel();
  void nothingDuringTheLampTest();
  void driverPressesAreTold();
  void takenNowByKind_data();
  void takenNowByKind();
  void everyObserverHearsAndIsToldOfChanges();

private:
  std::unique_ptr<Rig> rig_;
};

// Each action as the panel performs it: what the trip and the board show
// after, and what the observer was told (not the steps that linked
// announcements make, nor the presses the panel did not take).
void tst_PanelActions::performs_data() {
  QTest::addColumn<bool>("keypad"); // the keypad in front, else the lists
  QTest::addColumn<QString>("actions");
  QTest::addColumn<QString>("routeNo");
  QTest::addColumn<int>("stop");
  QTest::addColumn<QString>("cell20");
  QTest::addColumn<QStringList>("told");
  QTest::addColumn<QStringList>("spoken");
  QTest::addColumn<int>("backlight");

  // Ends in a comma so that further actions can follow it directly; used alone it would not be
  // valid JSON.
  const QString reset = QStringLiteral(R"({"at": 0, "do": "reset"},)");
  // stop counts from 1 as the driver does. Rows that name neither speech nor backlight expect
  // silence and mode 0.
  auto row = [](const char *name, bool keypad, const QString &actions, const char *routeNo,
                int stop, const char *cell20, const QStringList &told,
                const QStringList &spoken = {}, int backlight = 0) {
    QTest::newRow(name) << keypad << actions << QString::fromLatin1(routeNo) << stop
                        << QString::fromLatin1(cell20) << told << spoken << backlight;
  };
  // cell20 follows from the stop: 10 * 15 + 20 = 170.
  row("reset on the lists", false, R"({"at": 0, "do": "reset", "section": 15})", "120", 15, "170",
      {"reset 120 15"});
  // The number is kept as entered, yet the fares are those of 120.hy3: 10 * 3 + 20 = 50.
  row("reset on the keypad keeps the leading zeros", true,
      R"({"at": 0, "do": "reset", "route": "00120", "section": 3})", "00120", 3, "50",
      {"reset 00120 3"});
  row("steps", false, reset + R"({"at": 1, "do": "step-forward"}, {"at": 2, "do": "step-forward"},
                 {"at": 3, "do": "step-back"})",
      "120", 2, "40", {"reset 120 1", "step-forward", "step-forward", "step-back"});
  row("no step and no display clear before the first reset", false,
      R"({"at": 0, "do": "step-forward"}, {"at": 1, "do": "clear-display"},
         {"at": 2, "do": "reset"})",
      "120", 1, "30", {"reset 120 1"});
  // From stop 1, a steps to 2, b leaves it there and c steps to 3, so cell 20 shows 50. Going back
  // speaks b again without a step, and the stop action adds nothing to spoken.
  row("linked announcements step the board without being told", true,
      reset + R"({"at": 1, "do": "announce-next"}, {"at": 2, "do": "announce-next"},
                 {"at": 3, "do": "announce-next"}, {"at": 4, "do": "announce-back"},
                 {"at": 5, "do": "announce-stop"})",
      "120", 3, "50",
      {"reset 120 1", "announce-next", "announce-next", "announce-next", "announce-back",
       "announce-stop"},
      {"a", "b", "c", "b"});
  // Everything after the clear is refused: told ends there, nothing is spoken, and the trip stays
  // on route 120 at stop 1 with cell 20 blank.
  row("a cleared display takes no step and no reset", false,
      reset + R"({"at": 1, "do": "clear-display"}, {"at": 2, "do": "step-forward"},
                 {"at": 3, "do": "announce-next"},
                 {"at": 4, "do": "reset", "route": "3"})",
      "120", 1, "", {"reset 120 1", "clear-display"});
  row("the display cleared and back", false,
      reset + R"({"at": 1, "do": "clear-display"}, {"at": 2, "do": "clear-display"},
                 {"at": 3, "do": "step-forward"})",
      "120", 2, "40", {"reset 120 1", "clear-display", "clear-display", "step-forward"});
  // Stop 2 has the fare 10 * 2 + 20 = 40 in cell 20; the step after the late-night press brings it
  // up as 80.
  row("late-night fares from the next update", false,
      reset + R"({"at": 1, "do": "late-night"}, {"at": 2, "do": "step-forward"})", "120", 2, "80",
      {"reset 120 1", "late-night", "step-forward"});
  row("late-night on and off", true,
      R"({"at": 0, "do": "late-night"}, {"at": 1, "do": "late-night"}, {"at": 2, "do": "reset"})",
      "120", 1, "30", {"late-night", "late-night", "reset 120 1"});
  // Route 3 lies 1000 higher, so its stop 2 shows 1000 + 10 * 2 + 20 = 1040.
  row("a second reset with other entries", true, reset + R"({"at": 1, "do": "step-forward"},
                 {"at": 2, "do": "reset", "route": "3", "section": 2})",
      "3", 2, "1040", {"reset 120 1", "step-forward", "reset 3 2"});
  // The step has moved on to stop 6, so a Reset that was skipped because its entries had not
  // changed would show 80 instead of 70.
  row("a second reset with the same entries", false,
      R"({"at": 0, "do": "reset", "section": 5}, {"at": 1, "do": "step-forward"},
         {"at": 2, "do": "reset", "section": 5})",
      "120", 5, "70", {"reset 120 5", "step-forward", "reset 120 5"});
  // The last mode pressed, on1, is the one expected on the board: backlight() must return 1.
  row("backlight modes", false, reset + R"({"at": 1, "do": "backlight", "mode": "on2"},
                 {"at": 2, "do": "backlight", "mode": "off"},
                 {"at": 3, "do": "backlight", "mode": "on1"})",
      "120", 1, "30", {"reset 120 1", "backlight on2", "backlight off", "backlight on1"}, {}, 1);
  row("end presses nothing", false, reset + R"({"at": 9, "do": "end"})", "120", 1, "30",
      {"reset 120 1"});
}

void tst_PanelActions::performs() {
  QFETCH(bool, keypad);
  QFETCH(QString, actions);
  Rig &r = *rig_;
  // Sending the lists to the back leaves the keypad in front. This has to come before the actions,
  // as a Reset makes its entries on the front panel.
  if (keypad)
    r.panel.sendEntryPanelBack(0);
  const std::vector<TripAction> list = Rig::actions(actions);
  // Stops a row whose script did not parse, which would otherwise fail further down with
  // misleading values.
  QVERIFY(!list.empty());
  // The actions follow each other at once; the "at" times only serve to make the script valid
  // here.
  for (const TripAction &a : list)
    r.panel.perform(a);
  QTEST(r.table.routeNumber, "routeNo");
  // currentStop counts from 0, the rows from 1.
  QTEST(r.table.currentStop + 1, "stop");
  QTEST(r.cell(20), "cell20");
  QTEST(r.told, "told");
  QTEST(r.spoken, "spoken");
  QTEST(r.backlight(), "backlight");
  // Whatever the row did, the trip's own state and the check mark the driver sees must agree.
  QCOMPARE(r.sim.trip().lateNight(), PanelParts::lateNightBox(r.panel)->isChecked());
  QCOMPARE(r.sim.trip().displayCleared(), PanelParts::clearDisplayButton(r.panel)->isChecked());
}

// The entries are made on whichever panel is in front, digits to the right
// of the lists; what the panels cannot take is not pressed at all.
void tst_PanelActions::resetEntersOnTheFrontPanel() {
  Rig &r = *rig_;
  // One character for each list, with a dot where no digit is chosen: section 15 on three lists
  // reads ".15".
  auto chosen = [&](std::initializer_list<QListWidget *> lists) {
    QString out;
    for (QListWidget *l : lists)
      out += l->selectedItems().isEmpty() ? QStringLiteral(".") : l->selectedItems()[0]->text();
    return out;
  };
  auto routeLists = [&] {
    return chosen({routeDigitList(r.panel, 0), routeDigitList(r.panel, 1),
                   routeDigitList(r.panel, 2), routeDigitList(r.panel, 3),
                   routeDigitList(r.panel, 4)});
  };
  auto sectionLists = [&] {
    return chosen(
        {sectionDigitList(r.panel, 0), sectionDigitList(r.panel, 1), sectionDigitList(r.panel, 2)});
  };
  TripAction reset;
  reset.kind = TripAction::Kind::Reset;
  reset.route = QStringLiteral("00120");
  reset.section = 15;
  r.panel.perform(reset);
  QCOMPARE(routeLists(), QStringLiteral("00120"));
  QCOMPARE(sectionLists(), QStringLiteral(".15"));
  // Shorter entries after longer ones: digits left over from 00120 would show up in place of the
  // dots in "....3".
  reset.route = QStringLiteral("3");
  reset.section = 2;
  r.panel.perform(reset);
  QCOMPARE(routeLists(), QStringLiteral("....3"));
  QCOMPARE(sectionLists(), QStringLiteral("..2"));
  QCOMPARE(r.table.routeNumber, QStringLiteral("3"));

  r.panel.sendEntryPanelBack(0);
  reset.route = QStringLiteral("120");
  reset.section = 7;
  r.panel.perform(reset);
  QCOMPARE(keypadText(r.panel, 0)->text(), QStringLiteral("120"));
  QCOMPARE(keypadText(r.panel, 2)->text(), QStringLiteral("7"));
  QCOMPARE(int(r.table.sectionNumber), 7);
  QCOMPARE(routeLists(), QStringLiteral("....3")); // the lists behind stay as they were

  // Without entries of its own a Reset takes what is entered.
  r.panel.perform(TripAction{0, TripAction::Kind::Reset, 0, std::nullopt, std::nullopt});
  // The observer is told the entries the Reset really used, 120 and 7 from the keypad, although
  // the action performed carried neither.
  QCOMPARE(r.told.last(), QStringLiteral("reset 120 7"));

  const QStringList before = r.told;
  // A letter, six digits for five places, and a full-width digit. The section is still 7 here, so
  // only the route can be the reason for refusal.
  for (const char *route : {"12a", "123456", "１"}) {
    reset.route = QString::fromUtf8(route);
    r.panel.perform(reset);
  }
  // Now the route is one that would be taken, which leaves the four-digit section as the only
  // reason.
  reset.route = QStringLiteral("3");
  reset.section = 1000;
  r.panel.perform(reset);
  QCOMPARE(r.told, before);
  // A refused Reset must not leave part of its entries behind either.
  QCOMPARE(keypadText(r.panel, 0)->text(), QStringLiteral("120"));
  QCOMPARE(r.table.routeNumber, QStringLiteral("120"));
}

// During the lamp test the panel takes nothing, performed or not.
void tst_PanelActions::nothingDuringTheLampTest() {
  Rig &r = *rig_;
  // Each of these would leave a trace if taken: another stop, the late-night box checked, or route
  // 3 in the table.
  const std::vector<TripAction> during =
      Rig::actions(R"({"at": 0, "do": "step-forward"}, {"at": 0, "do": "late-night"},
                      {"at": 0, "do": "reset", "route": "3"})");
  r.fixture.wait.during = [&](int) {
    r.fixture.wait.during = {};
    for (const TripAction &a : during)
      r.panel.perform(a);
  };
  // The hook set above runs inside this call, while the Reset waits for its lamp test.
  r.panel.perform(Rig::actions(R"({"at": 0, "do": "reset"})").front());
  QCOMPARE(r.told, QStringList{QStringLiteral("reset 120 1")});
  QCOMPARE(r.table.routeNumber, QStringLiteral("120"));
  QCOMPARE(r.table.currentStop, int16_t(0));
  QVERIFY(!PanelParts::lateNightBox(r.panel)->isChecked());
}

// Clicks and keys of the driver are told as they are made; what the
// program switches by itself (restored settings, the options' backlight)
// is not.
void tst_PanelActions::driverPressesAreTold() {
  Rig &r = *rig_;
  r.panel.show();
  r.panel.activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(&r.panel));
  // Rows are numbered by digit. The list scrolls first because the click needs a position inside
  // the visible viewport.
  auto clickDigit = [](QListWidget *list, int digit) {
    QListWidgetItem *item = list->item(digit);
    list->scrollToItem(item);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(item).center());
  };
  clickDigit(routeDigitList(r.panel, 4), 3);
  clickDigit(sectionDigitList(r.panel, 2), 4);
  // Choosing digits is only an entry; nothing is told until Reset is pressed.
  QCOMPARE(r.told, QStringList());
  // Return presses Reset with the entries 3 and 4, and Right steps forward.
  QTest::keyClick(&r.panel, Qt::Key_Return);
  QTest::keyClick(&r.panel, Qt::Key_Right);
  QTest::mouseClick(r.panel.stepBackButton(), Qt::LeftButton);
  QTest::mouseClick(PanelParts::lateNightBox(r.panel), Qt::LeftButton);
  QTest::mouseClick(r.panel.backlightButton(1), Qt::LeftButton);
  r.panel.backlightButton(1)->setFocus();
  // Down moves from on1 to on2 within the group, and counts as a press of the driver's like the
  // click before it.
  QTest::keyClick(r.panel.backlightButton(1), Qt::Key_Down);
  QTest::keyClick(&r.panel, Qt::Key_PageDown); // route 3 has no announcements: not taken
  QCOMPARE(r.told, QStringList({"reset 3 4", "step-forward", "step-back", "late-night",
                                "backlight on1", "backlight on2"}));
  QCOMPARE(int(r.table.sectionNumber), 4);
  QCOMPARE(r.backlight(), 2);

  // Late night is on at this point, so restoring it as off is a real change: the trip must follow
  // while told stays at its six entries.
  Options::ControlPanel state = r.panel.state();
  state.lateNight = false;
  r.panel.restoreState(state);
  r.panel.setBacklight(0);
  QVERIFY(!r.sim.trip().lateNight());
  QCOMPARE(r.backlight(), 0);
  QCOMPARE(r.told.size(), 6);
}

// What a remote caller sees: whether each press is taken now, and that a
// press is taken exactly then.
void tst_PanelActions::takenNowByKind_data() {
  QTest::addColumn<QString>("before"); // actions performed first
  QTest::addColumn<QString>("action");
  QTest::addColumn<bool>("taken");
  const QString reset = QStringLiteral(R"({"at": 0, "do": "reset"})");
  // On a cleared display only the display clear itself is still taken, as the rows using this
  // show.
  const QString cleared = reset + QStringLiteral(R"(, {"at": 1, "do": "clear-display"})");
  auto row = [](const char *name, const QString &before, const char *action, bool taken) {
    QTest::newRow(name) << before << QString::fromLatin1(action) << taken;
  };
  row("reset at the start", {}, R"({"at": 5, "do": "reset"})", true);
  row("step before the first reset", {}, R"({"at": 5, "do": "step-forward"})", false);
  row("step after a reset", reset, R"({"at": 5, "do": "step-back"})", true);
  row("display clear after a reset", reset, R"({"at": 5, "do": "clear-display"})", true);
  row("announcement on a route that has them", reset, R"({"at": 5, "do": "announce-next"})", true);
  row("late night at the start", {}, R"({"at": 5, "do": "late-night"})", true);
  row("backlight at the start", {}, R"({"at": 5, "do": "backlight", "mode": "on2"})", true);
  row("reset on a cleared display", cleared, R"({"at": 5, "do": "reset"})", false);
  row("step on a cleared display", cleared, R"({"at": 5, "do": "step-forward"})", false);
  row("the display back from cleared", cleared, R"({"at": 5, "do": "clear-display"})", true);
  row("end", reset, R"({"at": 5, "do": "end"})", false);
}

void tst_PanelActions::takenNowByKind() {
  QFETCH(QString, before);
  QFETCH(QString, action);
  QFETCH(bool, taken);
  Rig &r = *rig_;
  if (!before.isEmpty())
    for (const TripAction &a : Rig::actions(before))
      r.panel.perform(a);
  const TripAction a = Rig::actions(action).front();
  PanelActions &actions = r.panel.actions();
  // Asked before the press, since the press itself may change what is taken next.
  QCOMPARE(actions.isEnabled(a), taken);
  QCOMPARE(actions.isEnabled(a.kind), taken || a.kind == TripAction::Kind::Backlight);
  const qsizetype toldBefore = r.told.size();
  QCOMPARE(actions.press(a), taken);
  QCOMPARE(r.told.size(), toldBefore + (taken ? 1 : 0));

  // During the lamp test nothing is taken.
  int waits = 0;
  // Gathers the answers of every wait, so one moment in which something was enabled is enough to
  // fail the check after the Reset.
  bool anyDuring = false;
  r.fixture.wait.during = [&](int) {
    ++waits;
    anyDuring = anyDuring || actions.isEnabled(a) ||
                actions.isEnabled(TripAction::Kind::LateNight) ||
                actions.isEnabled(TripAction::Kind::Reset);
  };
  // The Reset is refused in rows that end with a cleared display, and then no wait is due. Where
  // it is taken, the hook must have run, or the check on anyDuring would prove nothing.
  if (actions.press(Rig::actions(QStringLiteral(R"({"at": 0, "do": "reset"})")).front()))
    QVERIFY(waits > 0);
  // The hook refers to locals of this function, so it is removed before they go.
  r.fixture.wait.during = {};
  QVERIFY(!anyDuring);

  // A backlight mode there is no button for, and a Reset the entry cannot take.
  TripAction nowhere;
  nowhere.kind = TripAction::Kind::Backlight;
  // The modes run from 0 to 2, so 3 is the first without a button.
  nowhere.backlight = 3;
  QVERIFY(!actions.isEnabled(nowhere));
  TripAction tooLong;
  tooLong.kind = TripAction::Kind::Reset;
  tooLong.route = QStringLiteral("123456");
  QVERIFY(!actions.isEnabled(tooLong));
  tooLong.route = QStringLiteral("3");
  // 301 has three digits and would fit the places, so it is refused for its value and not its
  // length.
  tooLong.section = 301;
  QVERIFY(!actions.isEnabled(tooLong));
}

// A second observer hears the same presses as the recorder's; a change of
// what is taken is told as it happens.
void tst_PanelActions::everyObserverHearsAndIsToldOfChanges() {
  Rig &r = *rig_;
  PanelActions &actions = r.panel.actions();
  QStringList heard;
  connect(&actions, &PanelActions::pressed, this,
          [&heard](const TripAction &a) { heard << Rig::describe(a); });
  QSignalSpy changed(&actions, &PanelActions::enabledChanged);
  // Confirms the starting state, so that the same question after the Reset shows a real change.
  QVERIFY(!actions.isEnabled(TripAction::Kind::StepForward));
  QVERIFY(actions.press(Rig::actions(QStringLiteral(R"({"at": 0, "do": "reset"})")).front()));
  // Asks only for at least one signal, as a single Reset may change the state more than once.
  QVERIFY(!changed.isEmpty());
  QVERIFY(actions.isEnabled(TripAction::Kind::StepForward));
  QVERIFY(actions.press(TripAction::Kind::StepForward));
  // A real click must reach the same signal as the two presses made through the actions object.
  QTest::mouseClick(r.panel.stepBackButton(), Qt::LeftButton);
  QCOMPARE(heard, QStringList({"reset 120 1", "step-forward", "step-back"}));
  QCOMPARE(r.told, heard);
}

// The moc output is included below because the Q_OBJECT class is declared in this source file and
// not in a header.
QTEST_MAIN(tst_PanelActions)
#include "tst_PanelActions.moc"
