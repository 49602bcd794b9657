// The whole program brought up and taken down as the user would see it:
// placement and title at a first start, the settings file written at the
// end, and the first-run settings that scripts/run writes and that an
// installed copy starts with.
#include "app/Simulator.h"
#include "board/BoardWindow.h"
#include "board/BoardZoom.h"
#include "common/Cp932.h"
#include "common/MessageSink.h"
#include "panel/ControlPanel.h"
#include "settings/IniIo.h"
#include "settings/OptionsDialog.h"
#include "sound/Announcements.h"
#include "sound/SoundPlayer.h"
#include "sound/WavData.h"
#include "tests/support/InstantWait.h"
#include "tests/support/ManualClock.h"
#include "tests/support/RecordingMessageSink.h"
#include "tests/support/RecordingSpeechEngine.h"
#include "tests/support/RouteFileWriter.h"
#include "tests/support/ScriptedPickers.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWindow>

using namespace soratobi;

class tst_Simulator : public QObject {
  Q_OBJECT
private slots:
  void init();
  void cleanup();
  void firstStartPlacesTheWindows();
  void optionsDialogIsBuiltWhenFirstOpened();
  void shutdownWritesTheStartValues();
  void firstRunSoundsOfKeysAndReset();
  void optionSoundsArePreparedAfterLoadAndOk();
  void firstRunSettingsPlaceThePanelFlush();
  void savedPlaceIsKeptOnTheScreen_data();
  void savedPlaceIsKeptOnTheScreen();
  void firstStartWithSampleDataMatchesTheBuildTreesFirstRun();
  void settingsFileKeepsItsValuesOverTheSampleData();
  void givenServicesAreWhatItWorksThrough();
  void zoomComesFromThePreferences();

private:
  QString settingsPath() const;
  Simulator::Files files(const QString &sampleData = QString()) const {
    return {settingsPath(), sampleData};
  }
  static const QString baseName;
};

const QString tst_Simulator::baseName = QStringLiteral("tst_first_start");

namespace {

// Runs scripts/run's writer of the first-start settings on the built tool
// and sample data, writing out.
struct ScriptRun {
  bool finished = false;
  int exitCode = -1;
  QByteArray err;
};
ScriptRun writeFirstRunSettings(const QString &out, const QStringList &extra = {}) {
  const QString build = qEnvironmentVariable("SORATOBI_BUILD_DIR");
  QProcess script;
  script.start(QStringLiteral("python3"),
               QStringList{qEnvironmentVariable("SORATOBI_SOURCE_DIR") +
                               QStringLiteral("/scripts/first_run_settings.py"),
                           QStringLiteral("--cli"), build + QStringLiteral("/soratobi-cli"),
                           QStringLiteral("--data"), build + QStringLiteral("/data"),
                           QStringLiteral("--out"), out}
                   << extra);
  ScriptRun r;
  r.finished = script.waitForFinished(60000);
  r.exitCode = script.exitCode();
  r.err = script.readAllStandardError();
  return r;
}

QJsonObject dump(const QString &settingsFile) {
  QProcess cli;
  cli.start(qEnvironmentVariable("SORATOBI_BUILD_DIR") + QStringLiteral("/soratobi-cli"),
            {QStringLiteral("settings"), QStringLiteral("dump"), settingsFile});
  if (!cli.waitForFinished(30000) || cli.exitCode() != 0)
    return {};
  return QJsonDocument::fromJson(cli.readAllStandardOutput()).object();
}

// Window positions depend on the screen and the ticket date on the day:
// they are zero and empty here, as in the base of the first-run settings.
QJsonObject placeFree(QJsonObject settings) {
  auto blank = [&settings](const QString &record, const QStringList &fields) {
    QJsonObject r = settings.value(record).toObject();
    for (const QString &f : fields)
      r.insert(f, r.value(f).isString() ? QJsonValue(QString()) : QJsonValue(0));
    settings.insert(record, r);
  };
  blank(QStringLiteral("FormInfo"), settings.value(QStringLiteral("FormInfo")).toObject().keys());
  blank(QStringLiteral("CtrlDataInfo"), {QStringLiteral("PanelLeft"), QStringLiteral("PanelTop")});
  blank(QStringLiteral("SeiriPrevInfo"), {QStringLiteral("FixedDate")});
  return settings;
}

} // namespace

QString tst_Simulator::settingsPath() const {
  return QDir(QCoreApplication::applicationDirPath()).filePath(baseName + QStringLiteral(".in4"));
}

void tst_Simulator::init() { QFile::remove(settingsPath()); }
void tst_Simulator::cleanup() { QFile::remove(settingsPath()); }

