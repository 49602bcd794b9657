#include "render/TripRenderer.h"

#include "app/LcdBoardHost.h"
#include "app/Simulator.h"
#include "board/BoardWindow.h"
#include "lcd/LcdBoardWidget.h"
#include "panel/ControlPanel.h"
#include "render/CollectingMessageSink.h"
#include "render/FrameSink.h"
#include "render/RenderLogging.h"
#include "render/VirtualTimeline.h"
#include "route/RouteTable.h"
#include "route/Timetable.h"
#include "settings/SettingsError.h"
#include "settings/SettingsFile.h"
#include "sound/Announcements.h"
#include "sound/OfflineSoundPlayer.h"
#include "sound/OfflineSpeechEngine.h"
#include "sound/SpeechEngine.h"
#include "sound/WavData.h"
#include "stopname/StopNameDisplay.h"
#include "trip/PositionRules.h"
#include "trip/RouteEntry.h"
#include "trip/TimetableRun.h"
#include "trip/TrackFile.h"
#include "trip/TripController.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <numeric>

namespace soratobi {

namespace {

class RenderText {
  Q_DECLARE_TR_FUNCTIONS(RenderText)
};

// An "auto" trip ends after this many announcements or steps at the latest
// (a route has at most 301 stops; an announcement file is as long as its
// route).
constexpr int AutoActionLimit = 2000;
constexpr int TrackRate = 48000;

QString secondsText(qint64 ms) { return QString::number(double(ms) / 1000.0, 'f', 3); }

// A message's text on one line.
QString oneLine(QString text) {
  text.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
  text.replace(QLatin1Char('\n'), QLatin1Char(' '));
  return text;
}

QString stoppedText() { return RenderText::tr("stopped"); }

} // namespace

struct TripRenderer::Run {
  Run(const QDateTime &start, int fps) : timeline(start, fps), sound(timeline, timeline) {}
  CollectingMessageSink messages;
  VirtualTimeline timeline;
  OfflineSoundPlayer sound;
  // The board clock on a timetable trip's time (kept past the simulator).
  std::unique_ptr<TimetableRun> tripRun;
  std::unique_ptr<TripTimeClock> tripClock;
  std::unique_ptr<Simulator> simulator;
  // The messages already turned into warnings.
  qsizetype messagesKept = 0;
};

TripRenderer::TripRenderer(Setup setup) : setup_(std::move(setup)), script_(setup_.script) {}

TripRenderer::~TripRenderer() = default;

Simulator &TripRenderer::simulator() { return *run_->simulator; }

const OfflineSoundPlayer &TripRenderer::sound() const { return run_->sound; }

QSize TripRenderer::frameSizeFor(int scale) {
  const int w = BoardWindow::ClientWidth * scale;
  const int h = BoardWindow::ClientHeight * scale;
  return {w + w % 2, h + h % 2};
}

QSize TripRenderer::lcdFrameSizeFor(QSize size) {
  return {size.width() + size.width() % 2, size.height() + size.height() % 2};
}

QSize TripRenderer::frameSize() const {
  return script_.board == TripScript::Board::Lcd ? lcdFrameSizeFor(script_.size)
                                                 : frameSizeFor(script_.scale);
}

QImage TripRenderer::paintLcdFrame(const LcdBoardWidget &board, QSize size) {
  QImage image(lcdFrameSizeFor(size), QImage::Format_RGB32);
  image.fill(Qt::black);
  QPainter p(&image);
  LcdScene::of(board.model(), QSizeF(size), board.fonts()).paint(p, board.fonts());
  return image;
}

qint64 TripRenderer::frameCount() const {
  return VirtualTimeline(QDateTime(), script_.fps).framesBefore(script_.endMs());
}

QImage TripRenderer::paintFrame(BoardWindow &board, int scale) {
  QImage image(frameSizeFor(scale), QImage::Format_RGB32);
  image.fill(Qt::black);
  image.setDevicePixelRatio(scale);
  board.render(&image);
  return image;
}

QString TripRenderer::settingsPath() const {
  if (script_.settings.isEmpty())
    // A settings file that is not there: the program's start values, with
    // the first start's sample data over them.
    return QDir(scratch_.path()).filePath(QStringLiteral("none/%1.in4").arg(ProgramBaseName));
  return QDir::cleanPath(QDir(setup_.scriptFolder).absoluteFilePath(script_.settings));
}

std::unique_ptr<TripRenderer::Run> TripRenderer::startRun() {
  auto run = std::make_unique<Run>(setup_.start, script_.fps);
  Simulator::Services services;
  services.messages = &run->messages;
  services.clock = &run->timeline;
  services.wait = &run->timeline;
  services.sound = &run->sound;
  // Open JTalk with the voice settings the live program saved, speaking at
  // once on the timeline.
  services.speech = [&sound = run->sound](SoundPlayer &) -> std::unique_ptr<SpeechEngine> {
    return OfflineSpeechEngine::create(sound);
  };
  Simulator::Files files;
  files.settings = settingsPath();
  if (script_.settings.isEmpty())
    files.sampleData = setup_.sampleData;
  services.files = files;
  run->simulator = std::make_unique<Simulator>(ProgramBaseName, std::move(services));
  // Shown on the offscreen platform; never shut down, so the settings file
  // is never written.
  run->simulator->start();
  return run;
}

void TripRenderer::perform(Run &run, const TripAction &action) {
  run.simulator->panel().perform(script_.resolved(action));
}

std::optional<QString> TripRenderer::checkRoutes(Run &run) const {
  const QString fareDir = RouteEntry::folderWithSeparator(run.simulator->options().folders.fares);
  auto check = [&](int index, const QString &route, int section) -> std::optional<QString> {
    RouteTable table;
    const RouteLoadResult result =
        table.load(fareDir + RouteTable::routeKeyOf(route) + QStringLiteral(".hy3"), section);
    if (result.code == RouteLoadCode::RouteLoaded)
      return std::nullopt;
    return TripScriptError{index, RenderText::tr("cannot read route %1 section %2: %3")
                                      .arg(route)
                                      .arg(section)
                                      .arg(RouteEntry::loadFailureText(result))}
        .text();
  };
  if (script_.driven())
    return check(-1, script_.route, script_.section);
  for (size_t i = 0; i < script_.actions.size(); ++i) {
    const TripAction &a = script_.actions[i];
    if (a.kind != TripAction::Kind::Reset)
      continue;
    if (auto refused =
            check(int(i), a.route.value_or(script_.route), a.section.value_or(script_.section)))
      return refused;
  }
  return std::nullopt;
}

std::optional<QString> TripRenderer::expandAuto(Run &run, const Progress &progress) {
  const double dwellSeconds = *script_.autoDwellSeconds;
  const qint64 dwellMs = qint64(std::llround(*script_.autoDwellSeconds * 1000.0));
  std::vector<TripAction> actions;
  auto press = [&](TripAction::Kind kind) {
    TripAction a;
    a.kind = kind;
    a.atMs = run.timeline.elapsedMs();
    perform(run, a);
    actions.push_back(a);
  };
  // The moment dwell after the last sound (or after now).
  auto afterDwell = [&] {
    return std::max(run.timeline.elapsedMs(), run.sound.lastSoundEndMs()) + dwellMs;
  };
  press(TripAction::Kind::Reset);
  Announcements &announcements = run.simulator->announcements();
  RouteTable &route = run.simulator->route();
  // 送り walks the announcement file where there is one and a voice to
  // speak it; otherwise データ送り walks the route.
  const bool announced = announcements.count() > 0 && announcements.speechAvailable();
  // The walks there are to make, for the progress.
  const qint64 walks =
      std::max<qint64>(1, announced ? qint64(announcements.count()) : qint64(route.stopCount));
  // Each walk is tried at its time; the first that moves nothing is the
  // end of the route, and the trip ends there (a dwell after the last
  // sound) without it.
  qint64 endMs = -1;
  for (int n = 0; n < AutoActionLimit && endMs < 0 && !stopRequested(); ++n) {
    if (progress)
      progress(RenderProgress::Stage::Preparing, std::min<qint64>(n, walks), walks);
    const qint64 at = afterDwell();
    // Played no further than a script may go.
    if (at > TripScript::MaxSeconds * 1000)
      return RenderText::tr("an automatic trip with a \"dwell\" of %1 seconds goes past %2 seconds")
          .arg(QString::number(dwellSeconds, 'g', 15))
          .arg(TripScript::MaxSeconds);
    run.timeline.advanceTo(at);
    const int32_t announcement = announcements.position();
    const int16_t stop = route.currentStop;
    press(announced ? TripAction::Kind::AnnounceNext : TripAction::Kind::StepForward);
    if (announced ? announcements.position() == announcement : route.currentStop == stop) {
      actions.pop_back();
      endMs = at;
    }
  }
  TripAction end;
  end.kind = TripAction::Kind::End;
  end.atMs = endMs >= 0 ? endMs : afterDwell();
  actions.push_back(end);
  if (end.atMs > TripScript::MaxSeconds * 1000)
    return RenderText::tr("an automatic trip with a \"dwell\" of %1 seconds goes past %2 seconds")
        .arg(QString::number(dwellSeconds, 'g', 15))
        .arg(TripScript::MaxSeconds);
  script_.actions = std::move(actions);
  script_.autoDwellSeconds.reset();
  return std::nullopt;
}

std::optional<QString> TripRenderer::expandDriven(Run &run, const Progress &progress) {
  const QString key = RouteTable::routeKeyOf(script_.route);
  const Expected<RouteTimetable> timetable =
      TimetableFile::read(run.simulator->options().folders.fares, key);
  if (!timetable)
    return RenderText::tr("cannot read the timetable of route %1: %2")
        .arg(script_.route, timetable.error().description);
  std::vector<TripAction> actions;
  RouteTable &route = run.simulator->route();
  const Announcements &announcements = run.simulator->announcements();
  auto press = [&](TripAction::Kind kind) {
    TripAction a;
    a.kind = kind;
    a.atMs = run.timeline.elapsedMs();
    perform(run, a);
    actions.push_back(a);
  };
  const auto linked = [&] { return announcements.linkFlag(announcements.position() + 1) == 1; };
  qint64 lastMs = 0;
  press(TripAction::Kind::Reset);
  if (script_.autoTimetable) {
    const TripScript::AutoTimetable &t = *script_.autoTimetable;
    const TimetableTrip *trip = timetable->trip(t.trip);
    if (!trip)
      return RenderText::tr("route %1 has no trip %2 in its timetable").arg(script_.route, t.trip);
    TimetableRun timetableRun(*trip, {t.speed, t.announce, t.delaySeconds});
    timetableRun.startNow(0);
    const qint64 events =
        qint64(TimetableRun::events(*trip, {t.speed, t.announce, t.delaySeconds}).size());
    for (qint64 n = 0; !stopRequested(); ++n) {
      const std::optional<qint64> due = timetableRun.nextDueMs();
      if (!due)
        break;
      if (progress)
        progress(RenderProgress::Stage::Preparing, std::min(n, events),
                 std::max<qint64>(events, 1));
      if (*due > TripScript::MaxSeconds * 1000)
        return RenderText::tr("the trip goes past %1 seconds").arg(TripScript::MaxSeconds);
      run.timeline.advanceTo(*due);
      while (const std::optional<TimetableRun::Press> p =
                 timetableRun.due(*due, route.currentStop, linked()))
        press(*p == TimetableRun::Press::StepForward ? TripAction::Kind::StepForward
                                                     : TripAction::Kind::AnnounceNext);
    }
    lastMs = timetableRun.elapsedAt(qint64(trip->lastArrival()) * 1000);
    clockTrip_ = std::pair(*trip, TimetableRun::Settings{t.speed, t.announce, t.delaySeconds});
  } else {
    const TripScript::AutoTrack &t = *script_.autoTrack;
    const QString path = QDir::cleanPath(QDir(setup_.scriptFolder).absoluteFilePath(t.file));
    Expected<Track> track = TrackFile::read(path);
    if (!track)
      return RenderText::tr("cannot read track %1: %2").arg(path, track.error().description);
    std::vector<std::optional<GeoPoint>> places;
    for (const StopPlace &s : timetable->stops)
      places.push_back(s.placed ? std::optional(GeoPoint{s.latitude, s.longitude}) : std::nullopt);
    PositionFollower::Settings settings;
    settings.stepMetres = t.radiusMetres;
    settings.announceMetres = t.distanceMetres;
    settings.jumpMetres = t.jumpMetres;
    settings.announce = t.announce;
    PositionFollower follower(std::move(places), settings);
    const qint64 fixes = qint64(track->fixes.size());
    TrackPlayback playback(std::move(*track), t.speed);
    for (qint64 n = 0; !playback.finished() && !stopRequested(); ++n) {
      if (progress && n % 64 == 0)
        progress(RenderProgress::Stage::Preparing, n, fixes);
      // The first fix as long after the Reset as a trip's first departure.
      const qint64 at = TimetableRun::LeadMs + *playback.nextDueMs();
      if (at > TripScript::MaxSeconds * 1000)
        return RenderText::tr("the track goes past %1 seconds").arg(TripScript::MaxSeconds);
      run.timeline.advanceTo(at);
      for (const Fix &f : playback.due(at - TimetableRun::LeadMs)) {
        follower.feed(Fix{at, f.at});
        for (int guard = 0; guard < 8; ++guard) {
          const std::optional<PositionFollower::Press> p = follower.due(route.currentStop);
          if (!p)
            break;
          const int16_t stop = route.currentStop;
          const int32_t announcement = announcements.position();
          press(*p == PositionFollower::Press::StepForward ? TripAction::Kind::StepForward
                : *p == PositionFollower::Press::StepBack  ? TripAction::Kind::StepBack
                                                           : TripAction::Kind::AnnounceNext);
          // A press that moved nothing is not taken: the next fix carries on.
          if (route.currentStop == stop && announcements.position() == announcement) {
            actions.pop_back();
            break;
          }
        }
      }
      lastMs = at;
    }
  }
  if (stopRequested())
    return std::nullopt;
  TripAction end;
  end.kind = TripAction::Kind::End;
  end.atMs = std::max({lastMs, run.timeline.elapsedMs(), run.sound.lastSoundEndMs()}) +
             TimetableRun::LeadMs;
  actions.push_back(end);
  script_.actions = std::move(actions);
  script_.autoTimetable.reset();
  script_.autoTrack.reset();
  return std::nullopt;
}

void TripRenderer::keepMessages(Run &run) {
  const QList<Message> &messages = run.messages.messages();
  for (; run.messagesKept < messages.size(); ++run.messagesKept) {
    const Message &m = messages.at(run.messagesKept);
    warnings_ << RenderText::tr("%1 seconds: \"%2\" %3")
                     .arg(secondsText(run.timeline.elapsedMs()), m.title, m.text);
  }
}

// The live program takes a settings file that ends early, with the rest of
// its fields at zero: a render of it would show a board nobody set up.
std::optional<QString> TripRenderer::checkSettings() const {
  if (script_.settings.isEmpty())
    return std::nullopt;
  const QString path = settingsPath();
  const QFileInfo info(path);
  if (!info.isFile())
    return RenderText::tr("settings file %1 is not there").arg(path);
  auto refusal = [&](const SettingsError &error) {
    return RenderText::tr("cannot read settings file %1: %2")
        .arg(path, oneLine(error.messageText()));
  };
  if (info.size() > SettingsFile::largestFileSize() + SettingsFile::EmptyFileSize)
    return refusal(SettingsError::readFailed(
        RenderText::tr("%1 bytes is too large for a settings file").arg(info.size())));
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly))
    return refusal(SettingsError::readFailed(file.errorString()));
  const QByteArray bytes = file.readAll();
  SettingsRecords records;
  if (!SettingsFile::read(bytes, records).complete)
    return refusal(SettingsError::readFailed(
        RenderText::tr("it ends after %1 bytes (even empty settings have %2 bytes)")
            .arg(bytes.size())
            .arg(SettingsFile::EmptyFileSize)));
  return std::nullopt;
}

