// Recording a trip from the board's context menu: the driver's presses on
// the panel saved as a trip script with the settings beside it.
#include "app/LcdBoardHost.h"
#include "app/TripRecording.h"
#include "board/BoardWindow.h"
#include "panel/ControlPanel.h"
#include "settings/IniIo.h"
#include "tests/support/PanelParts.h"
#include "tests/support/RouteFileWriter.h"
#include "tests/support/ScriptedPickers.h"
#include "tests/support/SimulatorFixture.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QPushButton>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace soratobi;

namespace {

// The simulator on a clock that the waits move on, with scripted pickers
// and route 120 of 20 stops.
struct Rig {
  // The members are built before this body runs, so the simulator already stands when the route
  // file is written; the file has to be there only by the time a test presses Reset. The trips
  // folder is made because the tests save into it, and a save into a missing folder fails.
  Rig() {
    fixture.write(QStringLiteral("120.hy3"),
                  RouteFileWriter(RouteFileWriter::numberedStops(20)).bytes());
    QDir(fixture.dir.path()).mkdir(QStringLiteral("trips"));
  }
  // With waitsMoveTheClock the lamp test's 3 s pass on the manual clock and not in real time. The
  // setup holds only the address of pickers, so they must outlive the fixture.
  static SimulatorFixture::Setup setup(ScriptedPickers &pickers) {
    SimulatorFixture::Setup s;
    s.waitsMoveTheClock = true;
    s.pickers = &pickers;
    return s;
  }
  // The captions of the recording's part of the board's menu as it opens
  // now: its last part, after the board's sizes.
  QStringList menu() {
    QStringList out;
    const std::unique_ptr<QMenu> m = board.buildMenu();
    // A separator empties the list, so what is left at the end are the captions after the last
    // one. The menu is built anew on every call, which is how the change from Start to Stop shows
    // here.
    for (QAction *a : m->actions()) {
      if (a->isSeparator())
        out.clear();
      else
        out << a->text();
    }
    return out;
  }
  // Picks caption in the board's menu.
  bool choose(const QString &caption) {
    // The action runs inside trigger(), save dialog and question included, so the scripted answers
    // must be set before this is called. False means that the menu does not offer the caption now
    // and nothing was triggered.
    const std::unique_ptr<QMenu> m = board.buildMenu();
    for (QAction *a : m->actions()) {
      if (a->text() == caption) {
        a->trigger();
        return true;
      }
    }
    return false;
  }
  // Route 120 section 1 on the keypad, then its Reset.
  void resetOnTheKeypad() {
    // The keys are typed on entry panel 1, so it is brought to the front if the other one covers
    // it. The digits between keys 10 and 11 are the route, the one after key 11 is the section.
    if (panel.frontEntryPanel() != 1)
      panel.sendEntryPanelBack(0);
    for (int key : {10, 1, 2, 0, 11, 1})
      panel.keypadKey(key)->click();
    panel.resetButton(1)->click();
  }
  QString path(const QString &name) const { return fixture.dir.filePath(name); }
  // A file that cannot be opened reads as empty, which the tests take as the sign of a file that
  // is not there.
  static QByteArray read(const QString &path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }

  // The order of these members matters: pickers come before the fixture that is given their
  // address, and the references after the fixture they point into. Destruction runs the other way,
  // so the pickers outlast the simulator.
  ScriptedPickers pickers;
  SimulatorFixture fixture{setup(pickers)};
  Simulator &sim = fixture.simulator;
  BoardWindow &board = sim.board();
  ControlPanel &panel = sim.panel();
  ManualClock &clock = fixture.clock;
  RecordingMessageSink &messages = fixture.messages;
};

const QString Start = TripRecording::StartCaption;
const QString Stop = TripRecording::StopCaption;

} // namespace

class tst_TripRecording : public QObject {
  Q_OBJECT
private slots:
  void recordsATripAndSavesIt();
  void aSaveNotMadeKeepsTheRecording_data();
  void aSaveNotMadeKeepsTheRecording();
  void aBacklightOnAtTheStartIsRecorded();
  void theBoardAsTheDriverSawItIsRecorded_data();
  void theBoardAsTheDriverSawItIsRecorded();
  void aResetThatDidNotLoadIsLeftOut();
  void filesThereAreReplacedOnlyWhenSaid_data();
  void filesThereAreReplacedOnlyWhenSaid();
  void theDialogStartsInAFolderThatIsThere_data();
  void theDialogStartsInAFolderThatIsThere();
};

