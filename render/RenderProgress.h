#pragma once

#include <QString>

namespace soratobi {

// The progress line of a render on standard error: a bar, the percentage,
// the frames done of all and the time left. On a terminal the line is
// redrawn in place (a carriage return before each, the rest of the line
// erased after); otherwise (a log, a
// pipe) a whole line is written at every further tenth of the work.
class RenderProgress {
public:
  static constexpr int BarWidth = 30;

  RenderProgress(qint64 totalFrames, bool terminal);

  // What to write now that done frames are done after elapsedMs of work:
  // empty when nothing changed enough to be shown. The last frame always
  // shows, and on a terminal ends the line.
  QString update(qint64 done, qint64 elapsedMs);

  // The line for done frames of all, without a line end: bar, percentage,
  // frames and the time left (estimated from the pace so far).
  static QString line(qint64 done, qint64 total, qint64 elapsedMs);
  // Seconds as m:ss, or h:mm:ss from an hour on.
  static QString clockText(qint64 seconds);

private:
  qint64 total_;
  bool terminal_;
  // The last percentage (terminal) or tenth (otherwise) shown; -1 none yet.
  int shown_ = -1;
  qint64 shownSecondsLeft_ = -1;
};

} // namespace soratobi
