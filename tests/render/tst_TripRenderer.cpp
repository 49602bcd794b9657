// Rendered trips against the live board: a script of the sample routes is
// rendered to frames in memory, and chosen frames (during the lamp test,
// after a step, in the middle of a long stop name's scroll) are compared
// pixel for pixel with the board of a live simulator on a manual clock,
// driven through the same presses to the same moment. Then what the render
// keeps to itself: the same script gives the same frames, the settings file
// is read and never written, an action due inside a wait runs after it.
#include "render/TripRenderer.h"

#include "render/BurntSubtitles.h"
#include "render/FfmpegSink.h"
#include "render/StageTimes.h"

#include "app/AutoDrive.h"
#include "app/Simulator.h"
#include "board/BoardWindow.h"
#include "board/DigitCell.h"
#include "common/ProgramLanguage.h"
#include "panel/ControlPanel.h"
#include "panel/PanelActions.h"
#include "route/RouteTable.h"
#include "sound/AnnouncementData.h"
#include "sound/AnnouncementEntry.h"
#include "sound/Announcements.h"
#include "sound/OfflineSoundPlayer.h"
#include "sound/SpeechEngine.h"
#include "sound/WavData.h"
#include "stopname/StopNameDisplay.h"
#include "tests/render/RenderFixtures.h"
#include "tests/support/InstantWait.h"
#include "tests/support/ManualClock.h"
#include "tests/support/PanelParts.h"
#include "tests/support/RecordingMessageSink.h"
#include "trip/TripController.h"
#include "trip/TripRecorder.h"

#include <QCheckBox>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <csignal>
#include <cstring>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

using namespace soratobi;

namespace {

const QDateTime Start(QDate(2026, 4, 1), QTime(9, 0));

// Route 3 from its first stop, one step, then route 120 from the stop
// whose long name scrolls (バスセンター（東口）).
const QByteArray TwoRoutes = R"({"route": "3", "section": 1, "fps": 30,
  "actions": [{"at": 0, "do": "reset"}, {"at": 5, "do": "step-forward"},
              {"at": 7, "do": "reset", "route": "120", "section": 3},
              {"at": 14, "do": "end"}]})";

// The live simulator as the program has it after a first start with the
// sample data, on a manual clock that its waits move on.
struct LiveBoard {
  LiveBoard() : clock(Start), wait(&clock), sound(wait, clock) {
    Simulator::Services s;
    s.messages = &messages;
    s.clock = &clock;
    s.wait = &wait;
    s.sound = &sound;
    s.speech = [](SoundPlayer &) -> std::unique_ptr<SpeechEngine> { return nullptr; };
    s.files = Simulator::Files{dir.filePath(QStringLiteral("none/472.in4")), buildSampleData()};
    simulator = std::make_unique<Simulator>(QStringLiteral("472"), std::move(s));
    simulator->start();
  }

  void press(TripAction a, const QString &route = {}, int section = 1) {
    if (a.kind == TripAction::Kind::Reset) {
      a.route = route;
      a.section = section;
    }
    simulator->panel().perform(a);
  }
  // Moves the clock to ms with the scroll's timer ticking on the way, then
  // ticks the board's timers once more as a frame does.
  void moveTo(qint64 ms) {
    StopNameDisplay &name = *simulator->board().stopNameDisplay();
    while (clock.elapsedMs() + 16 < ms) {
      clock.advance(16);
      name.advanceScroll();
    }
    clock.advance(ms - clock.elapsedMs());
    name.advanceScroll();
    simulator->board().showClock();
  }
  // The board as the user sees it: its grab inside its rounded shape, on
  // black beyond it (as a frame stands on black).
  QImage grab() const {
    BoardWindow &board = simulator->board();
    QImage image = board.grab().toImage().convertToFormat(QImage::Format_RGB32);
    if (!board.mask().isEmpty()) {
      QPainter p(&image);
      p.setClipRegion(QRegion(image.rect()) - board.mask());
      p.fillRect(image.rect(), Qt::black);
    }
    return image;
  }

  RecordingMessageSink messages;
  ManualClock clock;
  InstantWait wait;
  OfflineSoundPlayer sound;
  QTemporaryDir dir;
  std::unique_ptr<Simulator> simulator;
};

TripAction action(TripAction::Kind kind) {
  TripAction a;
  a.kind = kind;
  return a;
}

// The board part of a frame, as the live board's grab gives it.
QImage boardPart(const QImage &frame) {
  return frame.copy(0, 0, BoardWindow::ClientWidth, BoardWindow::ClientHeight)
      .convertToFormat(QImage::Format_RGB32);
}

struct Rendered {
  std::unique_ptr<TripRenderer> renderer;
  MemoryFrameSink sink;
};

std::unique_ptr<Rendered> render(const QByteArray &json, const QString &folder = {},
                                 const FrameChoice &frame = {},
                                 std::optional<CutPoint> from = std::nullopt,
                                 std::optional<CutPoint> to = std::nullopt) {
  auto r = std::make_unique<Rendered>();
  TripRenderer::Setup setup;
  setup.frame = frame;
  setup.from = from;
  setup.to = to;
  setup.script = parsedScript(json);
  setup.scriptFolder = folder;
  setup.sampleData = buildSampleData();
  setup.start = Start;
  r->renderer = std::make_unique<TripRenderer>(std::move(setup));
  if (auto refused = r->renderer->prepare())
    qFatal("refused: %s", qPrintable(*refused));
  if (auto failed = r->renderer->render(r->sink))
    qFatal("failed: %s", qPrintable(*failed));
  return r;
}

// Route 120 from the stop whose long name scrolls, its announcement spoken
// meanwhile.
const QByteArray ScrollingTrip = R"({"route": "120", "section": 3, "fps": 10,
  "actions": [{"at": 0, "do": "reset"}, {"at": 3, "do": "announce-next"},
              {"at": 9, "do": "end"}]})";

// The renderer of json, prepared, stopping when stop is set.
std::unique_ptr<TripRenderer> preparedRenderer(const QByteArray &json, const FrameChoice &frame,
                                               const std::atomic<int> *stop = nullptr,
                                               bool paintEveryFrame = false) {
  TripRenderer::Setup setup;
  setup.paintEveryFrame = paintEveryFrame;
  setup.frame = frame;
  setup.script = parsedScript(json);
  setup.sampleData = buildSampleData();
  setup.start = Start;
  setup.stop = stop;
  auto renderer = std::make_unique<TripRenderer>(std::move(setup));
  if (auto refused = renderer->prepare())
    qFatal("refused: %s", qPrintable(*refused));
  return renderer;
}