void tst_TripRecording::recordsATripAndSavesIt() {
  Rig r;
  QCOMPARE(r.menu(), QStringList{Start});
  // A minute passes before the start, so a time that wrongly included it would read 61 instead of
  // 1 for the Reset.
  r.clock.advance(60000);
  QVERIFY(r.choose(Start));
  QCOMPARE(r.menu(), QStringList{Stop});

  // Counted from the start, the Reset is at 1 s, the step and the backlight at 1 + 3 + 2 = 6 s,
  // the late-night box at 6.5 s and the end at 8 s. The Reset carries the moment of its press, not
  // the end of its lamp test.
  r.clock.advance(1000);
  r.resetOnTheKeypad(); // the lamp test: 3 s
  r.clock.advance(2000);
  r.panel.stepForwardButton()->click();
  r.panel.backlightButton(2)->click();
  r.clock.advance(500);
  PanelParts::lateNightBox(r.panel)->click();
  r.clock.advance(1500);
  r.pickers.answer = r.path(QStringLiteral("trips/first")); // the suffix is added
  QVERIFY(r.choose(Stop));
  r.clock.advance(1000); // after the stop: not recorded
  r.panel.stepForwardButton()->click();

  QCOMPARE(r.messages.texts(), QStringList());
  QCOMPARE(r.pickers.initials, QStringList{TripRecording::defaultFolder()});
  QCOMPARE(r.pickers.filters.size(), 1);
  QCOMPARE(QtPickers::nameFilters(r.pickers.filters.first()),
           QStringLiteral("操作の記録 (*.json)"));
  QCOMPARE(r.menu(), QStringList{Start});
  QVERIFY(!r.sim.recording().recording());

  const auto read = TripScript::parse(Rig::read(r.path(QStringLiteral("trips/first.json"))));
  if (const auto *error = std::get_if<TripScriptError>(&read))
    QFAIL(qPrintable(error->text()));
  // The expected script goes through the same parser, and both sides are compared as toJson()
  // gives them, so spacing and the order of keys in this text do not count.
  const auto expected = TripScript::parse(R"({"settings": "first.in4", "route": "120",
      "section": 1, "lcd": {"childFares": true, "notice": "", "languageSeconds": 5,
      "pageSeconds": 5}, "actions": [{"at": 1, "do": "reset"}, {"at": 6, "do": "step-forward"},
      {"at": 6, "do": "backlight", "mode": "on2"}, {"at": 6.5, "do": "late-night"},
      {"at": 8, "do": "end"}]})");
  QCOMPARE(std::get<TripScript>(read).toJson(), std::get<TripScript>(expected).toJson());

  // The settings beside it load, as they stood when the recording started:
  // late-night fares were still off.
  Options options;
  RecordingMessageSink loadMessages;
  IniIo settings(options, loadMessages, r.path(QStringLiteral("trips/first.in4")));
  settings.load();
  QCOMPARE(loadMessages.texts(), QStringList());
  QCOMPARE(options.folders.fares, r.fixture.dir.path());
  QVERIFY(!options.panel.lateNight);
  // The box is on now while the loaded setting is off. Settings taken at the stop instead of the
  // start would have lateNight true.
  QVERIFY(PanelParts::lateNightBox(r.panel)->isChecked());
  // The program's own settings file is not written by it.
  QVERIFY(!QFile::exists(r.path(QStringLiteral("472.in4"))));
}

void tst_TripRecording::aSaveNotMadeKeepsTheRecording_data() {
  // A path inside the fixture's folder; an empty one stands for a dialog that was cancelled.
  QTest::addColumn<QString>("answer");
  QTest::addColumn<QString>("told"); // the start of the message, if any
  QTest::newRow("cancelled") << ""
                             << "";
  QTest::newRow("a folder that does not exist") << "missing/trip.json"
                                                << "操作の記録を保存できませんでした。\r\n\r\n";
  // With its suffix added the name becomes trips.json, which the test has made a folder, so no
  // script can be written there.
  QTest::newRow("the script's name is a folder") << "trips"
                                                 << "操作の記録を保存できませんでした。\r\n\r\n";
}

