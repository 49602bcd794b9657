// Recording a trip from the board's context menu: the driver's presses on
// the panel saved as a trip script with the settings beside it.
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
#include <QTest>

#include <memory>

using namespace soratobi;

namespace {

// The simulator on a clock that the waits move on, with scripted pickers
// and route 120 of 20 stops.
struct Rig {
  Rig() {
    fixture.write(QStringLiteral("120.hy3"),
                  RouteFileWriter(RouteFileWriter::numberedStops(20)).bytes());
    QDir(fixture.dir.path()).mkdir(QStringLiteral("trips"));
  }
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
    if (panel.frontEntryPanel() != 1)
      panel.sendEntryPanelBack(0);
    for (int key : {10, 1, 2, 0, 11, 1})
      panel.keypadKey(key)->click();
    panel.resetButton(1)->click();
  }
  QString path(const QString &name) const { return fixture.dir.filePath(name); }
  static QByteArray read(const QString &path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }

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
  void aResetThatDidNotLoadIsLeftOut();
};

void tst_TripRecording::recordsATripAndSavesIt() {
  Rig r;
  QCOMPARE(r.menu(), QStringList{Start});
  r.clock.advance(60000);
  QVERIFY(r.choose(Start));
  QCOMPARE(r.menu(), QStringList{Stop});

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
  const auto expected = TripScript::parse(R"({"settings": "first.in4", "route": "120",
      "section": 1, "actions": [{"at": 1, "do": "reset"}, {"at": 6, "do": "step-forward"},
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
  QVERIFY(PanelParts::lateNightBox(r.panel)->isChecked());
  // The program's own settings file is not written by it.
  QVERIFY(!QFile::exists(r.path(QStringLiteral("472.in4"))));
}

void tst_TripRecording::aSaveNotMadeKeepsTheRecording_data() {
  QTest::addColumn<QString>("answer");
  QTest::addColumn<QString>("told"); // the start of the message, if any
  QTest::newRow("cancelled") << ""
                             << "";
  QTest::newRow("a folder that does not exist") << "missing/trip.json"
                                                << "操作の記録を保存できませんでした。\r\n\r\n";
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
  r.pickers.answer = answer.isEmpty() ? QString() : r.path(answer);
  QVERIFY(r.choose(Stop));
  if (told.isEmpty()) {
    QCOMPARE(r.messages.texts(), QStringList());
  } else {
    QCOMPARE(r.messages.messages.size(), 1);
    QVERIFY2(r.messages.texts().first().startsWith(told), qPrintable(r.messages.texts().first()));
    QVERIFY(r.messages.texts().first().endsWith(QStringLiteral("記録は続いています。")));
  }
  QVERIFY(r.sim.recording().recording());
  QCOMPARE(r.menu(), QStringList{Stop});

  // Pressed after the failed stop, saved by the next.
  r.clock.advance(250);
  r.panel.stepForwardButton()->click();
  r.pickers.answer = r.path(QStringLiteral("trips/second.JSON"));
  QVERIFY(r.choose(Stop));
  QVERIFY(!r.sim.recording().recording());
  const auto read = TripScript::parse(Rig::read(r.path(QStringLiteral("trips/second.JSON"))));
  QVERIFY(std::holds_alternative<TripScript>(read));
  const TripScript &script = std::get<TripScript>(read);
  QCOMPARE(script.settings, QStringLiteral("second.in4"));
  QVERIFY(QFile::exists(r.path(QStringLiteral("trips/second.in4"))));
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
  QCOMPARE(script.actions.size(), size_t(3));
  QCOMPARE(script.actions[0].kind, TripAction::Kind::Backlight);
  QCOMPARE(script.actions[0].backlight, 1);
  QCOMPARE(script.actions[0].atMs, 0);
  QCOMPARE(script.actions[1].kind, TripAction::Kind::Reset);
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
  QCOMPARE(script.actions[0].atMs, qint64(2000));
  QVERIFY(!script.actions[0].route);
  QCOMPARE(script.actions[1].kind, TripAction::Kind::StepForward);
}

QTEST_MAIN(tst_TripRecording)
#include "tst_TripRecording.moc"
