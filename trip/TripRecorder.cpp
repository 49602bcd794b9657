/*
 * Collects actions stamped with the time since the start and builds a script from them on request.
 * The clock pointer set by start also marks that a recording runs. Building the script works on
 * copies and leaves the collected list alone, so it can be done at any moment; stop does it first
 * and only then lets go of clock and list.
 */
#include "trip/TripRecorder.h"

#include "common/Clock.h"

#include <algorithm>

namespace soratobi {

void TripRecorder::start(const Clock &clock) {
  clock_ = &clock;
  startMs_ = clock.elapsedMs();
  actions_.clear();
}

// Held at 0 or above, since the script reader refuses a negative time.
qint64 TripRecorder::now() const { return std::max<qint64>(0, clock_->elapsedMs() - startMs_); }

void TripRecorder::record(const TripAction &action) {
  if (!recording() || action.kind == TripAction::Kind::End)
    return;
  TripAction kept = action;
  kept.atMs = now();
  actions_.push_back(kept);
}

void TripRecorder::dropLast(TripAction::Kind kind) {
  if (!actions_.empty() && actions_.back().kind == kind)
    actions_.pop_back();
}

TripScript TripRecorder::script() const {
  TripScript script;
  if (!recording())
    return script;
  const auto firstReset = std::find_if(actions_.cbegin(), actions_.cend(), [](const auto &a) {
    return a.kind == TripAction::Kind::Reset;
  });
  if (firstReset != actions_.cend()) {
    script.route = firstReset->route.value_or(QString());
    script.section = firstReset->section.value_or(script.section);
  }
  // With the script's route "120", a Reset to "120" loses its own route and one to "45" keeps it.
  // The first Reset is treated the same way; TripScript::resolved fills the gaps again.
  for (TripAction a : actions_) {
    if (a.kind == TripAction::Kind::Reset) {
      // An empty route is no route of the script's: the Reset keeps it.
      if (a.route == script.route && !script.route.isEmpty())
        a.route.reset();
      if (a.section == script.section)
        a.section.reset();
    }
    script.actions.push_back(a);
  }
  TripAction end;
  end.kind = TripAction::Kind::End;
  end.atMs = now();
  script.actions.push_back(end);
  return script;
}

TripScript TripRecorder::stop() {
  TripScript recorded = script();
  clock_ = nullptr;
  actions_.clear();
  return recorded;
}

} // namespace soratobi