void tst_TripRecording::aSaveNotMadeKeepsTheRecording() {
  QFETCH(QString, answer);
  QFETCH(QString, told);
  Rig r;
  QDir(r.fixture.dir.path()).mkdir(QStringLiteral("trips.json"));
  QVERIFY(r.choose(Start));
  r.resetOnTheKeypad();
  // path() of an empty name would give the fixture's own folder, which is an answer and not a
  // cancelled dialog.
  r.pickers.answer = answer.isEmpty() ? QString() : r.path(answer);
  QVERIFY(r.choose(Stop));
  if (told.isEmpty()) {
    QCOMPARE(r.messages.texts(), QStringList());
  } else {
    // One message in all: the failure is told, and a folder under the script's name brings no
    // question about replacing it.
    QCOMPARE(r.messages.messages.size(), 1);
    QVERIFY2(r.messages.texts().first().startsWith(told), qPrintable(r.messages.texts().first()));
    QVERIFY(r.messages.texts().first().endsWith(QStringLiteral("記録は続いています。")));
  }
  QVERIFY(r.sim.recording().recording());
  QCOMPARE(r.menu(), QStringList{Stop});

  // Pressed after the failed stop, saved by the next.
  r.clock.advance(250);
  r.panel.stepForwardButton()->click();
  // A suffix in capitals is accepted as it is and none is added: the script is read back under
  // this very name, with second.in4 beside it.
  r.pickers.answer = r.path(QStringLiteral("trips/second.JSON"));
  QVERIFY(r.choose(Stop));
  QVERIFY(!r.sim.recording().recording());
  const auto read = TripScript::parse(Rig::read(r.path(QStringLiteral("trips/second.JSON"))));
  QVERIFY(std::holds_alternative<TripScript>(read));
  const TripScript &script = std::get<TripScript>(read);
  QCOMPARE(script.settings, QStringLiteral("second.in4"));
  QVERIFY(QFile::exists(r.path(QStringLiteral("trips/second.in4"))));
  // These are the Reset, the step and the end; the failed stop has left no end of its own. The
  // clock ran on through it: 3000 ms of lamp test and 250 ms of waiting make the step's 3250.
  QCOMPARE(script.actions.size(), size_t(3));
  QCOMPARE(script.actions[1].kind, TripAction::Kind::StepForward);
  QCOMPARE(script.actions[1].atMs, 3250);
}

// The settings file keeps no backlight: a recording started with it on
// begins by choosing it.
void tst_TripRecording::aBacklightOnAtTheStartIsRecorded() {
  Rig r;
  r.panel.backlightButton(1)->click();
  QVERIFY(r.choose(Start));
  r.clock.advance(100);
  r.resetOnTheKeypad();
  const TripScript script = [&] {
    r.pickers.answer = r.path(QStringLiteral("trips/lit.json"));
    r.choose(Stop);
    return std::get<TripScript>(TripScript::parse(Rig::read(r.pickers.answer)));
  }();
  // The backlight at 0, the Reset pressed at 100 ms and the end. The light was chosen before the
  // start, so its action comes from the board's state and not from a press.
  QCOMPARE(script.actions.size(), size_t(3));
  QCOMPARE(script.actions[0].kind, TripAction::Kind::Backlight);
  QCOMPARE(script.actions[0].backlight, 1);
  QCOMPARE(script.actions[0].atMs, 0);
  QCOMPARE(script.actions[1].kind, TripAction::Kind::Reset);
}

void tst_TripRecording::theBoardAsTheDriverSawItIsRecorded_data() {
  QTest::addColumn<bool>("lcdShown");
  QTest::addColumn<bool>("childFares");
  QTest::addColumn<QString>("notice");
  QTest::addColumn<int>("languageSeconds");
  QTest::newRow("the LCD board, no child fares, a notice")
      << true << false << QStringLiteral("本日は臨時ダイヤで運行しています") << 8;
  QTest::newRow("the LED board, the LCD board's options kept")
      << false << true << QStringLiteral("お忘れ物にご注意ください") << 30;
}