// The frames of a lossless video as FFmpeg decodes them, in their order.
std::vector<QImage> decodedFrames(const QString &video, QSize size) {
  QProcess decode;
  decode.start(QStringLiteral("ffmpeg"),
               {"-v", "error", "-i", video, "-f", "rawvideo", "-pix_fmt", "bgra", "pipe:1"});
  std::vector<QImage> frames;
  if (!decode.waitForFinished(120000))
    return frames;
  const QByteArray bytes = decode.readAllStandardOutput();
  const qsizetype frameBytes = qsizetype(size.width()) * size.height() * 4;
  for (qsizetype at = 0; at + frameBytes <= bytes.size(); at += frameBytes) {
    QImage frame(size, QImage::Format_ARGB32);
    std::memcpy(frame.bits(), bytes.constData() + at, size_t(frameBytes));
    frames.push_back(frame.convertToFormat(QImage::Format_RGB32));
  }
  return frames;
}

QByteArray framesHash(const std::vector<QImage> &frames) {
  QCryptographicHash all(QCryptographicHash::Sha256);
  for (const QImage &f : frames)
    all.addData(imageHash(f));
  return all.result();
}

} // namespace

class TestTripRenderer : public QObject {
  Q_OBJECT
private slots:
  void initTestCase() {
    // The refusals and warnings as a user of a Japanese locale reads them.
    QVERIFY(installLanguage(*QCoreApplication::instance(), ProgramLanguage::Japanese));
    QVERIFY2(QFileInfo::exists(buildSampleData() + QStringLiteral("/first-run/patch.json")),
             "the build tree's sample data");
    rendered_ = render(TwoRoutes);
  }

  void framesAndTrack() {
    const MemoryFrameSink &sink = rendered_->sink;
    QVERIFY(sink.finished);
    QCOMPARE(sink.fps, 30);
    QCOMPARE(qint64(sink.frames.size()), qint64(14 * 30));
    QCOMPARE(sink.size, QSize(712, 228));
    for (const QImage &f : {sink.frames.front(), sink.frames.back()}) {
      QCOMPARE(f.size(), sink.size);
      // The padding column and row are black.
      for (int y = 0; y < f.height(); ++y)
        QCOMPARE(f.pixel(711, y), qRgb(0, 0, 0));
      for (int x = 0; x < f.width(); ++x)
        QCOMPARE(f.pixel(x, 227), qRgb(0, 0, 0));
    }
    QCOMPARE(sink.track.sampleRate, 48000);
    QCOMPARE(sink.track.channels, 2);
    QCOMPARE(sink.track.frames(), qint64(14 * 48000));
  }

  // Frames at chosen moments equal the live board at the same moment after
  // the same presses.
  void framesAreTheLiveBoard() {
    const std::vector<QImage> &frames = rendered_->sink.frames;
    LiveBoard live;
    QImage lampTest;
    live.wait.during = [&](int ms) {
      if (ms == TripController::LampTestMs && lampTest.isNull())
        lampTest = live.grab();
    };
    live.press(action(TripAction::Kind::Reset), QStringLiteral("3"), 1);
    live.wait.during = {};
    QVERIFY(!lampTest.isNull());
    QCOMPARE(boardPart(frames.at(30)), lampTest); // 1.0 s

    live.moveTo(5000);
    live.press(action(TripAction::Kind::StepForward));
    live.moveTo(6000);
    QCOMPARE(live.simulator->route().currentStop, int16_t(1)); // the second stop, from 0
    QCOMPARE(boardPart(frames.at(180)), live.grab());

    live.moveTo(7000);
    live.press(action(TripAction::Kind::Reset), QStringLiteral("120"), 3);
    live.moveTo(13000);
    QVERIFY(live.simulator->board().stopNameDisplay()->isScrolling());
    const QImage midScroll = live.grab();
    QCOMPARE(boardPart(frames.at(390)), midScroll);
    // The name moved between the frames around it: the frame is no still.
    QVERIFY(boardPart(frames.at(375)) != midScroll);

    // At twice the density: the live board drawn at device pixel ratio 2.
    QImage twice(TripRenderer::frameSizeFor(2), QImage::Format_RGB32);
    twice.fill(Qt::black);
    twice.setDevicePixelRatio(2);
    live.simulator->board().render(&twice);
    QCOMPARE(TripRenderer::paintFrame(live.simulator->board(), 2), twice);
  }

  void scaleTwoIsTheBoardAtDensityTwo() {
    QByteArray json = TwoRoutes;
    json.replace("\"fps\": 30", "\"fps\": 10, \"scale\": 2");
    const auto r = render(json);
    QCOMPARE(r->sink.size, QSize(1422, 454));
    LiveBoard live;
    live.press(action(TripAction::Kind::Reset), QStringLiteral("3"), 1);
    live.moveTo(5000);
    live.press(action(TripAction::Kind::StepForward));
    live.moveTo(6000);
    QImage expected(QSize(1422, 454), QImage::Format_RGB32);
    expected.fill(Qt::black);
    expected.setDevicePixelRatio(2);
    live.simulator->board().render(&expected);
    QCOMPARE(r->sink.frames.at(60).convertToFormat(QImage::Format_RGB32), expected);
  }

  // No real timer or event loop changes a frame: two renders are the same
  // bit for bit, even with the event loop run between them.
  void sameScriptSameFrames() {
    QTest::qWait(50);
    const auto again = render(TwoRoutes);
    QCOMPARE(again->sink.frames.size(), rendered_->sink.frames.size());
    QCOMPARE(framesHash(again->sink.frames), framesHash(rendered_->sink.frames));
    QCOMPARE(again->sink.track.samples, rendered_->sink.track.samples);
  }