void tst_Simulator::firstStartPlacesTheWindows() {
  RecordingMessageSink messages;
  Simulator sim(baseName, {.messages = &messages, .files = files()});
  sim.start();
  QCOMPARE(sim.board().windowTitle(), QStringLiteral("ソラトビ - 型番:") + baseName);
  QCOMPARE(sim.board().size(), QSize(711, 227));
  QCOMPARE(sim.panel().size(), QSize(353, 173));
  const QRect screen = QGuiApplication::primaryScreen()->geometry();
  QTRY_COMPARE(sim.board().pos(), screen.topLeft());
  QTRY_COMPARE(sim.panel().frameGeometry().bottomRight(), screen.bottomRight());
  QVERIFY(messages.messages.isEmpty());
}

// The start does not build the options dialog; opening it does, and it
// shows and edits the simulator's options.
void tst_Simulator::optionsDialogIsBuiltWhenFirstOpened() {
  RecordingMessageSink messages;
  Simulator sim(baseName, {.messages = &messages, .files = files()});
  sim.start();
  QVERIFY(!sim.optionsDialogBuilt());
  sim.options().folders.fares = QStringLiteral("/before/opening");
  QString shown;
  QTimer::singleShot(0, [&] {
    OptionsDialog &d = sim.optionsDialog();
    shown = d.folderBox(0)->text();
    d.folderBox(1)->setText(QStringLiteral("/edited/tapes"));
    d.okButton()->click();
  });
  sim.editOptions();
  QVERIFY(sim.optionsDialogBuilt());
  QCOMPARE(shown, QStringLiteral("/before/opening"));
  QCOMPARE(sim.options().folders.announcements, QStringLiteral("/edited/tapes"));
  QVERIFY(!sim.optionsDialog().isVisible());
}

// The program's own start values, saved at the end of a first run, are the
// base of the first-run settings file data/first-run/defaults.json (set
// SORATOBI_UPDATE_FIRST_RUN=1 to rewrite it after a start value changed).
void tst_Simulator::shutdownWritesTheStartValues() {
  RecordingMessageSink messages;
  {
    Simulator sim(baseName, {.messages = &messages, .files = files()});
    sim.start();
    sim.shutdown();
  }
  QVERIFY2(messages.messages.isEmpty(), qPrintable(messages.texts().join('\n')));
  QVERIFY(QFile::exists(settingsPath()));
  const QJsonObject saved = placeFree(dump(settingsPath()));

  const QString defaults =
      qEnvironmentVariable("SORATOBI_SOURCE_DIR") + QStringLiteral("/data/first-run/defaults.json");
  QFile f(defaults);
  if (qEnvironmentVariableIntValue("SORATOBI_UPDATE_FIRST_RUN") == 1) {
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(QJsonDocument(saved).toJson(QJsonDocument::Indented));
    f.close();
  }
  QVERIFY(f.open(QIODevice::ReadOnly));
  QCOMPARE(QJsonDocument::fromJson(f.readAll()).object(), saved);
}

namespace {

// Keeps what the panel asks to play; plays nothing.
class RecordingSoundPlayer : public SoundPlayer {
public:
  struct Play {
    QString path, alias;
    SoundWait wait;
  };
  void playSoundFile(const QString &path, const QString &alias, SoundWait wait, int) override {
    plays << Play{path, alias, wait};
  }
  void closeSounds() override {}
  bool playSpeech(const QByteArray &, int) override { return false; }
  void stopSpeech() override {}
  bool speechPlaying() const override { return false; }
  void prepareSounds(const QStringList &paths) override { prepared << paths; }
  QList<Play> plays;
  QList<QStringList> prepared;
};

double seconds(const QString &wavPath) {
  QFile f(wavPath);
  if (!f.open(QIODevice::ReadOnly))
    return -1;
  const std::optional<WavData> wav = WavData::fromWav(f.readAll());
  return wav ? wav->seconds() : -1;
}

} // namespace

