#pragma once

#include "common/Clock.h"
#include "route/Timetable.h"

#include <QtGlobal>

#include <optional>
#include <vector>

namespace soratobi {

// One trip of the timetable run on the board: at each stop's departure a
// step forward, and the next-stop announcement a set time after it. The
// run keeps its own trip clock, in milliseconds of the service day, moved
// by the program's monotonic clock times the speed; it presses nothing
// itself but answers which press is due, given where the board stands, so
// the driver's own presses count: a departure from a stop the board has
// already left is not stepped again, and one from a stop the board has
// gone back to steps from there.
class TimetableRun {
public:
  struct Settings {
    int speed = 1; // 1..60
    bool announce = true;
    int announceDelaySeconds = 10; // after the departure, in trip time
  };
  static constexpr int MaxSpeed = 60;
  // How long the lamp test of the Reset is given before the first
  // departure when a trip starts "now" (and in a video): the first
  // departure comes this long after the start at any speed.
  static constexpr qint64 LeadMs = 5000;

  enum class Press { StepForward, AnnounceNext };

  // One thing the trip does at a time of its own.
  struct Event {
    enum class Kind { Depart, Announce };
    Kind kind = Kind::Depart;
    qint64 tripMs = 0; // of the service day
    int index = 0;     // the trip's stop departed from (Announce: announcing index + 1)
  };
  // Every departure but the last stop's, each followed (with announcements)
  // by its announcement, which comes no later than the next arrival.
  static std::vector<Event> events(const TimetableTrip &trip, const Settings &settings);

  TimetableRun(TimetableTrip trip, Settings settings);

  // Starts the trip clock at tripMs when the monotonic clock reads
  // elapsedMs. Everything due before tripMs is caught up at once: the
  // departures step, the announcements are left out.
  void start(qint64 elapsedMs, qint64 tripMs);
  // Starts so that the first departure comes LeadMs after elapsedMs.
  void startNow(qint64 elapsedMs);

  void pause(qint64 elapsedMs);
  void resume(qint64 elapsedMs);
  bool paused() const { return paused_; }
  // The speed changes from now on; the trip clock does not jump.
  void setSpeed(int speed, qint64 elapsedMs);
  int speed() const { return settings_.speed; }

  qint64 tripMs(qint64 elapsedMs) const;
  // The monotonic time at which the next event is due, if any is left and
  // the run is not paused.
  std::optional<qint64> nextDueMs() const;
  // The monotonic time at which the trip reaches tripMs at the speed now
  // (for a trip clock on the board and for scheduling).
  qint64 elapsedAt(qint64 tripMs) const;

  // The press due at elapsedMs with the board at boardStop (0 first), if
  // any; call again until none is left. nextAnnouncementSteps tells whether
  // the announcement the next 送り plays is linked to a step: then the
  // departure presses 送り instead of the step (its linked step moves the
  // board) and no second announcement follows.
  std::optional<Press> due(qint64 elapsedMs, int boardStop, bool nextAnnouncementSteps);

  // Every event has been dealt with.
  bool finished() const { return next_ >= events_.size(); }
  const TimetableTrip &trip() const { return trip_; }

private:
  TimetableTrip trip_;
  Settings settings_;
  std::vector<Event> events_;
  size_t next_ = 0;
  std::vector<bool> announcedWithStep_; // by departure index
  qint64 catchUpBeforeMs_ = 0;
  // The trip clock: tripMs = baseTripMs_ + (elapsed - baseElapsedMs_) * speed.
  qint64 baseElapsedMs_ = 0;
  qint64 baseTripMs_ = 0;
  bool paused_ = false;
};

// The board clock during a timetable run: the trip's time of its service
// day; the monotonic time (the stop-name scroll's) stays base's.
class TripTimeClock : public Clock {
public:
  TripTimeClock(const Clock &base, QDate serviceDay, const TimetableRun &run)
      : base_(base), day_(serviceDay), run_(run) {}
  QDateTime now() const override {
    return QDateTime(day_, QTime(0, 0)).addMSecs(run_.tripMs(base_.elapsedMs()));
  }
  qint64 elapsedMs() const override { return base_.elapsedMs(); }

private:
  const Clock &base_;
  QDate day_;
  const TimetableRun &run_;
};

} // namespace soratobi
