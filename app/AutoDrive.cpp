/*
 * Presses the panel's actions in the driver's place, from a timetable, a recorded track or gpsd's
 * reports. Each start ends the run before it, sets up its own source of presses, sends a Reset and
 * then polls. From there a single-shot timer leads back to poll(), which presses what is due and
 * sets the next wake-up, while gpsd's fixes also come in through the socket. end() is the one way
 * back to Idle: it gives the board its ordinary clock again and drops the run's objects.
 */
#include "app/AutoDrive.h"

#include "board/BoardWindow.h"
#include "panel/PanelActions.h"
#include "route/RouteTable.h"
#include "sound/Announcements.h"

#include <QTcpSocket>

namespace soratobi {

AutoDrive::AutoDrive(Services services, QObject *parent) : QObject(parent), svc_(services) {
  timer_.setSingleShot(true);
  connect(&timer_, &QTimer::timeout, this, &AutoDrive::poll);
}

AutoDrive::~AutoDrive() {
  if (tripClock_)
    svc_.board.setClock(svc_.clock);
}

std::optional<qint64> AutoDrive::tripMs() const {
  if (mode_ != Mode::Timetable || !run_)
    return std::nullopt;
  return run_->tripMs(svc_.clock.elapsedMs());
}

bool AutoDrive::resetTo(const QString &routeNo, int section) {
  TripAction reset;
  reset.kind = TripAction::Kind::Reset;
  reset.route = routeNo;
  reset.section = section;
  return svc_.actions.press(reset);
}

void AutoDrive::runTimetable(const TimetableTrip &trip, const TimetableRun::Settings &settings,
                             Start start, const QString &routeNo, int section) {
  stop();
  run_ = std::make_unique<TimetableRun>(trip, settings);
  const QDateTime wall = svc_.clock.now();
  QDate serviceDay = wall.date();
  if (start == Start::OnTheClock) {
    // Example with Day as 86400 seconds: a trip arriving last at 24:30 (88200 s), started at 00:10
    // (600 s), gives 87000, which is not past 88200, so the trip clock starts at 24:10 of
    // yesterday's service day. At 00:40 the sum is 88800 and today's date stays.
    qint64 ofDay = wall.time().msecsSinceStartOfDay();
    // After midnight, a trip of the day before that runs past 24:00.
    if (trip.lastArrival() >= ServiceTime::Day &&
        ofDay + qint64(ServiceTime::Day) * 1000 <= qint64(trip.lastArrival()) * 1000) {
      ofDay += qint64(ServiceTime::Day) * 1000;
      serviceDay = serviceDay.addDays(-1);
    }
    run_->start(svc_.clock.elapsedMs(), ofDay);
  } else {
    run_->startNow(svc_.clock.elapsedMs());
  }
  mode_ = Mode::Timetable;
  paused_ = false;
  tripClock_ = std::make_unique<TripTimeClock>(svc_.clock, serviceDay, *run_);
  svc_.board.setClock(*tripClock_);
  if (!resetTo(routeNo, section)) {
    end(QStringLiteral("リセットできないため、時刻表運行を始められません"));
    return;
  }
  poll();
}

void AutoDrive::startFollowing(const PositionFollower::Settings &settings,
                               const std::vector<StopPlace> &stops) {
  std::vector<std::optional<GeoPoint>> places;
  places.reserve(stops.size());
  // One entry for each stop, empty where it has no place, so that indexes into places stay those
  // of the route's stops.
  for (const StopPlace &s : stops)
    places.push_back(s.placed ? std::optional(GeoPoint{s.latitude, s.longitude}) : std::nullopt);
  follower_ = std::make_unique<PositionFollower>(std::move(places), settings);
  paused_ = false;
  startedMs_ = svc_.clock.elapsedMs();
  setFixLost(false);
}

// Before the first fix the wait counts from startedMs_. In a track's lead time that lies ahead of
// now, so the difference is negative and nothing is lost yet.
bool AutoDrive::lostAt(qint64 now) const {
  const qint64 last = follower_ && follower_->position() ? follower_->position()->atMs : startedMs_;
  return now - last >= PositionFollower::LostFixMs;
}

void AutoDrive::followTrack(Track track, int speed, const PositionFollower::Settings &settings,
                            const std::vector<StopPlace> &stops, const QString &routeNo,
                            int section) {
  stop();
  startFollowing(settings, stops);
  playback_ = std::make_unique<TrackPlayback>(std::move(track), speed);
  mode_ = Mode::Track;
  if (!resetTo(routeNo, section)) {
    end(QStringLiteral("リセットできないため、走行記録を再生できません"));
    return;
  }
  // The first fix comes as long after the Reset as a trip's first
  // departure does, as in a video.
  playStartMs_ = svc_.clock.elapsedMs() + TimetableRun::LeadMs;
  // Moved on from the value startFollowing() set, or the lead time would count towards a lost fix.
  startedMs_ = playStartMs_;
  poll();
}

void AutoDrive::followGpsd(const QString &host, quint16 port,
                           const PositionFollower::Settings &settings,
                           const std::vector<StopPlace> &stops, const QString &routeNo,
                           int section) {
  stop();
  startFollowing(settings, stops);
  mode_ = Mode::Gpsd;
  if (!resetTo(routeNo, section)) {
    end(QStringLiteral("リセットできないため、現在位置で運行できません"));
    return;
  }
  gpsd_ = std::make_unique<QTcpSocket>();
  connect(gpsd_.get(), &QTcpSocket::connected, this,
          [this] { gpsd_->write(Gpsd::watchCommand()); });
  connect(gpsd_.get(), &QTcpSocket::readyRead, this, &AutoDrive::readGpsd);
  // The message is put together before end() runs, as end() gives up the socket that errorString()
  // is read from.
  connect(gpsd_.get(), &QTcpSocket::errorOccurred, this, [this, host, port] {
    end(QStringLiteral("gpsd (%1:%2) に接続できません: %3")
            .arg(host)
            .arg(port)
            .arg(gpsd_->errorString()));
  });
  gpsd_->connectToHost(host, port);
  poll();
}

void AutoDrive::readGpsd() {
  if (!gpsd_)
    return;
  gpsdLine_ += gpsd_->readAll();
  for (;;) {
    const qsizetype nl = gpsdLine_.indexOf('\n');
    if (nl < 0) {
      if (gpsdLine_.size() > Gpsd::MaxLine)
        gpsdLine_.clear(); // a line longer than any report: dropped
      return;
    }
    const QByteArray line = gpsdLine_.left(nl);
    gpsdLine_.remove(0, nl + 1);
    // While paused the reports are still read and thrown away, so resuming does not replay old
    // positions.
    if (paused_)
      continue;
    if (const std::optional<GeoPoint> p = Gpsd::position(line))
      takeFix(*p, svc_.clock.elapsedMs());
    if (!gpsd_)
      return; // the run ended with that fix
  }
}

void AutoDrive::pause() {
  if (!running() || paused_)
    return;
  paused_ = true;
  pausedAtMs_ = svc_.clock.elapsedMs();
  if (run_)
    run_->pause(pausedAtMs_);
  timer_.stop();
}

void AutoDrive::resume() {
  if (!running() || !paused_)
    return;
  paused_ = false;
  const qint64 now = svc_.clock.elapsedMs();
  if (run_)
    run_->resume(now);
  // The play start moves by the length of the pause: paused at 5000 and resumed at 8000, it moves
  // 3000 later, and the track goes on from the same point. Without a track the value is not read.
  playStartMs_ += now - pausedAtMs_;
  poll();
}

// Does nothing when idle, so the starts can call it unconditionally and no finished() is sent
// without a run.
void AutoDrive::stop() {
  if (!running())
    return;
  end(QStringLiteral("自動運行を終了しました"));
}

void AutoDrive::end(const QString &text) {
  timer_.stop();
  if (tripClock_)
    svc_.board.setClock(svc_.clock);
  if (gpsd_) {
    // Disconnected first, so that aborting cannot call back into this object. end() may itself be
    // running inside one of the socket's signals, hence deleteLater() and not an immediate delete.
    gpsd_->disconnect(this);
    gpsd_->abort();
    gpsd_.release()->deleteLater();
  }
  gpsdLine_.clear();
  // Set before finished() goes out, so a listener already sees running() as false.
  mode_ = Mode::Idle;
  paused_ = false;
  setFixLost(false);
  emit finished(text);
  tripClock_.reset();
  run_.reset();
  follower_.reset();
  playback_.reset();
}

bool AutoDrive::nextAnnouncementSteps() const {
  const Announcements *a = svc_.announcements;
  return a && a->linkFlag(a->position() + 1) == 1;
}

void AutoDrive::schedule(std::optional<qint64> at) {
  if (!at || !running() || paused_) {
    timer_.stop();
    return;
  }
  // A moment already past gives 0 and fires as soon as the event loop runs. A wait of five hours
  // is cut to one; that poll then schedules the rest.
  timer_.start(int(std::clamp<qint64>(*at - svc_.clock.elapsedMs(), 0, 3600000)));
}

void AutoDrive::poll() {
  if (!running() || paused_)
    return;
  const qint64 now = svc_.clock.elapsedMs();
  if (mode_ == Mode::Timetable)
    pollTimetable(now);
  else
    pollPosition(now);
}

void AutoDrive::pollTimetable(qint64 now) {
  // During the Reset's lamp test nothing is taken: asked again shortly.
  if (!svc_.actions.isEnabled(TripAction::Kind::StepForward)) {
    schedule(now + 100);
    return;
  }
  while (run_) {
    // The stop and the link flag are read again each round, because the press before may have
    // changed them. Everything overdue at now goes out in this loop, and should a press end the
    // run, the loop condition catches it.
    const std::optional<TimetableRun::Press> p =
        run_->due(now, svc_.route.currentStop, nextAnnouncementSteps());
    if (!p)
      break;
    svc_.actions.press(*p == TimetableRun::Press::StepForward ? TripAction::Kind::StepForward
                                                              : TripAction::Kind::AnnounceNext);
  }
  if (!run_)
    return;
  // Every departure done, the trip ends on its arrival at the last stop.
  if (run_->finished()) {
    const qint64 arrival = run_->elapsedAt(qint64(run_->trip().lastArrival()) * 1000);
    if (now >= arrival) {
      end(QStringLiteral("便 %1 の時刻表運行が終わりました").arg(run_->trip().id));
      return;
    }
    schedule(arrival);
    return;
  }
  schedule(run_->nextDueMs());
}

void AutoDrive::pollPosition(qint64 now) {
  if (playback_) {
    for (const Fix &f : playback_->due(now - playStartMs_)) {
      takeFix(f.at, now);
      if (!playback_)
        return;
    }
  }
  if (!follower_)
    return;
  setFixLost(lostAt(now));
  if (playback_ && playback_->finished()) {
    end(QStringLiteral("走行記録の再生が終わりました"));
    return;
  }
  std::optional<qint64> next;
  if (playback_)
    next = playStartMs_ + *playback_->nextDueMs();
  // Woken when the fix would count as lost.
  const qint64 lostFrom = (follower_->position() ? follower_->position()->atMs : startedMs_) +
                          PositionFollower::LostFixMs;
  // With a fix due at 12000 and the loss at 10000, it wakes at 10000. Once the fix is lost, a
  // track waits for its next fix alone, and gpsd is looked at again every second.
  if (lostFrom > now)
    next = next ? std::min(*next, lostFrom) : lostFrom;
  else if (!playback_)
    next = now + 1000;
  schedule(next);
}

void AutoDrive::takeFix(const GeoPoint &p, qint64 now) {
  if (!follower_)
    return;
  follower_->feed(Fix{now, p});
  setFixLost(lostAt(now));
  if (!svc_.actions.isEnabled(TripAction::Kind::StepForward))
    return; // the lamp test: the next fix carries on
  // One fix may call for several presses, and each can change the stop that due() is asked about.
  // Eight is the bound for one fix; what remains waits for the next.
  for (int guard = 0; guard < 8 && follower_; ++guard) {
    const std::optional<PositionFollower::Press> press = follower_->due(svc_.route.currentStop);
    if (!press)
      break;
    const TripAction::Kind kind =
        *press == PositionFollower::Press::StepForward ? TripAction::Kind::StepForward
        : *press == PositionFollower::Press::StepBack  ? TripAction::Kind::StepBack
                                                       : TripAction::Kind::AnnounceNext;
    const int stop = svc_.route.currentStop;
    const int announcement = svc_.announcements ? svc_.announcements->position() : 0;
    // A press not taken, or one that moved nothing: the next fix carries on.
    if (!svc_.actions.press(kind) ||
        (svc_.route.currentStop == stop &&
         (svc_.announcements ? svc_.announcements->position() : 0) == announcement))
      break;
  }
}

void AutoDrive::setFixLost(bool lost) {
  if (lost == fixLost_)
    return;
  fixLost_ = lost;
  emit fixLostChanged(lost);
}

} // namespace soratobi
