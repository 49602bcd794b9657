// Costs of a trip with the real windows: one stop's board update on the
// full board (forty fare cells, their labels, the stop name) with the board
// painted into an image after it; loading a long route file and one whose
// count claims far more stops than the table holds; saving and
// restoring a complete settings file; how long the lamp test of a Reset
// really lasts; how soon the board shows a step made with the → key.
#include "app/Simulator.h"
#include "board/BoardSetup.h"
#include "board/BoardWindow.h"
#include "board/DigitCell.h"
#include "common/Clock.h"
#include "common/Cp932.h"
#include "common/EventLoopWait.h"
#include "common/MessageSink.h"
#include "panel/ControlPanel.h"
#include "route/RouteCsv.h"
#include "route/RouteFile.h"
#include "route/RouteTable.h"
#include "settings/IniIo.h"
#include "settings/OptionsDialog.h"
#include "settings/SettingsFile.h"
#include "sound/SdlSoundPlayer.h"
#include "sound/SpeechEngine.h"
#include "tests/support/InstantWait.h"
#include "tests/support/RecordingMessageSink.h"
#include "trip/TripController.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QPixmap>
#include <QTemporaryDir>
#include <QTest>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

using namespace soratobi;

namespace {

constexpr int Stops = RouteTable::MaxEntries; // 301

// A name of exactly 20 full-width characters, different for every stop.
QString stopName(int n) {
  static const QString pool = QStringLiteral(
      "総合運動公園北口交差点前中央市民病院東西南駅通り二丁目学校図書館文化会館新町本郷旭岡");
  QString name;
  for (int k = 0; k < 20; ++k)
    name += pool.at((n * 7 + k * 3) % pool.size());
  return name;
}

// Stop n of a route whose every fare changes from one stop to the next, so
// that each step redraws all forty cells.
RouteStop routeStop(int n) {
  RouteStop s;
  s.stopName = stopName(n);
  s.ticketNumber = int16_t((n - 1) % 40 + 1);
  for (int k = 1; k <= RouteStop::FareCount; ++k)
    s.setFare(k, int16_t(160 + 10 * ((n + 2 * k) % 45)));
  return s;
}

QByteArray routeFileBytes() {
  QList<RouteStop> stops;
  for (int n = 1; n <= Stops; ++n)
    stops << routeStop(n);
  return RouteFile::serialize(stops);
}

QString writeFile(const QTemporaryDir &dir, const QString &name, const QByteArray &bytes) {
  QString path = dir.filePath(name);
  QFile f(path);
  if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
    std::abort();
  return path;
}

QString sourcePath(const char *relative) {
  return QDir(QStringLiteral(SORATOBI_SOURCE_DIR)).filePath(QString::fromLatin1(relative));
}

// The board, the options and the control panel as the simulator puts them
// together, with sound and announcements but without speech, the board set
// up as the start sets it. Without a wait and clock of their own the trip
// and the board wait in no time on a hand-moved clock; sounds wait in no
// time anyway.
struct Windows {
  explicit Windows(UiWait *tripWait = nullptr, const Clock *tripClock = nullptr)
      : sim(QStringLiteral("472"), services(tripWait, tripClock)) {
    BoardSetup::showUnlitDigits(board);
    BoardSetup::applyBoardDefaults(board);
  }
  Simulator::Services services(UiWait *tripWait, const Clock *tripClock) {
    Simulator::Services s;
    s.messages = &messages;
    s.clock = tripClock ? tripClock : &clock;
    s.wait = tripWait ? tripWait : &wait;
    s.sound = &sound;
    s.speech = [](SoundPlayer &) { return std::unique_ptr<SpeechEngine>(); };
    s.files = Simulator::Files{dir.filePath(QStringLiteral("472.in4")), QString()};
    return s;
  }

