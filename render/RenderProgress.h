#pragma once

#include <QString>

namespace soratobi {

// The progress line of a render on standard error: a bar, the percentage of
// the whole work, what is being done and the time left. The work is the
// preparation (the settings, an "auto" trip played through once with its
// speech), the frames, and the finishing (the sound track mixed, the
// encoder's last frames and the muxing), each a share of the whole; the
// time left is the pace so far over what remains, so 100 % shows only when
// the output is complete. On a terminal the line is redrawn in place (a
// carriage return before each, the rest of the line erased after) from the
// first moment on; otherwise (a log, a pipe) a whole line is written at
// every further tenth of the work.
class RenderProgress {
public:
  static constexpr int BarWidth = 30;

  enum class Stage { Preparing, Frames, Finishing };

  // How much of the whole each stage is; together 1.
  struct Shares {
    double preparing = 0;
    double frames = 1;
    double finishing = 0;
  };
  // The shares of a render: a video's finishing (encoder and muxing) weighs
  // more than a frame folder's; an "auto" trip is played through first.
  static Shares sharesFor(bool video, bool autoTrip);

  RenderProgress(qint64 totalFrames, bool terminal, Shares shares);
  // The frames alone.
  RenderProgress(qint64 totalFrames, bool terminal)
      : RenderProgress(totalFrames, terminal, Shares{0, 1, 0}) {}

  // What to write now that done of total steps of stage are done after
  // elapsedMs of work: empty when nothing changed enough to be shown. The
  // end of the finishing (the frames where there is no finishing) always
  // shows, and on a terminal ends the line.
  QString update(Stage stage, qint64 done, qint64 total, qint64 elapsedMs);
  // The frames stage: done frames of all.
  QString update(qint64 done, qint64 elapsedMs) {
    return update(Stage::Frames, done, total_, elapsedMs);
  }
  // The part of the whole done, 0..1.
  double fraction(Stage stage, qint64 done, qint64 total) const;

  // The line for done frames of all, without a line end: bar, percentage,
  // frames and the time left (estimated from the pace so far).
  static QString line(qint64 done, qint64 total, qint64 elapsedMs);
  // Seconds as m:ss, or h:mm:ss from an hour on.
  static QString clockText(qint64 seconds);

private:
  QString lineAt(Stage stage, qint64 done, qint64 total, qint64 elapsedMs) const;
  bool lastStep(Stage stage, qint64 done, qint64 total) const;

  qint64 total_;
  bool terminal_;
  Shares shares_;
  // The last percentage (terminal) or tenth (otherwise) shown; -1 none yet.
  int shown_ = -1;
  qint64 shownSecondsLeft_ = -1;
  Stage shownStage_ = Stage::Preparing;
};

} // namespace soratobi