// The sounds the options name are made ready a moment after the settings
// are loaded, and again after OK, before any of them plays.
void tst_Simulator::optionSoundsArePreparedAfterLoadAndOk() {
  const ScriptRun script = writeFirstRunSettings(settingsPath());
  QVERIFY(script.finished);
  QVERIFY2(script.exitCode == 0, script.err.constData());
  RecordingMessageSink messages;
  RecordingSoundPlayer sound;
  Simulator sim(baseName, {.messages = &messages, .sound = &sound, .files = files()});
  sim.start();
  QVERIFY(sound.prepared.isEmpty());
  QTRY_COMPARE(sound.prepared.size(), 1);
  const QString click = sim.options().sounds.routeSet;
  QVERIFY(!click.isEmpty());
  QVERIFY(sound.prepared.front().contains(click));
  QVERIFY(!sound.prepared.front().contains(QString()));
  QVERIFY(sound.plays.isEmpty());

  // A chime picked in the options dialog, then OK.
  const QString other = QStringLiteral("/sounds/other.wav");
  OptionsDialog &d = sim.optionsDialog();
  d.show();
  d.soundBox(3)->setText(other);
  d.okButton()->click();
  QCOMPARE(sim.options().sounds.chime, other);
  QTRY_COMPARE(sound.prepared.size(), 2);
  QVERIFY(sound.prepared.back().contains(other));
  QVERIFY(sound.prepared.back().contains(click));
}

// The settings scripts/run writes at a first start: a key clicks, and Reset
// rings the chime while the lamps are tested.
void tst_Simulator::firstRunSoundsOfKeysAndReset() {
  const QString build = qEnvironmentVariable("SORATOBI_BUILD_DIR");
  const ScriptRun script = writeFirstRunSettings(settingsPath());
  QVERIFY(script.finished);
  QVERIFY2(script.exitCode == 0, script.err.constData());

  RecordingMessageSink messages;
  RecordingSoundPlayer sound;
  Simulator sim(baseName, {.messages = &messages, .sound = &sound, .files = files()});
  sim.start();
  ControlPanel &panel = sim.panel();
  // 系統 1 2 0, 区間 1 on the keypad, then its リセット.
  for (int key : {10, 1, 2, 0, 11, 1})
    QTest::mouseClick(panel.keypadKey(key), Qt::LeftButton);
  const qsizetype keys = sound.plays.size();
  QTest::mouseClick(panel.resetButton(1), Qt::LeftButton);
  QVERIFY2(messages.messages.isEmpty(), qPrintable(messages.texts().join('\n')));
  QCOMPARE(sim.route().routeNumber, QStringLiteral("120"));
  // The digit lists: a route digit sounds like a key, a section digit like
  // Reset.
  panel.chooseRouteDigit(0);
  panel.chooseSectionDigit(0);

  QCOMPARE(keys, qsizetype(6));
  QCOMPARE(sound.plays.size(), keys + 3);
  const RecordingSoundPlayer::Play reset = sound.plays[keys];
  for (const RecordingSoundPlayer::Play &p : std::as_const(sound.plays)) {
    QCOMPARE(p.alias, QStringLiteral("S1"));
    QVERIFY(p.wait == SoundWait::NoWait);
  }
  const QString click = sound.plays.front().path;
  for (qsizetype i = 0; i < keys; ++i)
    QCOMPARE(sound.plays[i].path, click);
  QCOMPARE(sound.plays[keys + 1].path, click);
  QCOMPARE(sound.plays[keys + 2].path, reset.path);
  // A click is over before the next key; the chime rings on.
  QVERIFY2(seconds(click) > 0 && seconds(click) < 0.1, qPrintable(click));
  QVERIFY2(seconds(reset.path) >= 1.0, qPrintable(reset.path));
  QVERIFY(click.startsWith(build + QStringLiteral("/data/sample/sounds/")));
}

// scripts/run writes the settings of a first start before the program has
// a frame to measure: the panel still lands flush with the bottom-right
// corner, here on a screen without a window manager.
void tst_Simulator::firstRunSettingsPlaceThePanelFlush() {
  const QRect screen = QGuiApplication::primaryScreen()->geometry();
  const ScriptRun script = writeFirstRunSettings(
      settingsPath(), {QStringLiteral("--screen"),
                       QStringLiteral("%1x%2").arg(screen.width()).arg(screen.height())});
  QVERIFY(script.finished);
  QVERIFY2(script.exitCode == 0, script.err.constData());

  RecordingMessageSink messages;
  Simulator sim(baseName, {.messages = &messages, .files = files()});
  sim.start();
  QTRY_COMPARE(sim.panel().frameGeometry().bottomRight(), screen.bottomRight());
  QCOMPARE(sim.board().pos(), screen.topLeft());
  QVERIFY2(messages.messages.isEmpty(), qPrintable(messages.texts().join('\n')));
}

void tst_Simulator::savedPlaceIsKeptOnTheScreen_data() {
  // Where the panel's frame was saved and where it shows at the next start:
  // from the screen's top-left, or from the place flush with its
  // bottom-right corner.
  QTest::addColumn<QPoint>("saved");
  QTest::addColumn<QPoint>("shown");
  QTest::addColumn<bool>("fromCorner");
  QTest::newRow("inside") << QPoint(100, 80) << QPoint(100, 80) << false;
  QTest::newRow("flush") << QPoint(0, 0) << QPoint(0, 0) << true;
  QTest::newRow("beyond right and bottom") << QPoint(6, 29) << QPoint(0, 0) << true;
  QTest::newRow("beyond the right only") << QPoint(200, -300) << QPoint(0, -300) << true;
  QTest::newRow("above and left") << QPoint(-5000, -40) << QPoint(0, 0) << false;
}

