/*
 * Follows a vehicle along its stops and decides which button press its position calls for. feed()
 * filters incoming fixes into position_, and due() compares that position with the stops around
 * the one on the board, returning at most one press a call. It remembers the stop stood at and the
 * last one announced, so staying in place does not repeat a press. The caller must pass the
 * board's current stop each time.
 */
#include "trip/PositionRules.h"

#include <cmath>

namespace soratobi {

double distanceMetres(GeoPoint a, GeoPoint b) {
  constexpr double EarthRadius = 6371008.8;
  constexpr double Radian = M_PI / 180.0;
  const double lat1 = a.latitude * Radian, lat2 = b.latitude * Radian;
  const double dLat = lat2 - lat1;
  const double dLon = (b.longitude - a.longitude) * Radian;
  // The haversine formula, which stays accurate for the short distances between stops.
  const double h = std::sin(dLat / 2) * std::sin(dLat / 2) +
                   std::cos(lat1) * std::cos(lat2) * std::sin(dLon / 2) * std::sin(dLon / 2);
  // Rounding can lift the root slightly above 1, where asin would give NaN.
  return 2 * EarthRadius * std::asin(std::min(1.0, std::sqrt(h)));
}

PositionFollower::PositionFollower(std::vector<std::optional<GeoPoint>> stops, Settings settings)
    : stops_(std::move(stops)), settings_(settings) {}

// Returns whether the fix was accepted. A single far jump is held back; a second fix near it
// confirms the move. With jumpMetres at 500, a fix 2000 m away is held, and one 100 m from that is
// taken.
bool PositionFollower::feed(const Fix &fix) {
  const auto take = [&] {
    position_ = fix;
    heldJump_.reset();
    return true;
  };
  if (!position_ || distanceMetres(position_->at, fix.at) <= settings_.jumpMetres)
    return take();
  if (heldJump_ && distanceMetres(heldJump_->at, fix.at) <= settings_.jumpMetres)
    return take();
  heldJump_ = fix;
  return false;
}

// Age counts from the last accepted fix, so held jumps do not keep the position alive.
bool PositionFollower::lost(qint64 nowMs) const {
  return !position_ || nowMs - position_->atMs >= LostFixMs;
}

// Gives no distance for a stop without a place or an index out of range, including the -1 that
// standingAt_ uses for "none".
std::optional<double> PositionFollower::distanceTo(int stop) const {
  if (!position_ || stop < 0 || stop >= int(stops_.size()) || !stops_[size_t(stop)])
    return std::nullopt;
  return distanceMetres(position_->at, *stops_[size_t(stop)]);
}

std::optional<PositionFollower::Press> PositionFollower::due(int boardStop) {
  if (!position_)
    return std::nullopt;
  const double r = settings_.stepMetres;
  const auto within = [&](const std::optional<double> &d, double limit) {
    return d && *d <= limit;
  };

  // On the first call with a position, the vehicle may already be at the board's stop; noting that
  // keeps StepBack from being considered while it stays there.
  if (!seenFirst_) {
    seenFirst_ = true;
    if (within(distanceTo(boardStop), r))
      standingAt_ = boardStop;
  }
  // Out of the circle of the stop it stood at.
  if (standingAt_ >= 0 && !within(distanceTo(standingAt_), r))
    standingAt_ = -1;

  const int count = int(stops_.size());
  const int next = boardStop + 1;
  if (next < count) {
    const std::optional<double> dNext = distanceTo(next);
    // announcedFor_ only rises here, so going back and forth does not announce a stop twice. A
    // step due at the same moment waits for the next call.
    if (settings_.announce && announcedFor_ < next && within(dNext, settings_.announceMetres)) {
      announcedFor_ = next;
      return Press::AnnounceNext;
    }
    // Reached: the stop it stood at, if still near, must be the farther.
    const std::optional<double> dStanding = distanceTo(standingAt_);
    if (within(dNext, r) && (standingAt_ < 0 || !dStanding || *dNext < *dStanding)) {
      standingAt_ = next;
      return Press::StepForward;
    }
    // Passed without stopping: nearer to the stop after it than that stop
    // itself lies (or, for a stop without a place, at the stop after it).
    if (next + 1 < count) {
      const std::optional<double> dAfter = distanceTo(next + 1);
      bool passed = false;
      if (!stops_[size_t(next)]) {
        passed = within(dAfter, r);
      } else if (dAfter && stops_[size_t(next) + 1] && !within(dNext, r)) {
        // With stops 400 m apart, 250 m from the next and 180 m from the one after counts as
        // passed; at 450 m from the one after it would not.
        const double gap = distanceMetres(*stops_[size_t(next)], *stops_[size_t(next) + 1]);
        passed = *dAfter < *dNext && *dAfter < gap;
      }
      if (passed) {
        // The vehicle is not at the stop it passed, so none is recorded.
        standingAt_ = -1;
        return Press::StepForward;
      }
    }
  }
  // Gone back to the stop before.
  if (boardStop >= 1 && standingAt_ != boardStop) {
    const std::optional<double> dBefore = distanceTo(boardStop - 1);
    const std::optional<double> dBoard = distanceTo(boardStop);
    if (within(dBefore, r) && (!dBoard || *dBefore < *dBoard)) {
      standingAt_ = boardStop - 1;
      return Press::StepBack;
    }
  }
  return std::nullopt;
}

} // namespace soratobi
