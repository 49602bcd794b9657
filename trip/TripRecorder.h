#pragma once

#include "trip/TripScript.h"

#include <QtGlobal>

#include <vector>

namespace soratobi {

class Clock;

// Records the driver's presses as a trip script: each action at the time
// the clock says, in milliseconds from the start, and an "end" when the
// recording stops. The first Reset gives the script its route and section;
// a later Reset keeps its own only where they differ, so that the script
// reads as it would be written by hand.
class TripRecorder {
public:
  // Starts a new recording on clock, which must outlive it; whatever was
  // recorded before is dropped.
  void start(const Clock &clock);
  bool recording() const { return clock_ != nullptr; }

  // Keeps action at the time now; nothing while not recording. The panel
  // never presses "end": one given here is dropped, the stop makes it.
  void record(const TripAction &action);

  // Takes back the last action kept when it is of kind (a press that
  // turned out to do nothing).
  void dropLast(TripAction::Kind kind);

  // The script as stopping now would give it, the recording going on.
  TripScript script() const;
  // Ends the recording: the script with its "end" now. Nothing when not
  // recording.
  TripScript stop();

private:
  qint64 now() const;

  const Clock *clock_ = nullptr;
  qint64 startMs_ = 0;
  std::vector<TripAction> actions_;
};

} // namespace soratobi