// A place saved for another frame or another screen keeps the panel whole
// on the screen; a place on the screen is kept as saved.
void tst_Simulator::savedPlaceIsKeptOnTheScreen() {
  QFETCH(QPoint, saved);
  QFETCH(QPoint, shown);
  QFETCH(bool, fromCorner);
  const QRect screen = QGuiApplication::primaryScreen()->geometry();
  auto place = [&](QPoint p, QSize outer) {
    const QPoint origin =
        fromCorner ? screen.bottomRight() + QPoint(1, 1) - QPoint(outer.width(), outer.height())
                   : screen.topLeft();
    return origin + p;
  };
  RecordingMessageSink messages;
  {
    Simulator first(baseName, {.messages = &messages, .files = files()});
    first.start();
    first.panel().move(place(saved, first.panel().frameGeometry().size()));
    first.shutdown();
  }
  Simulator sim(baseName, {.messages = &messages, .files = files()});
  sim.start();
  QTRY_COMPARE(sim.panel().frameGeometry().topLeft(),
               place(shown, sim.panel().frameGeometry().size()));
}

// An installed copy without a settings file starts with its sample data
// exactly as scripts/run sets up the build tree: both come from
// data/first-run, and the file saved at the end holds the same settings as
// the one the script writes (but for the window positions).
void tst_Simulator::firstStartWithSampleDataMatchesTheBuildTreesFirstRun() {
  const QString build = qEnvironmentVariable("SORATOBI_BUILD_DIR");
  const QString data = build + QStringLiteral("/data");
  RecordingMessageSink messages;
  {
    Simulator sim(baseName, {.messages = &messages, .files = files(data)});
    sim.start();
    QCOMPARE(sim.options().folders.fares, data + QStringLiteral("/sample"));
    sim.shutdown();
  }
  QVERIFY2(messages.messages.isEmpty(), qPrintable(messages.texts().join('\n')));

  QTemporaryDir dir;
  const QString scripted = dir.filePath(QStringLiteral("472.in4"));
  const ScriptRun script = writeFirstRunSettings(scripted);
  QVERIFY(script.finished);
  QCOMPARE(script.exitCode, 0);
  QCOMPARE(placeFree(dump(settingsPath())), placeFree(dump(scripted)));
}

// A settings file that exists is never touched by the sample data.
void tst_Simulator::settingsFileKeepsItsValuesOverTheSampleData() {
  RecordingMessageSink messages;
  {
    Simulator sim(baseName, {.messages = &messages, .files = files()});
    sim.start();
    sim.options().folders.fares = QStringLiteral("/my/fares");
    sim.shutdown();
  }
  const QString data = qEnvironmentVariable("SORATOBI_BUILD_DIR") + QStringLiteral("/data");
  Simulator sim(baseName, {.messages = &messages, .files = files(data)});
  sim.start();
  QCOMPARE(sim.options().folders.fares, QStringLiteral("/my/fares"));
  QCOMPARE(sim.options().sounds.reset, QString());
  QVERIFY2(messages.messages.isEmpty(), qPrintable(messages.texts().join('\n')));
}

