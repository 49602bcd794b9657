/*
 * Builds the progress text and decides when it is worth writing. update() compares the new state
 * with what it last showed and returns either nothing or a text made by line(), which depends on
 * its arguments alone.
 */
#include "render/RenderProgress.h"

#include <algorithm>

namespace soratobi {

RenderProgress::RenderProgress(qint64 totalFrames, bool terminal)
    : total_(std::max<qint64>(0, totalFrames)), terminal_(terminal) {}

QString RenderProgress::clockText(qint64 seconds) {
  seconds = std::max<qint64>(0, seconds);
  // 3725 seconds give 1, 2 and 5, shown as 1:02:05; 75 seconds give 1:15.
  const qint64 h = seconds / 3600;
  const qint64 m = seconds / 60 % 60;
  const qint64 s = seconds % 60;
  const QString ss = QStringLiteral("%1").arg(s, 2, 10, QLatin1Char('0'));
  if (h > 0)
    return QStringLiteral("%1:%2:%3").arg(h).arg(m, 2, 10, QLatin1Char('0')).arg(ss);
  return QStringLiteral("%1:%2").arg(m).arg(ss);
}

namespace {

// Work of no frames counts as complete, which also avoids a division by zero.
int percentOf(qint64 done, qint64 total) {
  return total > 0 ? int(std::clamp<qint64>(done * 100 / total, 0, 100)) : 100;
}

// Rounded up to whole seconds, or -1 while there is no pace to go by. With 100 of 400 frames done
// in 2500 ms, 7500 ms are left, which gives 8.
qint64 secondsLeft(qint64 done, qint64 total, qint64 elapsedMs) {
  if (done <= 0)
    return -1;
  return ((total - done) * elapsedMs / done + 999) / 1000;
}

} // namespace

QString RenderProgress::line(qint64 done, qint64 total, qint64 elapsedMs) {
  // Clamping keeps filled within 0..BarWidth, so neither part of the bar gets a negative length.
  // 100 of 400 frames fill 7 of 30.
  done = std::clamp<qint64>(done, 0, std::max<qint64>(0, total));
  const int percent = percentOf(done, total);
  const int filled = total > 0 ? int(done * BarWidth / total) : BarWidth;
  const QString bar =
      QString(filled, QLatin1Char('#')) + QString(BarWidth - filled, QLatin1Char('-'));
  const qint64 left = secondsLeft(done, total, elapsedMs);
  const QString leftText = left < 0 ? QStringLiteral("--:--") : clockText(left);
  return QStringLiteral("[%1] %2 %  %3/%4 フレーム  残り %5")
      .arg(bar)
      .arg(percent, 3)
      .arg(done)
      .arg(total)
      .arg(leftText);
}

QString RenderProgress::update(qint64 done, qint64 elapsedMs) {
  const bool last = done >= total_;
  if (terminal_) {
    const int percent = percentOf(done, total_);
    const qint64 left = secondsLeft(done, total_, elapsedMs);
    if (!last && percent == shown_ && left == shownSecondsLeft_)
      return {};
    shown_ = percent;
    shownSecondsLeft_ = left;
    // Back to the line's start, and what a longer line before left beyond
    // this one erased.
    return QLatin1Char('\r') + line(done, total_, elapsedMs) + QStringLiteral("\x1b[K") +
           (last ? QStringLiteral("\n") : QString());
  }
  // Tenths round down: of 45 frames the fourth (8 %) writes nothing and the fifth (11 %) writes
  // the first line.
  const int tenth = percentOf(done, total_) / 10;
  if (tenth <= shown_ || (tenth == 0 && !last))
    return {};
  shown_ = tenth;
  return line(done, total_, elapsedMs) + QLatin1Char('\n');
}

} // namespace soratobi