// The board model and the LCD board's options as they stood at the start go
// into the script; what the driver changes later does not.
void tst_TripRecording::theBoardAsTheDriverSawItIsRecorded() {
  QFETCH(bool, lcdShown);
  QFETCH(bool, childFares);
  QFETCH(QString, notice);
  QFETCH(int, languageSeconds);
  Rig r;
  // A reference to the simulator's own options, so the changes made after the start would reach
  // the script if it read them at the stop.
  Options::Display &display = r.sim.options().display;
  display.model = lcdShown ? Options::Display::Model::Lcd : Options::Display::Model::Led;
  display.childFares = childFares;
  display.notice = notice;
  display.languageSeconds = languageSeconds;
  // As the options dialog leaves them.
  r.sim.lcd().apply(display);
  QVERIFY(r.choose(Start));
  r.resetOnTheKeypad();
  // In the LCD row the notice and the model now both differ from those at the start, in the LED
  // row the notice alone.
  display.notice = QStringLiteral("後で変えたお知らせ");
  display.model = Options::Display::Model::Led;
  r.sim.lcd().apply(display);
  r.pickers.answer = r.path(QStringLiteral("trips/seen.json"));
  QVERIFY(r.choose(Stop));

  const auto read = TripScript::parse(Rig::read(r.path(QStringLiteral("trips/seen.json"))));
  if (const auto *error = std::get_if<TripScriptError>(&read))
    QFAIL(qPrintable(error->text()));
  const TripScript &script = std::get<TripScript>(read);
  QCOMPARE(script.board, lcdShown ? TripScript::Board::Lcd : TripScript::Board::Led);
  QVERIFY(script.lcd);
  QCOMPARE(script.lcd->childFares, childFares);
  QCOMPARE(script.lcd->notice, notice);
  QCOMPARE(script.lcd->languageSeconds, languageSeconds);
  // No row sets pageSeconds, so this is the default.
  QCOMPARE(script.lcd->pageSeconds, 5);
}

void tst_TripRecording::aResetThatDidNotLoadIsLeftOut() {
  // Route 999 has no fare file: its Reset tells why and changes nothing, so
  // a trip played from the recording must not have it.
  Rig r;
  QVERIFY(r.choose(Start));
  r.clock.advance(1000);
  if (r.panel.frontEntryPanel() != 1)
    r.panel.sendEntryPanelBack(0);
  for (int key : {10, 9, 9, 9, 11, 1})
    r.panel.keypadKey(key)->click();
  r.panel.resetButton(1)->click();
  QCOMPARE(r.messages.texts().size(), 1);
  r.clock.advance(1000);
  r.resetOnTheKeypad();
  r.clock.advance(1000);
  r.panel.stepForwardButton()->click();
  r.pickers.answer = r.path(QStringLiteral("trips/second.json"));
  QVERIFY(r.choose(Stop));

  const auto read = TripScript::parse(Rig::read(r.path(QStringLiteral("trips/second.json"))));
  QVERIFY(std::holds_alternative<TripScript>(read));
  const TripScript &script = std::get<TripScript>(read);
  QCOMPARE(script.route, QStringLiteral("120"));
  QCOMPARE(script.actions.size(), size_t(3));
  QCOMPARE(script.actions[0].kind, TripAction::Kind::Reset);
  // 1000 ms before the failed Reset and 1000 after it. The failed one spends no time on a lamp
  // test, or 3000 more would stand here.
  QCOMPARE(script.actions[0].atMs, qint64(2000));
  QVERIFY(!script.actions[0].route);
  QCOMPARE(script.actions[1].kind, TripAction::Kind::StepForward);
}

// The dialog asks for the file it returns; a script or settings file of the
// other name that is there is asked for here, and a "no" saves nothing and
// keeps the recording.
void tst_TripRecording::filesThereAreReplacedOnlyWhenSaid_data() {
  QTest::addColumn<QString>("answer");
  QTest::addColumn<QStringList>("there");
  QTest::addColumn<bool>("yes");
  QTest::addColumn<QStringList>("asked"); // the files the question names
  QTest::newRow("neither there") << "trips/t.json" << QStringList() << true << QStringList();
  // The dialog returned t.json itself and has already asked about it, so a second question would
  // be one too many.
  QTest::newRow("the script, asked by the dialog")
      << "trips/t.json" << QStringList{"t.json"} << true << QStringList();
  QTest::newRow("the settings, replaced")
      << "trips/t.json" << QStringList{"t.in4"} << true << QStringList{"t.in4"};
  QTest::newRow("the settings, kept")
      << "trips/t.json" << QStringList{"t.in4"} << false << QStringList{"t.in4"};
  // The dialog knew only the name t. The file t.json comes from the suffix added afterwards, so
  // the question has to be asked here.
  QTest::newRow("the script under the name with its suffix added, kept")
      << "trips/t" << QStringList{"t.json"} << false << QStringList{"t.json"};
  QTest::newRow("both, suffix added: one question")
      << "trips/t" << QStringList{"t.json", "t.in4"} << false << QStringList{"t.json", "t.in4"};
}

