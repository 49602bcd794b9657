#include "render/TripRenderer.h"

#include "app/LcdBoardHost.h"
#include "app/Simulator.h"
#include "board/BoardWindow.h"
#include "lcd/LcdBoardWidget.h"
#include "panel/ControlPanel.h"
#include "render/BurntSubtitles.h"
#include "render/CollectingMessageSink.h"
#include "render/DrawingRecord.h"
#include "render/FrameSink.h"
#include "render/RenderLogging.h"
#include "render/SubtitleReadings.h"
#include "render/VirtualTimeline.h"
#include "render/WavFile.h"
#include "route/RouteTable.h"
#include "route/Timetable.h"
#include "settings/SettingsError.h"
#include "settings/SettingsFile.h"
#include "sound/AnnouncementData.h"
#include "sound/AnnouncementEntry.h"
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

#include <QAbstractButton>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QScopeGuard>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <iterator>
#include <mutex>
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

// widget's own drawing at density in an image of size, transparent outside
// its shape.
QImage drawnAt(QWidget &widget, QSize size, double density) {
  QImage image(size, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  image.setDevicePixelRatio(density);
  const QRegion shape = widget.mask().isEmpty() ? QRegion(widget.rect()) : widget.mask();
  widget.render(&image, QPoint(), shape);
  image.setDevicePixelRatio(1);
  return image;
}

// picture over the whole of size, cut evenly where its shape differs.
QImage covering(const QImage &picture, QSize size) {
  const QImage scaled =
      picture.scaled(size, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
  return scaled
      .copy((scaled.width() - size.width()) / 2, (scaled.height() - size.height()) / 2,
            size.width(), size.height())
      .convertToFormat(QImage::Format_RGB32);
}

// A frame made of the board's and the panel's pictures (by their cache
// keys) and a subtitle, once its work is done.
class MadeFrame {
public:
  qint64 board = 0;
  qint64 panel = 0;
  QString subtitle;

  void set(const QImage &frame) {
    {
      std::lock_guard lock(mutex_);
      frame_ = frame;
    }
    done_.notify_all();
  }
  // Waits for the frame (its work was handed over before, and runs).
  QImage get() {
    std::unique_lock lock(mutex_);
    done_.wait(lock, [this] { return frame_.has_value(); });
    return *frame_;
  }

private:
  std::mutex mutex_;
  std::condition_variable done_;
  std::optional<QImage> frame_;
};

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
  // The keys pressed, and when.
  struct Press {
    QPointer<QAbstractButton> key;
    qint64 atMs = 0;
  };
  std::vector<Press> presses;
  // The text of each speech placed so far, in their order.
  QStringList speechTexts;
  qsizetype speechesSeen = 0;
  // The readings the subtitles give, of the route the last Reset loaded.
  SubtitleReadings readings;
  int readingsOfLoad = -1;
  // The route's position the last chapter began at (0: the first stop).
  int stopShown = -1;
  bool recordTimedText = false;
  std::vector<Chapter> chapters;
};

TripRenderer::TripRenderer(Setup setup) : setup_(std::move(setup)), script_(setup_.script) {}

TripRenderer::~TripRenderer() = default;

// Valid only once render() has started a run, since prepare() keeps its run to itself; the next
// render() replaces the object.
Simulator &TripRenderer::simulator() { return *run_->simulator; }

const OfflineSoundPlayer &TripRenderer::sound() const { return run_->sound; }

QSize TripRenderer::frameSizeFor(int scale) {
  const int w = BoardWindow::ClientWidth * scale;
  const int h = BoardWindow::ClientHeight * scale;
  // Rounded up to even sides, which yuv420p video needs: 401 becomes 402 and 400 stays.
  return {w + w % 2, h + h % 2};
}

QSize TripRenderer::lcdFrameSizeFor(QSize size) {
  return {size.width() + size.width() % 2, size.height() + size.height() % 2};
}

QSize TripRenderer::frameSize() const {
  return script_.board == TripScript::Board::Lcd ? lcdFrameSizeFor(script_.size) : layout().frame;
}

QImage TripRenderer::paintLcdFrame(const LcdBoardWidget &board, QSize size) {
  QImage image(lcdFrameSizeFor(size), QImage::Format_RGB32);
  image.fill(Qt::black);
  QPainter p(&image);
  LcdScene::of(board.model(), QSizeF(size), board.fonts()).paint(p, board.fonts());
  return image;
}

qint64 TripRenderer::frameCount() const {
  const qint64 all = VirtualTimeline(QDateTime(), script_.fps).framesBefore(script_.endMs());
  return std::max<qint64>(0, (endFrame_ >= 0 ? std::min(endFrame_, all) : all) - firstFrame_);
}

std::optional<QString> TripRenderer::resolveCut() {
  const VirtualTimeline frames(QDateTime(), script_.fps);
  auto moment = [&](const CutPoint &point) -> Expected<qint64, QString> {
    switch (point.kind) {
    case CutPoint::Kind::Seconds: return point.ms;
    case CutPoint::Kind::Action:
      if (point.action >= int(script_.actions.size()))
        return Unexpected{RenderText::tr("the trip has no action %1 (it has %2)")
                              .arg(point.action)
                              .arg(script_.actions.size())};
      return script_.actions[size_t(point.action)].atMs;
    case CutPoint::Kind::FirstReset:
      for (const TripAction &a : script_.actions)
        if (a.kind == TripAction::Kind::Reset)
          return a.atMs;
      return Unexpected{RenderText::tr("the trip has no Reset")};
    }
    return qint64(0);
  };
  firstFrame_ = 0;
  endFrame_ = -1;
  if (setup_.from) {
    const Expected<qint64, QString> ms = moment(*setup_.from);
    if (!ms)
      return ms.error();
    firstFrame_ = frames.framesBefore(*ms);
  }
  if (setup_.to) {
    const Expected<qint64, QString> ms = moment(*setup_.to);
    if (!ms)
      return ms.error();
    endFrame_ = frames.framesBefore(*ms);
  }
  return std::nullopt;
}

FrameLayout TripRenderer::layout() const {
  const QSize board(BoardWindow::ClientWidth, BoardWindow::ClientHeight);
  const std::optional<QSize> panel =
      setup_.frame.panel && panelSize_.isValid() ? std::optional(panelSize_) : std::nullopt;
  if (setup_.frame.size && setup_.frame.burnSubtitles && !setup_.frame.place) {
    // The foot of the frame left to the subtitles.
    const QSize size = *setup_.frame.size;
    FrameLayout l = FrameLayout::fitted(QSize(size.width(), size.height() - subtitleRoom(size)),
                                        board, panel, setup_.wholeScale);
    l.frame = size;
    return l;
  }
  if (setup_.frame.size)
    return FrameLayout::fitted(*setup_.frame.size, board, panel, setup_.wholeScale,
                               setup_.frame.place);
  if (!panel)
    return FrameLayout::ownSize(board, script_.scale);
  // The board and the panel beside it at the scale, the gap around them.
  const int g = FrameLayout::Gap;
  const QSize both((board.width() + panel->width() + 3 * g) * script_.scale,
                   (std::max(board.height(), panel->height()) + 2 * g) * script_.scale);
  return FrameLayout::fitted(both, board, panel, script_.scale);
}

QImage TripRenderer::paintFrame(BoardWindow &board, ControlPanel *panel, const FrameLayout &layout,
                                const QImage &background, std::optional<quint32> colour) {
  return composedFrame(layout, background, colour, paintBoardPart(board, layout),
                       panel ? paintPanelPart(*panel, layout) : QImage());
}

QImage TripRenderer::paintBoardPart(BoardWindow &board, const FrameLayout &layout) {
  return drawnAt(board, layout.board.size(), layout.density);
}

QImage TripRenderer::paintPanelPart(ControlPanel &panel, const FrameLayout &layout) {
  return layout.panel.isEmpty() ? QImage() : drawnAt(panel, layout.panel.size(), layout.density);
}

QImage TripRenderer::composedFrame(const FrameLayout &layout, const QImage &background,
                                   std::optional<quint32> colour, const QImage &board,
                                   const QImage &panel) {
  const bool transparent = background.isNull() && !colour;
  QImage frame;
  if (!background.isNull()) {
    frame = background;
  } else {
    frame = QImage(layout.frame,
                   transparent ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
    frame.fill(transparent ? QColor(Qt::transparent) : QColor(QRgb(*colour)));
  }
  QPainter painter(&frame);
  painter.drawImage(layout.board.topLeft(), board);
  if (!panel.isNull())
    painter.drawImage(layout.panel.topLeft(), panel);
  return frame;
}

int TripRenderer::subtitleRoom(QSize frame) { return frame.height() / 5 / 2 * 2; }

void TripRenderer::burnSubtitle(QImage &frame, const QString &text) {
  if (text.isEmpty())
    return;
  const SubtitleOutline outline = subtitleOutline(frame.size(), text);
  QPainter painter(&frame);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.strokePath(outline.path,
                     QPen(Qt::black, outline.penWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  painter.fillPath(outline.path, Qt::white);
}

TripRenderer::SubtitleOutline TripRenderer::subtitleOutline(QSize frame, const QString &text) {
  QFont font(QStringLiteral("Noto Sans CJK JP"));
  font.setPixelSize(std::max(12, frame.height() / 16));
  font.setBold(true);
  const QFontMetrics metrics(font);
  const int room = frame.width() * 9 / 10;
  // Lines broken where the next character would not fit.
  QStringList lines;
  for (const QString &paragraph : text.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
    QString line;
    for (const QChar c : paragraph) {
      if (!line.isEmpty() && metrics.horizontalAdvance(line + c) > room) {
        lines << line;
        line.clear();
      }
      line += c;
    }
    if (!line.isEmpty())
      lines << line;
  }
  SubtitleOutline outline;
  const int lineHeight = metrics.height();
  int y = frame.height() - lineHeight / 2 - lineHeight * int(lines.size() - 1) - metrics.descent();
  for (const QString &line : lines) {
    outline.path.addText((frame.width() - metrics.horizontalAdvance(line)) / 2.0, y, font, line);
    y += lineHeight;
  }
  outline.penWidth = std::max(2.0, font.pixelSize() / 6.0);
  // The pen's half beyond the path, and a pixel of antialiasing each side.
  const int margin = int(std::ceil(outline.penWidth / 2)) + 2;
  outline.area =
      outline.path.boundingRect().toAlignedRect().adjusted(-margin, -margin, margin, margin) &
      QRect(QPoint(), frame);
  return outline;
}

QImage TripRenderer::paintFrame(BoardWindow &board, int scale) {
  QImage image(frameSizeFor(scale), QImage::Format_RGB32);
  // A new QImage holds arbitrary pixels, and the board may not cover the row or column added for
  // an even size.
  image.fill(Qt::black);
  // With the pixel ratio set, the board paints in its own coordinates and comes out scale times as
  // large.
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
  // A stop asked for also ends a long MIDI rendering.
  run->sound.setStop(setup_.stop);
  run->simulator = std::make_unique<Simulator>(ProgramBaseName, std::move(services));
  // Shown on the offscreen platform; never shut down, so the settings file
  // is never written.
  run->simulator->start();
  // The LCD board as the script's live board had it.
  if (script_.lcd)
    run->simulator->lcd().applyScript(*script_.lcd, run->simulator->options().display);
  return run;
}

QString TripRenderer::speechAt(const Run &run, qint64 ms) {
  const qint64 at = ms * OfflineSoundPlayer::FramesPerMs;
  qsizetype speech = 0;
  QString text;
  for (const OfflineSoundPlayer::Placed &p : run.sound.placedSounds()) {
    if (p.channel != OfflineSoundPlayer::SpeechChannel)
      continue;
    if (p.startFrame <= at && at < p.startFrame + p.frames && speech < run.speechTexts.size())
      text = run.speechTexts.at(speech).trimmed();
    ++speech;
  }
  return text;
}

void TripRenderer::perform(Run &run, const TripAction &action) {
  const TripAction resolved = script_.resolved(action);
  ControlPanel &panel = run.simulator->panel();
  const qint64 at = run.timeline.elapsedMs();
  if (QAbstractButton *key = panel.actions().control(resolved.kind))
    run.presses.push_back({key, at});
  panel.perform(resolved);
  if (!run.recordTimedText)
    return;
  const RouteTable &route = run.simulator->route();
  const Announcements &announcements = run.simulator->announcements();
  if (run.simulator->trip().routesLoaded() != run.readingsOfLoad) {
    run.readingsOfLoad = run.simulator->trip().routesLoaded();
    QStringList names;
    for (int n = 1; n <= route.storedCount(); ++n)
      names << route.entry(n).stopName;
    run.readings =
        SubtitleReadings::of(names, run.simulator->trip().extras(), announcements.readings());
  }
  // What each speech that began says: the announcement it belongs to, with
  // the readings of the names in it.
  const std::vector<OfflineSoundPlayer::Placed> placed = run.sound.placedSounds();
  const AnnouncementEntry *entry = announcements.data().entry(announcements.position());
  for (; run.speechesSeen < qsizetype(placed.size()); ++run.speechesSeen)
    if (placed[size_t(run.speechesSeen)].channel == OfflineSoundPlayer::SpeechChannel)
      run.speechTexts << (entry ? run.readings.annotated(entry->text) : QString());
  // Each stop reached begins a chapter.
  const bool reset = resolved.kind == TripAction::Kind::Reset;
  if ((route.currentStop != run.stopShown || reset) && route.currentStop >= 0 &&
      route.currentStop < RouteTable::MaxEntries && route.stopCount > 0) {
    run.stopShown = route.currentStop;
    const QString name = route.entry(route.currentStop + 1).stopName.trimmed();
    if (!name.isEmpty() && (reset || run.chapters.empty() || run.chapters.back().title != name))
      run.chapters.push_back({at, name});
  }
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
  panelSize_ = run->simulator->panel().size();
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
  if (auto refused = resolveCut())
    return refused;
  if (frameCount() <= 0)
    return RenderText::tr("the video is 0 seconds long");
  return std::nullopt;
}

std::optional<QString> TripRenderer::render(FrameSink &sink, const Progress &progress) {
  warnings_.clear();
  times_->clear();
  sink.setStageTimes(times_);
  run_.reset();
  run_ = startRun();
  Run &run = *run_;
  run.recordTimedText = true;
  subtitles_.clear();
  chapters_.clear();
  const qint64 total = frameCount();
  const int scale = script_.scale;
  const FrameLayout frameLayout = layout();
  // The frame as it always was: the board's own size at the scale, on black.
  const bool plain = !setup_.frame.size && !setup_.frame.panel && !setup_.frame.burnSubtitles &&
                     setup_.frame.background == FrameChoice::Background::Colour &&
                     setup_.frame.colour == 0;
  QImage background;
  if (setup_.frame.background == FrameChoice::Background::Picture) {
    const QImage picture(setup_.frame.picture);
    if (picture.isNull())
      return RenderText::tr("cannot read the background picture %1").arg(setup_.frame.picture);
    background = covering(picture, frameLayout.frame);
  }
  const std::optional<quint32> colour = setup_.frame.background == FrameChoice::Background::Colour
                                            ? std::optional(setup_.frame.colour)
                                            : std::nullopt;
  ControlPanel *shownPanel = setup_.frame.panel ? &run.simulator->panel() : nullptr;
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
  const qint64 first = firstFrame_;
  // The sound track from the first frame's moment, exactly as long as the
  // frames, mixed into its file as the trip goes (what has sounded no
  // longer changes) and the samples of the sounds that ended let go, so
  // that memory stays the same however long the trip.
  const qint64 trackStart = first * TrackRate / script_.fps;
  const qint64 trackEnd = (first + total) * TrackRate / script_.fps;
  WavFileWriter trackFile;
  if (auto failed = trackFile.open(QDir(scratch_.path()).filePath(QStringLiteral("track.wav")),
                                   TrackRate, OfflineSoundPlayer::OutputChannels))
    return failed;
  qint64 mixedTo = trackStart;
  std::vector<int16_t> window;
  auto mixTrack = [&](qint64 to) -> std::optional<QString> {
    StageTimes::Timer t(times_.get(), StageTimes::Stage::Mixing);
    to = std::min(to, trackEnd);
    while (mixedTo < to) {
      const qint64 n = std::min<qint64>(to - mixedTo, TrackRate);
      window.resize(size_t(n * OfflineSoundPlayer::OutputChannels));
      run.sound.mixWindow(mixedTo, n, window.data());
      if (auto failed = trackFile.append(window.data(), qint64(window.size())))
        return failed;
      if (auto failed = sink.addSound(window.data(), qint64(window.size())))
        return failed;
      mixedTo += n;
    }
    run.sound.releaseBefore(std::max(mixedTo, std::min(to, trackStart)));
    return std::nullopt;
  };
  std::chrono::steady_clock::duration inFrames{};
  const auto burnt = std::make_shared<BurntSubtitles>();
  // A widget is painted again only when its drawing has changed since the
  // frame before: what it draws, recorded as its painter's commands (no
  // pixel drawn, DrawingRecord), is compared with what it drew then. The
  // same commands on the same image give the same pixels: the frame is the
  // one before.
  struct Drawing {
    QByteArray commands;
    QImage painted;
  };
  Drawing boardDrawing;
  Drawing panelDrawing;
  std::shared_ptr<MadeFrame> lastMade;
  // (Recorded within the region it is painted in: its shape for a frame of
  // the user's size, its whole rectangle for the plain frame.)
  auto drawingChanged = [&](QWidget &widget, Drawing &drawing, bool inShape) {
    if (setup_.paintEveryFrame) {
      drawing.painted = QImage();
      return true;
    }
    StageTimes::Timer t(times_.get(), StageTimes::Stage::Recording);
    QRegion region;
    if (inShape)
      region = widget.mask().isEmpty() ? QRegion(widget.rect()) : widget.mask();
    QByteArray commands = DrawingRecord::of(widget, region);
    const bool changed = drawing.painted.isNull() || commands != drawing.commands;
    drawing.commands = std::move(commands);
    times_->countPainted(changed);
    return changed;
  };

  run.timeline.setFrameHandler([&](qint64 frame) {
    if (frame < first || frame >= first + total || failure)
      return;
    const auto frameStart = std::chrono::steady_clock::now();
    const auto frameEnd =
        qScopeGuard([&] { inFrames += std::chrono::steady_clock::now() - frameStart; });
    if (stopRequested()) {
      failure = stoppedText();
      return;
    }
    // The board's timers, at this moment.
    stopName.advanceScroll();
    board.showClock();
    if (lcd) {
      QImage picture;
      {
        StageTimes::Timer t(times_.get(), StageTimes::Stage::Painting);
        picture = paintLcdFrame(*lcd, script_.size);
      }
      StageTimes::Timer t(times_.get(), StageTimes::Stage::Waiting);
      failure = sink.addFrame(picture);
    } else if (plain) {
      if (drawingChanged(board, boardDrawing, false)) {
        StageTimes::Timer t(times_.get(), StageTimes::Stage::Painting);
        boardDrawing.painted = paintFrame(board, scale);
      }
      StageTimes::Timer t(times_.get(), StageTimes::Stage::Waiting);
      failure = sink.addFrame(boardDrawing.painted);
    } else {
      // The keys pressed a moment ago, shown down.
      const qint64 now = run.timeline.elapsedMs();
      std::vector<QAbstractButton *> down;
      if (shownPanel)
        for (const Run::Press &p : run.presses)
          if (p.key && now >= p.atMs && now < p.atMs + PressShownMs && !p.key->isDown()) {
            p.key->setDown(true);
            down.push_back(p.key);
          }
      // The widgets drawn here; the frame made of them, and its subtitle
      // drawn in, where the sink likes (on its workers).
      if (drawingChanged(board, boardDrawing, true)) {
        StageTimes::Timer t(times_.get(), StageTimes::Stage::Painting);
        boardDrawing.painted = paintBoardPart(board, frameLayout);
      }
      if (shownPanel && drawingChanged(*shownPanel, panelDrawing, true)) {
        StageTimes::Timer t(times_.get(), StageTimes::Stage::Painting);
        panelDrawing.painted = paintPanelPart(*shownPanel, frameLayout);
      }
      const QImage boardPart = boardDrawing.painted;
      const QImage panelPart = panelDrawing.painted;
      const QString subtitle =
          setup_.frame.burnSubtitles ? speechAt(run, run.timeline.elapsedMs()) : QString();
      StageTimes::Timer t(times_.get(), StageTimes::Stage::Waiting);
      // The same parts and subtitle as the frame before: that frame again,
      // once its work is done (the frames are made in their order).
      if (lastMade && boardPart.cacheKey() == lastMade->board &&
          panelPart.cacheKey() == lastMade->panel && subtitle == lastMade->subtitle) {
        failure = sink.addFrameFrom([before = lastMade] { return before->get(); });
      } else {
        auto made = std::make_shared<MadeFrame>();
        made->board = boardPart.cacheKey();
        made->panel = panelPart.cacheKey();
        made->subtitle = subtitle;
        lastMade = made;
        // Everything the work needs goes with it: the sink may still hold
        // it when a failed render has returned.
        failure = sink.addFrameFrom([times = times_, frameLayout, background, colour, boardPart,
                                     panelPart, subtitle, burnt, made] {
          QImage picture = composedFrame(frameLayout, background, colour, boardPart, panelPart);
          if (!subtitle.isEmpty()) {
            StageTimes::Timer t(times.get(), StageTimes::Stage::Subtitles);
            burnt->burn(picture, subtitle);
          }
          made->set(picture);
          return picture;
        });
      }
      for (QAbstractButton *key : down)
        key->setDown(false);
    }
    // Every second, the track up to now (for the sink to encode it while
    // the frames are made).
    if (frame % qint64(script_.fps) == 0 && !failure)
      failure = mixTrack(run.timeline.elapsedMs() * OfflineSoundPlayer::FramesPerMs);
    // Presses long shown are let go.
    std::erase_if(run.presses, [&](const Run::Press &p) {
      return p.atMs + PressShownMs < run.timeline.elapsedMs();
    });
    if (progress)
      progress(RenderProgress::Stage::Frames, frame - first + 1, total);
  });

  const auto playStart = std::chrono::steady_clock::now();
  const qint64 endMs = std::min(script_.endMs(), run.timeline.frameMs(first + total));
  for (size_t i = 0; i < script_.actions.size() && !failure; ++i) {
    const TripAction &a = script_.actions[i];
    // What comes after the cut's end is not played.
    if (a.atMs > endMs)
      break;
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
  times_->add(StageTimes::Stage::Playing, std::chrono::steady_clock::now() - playStart - inFrames);
  run.timeline.setFrameHandler({});
  run.timeline.setTickHandler({});
  keepMessages(run);
  if (failure)
    return failure;

  // Each speech as a subtitle, from its first to its last sample.
  const std::vector<OfflineSoundPlayer::Placed> placed = run.sound.placedSounds();
  qsizetype speech = 0;
  const qint64 videoMs = run.timeline.frameMs(first + total);
  for (const OfflineSoundPlayer::Placed &p : placed) {
    if (p.channel != OfflineSoundPlayer::SpeechChannel)
      continue;
    const QString text = speech < run.speechTexts.size() ? run.speechTexts.at(speech) : QString();
    ++speech;
    const qint64 start = p.startFrame / OfflineSoundPlayer::FramesPerMs;
    const qint64 end =
        std::min(videoMs, (p.startFrame + p.frames + OfflineSoundPlayer::FramesPerMs - 1) /
                              OfflineSoundPlayer::FramesPerMs);
    if (!text.trimmed().isEmpty() && p.frames > 0 && start < end)
      subtitles_.push_back({start, end, text.trimmed()});
  }
  chapters_ = run.chapters;
  // On the video's own time, from its first frame.
  const qint64 fromMs = run.timeline.frameMs(first);
  subtitles_ = TimedText::cut(subtitles_, fromMs, videoMs);
  chapters_ = TimedText::cut(chapters_, fromMs, videoMs);
  // Drawn in the picture, they are not written again.
  sink.setTimedText(setup_.frame.burnSubtitles ? std::vector<Subtitle>{} : subtitles_, chapters_);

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
  if (auto failed = mixTrack(trackEnd))
    return failed;
  if (auto failed = trackFile.close())
    return failed;
  if (stopRequested())
    return stoppedText();
  finishing(1);
  sink.setFinishProgress([&](int done) { finishing(1 + done); });
  std::optional<QString> finished;
  {
    StageTimes::Timer t(times_.get(), StageTimes::Stage::Finishing);
    finished = sink.finishWithTrack(trackFile.path());
  }
  sink.setFinishProgress({});
  if (!finished)
    finishing(int(std::size(Weights)));
  return finished;
}

} // namespace soratobi