// Every service handed in is the one its users work through: the board's
// clock, the dialog's pickers, the settings file's place, the panel's
// speech, and a Reset's sound, lamp test, ticket drawing and message.
void tst_Simulator::givenServicesAreWhatItWorksThrough() {
  QTemporaryDir dir;
  RecordingMessageSink messages;
  ManualClock clock(QDateTime(QDate(2008, 3, 4), QTime(17, 5)));
  InstantWait wait(&clock);
  RecordingSoundPlayer sound;
  QStringList spoken;
  ScriptedPickers pickers;
  QList<TicketDrawing> drawings;
  Simulator::Services services;
  services.messages = &messages;
  services.clock = &clock;
  services.wait = &wait;
  services.sound = &sound;
  services.speech = [&spoken](SoundPlayer &) {
    return std::make_unique<RecordingSpeechEngine>(spoken);
  };
  services.pickers = &pickers;
  services.files = Simulator::Files{dir.filePath(QStringLiteral("given.in4")), QString()};
  services.drawTicket = [&drawings](QImage &, const TicketDrawing &d) { drawings << d; };
  Simulator sim(baseName, std::move(services));
  QCOMPARE(&sim.board().clock(), static_cast<const Clock *>(&clock));
  QCOMPARE(&sim.optionsDialog().pickers(), static_cast<Pickers *>(&pickers));
  QCOMPARE(sim.settingsFile().settingsPath(), dir.filePath(QStringLiteral("given.in4")));
  sim.start();
  QCOMPARE(sim.panel().announcementGroup()->title(), Announcements::CaptionAvailable);

  RouteFileWriter(RouteFileWriter::numberedStops(3))
      .write(QDir(dir.path()), QStringLiteral("120.hy3"));
  QFile tape(dir.filePath(QStringLiteral("120tp.csv")));
  QVERIFY(tape.open(QIODevice::WriteOnly));
  tape.write(Cp932::encode(QStringLiteral("一番目のお知らせ,0,0\r\n")));
  tape.close();
  Options &o = sim.options();
  o.folders.fares = dir.path();
  o.folders.announcements = dir.path();
  o.sounds.reset = QStringLiteral("/sounds/reset.wav");
  o.ticketPreview.use = true;
  o.ticketPreview.pluginPath = QStringLiteral("/plugins/ticket.4SP");
  for (int key : {10, 1, 2, 0, 11, 1})
    sim.panel().pressKeypadKey(key);
  sim.panel().resetFrom(1);
  QVERIFY2(messages.messages.isEmpty(), qPrintable(messages.texts().join('\n')));
  QCOMPARE(wait.lastMs, 3000);
  QVERIFY(clock.elapsedMs() >= 3000);
  QVERIFY(std::any_of(sound.plays.cbegin(), sound.plays.cend(),
                      [](const auto &p) { return p.path == QStringLiteral("/sounds/reset.wav"); }));
  QCOMPARE(drawings.size(), 1);
  QCOMPARE(drawings.first().date, QByteArray("03-04-2008"));
  sim.panel().announceNext();
  QCOMPARE(spoken, QStringList{QStringLiteral("一番目のお知らせ")});

  // Route 77 has no fare file: the message goes to the given sink.
  for (int key : {10, 7, 7, 11, 1})
    sim.panel().pressKeypadKey(key);
  sim.panel().resetFrom(1);
  QCOMPARE(messages.messages.size(), 1);
}

// The board comes up as large as it was left, which the preferences keep
// and the settings file does not; the panel's Ctrl+1 takes it back to x1.
// Without preferences the board starts at x1.
void tst_Simulator::zoomComesFromThePreferences() {
  QTemporaryDir dir;
  QSettings preferences(dir.filePath(QStringLiteral("soratobi.conf")), QSettings::IniFormat);
  preferences.setValue(QStringLiteral("board/zoom"), 2);
  RecordingMessageSink messages;
  {
    Simulator sim(baseName, {.messages = &messages, .files = files(), .preferences = &preferences});
    sim.start();
    QTRY_VERIFY(sim.zoom().zoomWindow());
    QCOMPARE(sim.zoom().zoomWindow()->size(), QSize(1422, 454));
    QVERIFY(QTest::qWaitForWindowExposed(sim.zoom().zoomWindow()));
    QCOMPARE(sim.zoom().zoomWindow()->pos(), sim.board().pos());
    QVERIFY(!sim.board().windowHandle()->isVisible());
    sim.panel().activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&sim.panel()));
    QTest::keyClick(&sim.panel(), Qt::Key_1, Qt::ControlModifier);
    QVERIFY(!sim.zoom().zoomWindow());
    QCOMPARE(preferences.value(QStringLiteral("board/zoom")).toInt(), 1);
    // x3 is wider than the screen of 1920: the largest factor that fits.
    QTest::keyClick(&sim.panel(), Qt::Key_3, Qt::ControlModifier);
    QCOMPARE(preferences.value(QStringLiteral("board/zoom")).toInt(), 2);
    sim.shutdown();
  }
  QFile saved(settingsPath());
  QVERIFY(saved.open(QIODevice::ReadOnly));
  QVERIFY(!saved.readAll().contains("zoom"));

  Simulator plain(baseName, {.messages = &messages, .files = files()});
  plain.start();
  QVERIFY(QTest::qWaitForWindowExposed(&plain.board()));
  QCoreApplication::processEvents();
  QVERIFY(!plain.zoom().zoomWindow());
  QVERIFY(!plain.board().testAttribute(Qt::WA_DontShowOnScreen));
  QVERIFY2(messages.messages.isEmpty(), qPrintable(messages.texts().join('\n')));
}

QTEST_MAIN(tst_Simulator)
#include "tst_Simulator.moc"