void tst_TripRecording::filesThereAreReplacedOnlyWhenSaid() {
  QFETCH(QString, answer);
  QFETCH(QStringList, there);
  QFETCH(bool, yes);
  QFETCH(QStringList, asked);
  Rig r;
  for (const QString &name : there) {
    QFile f(r.path(QStringLiteral("trips/") + name));
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("mine");
  }
  QVERIFY(r.choose(Start));
  r.resetOnTheKeypad();
  r.messages.answerYesNo = yes ? Message::Answer::Yes : Message::Answer::No;
  r.pickers.answer = r.path(answer);
  QVERIFY(r.choose(Stop));
  if (asked.isEmpty()) {
    QCOMPARE(r.messages.texts(), QStringList());
  } else {
    QCOMPARE(r.messages.messages.size(), 1);
    const Message &m = r.messages.messages.first();
    QCOMPARE(m.buttons, Message::Buttons::YesNo);
    // The question names full paths in the platform's own form, one to a line, the script before
    // the settings.
    QStringList named;
    for (const QString &name : asked)
      named << QDir::toNativeSeparators(r.path(QStringLiteral("trips/") + name));
    QCOMPARE(m.text, named.join(QStringLiteral("\r\n")) +
                         QStringLiteral("\r\n\r\nは既にあります。置き換えますか?"));
  }
  const bool saved = asked.isEmpty() || yes;
  QCOMPARE(r.sim.recording().recording(), !saved);
  // A no must not leave half a recording behind. With only t.in4 there and kept, it still reads
  // "mine", and t.json reads empty because it was not made.
  for (const char *name : {"t.json", "t.in4"}) {
    const QByteArray bytes = Rig::read(r.path(QStringLiteral("trips/") + QLatin1String(name)));
    if (saved)
      QVERIFY2(!bytes.isEmpty() && bytes != "mine", name);
    else
      QCOMPARE(bytes, QByteArray(there.contains(QLatin1String(name)) ? "mine" : ""));
  }
}

// The save dialog starts in the user's documents, in the home folder where
// there are none, never in a folder that is not there.
void tst_TripRecording::theDialogStartsInAFolderThatIsThere_data() {
  QTest::addColumn<bool>("documents");
  QTest::newRow("documents there") << true;
  QTest::newRow("no documents") << false;
}

void tst_TripRecording::theDialogStartsInAFolderThatIsThere() {
  QFETCH(bool, documents);
  // Declared first so that it goes last: on leaving, the Rig is destroyed while the temporary home
  // is still in force, then the guard puts the environment back, then the folder is removed.
  QTemporaryDir home;
  const QByteArray oldHome = qgetenv("HOME");
  const QByteArray oldConfig = qgetenv("XDG_CONFIG_HOME");
  // On Linux Qt finds the documents folder through HOME and the user-dirs.dirs file under
  // XDG_CONFIG_HOME. Both must lead into the temporary home, or the folders of whoever runs the
  // test would decide the result.
  qputenv("HOME", QFile::encodeName(home.path()));
  qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.filePath(QStringLiteral(".config"))));
  // A failing QVERIFY or QCOMPARE returns at once, so the restoring is left to a guard. A null
  // oldConfig means the variable was not set, which is not the same as set but empty.
  const auto restore = qScopeGuard([&] {
    qputenv("HOME", oldHome);
    if (oldConfig.isNull())
      qunsetenv("XDG_CONFIG_HOME");
    else
      qputenv("XDG_CONFIG_HOME", oldConfig);
  });
  if (documents)
    QVERIFY(QDir(home.path()).mkdir(QStringLiteral("Documents")));
  const QString expected = documents ? home.filePath(QStringLiteral("Documents")) : home.path();
  QCOMPARE(TripRecording::defaultFolder(), expected);

  Rig r;
  QVERIFY(r.choose(Start));
  // No answer is scripted, so nothing is saved, yet the pickers have noted the folder the dialog
  // was to start in.
  QVERIFY(r.choose(Stop)); // cancelled
  QCOMPARE(r.pickers.initials, QStringList{expected});
}

QTEST_MAIN(tst_TripRecording)
#include "tst_TripRecording.moc"