  // A step due during the lamp test runs when it is over, with a warning
  // that says when it ran.
  void actionInsideAWaitRunsAfterIt() {
    const auto r = render(R"({"route": "3", "actions": [{"at": 0, "do": "reset"},
      {"at": 1.5, "do": "step-forward"}, {"at": 5, "do": "end"}]})");
    QCOMPARE(r->renderer->simulator().route().currentStop, int16_t(1)); // the second stop, from 0
    const QStringList &w = r->renderer->warnings();
    QCOMPARE(w.size(), 1);
    QVERIFY2(w.first().contains(QStringLiteral("操作 1: 1.500 秒の操作は待ちの終わった 3.000 秒")),
             qPrintable(w.first()));
  }

  // A script with settings reads them and leaves the file as it was: the
  // first start's settings saved by a live run give the frames of the
  // script without settings.
  void settingsFileIsReadNeverWritten() {
    QTemporaryDir dir;
    const QString settings = dir.filePath(QStringLiteral("trip.in4"));
    {
      LiveBoard live;
      live.simulator->settingsFile();
      Simulator saver(QStringLiteral("472"),
                      Simulator::Services{
                          &live.messages, &live.clock, &live.wait, &live.sound,
                          [](SoundPlayer &) -> std::unique_ptr<SpeechEngine> { return nullptr; },
                          nullptr, Simulator::Files{settings, buildSampleData()}});
      saver.start();
      saver.shutdown();
    }
    QFile file(settings);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray before = file.readAll();
    file.close();
    const QDateTime modified = QFileInfo(settings).lastModified();

    QByteArray json = TwoRoutes;
    json.replace("\"route\": \"3\",", "\"settings\": \"trip.in4\", \"route\": \"3\",");
    const auto r = render(json, dir.path());
    QCOMPARE(framesHash(r->sink.frames), framesHash(rendered_->sink.frames));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), before);
    QCOMPARE(QFileInfo(settings).lastModified(), modified);
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("trip.in4")});
  }

  void refusedBeforeRendering_data() {
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QByteArray>("settings"); // null: no settings file written
    QTest::addColumn<QString>("says");
    QTest::newRow("a trip the timetable lacks")
        << QByteArray(R"({"route": "3", "auto": {"timetable": {"trip": "2500"}}})") << QByteArray()
        << QStringLiteral("系統 3 の時刻表に便 2500 はありません");
    QTest::newRow("a track that is not there")
        << QByteArray(R"({"route": "3", "auto": {"track": {"file": "none.gpx"}}})") << QByteArray()
        << QStringLiteral("走行記録");
    QTest::newRow("route without a fare file")
        << QByteArray(R"({"route": "999", "actions": [{"at": 0, "do": "reset"},
             {"at": 2, "do": "end"}]})")
        << QByteArray() << QStringLiteral("操作 0: 系統 999 区間 1 を読めません");
    QTest::newRow("second reset's own route")
        << QByteArray(R"({"route": "3", "actions": [{"at": 0, "do": "reset"},
             {"at": 4, "do": "reset", "route": "77"}, {"at": 6, "do": "end"}]})")
        << QByteArray() << QStringLiteral("操作 1: 系統 77 区間 1 を読めません");
    QTest::newRow("section beyond the route")
        << QByteArray(R"({"route": "3", "section": 40, "actions": [{"at": 0, "do": "reset"},
             {"at": 2, "do": "end"}]})")
        << QByteArray() << QStringLiteral("操作 0: 系統 3 区間 40 を読めません");
    QTest::newRow("settings file missing")
        << QByteArray(R"({"settings": "gone.in4", "route": "3",
             "actions": [{"at": 0, "do": "reset"}, {"at": 2, "do": "end"}]})")
        << QByteArray() << QStringLiteral("gone.in4 がありません");
    // A settings file that does not load is blamed, with its code, not the
    // route it does not lead to.
    const QByteArray withSettings(R"({"settings": "trip.in4", "route": "3",
             "actions": [{"at": 0, "do": "reset"}, {"at": 2, "do": "end"}]})");
    QTest::newRow("settings file empty")
        << withSettings << QByteArray("")
        << QStringLiteral("trip.in4 を読めません: エラー Code:57 内容:デバイス I/O エラーです。(0 "
                          "バイトで途切れています (空の設定でも 478 バイトあります))");
    QTest::newRow("settings file of another kind")
        << withSettings << QByteArray(R"({"route": "3"})")
        << QStringLiteral("trip.in4 を読めません: エラー Code:57 内容:デバイス I/O エラーです。(14 "
                          "バイトで途切れています");
    QTest::newRow("settings file cut short")
        << withSettings << QByteArray(477, '\0') << QStringLiteral("Code:57");
    // An "auto" trip must end within the longest time a script names.
    QTest::newRow("auto trip beyond a year")
        << QByteArray(R"({"route": "3", "auto": {"dwell": 31622400}})") << QByteArray()
        << QStringLiteral("\"dwell\" 31622400 秒の自動運行は 31622400 秒を超えます");
  }
  void refusedBeforeRendering() {
    QFETCH(QByteArray, json);
    QFETCH(QByteArray, settings);
    QFETCH(QString, says);
    QTemporaryDir dir;
    if (!settings.isNull()) {
      QFile file(dir.filePath(QStringLiteral("trip.in4")));
      QVERIFY(file.open(QIODevice::WriteOnly));
      QCOMPARE(file.write(settings), settings.size());
    }
    TripRenderer::Setup setup;
    setup.script = parsedScript(json);
    setup.scriptFolder = dir.path();
    setup.sampleData = buildSampleData();
    TripRenderer renderer(std::move(setup));
    const std::optional<QString> refused = renderer.prepare();
    QVERIFY(refused);
    QVERIFY2(refused->contains(says), qPrintable(*refused));
    if (!settings.isNull())
      QVERIFY2(!refused->contains(QStringLiteral("系統 3 区間")), qPrintable(*refused));
  }

  // The sound track: the step sound where the step was pressed, the
  // announcement's chime where 送り was pressed and the speech where the
  // chime (waited for) ended, each audible in the track from its place on
  // within one frame.
  void soundsWhereTheyWerePlayed() {
    const auto r = render(R"({"route": "3", "fps": 30, "actions": [{"at": 0, "do": "reset"},
      {"at": 5, "do": "step-forward"}, {"at": 7, "do": "announce-next"},
      {"at": 14, "do": "end"}]})");
    const std::vector<OfflineSoundPlayer::Placed> placed = r->renderer->sound().placedSounds();
    auto find = [&](const QString &ending) -> const OfflineSoundPlayer::Placed * {
      for (const OfflineSoundPlayer::Placed &p : placed)
        if (p.source.endsWith(ending))
          return &p;
      return nullptr;
    };
    const WavData &track = r->sink.track;
    constexpr qint64 PerMs = OfflineSoundPlayer::FramesPerMs;
    constexpr qint64 OneFrame = OfflineSoundPlayer::SampleRate / 30;
    // The first audible sample from a frame before start on.
    auto onset = [&](qint64 start) -> qint64 {
      for (qint64 f = std::max<qint64>(0, start - OneFrame); f < track.frames(); ++f)
        if (std::abs(track.samples.at(f * 2)) > 300 || std::abs(track.samples.at(f * 2 + 1)) > 300)
          return f;
      return -1;
    };
    auto audibleFrom = [&](qint64 start) {
      const qint64 at = onset(start);
      QVERIFY2(at >= start && at < start + OneFrame,
               qPrintable(QStringLiteral("placed at %1, heard from %2").arg(start).arg(at)));
    };

    const OfflineSoundPlayer::Placed *step = find(QStringLiteral("step.wav"));
    QVERIFY(step);
    QCOMPARE(step->startFrame, 5000 * PerMs);
    audibleFrom(step->startFrame);
    // The first entry's chime (its flag 3: the MIDI chime).
    const OfflineSoundPlayer::Placed *chime = find(QStringLiteral("chime.mid"));
    QVERIFY(chime);
    QCOMPARE(chime->startFrame, 7000 * PerMs);
    audibleFrom(chime->startFrame);
    const OfflineSoundPlayer::Placed *speech = find(QStringLiteral("speech"));
    if (!speech)
      QSKIP("no Open JTalk voice: the announcement is not spoken");
    // The chime is waited for by its length in whole milliseconds, as live.
    QVERIFY(qAbs(speech->startFrame - (chime->startFrame + chime->frames)) < OneFrame);
    audibleFrom(speech->startFrame);
  }

  // An "auto" trip: Reset, then 送り each dwell after the last sound ended
  // (or, without a voice, データ送り each dwell) to the end of the route,
  // and the end a dwell after the last sound.
  void autoTripToTheEnd() {
    const auto r = render(R"({"route": "3", "fps": 10, "auto": {"dwell": 2}})");
    const TripScript &script = r->renderer->script();
    QVERIFY(!script.autoDwellSeconds);
    QVERIFY(script.actions.size() >= 3);
    QCOMPARE(script.actions.front().kind, TripAction::Kind::Reset);
    QCOMPARE(script.actions.front().atMs, 0);
    QCOMPARE(script.actions.back().kind, TripAction::Kind::End);
    const bool spoken = r->renderer->simulator().announcements().speechAvailable();
    const TripAction::Kind walk =
        spoken ? TripAction::Kind::AnnounceNext : TripAction::Kind::StepForward;
    // Six announcements, or five steps from the first of six stops.
    QCOMPARE(qsizetype(script.actions.size()), spoken ? 8 : 7);
    for (size_t i = 1; i + 1 < script.actions.size(); ++i) {
      QCOMPARE(script.actions[i].kind, walk);
      QVERIFY(script.actions[i].atMs >= script.actions[i - 1].atMs + 2000);
    }
    QCOMPARE(script.actions.back().atMs, r->renderer->sound().lastSoundEndMs() + 2000);
    // The board stands at the last stop.
    QCOMPARE(r->renderer->simulator().route().currentStop, int16_t(5));
    QCOMPARE(qint64(r->sink.frames.size()), (script.actions.back().atMs * 10 + 999) / 1000);
  }

  // A trip recorded on the live board (the panel's own buttons, the
  // recorder told of every press) and rendered from its script shows the
  // same board after each press, in the same order.
  void recordedTripReplays() {
    LiveBoard live;
    ControlPanel &panel = live.simulator->panel();
    TripRecorder recorder;
    recorder.start(live.clock);
    panel.setActionObserver([&](const TripAction &a) { recorder.record(a); });
    TripAction reset = action(TripAction::Kind::Reset);
    reset.route = QStringLiteral("3");
    reset.section = 2;
    const std::vector<std::pair<qint64, std::function<void()>>> presses{
        {0, [&] { panel.perform(reset); }},
        {4000, [&] { panel.stepForwardButton()->click(); }},
        {5500, [&] { panel.stepForwardButton()->click(); }},
        {7000, [&] { PanelParts::clearDisplayButton(panel)->click(); }},
        {8000, [&] { PanelParts::clearDisplayButton(panel)->click(); }},
        {9000, [&] { panel.backlightButton(2)->click(); }},
        {10000, [&] { PanelParts::lateNightBox(panel)->click(); }},
        {11000, [&] { panel.stepBackButton()->click(); }},
    };
    // What the board shows half a second after each press (or after the
    // wait it started), at a moment of a frame.
    std::vector<std::pair<qint64, QImage>> seen;
    for (const auto &[at, press] : presses) {
      live.moveTo(at);
      press();
      const qint64 look = (std::max(live.clock.elapsedMs(), at) + 500 + 99) / 100 * 100;
      live.moveTo(look);
      seen.emplace_back(look, live.grab());
    }
    live.moveTo(12000);
    TripScript script = recorder.stop();
    QCOMPARE(qsizetype(script.actions.size()), qsizetype(presses.size() + 1));
    script.fps = 10;

    const auto r = render(script.toJson());
    for (size_t i = 0; i < seen.size(); ++i) {
      const auto &[at, board] = seen[i];
      QVERIFY2(boardPart(r->sink.frames.at(size_t(at / 100))) == board,
               qPrintable(QStringLiteral("after press %1").arg(i)));
      // Each press changed what the board shows, but the backlight (the
      // sample settings give its three modes the same built-in picture)
      // and the late-night fares, which wait for the next update (the step
      // back after them).
      if (i > 0 && i != 5 && i != 6)
        QVERIFY2(board != seen[i - 1].second, qPrintable(QStringLiteral("press %1").arg(i)));
    }
  }

  // A frame of the user's size: the board at the largest density that fits,
  // centred, each of its cells where the density puts it and as the live
  // board shows it; behind it the colour, or nothing (alpha 0) outside the
  // board's shape and everything inside it opaque.
  void frameOfTheUsersSize_data() {
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QString>("background");
    QTest::addColumn<bool>("panel");
    QTest::newRow("1080p on black") << QSize(1920, 1080) << "#000000" << false;
    QTest::newRow("720p transparent") << QSize(1280, 720) << "transparent" << false;
    QTest::newRow("portrait on blue") << QSize(1080, 1920) << "#204060" << false;
    QTest::newRow("4K with the panel, transparent") << QSize(3840, 2160) << "transparent" << true;
  }
  void frameOfTheUsersSize() {
    QFETCH(QSize, size);
    QFETCH(QString, background);
    QFETCH(bool, panel);
    FrameChoice choice;
    choice.size = size;
    choice.panel = panel;
    choice = *FrameChoice::withBackground(choice, background);
    const auto r = render(R"({"route": "3", "fps": 10, "actions": [{"at": 0, "do": "reset"},
      {"at": 5, "do": "step-forward"}, {"at": 7, "do": "end"}]})",
                          {}, choice);
    const FrameLayout layout = r->renderer->layout();
    QCOMPARE(r->sink.size, size);
    QCOMPARE(layout.frame, size);
    QCOMPARE(layout.panel.isEmpty(), !panel);
    const QImage frame = r->sink.frames.at(60); // 6.0 s
    QCOMPARE(frame.size(), size);
    QCOMPARE(frame.hasAlphaChannel(), choice.transparent());

    LiveBoard live;
    live.press(action(TripAction::Kind::Reset), QStringLiteral("3"), 1);
    live.moveTo(5000);
    live.press(action(TripAction::Kind::StepForward));
    live.moveTo(6000);
    const QImage board = live.grab();
    // The middle of each digit cell, at the density: the colour of the
    // live board's pixel there.
    const QList<DigitCell *> cells = live.simulator->board().findChildren<DigitCell *>();
    QVERIFY(cells.size() >= 40);
    for (const DigitCell *cell : cells) {
      if (!cell->isVisible())
        continue;
      const QPoint middle = cell->geometry().center();
      const QPoint there =
          layout.board.topLeft() + QPoint(int(std::floor((middle.x() + 0.5) * layout.density)),
                                          int(std::floor((middle.y() + 0.5) * layout.density)));
      QCOMPARE(QColor(frame.pixel(there)).rgb(), QColor(board.pixel(middle)).rgb());
      QCOMPARE(qAlpha(frame.pixel(there)), 255);
    }
    // Outside the board and the panel: the background.
    const QRgb outside = frame.pixel(0, 0);
    QCOMPARE(qAlpha(outside), choice.transparent() ? 0 : 255);
    if (!choice.transparent())
      QCOMPARE(outside & 0xffffff, choice.colour);
    // The board's rounded corner is outside its shape.
    if (choice.transparent() && !live.simulator->board().mask().isEmpty())
      QCOMPARE(qAlpha(frame.pixel(layout.board.topLeft())), 0);
    QCOMPARE(qAlpha(frame.pixel(layout.board.center())), 255);
    if (panel)
      QCOMPARE(qAlpha(frame.pixel(layout.panel.center())), 255);
  }

  // Each spoken announcement is a subtitle with its text, from the first to
  // the last sample of its speech; each stop reached is a chapter named
  // after it.
  void subtitlesAndChapters() {
    const auto r = render(R"({"route": "3", "fps": 30, "actions": [{"at": 0, "do": "reset"},
      {"at": 5, "do": "step-forward"}, {"at": 7, "do": "announce-next"},
      {"at": 25, "do": "end"}]})");
    const RouteTable &route = r->renderer->simulator().route();
    const std::vector<Chapter> chapters = r->renderer->chapters();
    QVERIFY(chapters.size() >= 2);
    QCOMPARE(chapters.at(0), (Chapter{0, route.entry(1).stopName.trimmed()}));
    QCOMPARE(chapters.at(1), (Chapter{5000, route.entry(2).stopName.trimmed()}));
    const std::vector<OfflineSoundPlayer::Placed> placed = r->renderer->sound().placedSounds();
    const auto speech = std::find_if(placed.begin(), placed.end(), [](const auto &p) {
      return p.channel == OfflineSoundPlayer::SpeechChannel;
    });
    if (speech == placed.end())
      QSKIP("no Open JTalk voice: the announcement is not spoken");
    const std::vector<Subtitle> &subtitles = r->renderer->subtitles();
    QCOMPARE(subtitles.size(), size_t(1));
    const AnnouncementEntry *first = r->renderer->simulator().announcements().data().entry(1);
    QVERIFY(first);
    QCOMPARE(first->text.trimmed(),
             QStringLiteral("ご乗車ありがとうございます。このバスは、動物園前行きです。"));
    // With the reading of the stop named, from the route's side file.
    QCOMPARE(subtitles.front().text,
             QStringLiteral(
                 "ご乗車ありがとうございます。このバスは、動物園前（どうぶつえんまえ）行きです。"));
    constexpr qint64 OneFrameMs = 1000 / 30;
    const qint64 speechStart = speech->startFrame / OfflineSoundPlayer::FramesPerMs;
    const qint64 speechEnd =
        (speech->startFrame + speech->frames) / OfflineSoundPlayer::FramesPerMs;
    QVERIFY(qAbs(subtitles.front().startMs - speechStart) <= OneFrameMs);
    QVERIFY(qAbs(subtitles.front().endMs - speechEnd) <= OneFrameMs);
  }

  // A cut video is the same frames and the same sound as the whole one
  // from the cut's first frame on, in step.
  void cutKeepsFramesAndSoundInStep_data() {
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<int>("firstFrame");
    QTest::addColumn<int>("frames");
    QTest::newRow("seconds") << "4.5"
                             << "10" << 45 << 55;
    QTest::newRow("actions") << "action:2"
                             << "action:3" << 70 << 50;
    // The idle lead-in of a recorded trip before its first Reset.
    QTest::newRow("first reset") << "first-reset"
                                 << "" << 20 << 120;
    QTest::newRow("between frames") << "4.51"
                                    << "" << 46 << 94;
  }
  void cutKeepsFramesAndSoundInStep() {
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(int, firstFrame);
    QFETCH(int, frames);
    const QByteArray trip = R"({"route": "3", "fps": 10, "actions": [{"at": 2, "do": "reset"},
      {"at": 6, "do": "step-forward"}, {"at": 7, "do": "step-forward"},
      {"at": 12, "do": "step-forward"}, {"at": 14, "do": "end"}]})";
    const auto whole = render(trip);
    const auto cut = render(trip, {}, {}, *CutPoint::parse(from),
                            to.isEmpty() ? std::nullopt : std::optional(*CutPoint::parse(to)));
    QCOMPARE(cut->renderer->firstFrame(), qint64(firstFrame));
    QCOMPARE(qint64(cut->sink.frames.size()), qint64(frames));
    for (int k : {0, frames / 2, frames - 1})
      QCOMPARE(imageHash(cut->sink.frames.at(size_t(k))),
               imageHash(whole->sink.frames.at(size_t(firstFrame + k))));
    constexpr int PerFrame = 48000 / 10 * 2;
    QCOMPARE(cut->sink.track.frames(), qint64(frames) * 4800);
    QCOMPARE(cut->sink.track.samples,
             whole->sink.track.samples.mid(qsizetype(firstFrame) * PerFrame,
                                           qsizetype(frames) * PerFrame));
  }

  // Burnt in, the announcement's text stands at the foot of the frame while
  // it is spoken, white in a black outline, under the board; not before.
  void subtitlesBurntIn() {
    FrameChoice choice;
    choice.size = QSize(1280, 720);
    choice.burnSubtitles = true;
    const auto r = render(R"({"route": "3", "fps": 10, "actions": [{"at": 0, "do": "reset"},
      {"at": 5, "do": "announce-next"}, {"at": 25, "do": "end"}]})",
                          {}, choice);
    const std::vector<Subtitle> &subtitles = r->renderer->subtitles();
    if (subtitles.empty())
      QSKIP("no Open JTalk voice: the announcement is not spoken");
    const FrameLayout layout = r->renderer->layout();
    QVERIFY(layout.board.bottom() < 720 - TripRenderer::subtitleRoom(QSize(1280, 720)));
    auto whiteAtTheFoot = [&](qint64 ms) {
      const QImage &f = r->sink.frames.at(size_t(ms / 100));
      int white = 0;
      for (int y = layout.board.bottom() + 1; y < f.height(); ++y)
        for (int x = 0; x < f.width(); ++x)
          white += f.pixel(x, y) == qRgb(255, 255, 255);
      return white;
    };
    QCOMPARE(whiteAtTheFoot(4000), 0);
    QVERIFY(whiteAtTheFoot((subtitles.front().startMs + subtitles.front().endMs) / 2) > 500);
  }

  // A trip of the timetable: Reset at 0 s, the first departure at 5 s and
  // each later one at 5 s + its time after the first / speed, each a step;
  // the same presses at the same moments as the live program's timetable
  // run, and the same board (its clock on the trip's time) in the frames.
  void timetableTripIsTheLiveRun() {
    const auto r = render(R"({"route": "3", "fps": 10,
        "auto": {"timetable": {"trip": "0815", "speed": 60, "announce": false}}})");
    const TripScript &script = r->renderer->script();
    QVERIFY(!script.autoTimetable);
    using K = TripAction::Kind;
    // 08:15, 08:18, 08:21, 08:25 (a minute's wait at 中央公園), 08:27; the
    // last arrival 08:30 at 20 s, the end 5 s after it.
    const std::vector<std::pair<qint64, K>> expected = {
        {0, K::Reset},           {5000, K::StepForward},  {8000, K::StepForward},
        {11000, K::StepForward}, {15000, K::StepForward}, {17000, K::StepForward},
        {25000, K::End}};
    std::vector<std::pair<qint64, K>> got;
    for (const TripAction &a : script.actions)
      got.emplace_back(a.atMs, a.kind);
    QCOMPARE(got, expected);

    LiveBoard live;
    ControlPanel &panel = live.simulator->panel();
    std::vector<std::pair<qint64, K>> pressed;
    connect(&panel.actions(), &PanelActions::pressed, this,
            [&](const TripAction &a) { pressed.emplace_back(live.clock.elapsedMs(), a.kind); });
    const Expected<RouteTimetable> tt =
        TimetableFile::read(live.simulator->options().folders.fares, QStringLiteral("3"));
    QVERIFY(tt);
    AutoDrive &drive = live.simulator->autoDrive();
    drive.runTimetable(*tt->trip(QStringLiteral("0815")), {60, false, 10}, AutoDrive::Start::Now,
                       QStringLiteral("3"), 1);
    pressed.front().first = 0; // the Reset is told as it is made, before its lamp test
    for (qint64 ms = 4000; ms <= 24000; ms += 100) {
      live.moveTo(ms);
      drive.poll();
      if (ms % 2000 == 500 || ms == 5000 || ms == 17000)
        QVERIFY2(boardPart(r->sink.frames.at(size_t(ms / 100))) == live.grab(),
                 qPrintable(QStringLiteral("at %1 ms").arg(ms)));
      // The board clock on the trip's time to its last arrival.
      if (ms == 19000)
        QCOMPARE(live.simulator->board().clock().now().time(), QTime(8, 29));
      QCOMPARE(drive.running(), ms < 20000);
    }
    got.pop_back();
    QCOMPARE(pressed, got);
  }

  // A recorded track along route 3 (noise, a wait at 県庁前, a jump of the
  // receiver): each stop comes up in turn, never a step back.
  void trackBringsEachStop() {
    const QString folder = buildSampleData() + QStringLiteral("/sample");
    const auto r = render(R"({"route": "3", "fps": 10,
        "auto": {"track": {"file": "3ride.gpx", "speed": 10, "announce": false}}})",
                          folder);
    const TripScript &script = r->renderer->script();
    QStringList kinds;
    for (const TripAction &a : script.actions)
      kinds << TripAction::nameOf(a.kind);
    QCOMPARE(kinds, QStringList({"reset", "step-forward", "step-forward", "step-forward",
                                 "step-forward", "step-forward", "end"}));
    QCOMPARE(r->renderer->simulator().route().currentStop, int16_t(5));
    QVERIFY(script.actions[1].atMs >= TimetableRun::LeadMs);
  }

  // Made on the sink's workers and piped to a lossless encoder, the frames
  // of a trip whose stop name scrolls are those painted one after the
  // other, each in its place, every one painted anew (where the render
  // paints a widget again only when its drawing changed).
  void framesThroughTheEncoderAreTheSerialOnes_data() {
    QTest::addColumn<QString>("size");
    QTest::addColumn<bool>("panel");
    QTest::addColumn<bool>("burn");
    QTest::newRow("the board's own size") << "" << false << false;
    QTest::newRow("360p, the panel, subtitles burnt in") << "640x360" << true << true;
  }
  void framesThroughTheEncoderAreTheSerialOnes() {
    QFETCH(QString, size);
    QFETCH(bool, panel);
    QFETCH(bool, burn);
    if (FfmpegSink::findProgram({}).isEmpty())
      QSKIP("no ffmpeg");
    FrameChoice choice;
    if (!size.isEmpty())
      choice.size = *FrameChoice::parseSize(size);
    choice.panel = panel;
    choice.burnSubtitles = burn;
    choice.colour = 0x204060;
    MemoryFrameSink serial;
    const auto first = preparedRenderer(ScrollingTrip, choice, nullptr, true);
    QVERIFY(!first->render(serial));
    QTemporaryDir dir;
    const QString video = dir.filePath(QStringLiteral("trip.mkv"));
    {
      FfmpegSink sink(video);
      const auto second = preparedRenderer(ScrollingTrip, choice);
      const std::optional<QString> failed = second->render(sink);
      QVERIFY2(!failed, qPrintable(failed.value_or(QString())));
      if (burn && second->times().of(StageTimes::Stage::Subtitles).count() == 0)
        QSKIP("no Open JTalk voice: no subtitle is drawn");
    }
    const std::vector<QImage> piped = decodedFrames(video, serial.size);
    QCOMPARE(piped.size(), serial.frames.size());
    int moved = 0;
    for (size_t i = 0; i < piped.size(); ++i) {
      QCOMPARE(piped[i], serial.frames[i].convertToFormat(QImage::Format_RGB32));
      moved += i > 0 && serial.frames[i] != serial.frames[i - 1];
    }
    // The name scrolled: many frames differ from the one before.
    QVERIFY2(moved > 20, qPrintable(QString::number(moved)));
  }

  // A stop asked for mid-render ends it at the next frame: the render
  // says so, the encoders are ended, and nothing is left in the folder.
  void stopMidRenderLeavesNothing_data() {
    QTest::addColumn<QString>("output");
    QTest::addColumn<bool>("transparent");
    QTest::newRow("MP4") << "trip.mp4" << false;
    // Stopped as its first stretch goes to an encoder of its own.
    QTest::newRow("transparent WebM in stretches") << "trip.webm" << true;
  }
  void stopMidRenderLeavesNothing() {
    QFETCH(QString, output);
    QFETCH(bool, transparent);
    if (FfmpegSink::findProgram({}).isEmpty())
      QSKIP("no ffmpeg");
    QTemporaryDir dir;
    std::atomic<int> stop = 0;
    FrameChoice choice;
    choice.size = QSize(640, 360);
    choice.panel = true;
    if (transparent)
      choice = *FrameChoice::withBackground(choice, QStringLiteral("transparent"));
    const auto renderer = preparedRenderer(ScrollingTrip, choice, &stop);
    qint64 lastDone = 0;
    std::optional<QString> failed;
    {
      VideoEncoding encoding;
      encoding.alpha = transparent;
      FfmpegSink sink(dir.filePath(output), {}, true, encoding);
      failed = renderer->render(sink, [&](RenderProgress::Stage stage, qint64 done, qint64) {
        if (stage != RenderProgress::Stage::Frames)
          return;
        lastDone = done;
        if (done == 20)
          stop = SIGINT;
      });
    }
    QVERIFY(failed);
    QCOMPARE(*failed, QCoreApplication::translate("RenderText", "stopped"));
    QCOMPARE(lastDone, qint64(20));
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
             QStringList());
  }

  // An encoder that fails while the frames go to it: the render ends with
  // what it said, and leaves nothing in the folder.
  void encoderFailureIsReported_data() {
    QTest::addColumn<QString>("output");
    QTest::addColumn<QByteArray>("encoder");
    QTest::newRow("MP4") << "trip.mp4"
                         << QByteArray("#!/bin/sh\nhead -c 100000 > /dev/null\n"
                                       "echo 'no room for frames' >&2\nexit 1\n");
    // The encoder of the third stretch alone fails; the others, and the
    // sound's, are FFmpeg's.
    QTest::newRow("one stretch of a WebM")
        << "trip.webm"
        << QByteArray("#!/bin/sh\ncase \"$*\" in *piece-000002*)\n"
                      "  head -c 100000 > /dev/null\n"
                      "  echo 'no room for frames' >&2\n  exit 1;;\nesac\nexec ffmpeg \"$@\"\n");
  }
  void encoderFailureIsReported() {
    QFETCH(QString, output);
    QFETCH(QByteArray, encoder);
    if (output.endsWith(QLatin1String(".webm")) && FfmpegSink::findProgram({}).isEmpty())
      QSKIP("no ffmpeg");
    QTemporaryDir dir;
    const QString program = dir.filePath(QStringLiteral("encoder"));
    {
      QFile script(program);
      QVERIFY(script.open(QIODevice::WriteOnly));
      script.write(encoder);
    }
    QVERIFY(QFile::setPermissions(program, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    QDir(dir.path()).mkdir(QStringLiteral("out"));
    const QString out = dir.filePath(QStringLiteral("out"));
    FrameChoice choice;
    choice.size = QSize(640, 360);
    const auto renderer = preparedRenderer(ScrollingTrip, choice);
    std::optional<QString> failed;
    {
      FfmpegSink sink(out + QLatin1Char('/') + output, program);
      failed = renderer->render(sink);
    }
    QVERIFY(failed);
    QVERIFY2(failed->contains(QStringLiteral("no room for frames")), qPrintable(*failed));
    QCOMPARE(QDir(out).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
             QStringList());
  }

  // A transparent WebM, encoded in stretches side by side and joined: each
  // stretch starts on a key frame of its own, and the whole decodes to the
  // frames painted one after the other, nothing (alpha 0) outside the
  // board's shape and the board opaque (but for the encoder's loss), as
  // long as the trip and its sound.
  void transparentWebmJoinedFromStretches_data() {
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("panel");
    QTest::newRow("720p") << QSize(1280, 720) << false;
    QTest::newRow("360p with the panel") << QSize(640, 360) << true;
  }
  void transparentWebmJoinedFromStretches() {
    QFETCH(QSize, size);
    QFETCH(bool, panel);
    const QString ffprobe = QStandardPaths::findExecutable(QStringLiteral("ffprobe"));
    if (FfmpegSink::findProgram({}).isEmpty() || ffprobe.isEmpty())
      QSKIP("no ffmpeg and ffprobe");
    FrameChoice choice;
    choice.size = size;
    choice.panel = panel;
    choice = *FrameChoice::withBackground(choice, QStringLiteral("transparent"));
    MemoryFrameSink serial;
    QVERIFY(!preparedRenderer(ScrollingTrip, choice)->render(serial));
    QTemporaryDir dir;
    const QString video = dir.filePath(QStringLiteral("trip.webm"));
    {
      VideoEncoding encoding;
      encoding.alpha = true;
      FfmpegSink sink(video, {}, true, encoding);
      const std::optional<QString> failed = preparedRenderer(ScrollingTrip, choice)->render(sink);
      QVERIFY2(!failed, qPrintable(failed.value_or(QString())));
    }
    // 9 seconds at 10 frames a second.
    QCOMPARE(serial.frames.size(), size_t(90));

    // A key frame at the start of each stretch, which is 2 seconds long
    // or, where the pictures change often, shorter.
    const auto packets = [&](const QString &stream) {
      QProcess probe;
      probe.start(ffprobe, {"-v", "error", "-select_streams", stream, "-show_entries",
                            "packet=pts_time,duration_time,flags", "-of", "csv=p=0", video});
      probe.waitForFinished(60000);
      return QString::fromUtf8(probe.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    };
    const QStringList videoPackets = packets(QStringLiteral("v"));
    QCOMPARE(videoPackets.size(), 90);
    QStringList keys;
    for (const QString &p : videoPackets)
      if (p.section(u',', 2).startsWith(u'K'))
        keys << p.section(u',', 0, 0);
    // Stretches of 2 seconds (20 frames) at most: 5 at least.
    QVERIFY2(keys.size() >= 5, qPrintable(keys.join(u' ')));
    QCOMPARE(keys.front(), QStringLiteral("0.000000"));
    // The video and its sound end with the trip, within a frame.
    const auto end = [](const QString &packet) {
      return packet.section(u',', 0, 0).toDouble() + packet.section(u',', 1, 1).toDouble();
    };
    const QStringList soundPackets = packets(QStringLiteral("a"));
    QVERIFY(!soundPackets.isEmpty());
    QVERIFY2(qAbs(end(videoPackets.last()) - 9.0) < 0.001, qPrintable(videoPackets.last()));
    QVERIFY2(qAbs(end(soundPackets.last()) - 9.0) < 0.1, qPrintable(soundPackets.last()));

    // The alpha channel as libvpx decodes it (FFmpeg's own VP9 decoder
    // drops it).
    QProcess decode;
    decode.start(QStringLiteral("ffmpeg"), {"-v", "error", "-c:v", "libvpx-vp9", "-i", video, "-f",
                                            "rawvideo", "-pix_fmt", "bgra", "pipe:1"});
    QVERIFY(decode.waitForFinished(120000));
    const QByteArray bytes = decode.readAllStandardOutput();
    const qsizetype frameBytes = qsizetype(size.width()) * size.height() * 4;
    QCOMPARE(bytes.size(), frameBytes * 90);
    // Each frame's alpha against the painted frame's, away from the shape's
    // edge (where the encoder blurs it): 0 outside, 255 inside.
    const auto alphaAround = [](const QImage &f, int x, int y) {
      int low = 255;
      int high = 0;
      for (int dy = -3; dy <= 3; ++dy)
        for (int dx = -3; dx <= 3; ++dx) {
          const int a = qAlpha(
              f.pixel(std::clamp(x + dx, 0, f.width() - 1), std::clamp(y + dy, 0, f.height() - 1)));
          low = std::min(low, a);
          high = std::max(high, a);
        }
      return std::pair{low, high};
    };
    int outside = 0;
    int inside = 0;
    int opaque = 0;
    for (size_t i = 0; i < serial.frames.size(); ++i) {
      const QImage painted = serial.frames[i].convertToFormat(QImage::Format_ARGB32);
      const auto *decoded =
          reinterpret_cast<const uchar *>(bytes.constData() + frameBytes * qsizetype(i));
      for (int y = 0; y < size.height(); y += 7)
        for (int x = 0; x < size.width(); x += 7) {
          const auto [low, high] = alphaAround(painted, x, y);
          const int alpha = decoded[(qsizetype(y) * size.width() + x) * 4 + 3];
          if (high == 0) {
            QCOMPARE(alpha, 0);
            ++outside;
          } else if (low == 255) {
            // (The encoder's loss may take a few steps off.)
            QVERIFY2(alpha >= 240, qPrintable(QString::number(alpha)));
            ++inside;
            opaque += alpha == 255;
          }
        }
    }
    QVERIFY2(outside > 1000 && inside > 1000,
             qPrintable(QStringLiteral("%1 %2").arg(outside).arg(inside)));
    QVERIFY2(opaque >= inside * 99 / 100,
             qPrintable(QStringLiteral("%1 of %2").arg(opaque).arg(inside)));
  }

  // The subtitles' drawings kept: each frame in turn gets the pixels that
  // drawing on it gives, whether its pixels under the text are those of the
  // frame before (the drawing reused) or not (drawn again).
  void burntSubtitlesAreDrawnAsEachFrameWouldBe() {
    const QString text = QStringLiteral("次は、バスセンター（東口）です。");
    auto frame = [](QRgb colour, int stripe) {
      QImage f(640, 360, QImage::Format_RGB32);
      f.fill(colour);
      if (stripe >= 0)
        for (int y = 300; y < 360; ++y)
          f.setPixel(stripe, y, qRgb(255, 0, 0));
      return f;
    };
    struct Step {
      QImage frame;
      QString text;
    };
    const std::vector<Step> steps{{frame(qRgb(0, 0, 0), -1), text},
                                  {frame(qRgb(0, 0, 0), -1), text},
                                  {frame(qRgb(0, 0, 0), 320), text},
                                  {frame(qRgb(0, 0, 0), 320), text},
                                  {frame(qRgb(0, 0, 0), 320), text + QStringLiteral("　")},
                                  {frame(qRgb(0, 0, 0), 10), text},
                                  {frame(qRgb(32, 64, 96), -1), text},
                                  {frame(qRgb(0, 0, 0), 320).scaled(1280, 720), text}};
    BurntSubtitles burnt;
    for (const Step &step : steps) {
      QImage direct = step.frame;
      TripRenderer::burnSubtitle(direct, step.text);
      QImage kept = step.frame;
      burnt.burn(kept, step.text);
      QCOMPARE(kept, direct);
      QVERIFY(direct != step.frame);
    }
    // The second and the fourth at least took the drawing before; the
    // first, and those of another text, colour or size were drawn.
    QVERIFY(burnt.reused() >= 2);
    QVERIFY(burnt.drawn() >= 5);
    QCOMPARE(burnt.reused() + burnt.drawn(), int(steps.size()));
  }

  void cleanupTestCase() { rendered_.reset(); }

private:
  std::unique_ptr<Rendered> rendered_;
};

QTEST_MAIN(TestTripRenderer)
#include "tst_TripRenderer.moc"
