/*
 * Lays a timetable trip out as departures and announcements and answers them as presses once a
 * scaled trip clock reaches them. The clock is a pair of bases, trip time and monotonic time;
 * pausing, resuming and changing speed move the bases and leave the events alone. due() walks the
 * events with a cursor that only start() sets back, so an event is answered or skipped once per
 * start.
 */
#include "trip/TimetableRun.h"

#include <algorithm>

namespace soratobi {

std::vector<TimetableRun::Event> TimetableRun::events(const TimetableTrip &trip,
                                                      const Settings &settings) {
  std::vector<Event> out;
  const auto &t = trip.times;
  for (size_t k = 0; k + 1 < t.size(); ++k) {
    const qint64 departure = qint64(t[k].departure) * 1000;
    out.push_back(Event{Event::Kind::Depart, departure, int(k)});
    if (settings.announce) {
      const qint64 nextArrival = qint64(t[k + 1].arrival) * 1000;
      // With a departure at 100 s, a delay of 10 s and the next arrival at 105 s, this gives 105
      // s. The inner max keeps the upper bound from falling below the lower one, which std::clamp
      // requires.
      const qint64 at = std::clamp(departure + qint64(settings.announceDelaySeconds) * 1000,
                                   departure, std::max(departure, nextArrival));
      out.push_back(Event{Event::Kind::Announce, at, int(k)});
    }
  }
  return out;
}

TimetableRun::TimetableRun(TimetableTrip trip, Settings settings)
    : trip_(std::move(trip)), settings_(settings) {
  // At least 1, because elapsedAt divides by the speed.
  settings_.speed = std::clamp(settings_.speed, 1, MaxSpeed);
  events_ = events(trip_, settings_);
  announcedWithStep_.assign(trip_.times.size(), false);
}

void TimetableRun::start(qint64 elapsedMs, qint64 tripMs) {
  baseElapsedMs_ = elapsedMs;
  baseTripMs_ = tripMs;
  catchUpBeforeMs_ = tripMs;
  next_ = 0;
  paused_ = false;
  announcedWithStep_.assign(trip_.times.size(), false);
}

void TimetableRun::startNow(qint64 elapsedMs) {
  // The lead is monotonic time, so it is scaled: at speed 10 the trip clock starts 50 s before the
  // first departure.
  start(elapsedMs, qint64(trip_.firstDeparture()) * 1000 - LeadMs * settings_.speed);
}

qint64 TimetableRun::tripMs(qint64 elapsedMs) const {
  if (paused_)
    return baseTripMs_;
  return baseTripMs_ + (elapsedMs - baseElapsedMs_) * settings_.speed;
}

void TimetableRun::pause(qint64 elapsedMs) {
  if (paused_)
    return;
  baseTripMs_ = tripMs(elapsedMs);
  baseElapsedMs_ = elapsedMs;
  paused_ = true;
}

void TimetableRun::resume(qint64 elapsedMs) {
  if (!paused_)
    return;
  // Moving only this base drops the time spent paused from the trip clock.
  baseElapsedMs_ = elapsedMs;
  paused_ = false;
}

void TimetableRun::setSpeed(int speed, qint64 elapsedMs) {
  // Read before the speed changes, so that the time already run counts at the old speed. While
  // paused it gives the frozen time.
  baseTripMs_ = tripMs(elapsedMs);
  baseElapsedMs_ = elapsedMs;
  settings_.speed = std::clamp(speed, 1, MaxSpeed);
}

qint64 TimetableRun::elapsedAt(qint64 tripMs) const {
  // Rounded up, so that the trip clock has reached tripMs then.
  const qint64 ahead = std::max<qint64>(tripMs - baseTripMs_, 0);
  // At speed 10, 1001 ms ahead gives 101 ms; rounded down, 100 ms would wake the caller before the
  // event is due.
  return baseElapsedMs_ + (ahead + settings_.speed - 1) / settings_.speed;
}

std::optional<qint64> TimetableRun::nextDueMs() const {
  if (paused_ || finished())
    return std::nullopt;
  return elapsedAt(events_[next_].tripMs);
}

std::optional<TimetableRun::Press> TimetableRun::due(qint64 elapsedMs, int boardStop,
                                                     bool nextAnnouncementSteps) {
  const qint64 now = tripMs(elapsedMs);
  while (next_ < events_.size() && events_[next_].tripMs <= now) {
    // The cursor moves on before the event is judged, so a skipped one does not come up again.
    const Event e = events_[next_++];
    const size_t k = size_t(e.index);
    const bool caughtUp = e.tripMs < catchUpBeforeMs_;
    if (e.kind == Event::Kind::Depart) {
      if (boardStop > trip_.times[k].stop)
        continue; // the board has already left this stop
      // A departure being caught up steps plainly, since pressing the announcement would also play
      // it.
      if (settings_.announce && !caughtUp && nextAnnouncementSteps) {
        announcedWithStep_[k] = true;
        return Press::AnnounceNext;
      }
      return Press::StepForward;
    }
    // The announcement is for stop k + 1, so it plays only with the board standing there and not
    // after it already played with the step.
    if (caughtUp || announcedWithStep_[k] || boardStop != trip_.times[k + 1].stop)
      continue;
    return Press::AnnounceNext;
  }
  return std::nullopt;
}

} // namespace soratobi
