#pragma once

#include <QtGlobal>

#include <optional>
#include <vector>

namespace soratobi {

struct GeoPoint {
  double latitude = 0;
  double longitude = 0;
};

// The distance along the earth's surface, in metres (a sphere of the
// earth's mean radius: plenty for stops metres apart).
double distanceMetres(GeoPoint a, GeoPoint b);

// One position of the bus: where, and when (milliseconds on the source's
// own clock).
struct Fix {
  qint64 atMs = 0;
  GeoPoint at;
};

// The board following the bus's position along the route's stops (the
// rules and their drawing are in docs/position-rules.md):
// - a fix farther than jumpMetres from the last one taken is held back; the
//   next fix takes it if it lies within jumpMetres of it (the bus did move),
//   else it is dropped as a jump of the receiver;
// - within announceMetres of the stop after the board's, the next-stop
//   announcement plays, once for that stop;
// - within stepMetres of it, the board steps to it; standing there, it does
//   not step again until the bus has left that stop's circle;
// - nearer to the stop after it than that stop itself lies, outside its
//   circle, the stop was passed without stopping: the board steps all the
//   same;
// - back within stepMetres of the stop before the board's (having left the
//   board's own), the board steps back; short of it, it holds.
class PositionFollower {
public:
  struct Settings {
    double stepMetres = 30;
    double announceMetres = 300;
    double jumpMetres = 200;
    bool announce = true;
  };
  // A position unknown for this long is a lost fix.
  static constexpr qint64 LostFixMs = 10000;

  enum class Press { StepForward, StepBack, AnnounceNext };

  // stops: the route's stops by their number on the board (0 first); one
  // without a place is never reached, only passed.
  PositionFollower(std::vector<std::optional<GeoPoint>> stops, Settings settings);

  // Takes a fix (or holds it back as a jump); true when it was taken.
  bool feed(const Fix &fix);
  // The press the last fix asks for with the board at boardStop, if any;
  // the caller presses it and asks again (with the board where it stands
  // then) until none is left, or stops when a press is not taken.
  std::optional<Press> due(int boardStop);

  // No fix taken for LostFixMs by nowMs (on the source's clock), or none
  // yet.
  bool lost(qint64 nowMs) const;
  std::optional<Fix> position() const { return position_; }

private:
  std::optional<double> distanceTo(int stop) const;

  std::vector<std::optional<GeoPoint>> stops_;
  Settings settings_;
  std::optional<Fix> position_;
  std::optional<Fix> heldJump_;
  int standingAt_ = -1; // the stop whose circle the bus has not left since it stepped there
  int announcedFor_ = -1;
  bool seenFirst_ = false;
};

} // namespace soratobi