std::optional<QString> TripRenderer::prepare(const Progress &progress) {
  if (progress)
    progress(RenderProgress::Stage::Preparing, 0, 1);
  if (auto refused = checkSettings())
    return refused;
  std::unique_ptr<Run> run = startRun();
  if (run->messages.count() > 0) {
    QStringList texts;
    for (const Message &m : run->messages.messages())
      texts << oneLine(m.text);
    return RenderText::tr("cannot read settings file %1: %2")
        .arg(settingsPath(), texts.join(QLatin1Char(' ')));
  }
  if (auto refused = checkRoutes(*run))
    return refused;
  if (script_.autoDwellSeconds) {
    if (auto refused = expandAuto(*run, progress))
      return refused;
    if (stopRequested())
      return stoppedText();
  }
  if (script_.autoTimetable || script_.autoTrack) {
    if (auto refused = expandDriven(*run, progress))
      return refused;
    if (stopRequested())
      return stoppedText();
  }
  if (progress)
    progress(RenderProgress::Stage::Preparing, 1, 1);
  if (frameCount() <= 0)
    return RenderText::tr("the video is 0 seconds long");
  return std::nullopt;
}

std::optional<QString> TripRenderer::render(FrameSink &sink, const Progress &progress) {
  warnings_.clear();
  run_.reset();
  run_ = startRun();
  Run &run = *run_;
  const qint64 total = frameCount();
  const int scale = script_.scale;
  if (auto failed = sink.begin(frameSize(), script_.fps))
    return failed;

  BoardWindow &board = run.simulator->board();
  if (clockTrip_) {
    // The trip's time on the board clock, as the live program shows it.
    run.tripRun = std::make_unique<TimetableRun>(clockTrip_->first, clockTrip_->second);
    run.tripRun->startNow(0);
    run.tripClock =
        std::make_unique<TripTimeClock>(run.timeline, setup_.start.date(), *run.tripRun);
    board.setClock(*run.tripClock);
  }
  StopNameDisplay &stopName = *board.stopNameDisplay();
  const LcdBoardWidget *lcd =
      script_.board == TripScript::Board::Lcd ? &run.simulator->lcd().window() : nullptr;
  std::optional<QString> failure;
  run.timeline.setTickHandler([&] { stopName.advanceScroll(); });
  run.timeline.setFrameHandler([&](qint64 frame) {
    if (frame >= total || failure)
      return;
    if (stopRequested()) {
      failure = stoppedText();
      return;
    }
    // The board's timers, at this moment.
    stopName.advanceScroll();
    board.showClock();
    failure = sink.addFrame(lcd ? paintLcdFrame(*lcd, script_.size) : paintFrame(board, scale));
    if (progress)
      progress(RenderProgress::Stage::Frames, frame + 1, total);
  });

  const qint64 endMs = script_.endMs();
  for (size_t i = 0; i < script_.actions.size() && !failure; ++i) {
    const TripAction &a = script_.actions[i];
    if (a.atMs < run.timeline.elapsedMs() && a.kind != TripAction::Kind::End) {
      const QString late =
          RenderText::tr("action %1: the action of %2 seconds was done at %3 seconds, when the "
                         "wait ended")
              .arg(i)
              .arg(secondsText(a.atMs), secondsText(run.timeline.elapsedMs()));
      warnings_ << late;
    }
    run.timeline.advanceTo(a.atMs);
    keepMessages(run);
    if (a.kind == TripAction::Kind::End)
      break;
    perform(run, a);
    keepMessages(run);
  }
  run.timeline.advanceTo(endMs);
  run.timeline.setFrameHandler({});
  run.timeline.setTickHandler({});
  keepMessages(run);
  if (failure)
    return failure;

  // The sound track exactly as long as the frames: mixed (step 1), the
  // sink's own steps (the encoder's last frames, the track written), the
  // output complete (the last: a video's muxing, which encodes the sound,
  // is most of the finishing). Each step weighs what it took on the sample
  // trips.
  static constexpr qint64 Weights[FrameSink::FinishSteps + 2] = {1, 2, 1, 16};
  static_assert(std::size(Weights) == FrameSink::FinishSteps + 2);
  const qint64 finishSteps = std::accumulate(std::begin(Weights), std::end(Weights), qint64(0));
  auto finishing = [&](int step) {
    if (progress)
      progress(RenderProgress::Stage::Finishing,
               std::accumulate(std::begin(Weights), std::begin(Weights) + step, qint64(0)),
               finishSteps);
  };
  finishing(0);
  WavData track = run.sound.mix(endMs + 1000);
  const qint64 trackFrames = total * TrackRate / script_.fps;
  track.samples.resize(trackFrames * track.channels);
  if (stopRequested())
    return stoppedText();
  finishing(1);
  sink.setFinishProgress([&](int done) { finishing(1 + done); });
  std::optional<QString> finished = sink.finish(track);
  sink.setFinishProgress({});
  if (!finished)
    finishing(int(std::size(Weights)));
  return finished;
}

} // namespace soratobi
