#pragma once

#include "common/Clock.h"
#include "route/Timetable.h"
#include "trip/PositionRules.h"
#include "trip/TimetableRun.h"
#include "trip/TrackFile.h"

#include <QObject>
#include <QString>
#include <QTimer>

#include <memory>
#include <optional>
#include <vector>

class QTcpSocket;

namespace soratobi {

class Announcements;
class BoardWindow;
class PanelActions;
class RouteTable;

// The board driven by itself: a trip of the timetable, a recorded track, or
// a live position from gpsd. Each presses what the driver would through
// the panel's actions (a Reset first, with the route and section given),
// so the driver's own presses still work and are taken into account. It
// wakes by its timer at the moment the next press is due on the clock it is
// given; poll() does the same at once (tests move a manual clock and poll).
class AutoDrive : public QObject {
  Q_OBJECT
public:
  struct Services {
    PanelActions &actions;
    const RouteTable &route;
    const Clock &clock;
    BoardWindow &board;
    Announcements *announcements = nullptr;
  };
  explicit AutoDrive(Services services, QObject *parent = nullptr);
  ~AutoDrive() override;

  enum class Start { OnTheClock, Now };
  // Runs trip: a Reset with routeNo and section now; OnTheClock, the trip
  // clock is the time of day (the trip's own time, at x1), and what is past
  // is caught up; Now, the first departure comes TimetableRun::LeadMs after
  // the Reset. The board clock shows the trip's time meanwhile.
  void runTimetable(const TimetableTrip &trip, const TimetableRun::Settings &settings, Start start,
                    const QString &routeNo, int section);
  // Follows a recorded track at its speed over the route's stop places,
  // its first fix TimetableRun::LeadMs after the Reset.
  void followTrack(Track track, int speed, const PositionFollower::Settings &settings,
                   const std::vector<StopPlace> &stops, const QString &routeNo, int section);
  // Follows gpsd's reports on host:port (loopback, as gpsd listens by
  // default).
  void followGpsd(const QString &host, quint16 port, const PositionFollower::Settings &settings,
                  const std::vector<StopPlace> &stops, const QString &routeNo, int section);

  enum class Mode { Idle, Timetable, Track, Gpsd };
  Mode mode() const { return mode_; }
  bool running() const { return mode_ != Mode::Idle; }
  // Pause and resume hold the timetable's trip clock or the track's play.
  void pause();
  void resume();
  bool paused() const { return paused_; }
  // Ends whatever drives the board; the board stays where it stands.
  void stop();

  // Presses what is due now and sets the timer for what comes next.
  void poll();
  // No position for PositionFollower::LostFixMs (following a position).
  bool fixLost() const { return fixLost_; }
  // The trip clock in milliseconds of the service day (a timetable run).
  std::optional<qint64> tripMs() const;

signals:
  void fixLostChanged(bool lost);
  // The run came to its end (the trip's last departure, the track's last
  // fix) or was stopped; text says which, in Japanese.
  void finished(const QString &text);

private:
  bool resetTo(const QString &routeNo, int section);
  void pollTimetable(qint64 now);
  void pollPosition(qint64 now);
  void takeFix(const GeoPoint &p, qint64 now);
  void setFixLost(bool lost);
  // No fix taken for PositionFollower::LostFixMs by now (counted from the
  // moment fixes were to begin).
  bool lostAt(qint64 now) const;
  bool nextAnnouncementSteps() const;
  void schedule(std::optional<qint64> at);
  void end(const QString &text);
  void startFollowing(const PositionFollower::Settings &settings,
                      const std::vector<StopPlace> &stops);
  void readGpsd();

  Services svc_;
  Mode mode_ = Mode::Idle;
  bool paused_ = false;
  QTimer timer_;
  std::unique_ptr<TimetableRun> run_;
  std::unique_ptr<TripTimeClock> tripClock_;
  std::unique_ptr<PositionFollower> follower_;
  std::unique_ptr<TrackPlayback> playback_;
  qint64 playStartMs_ = 0;
  qint64 pausedAtMs_ = 0;
  std::unique_ptr<QTcpSocket> gpsd_;
  QByteArray gpsdLine_;
  bool fixLost_ = false;
  qint64 startedMs_ = 0;
};

} // namespace soratobi