  RecordingMessageSink messages;
  ManualClock clock{QDateTime(QDate(2026, 4, 1), QTime(9, 0))};
  InstantWait wait{&clock};
  SdlSoundPlayer sound{wait};
  QTemporaryDir dir;
  Simulator sim;
  RouteTable &route = sim.route();
  Options &options = sim.options();
  BoardWindow &board = sim.board();
  ControlPanel &panel = sim.panel();
  TripController &trip = sim.trip();
};

// One step of a loaded 301-stop route: the forty fares, the ticket preview
// cleared, the 20-character stop name set (and its scroll started), then
// the whole board painted into an image.
void BM_ShowEntry(benchmark::State &state) {
  QTemporaryDir dir;
  const QString path = writeFile(dir, QStringLiteral("120.hy3"), routeFileBytes());
  Windows w;
  if (w.route.load(path, 1).code != RouteLoadCode::RouteLoaded)
    std::abort();
  w.route.routeNumber = QStringLiteral("120");
  w.route.sectionNumber = 1;
  w.board.show();
  QCoreApplication::processEvents();

  int n = 1;
  for (auto _ : state) {
    if (w.trip.showEntry(int16_t(n)))
      std::abort();
    const QImage shot = w.board.grab().toImage();
    benchmark::DoNotOptimize(shot.constBits());
    n = n % Stops + 1;
  }
  if (!w.messages.messages.isEmpty())
    std::abort();
}
BENCHMARK(BM_ShowEntry)->Unit(benchmark::kMillisecond);

// A route file of 301 stops with 20-character names into the table.
void BM_LoadRouteFile(benchmark::State &state) {
  QTemporaryDir dir;
  const QString path = writeFile(dir, QStringLiteral("120.hy3"), routeFileBytes());
  RouteTable route;
  for (auto _ : state) {
    if (route.load(path, 1).code != RouteLoadCode::RouteLoaded)
      std::abort();
  }
  if (route.storedCount() != Stops)
    std::abort();
  benchmark::DoNotOptimize(route.entry(Stops).stopName.constData());
}
BENCHMARK(BM_LoadRouteFile)->Unit(benchmark::kMillisecond);

// A file whose count claims 32767 stops, all of them there (11 MB): Reset's
// load ends at the first stop beyond the table, so this costs about what a
// full table costs, not 109 times as much.
void BM_LoadRouteFileClaiming32767(benchmark::State &state) {
  QTemporaryDir dir;
  QList<RouteStop> stops;
  for (int n = 1; n <= 32767; ++n)
    stops << routeStop(n);
  const QString path = writeFile(dir, QStringLiteral("9.hy3"), RouteFile::serialize(stops));
  RouteTable route;
  for (auto _ : state) {
    if (route.load(path, 1).code != RouteLoadCode::RouteReadError)
      std::abort();
  }
  if (route.storedCount() != Stops)
    std::abort();
  benchmark::DoNotOptimize(route.entry(Stops).stopName.constData());
}
BENCHMARK(BM_LoadRouteFileClaiming32767)->Unit(benchmark::kMillisecond);

// A settings file with every field in use: data folders, user panel
// pictures, every sound, the ticket preview, the information digits and a
// format for each of the forty cells.
SettingsRecords fullSettings(const QTemporaryDir &dir) {
  SettingsRecords r;
  const QString sample = sourcePath("data/sample");
  const QString sounds = sourcePath("data/sample/sounds");
  OptionInfo &o = r.option;
  o.dataDir = {sample, sample};
  o.panel.UseSeiriNum = 1;
  o.panel.SeiriNumColorOff = 0x0086D1CD;
  o.panel.SeiriNumColorOn1 = 0x00FFFFFF;
  o.panel.SeiriNumColorOn2 = 0x0000FFFF;
  o.panel.NumberingScheme = 3;
  o.panel.SeiriNumZeroPad = 1;
  o.panel.PanelEach = -1;
  o.panel.PanelOffBuiltIn = -1;
  o.panel.PanelOn1BuiltIn = -1;
  o.panel.PanelOn2BuiltIn = -1;
  o.panel.PanelOffFile = dir.filePath(QStringLiteral("パネル消灯.bmp"));
  o.panel.PanelOn1File = dir.filePath(QStringLiteral("パネル点灯1.bmp"));
  o.panel.PanelOn2File = dir.filePath(QStringLiteral("パネル点灯2.bmp"));
  o.degitColor = {0x00202020, 0x00404040, 0x0000C0FF, 1, 39, 1, 1, 38, 1, 37, 1, 5, 36};
  o.chimei = {0x00101010, 0x0000FFFF, 2, 1};
  o.sound.RouteSetSound = sounds + QStringLiteral("/click.wav");
  o.sound.ResetSound = sounds + QStringLiteral("/click.wav");
  o.sound.StepSoundByColumn = -1;
  o.sound.StepSoundAsync = -1;
  o.sound.StepSound = sounds + QStringLiteral("/step.wav");
  o.sound.StepSoundColumn = 4;
  o.sound.StepSound1 = sounds + QStringLiteral("/chime1.wav");
  o.sound.StepSound2 = sounds + QStringLiteral("/chime2.wav");
  o.sound.StepSound3 = sounds + QStringLiteral("/chime3.wav");
  o.sound.TapeSoundByFlag = -1;
  o.sound.TapeSoundSync = -1;
  o.sound.TapeSound = sounds + QStringLiteral("/chime.mid");
  o.sound.TapeSound1 = sounds + QStringLiteral("/chime1.wav");
  o.sound.TapeSound2 = sounds + QStringLiteral("/chime2.wav");
  o.sound.TapeSound3 = sounds + QStringLiteral("/chime3.wav");
  o.seiriPrev = {
      1, sourcePath("data/plugins/Soratobi_Standard.4SP"), 0, 0, -1, QStringLiteral("2026/04/01")};
  r.ctrlData = {1, 12, 800, 1, 0, 3000, 3900};
  r.form = {1500, 750};
  for (size_t i = 0; i < r.CustomColors.size(); ++i)
    r.CustomColors[i] = int32_t(0x00101010 * (i % 15));
  for (size_t i = 0; i < r.DegitInfo.size(); ++i)
    r.DegitInfo[i] = {int16_t(i % 4), int16_t(i % 4), int16_t(i % 5)};
  return r;
}

// Saving everything the user set, then reading it back and restoring it
// onto the options, the panel and the board.
void BM_SettingsRoundTrip(benchmark::State &state) {
  QTemporaryDir dir;
  const SettingsFile::WriteResult file = SettingsFile::write(fullSettings(dir));
  if (!file.ok())
    std::abort();
  Windows w;
  writeFile(w.dir, QStringLiteral("472.in4"), file.bytes);
  IniIo &io = w.sim.settingsFile();
  io.load();
  for (auto _ : state) {
    io.save();
    io.load();
  }
  if (!w.messages.messages.isEmpty() || w.options.labels.numberingScheme != 3)
    std::abort();
}
BENCHMARK(BM_SettingsRoundTrip)->Unit(benchmark::kMillisecond);

// Building the options dialog over the options, as its first opening does:
// what the start no longer pays.
void BM_OptionsDialogBuild(benchmark::State &state) {
  RecordingMessageSink messages;
  Options options = Options::startingOn(QDate(2026, 4, 1));
  for (auto _ : state) {
    OptionsDialog dialog(options, messages);
    benchmark::DoNotOptimize(dialog.page(0));
  }
}
BENCHMARK(BM_OptionsDialogBuild)->Unit(benchmark::kMillisecond);

// The program's own wait, timed from the moment the board shows all its
// eights to the moment the cells get their zeros.
class TimedLampTest : public UiWait {
public:
  explicit TimedLampTest(const Clock &clock) : real_(&clock) {}
  void wait(int ms, const std::function<bool()> &until) override {
    for (int i = 1; board && i <= 40; ++i) {
      if (board->fareCell(i)->visibleText() != QLatin1String("8888"))
        std::abort();
    }
    QElapsedTimer t;
    t.start();
    real_.wait(ms, until);
    seconds = double(t.nsecsElapsed()) / 1e9;
  }
  const BoardWindow *board = nullptr;
  double seconds = 0;

private:
  EventLoopWait real_;
};

// The sample route 120's fare file into dir, built from its source as the
// program's data folder has it.
void writeSampleRoute120(const QTemporaryDir &dir) {
  QFile csv(sourcePath("data/sample/120.csv"));
  if (!csv.open(QIODevice::ReadOnly))
    std::abort();
  const RouteCsv::ParseResult sample = RouteCsv::parse(QString::fromUtf8(csv.readAll()));
  if (!sample.ok())
    std::abort();
  writeFile(dir, QStringLiteral("120.hy3"), RouteFile::serialize(sample.stops));
}

// A Reset of the sample route 120 from the keypad on the shown windows, as
// the driver makes it: the lamp test is meant to last three seconds and end
// within a frame of them.
void BM_LampTestLength(benchmark::State &state) {
  SystemClock clock;
  TimedLampTest lamp(clock);
  Windows w(&lamp, &clock);
  lamp.board = &w.board;
  QTemporaryDir dir;
  writeSampleRoute120(dir);
  w.options.folders.fares = dir.path();
  w.options.folders.announcements = sourcePath("data/sample");
  w.board.show();
  w.panel.show();
  QCoreApplication::processEvents();
  w.panel.sendEntryPanelBack(0);
  for (int key : {10, 1, 2, 0, 11, 1})
    w.panel.pressKeypadKey(key);
  for (auto _ : state) {
    w.panel.resetFrom(1);
    state.SetIterationTime(lamp.seconds);
  }
  if (!w.messages.messages.isEmpty() || w.route.currentStop != 0 || lamp.seconds == 0)
    std::abort();
}
BENCHMARK(BM_LampTestLength)->Unit(benchmark::kMillisecond)->UseManualTime();

// Notes the board's next repaint: a paint of the board or of a widget on
// it, seen on the application; the repaint has finished when the event
// loop pass that delivered it returns.
class RepaintWatch : public QObject {
public:
  explicit RepaintWatch(QWidget &window) : window_(window) { qApp->installEventFilter(this); }
  ~RepaintWatch() override { qApp->removeEventFilter(this); }
  bool painted = false;

protected:
  bool eventFilter(QObject *o, QEvent *e) override {
    if (e->type() == QEvent::Paint && o->isWidgetType() &&
        static_cast<QWidget *>(o)->window() == &window_)
      painted = true;
    return false;
  }

private:
  QWidget &window_;
};

// The → key on the panel of the sample route 120 after a Reset, timed from
// the key press to the end of the board's repaint that shows the next stop.
void BM_StepToPaint(benchmark::State &state) {
  Windows w;
  QTemporaryDir dir;
  writeSampleRoute120(dir);
  w.options.folders.fares = dir.path();
  w.board.show();
  w.panel.show();
  w.panel.activateWindow();
  QApplication::setActiveWindow(&w.panel);
  QCoreApplication::processEvents();
  w.panel.sendEntryPanelBack(0);
  for (int key : {10, 1, 2, 0, 11, 1})
    w.panel.pressKeypadKey(key);
  RepaintWatch watch(w.board);
  const int last = w.route.stopCount - 1;
  for (auto _ : state) {
    if (w.route.currentStop >= last) {
      w.panel.resetFrom(1); // Reset
      QCoreApplication::processEvents();
    }
    const int before = w.route.currentStop;
    QElapsedTimer t;
    t.start();
    watch.painted = false;
    QTest::keyClick(&w.panel, Qt::Key_Right);
    while (!watch.painted)
      QCoreApplication::processEvents();
    state.SetIterationTime(double(t.nsecsElapsed()) / 1e9);
    if (w.route.currentStop != before + 1)
      std::abort();
  }
  if (!w.messages.messages.isEmpty())
    std::abort();
}
BENCHMARK(BM_StepToPaint)->Unit(benchmark::kMillisecond)->UseManualTime();

} // namespace
