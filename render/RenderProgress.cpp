/*
 * Turns the steps done in a stage and the time elapsed into the text of a progress line. update()
 * maps the steps onto a fraction of the whole through the shares, decides from what it showed last
 * whether the change is worth writing, and only then has lineAt() build the text. That memory
 * belongs to the object, so one object serves one render, with its stages reported in order.
 */
#include "render/RenderProgress.h"

#include <QCoreApplication>
#include <algorithm>
#include <cmath>

namespace soratobi {

namespace {

class RenderText {
  Q_DECLARE_TR_FUNCTIONS(RenderText)
};

} // namespace

RenderProgress::Shares RenderProgress::sharesFor(bool video, bool autoTrip) {
  // Measured on the sample route 120 (a one-minute trip with an
  // announcement every 15 seconds, and its "auto" trip): the first playing
  // of an "auto" trip makes all its speech once; a video's finishing (the
  // sound track mixed and written, the encoder's last frames, the AAC
  // muxing) takes a third of a scripted render, a frame folder's next to
  // nothing.
  struct Row {
    bool video;
    bool autoTrip;
    Shares shares;
  };
  static constexpr Row Measured[] = {
      {true, false, {0.03, 0.65, 0.32}},
      {true, true, {0.30, 0.45, 0.25}},
      {false, false, {0.03, 0.95, 0.02}},
      {false, true, {0.16, 0.82, 0.02}},
  };
  for (const Row &row : Measured)
    if (row.video == video && row.autoTrip == autoTrip)
      return row.shares;
  // The rows hold all four pairs of the flags, so the loop has returned before this.
  return {0, 1, 0};
}

RenderProgress::RenderProgress(qint64 totalFrames, bool terminal, Shares shares)
    : total_(std::max<qint64>(0, totalFrames)), terminal_(terminal), shares_(shares) {}

QString RenderProgress::clockText(qint64 seconds) {
  seconds = std::max<qint64>(0, seconds);
  const qint64 h = seconds / 3600;
  const qint64 m = seconds / 60 % 60;
  const qint64 s = seconds % 60;
  const QString ss = QStringLiteral("%1").arg(s, 2, 10, QLatin1Char('0'));
  // 3725 seconds reads 1:02:05, while 125 seconds, without an hour, reads 2:05.
  if (h > 0)
    return QStringLiteral("%1:%2:%3").arg(h).arg(m, 2, 10, QLatin1Char('0')).arg(ss);
  return QStringLiteral("%1:%2").arg(m).arg(ss);
}

namespace {

// A stage without steps counts as complete, which also avoids dividing by zero.
double partOf(qint64 done, qint64 total) {
  return total > 0 ? std::clamp(double(done) / double(total), 0.0, 1.0) : 1.0;
}

// Rounded down, so that nearly done does not read as 100. The small addition makes up for binary
// fractions: 0.29 * 100 comes out just under 29 and would otherwise show 28.
int percentOf(double fraction) { return int(std::floor(fraction * 100.0 + 1e-9)); }

qint64 secondsLeft(double fraction, qint64 elapsedMs) {
  if (fraction <= 0)
    return -1;
  return qint64(std::ceil(double(elapsedMs) * (1.0 - fraction) / fraction / 1000.0 - 1e-9));
}

QString barOf(double fraction) {
  const int filled =
      std::clamp(int(fraction * RenderProgress::BarWidth + 1e-9), 0, RenderProgress::BarWidth);
  return QString(filled, QLatin1Char('#')) +
         QString(RenderProgress::BarWidth - filled, QLatin1Char('-'));
}

} // namespace

// A stage starts where the shares before it end: with shares 0.03, 0.65 and 0.32, half of the
// frames give 0.03 + 0.325 = 0.355.
double RenderProgress::fraction(Stage stage, qint64 done, qint64 total) const {
  const double part = partOf(done, total);
  switch (stage) {
  case Stage::Preparing: return std::min(1.0, shares_.preparing * part);
  case Stage::Frames: return std::min(1.0, shares_.preparing + shares_.frames * part);
  case Stage::Finishing:
    return std::min(1.0, shares_.preparing + shares_.frames + shares_.finishing * part);
  }
  return 0;
}

QString RenderProgress::line(qint64 done, qint64 total, qint64 elapsedMs) {
  return RenderProgress(total, false).lineAt(Stage::Frames, done, total, elapsedMs);
}

QString RenderProgress::lineAt(Stage stage, qint64 done, qint64 total, qint64 elapsedMs) const {
  const double f = fraction(stage, done, total);
  const qint64 left = secondsLeft(f, elapsedMs);
  const QString leftText = left < 0 ? QStringLiteral("--:--") : clockText(left);
  // Outside the frames stage, done and total count other steps, so the line shows none or all of
  // the frames instead.
  const qint64 frames = stage == Stage::Preparing ? 0
                        : stage == Stage::Finishing
                            ? total_
                            : std::clamp<qint64>(done, 0, std::max<qint64>(0, total));
  // The frames, once their number is known.
  QString doing =
      total_ > 0 || stage != Stage::Preparing
          ? QStringLiteral("  ") + RenderText::tr("%1/%2 frames").arg(frames).arg(total_)
          : QString();
  if (stage == Stage::Preparing)
    doing += QStringLiteral("  ") + RenderText::tr("preparing");
  else if (stage == Stage::Finishing)
    doing += QStringLiteral("  ") + RenderText::tr("finishing");
  return QStringLiteral("[%1] %2 %").arg(barOf(f)).arg(percentOf(f), 3) + doing +
         QStringLiteral("  ") + RenderText::tr("%1 left").arg(leftText);
}

bool RenderProgress::lastStep(Stage stage, qint64 done, qint64 total) const {
  if (stage == Stage::Finishing)
    return done >= total;
  return stage == Stage::Frames && shares_.finishing <= 0 && done >= total;
}

QString RenderProgress::update(Stage stage, qint64 done, qint64 total, qint64 elapsedMs) {
  const bool last = lastStep(stage, done, total);
  const double f = fraction(stage, done, total);
  if (terminal_) {
    const int percent = percentOf(f);
    const qint64 left = secondsLeft(f, elapsedMs);
    // The time left can change while the percentage stands still, so each of the three values
    // calls for a redraw.
    if (!last && percent == shown_ && left == shownSecondsLeft_ && stage == shownStage_)
      return {};
    shown_ = percent;
    shownSecondsLeft_ = left;
    shownStage_ = stage;
    // Back to the line's start, and what a longer line before left beyond
    // this one erased.
    return QLatin1Char('\r') + lineAt(stage, done, total, elapsedMs) + QStringLiteral("\x1b[K") +
           (last ? QStringLiteral("\n") : QString());
  }
  // Ten is kept for the last step. A jump from 20 % to 47 % writes one line, for tenth 4, and a
  // fraction that falls back writes nothing.
  const int tenth = last ? 10 : std::min(9, percentOf(f) / 10);
  if (tenth <= shown_ || tenth == 0)
    return {};
  shown_ = tenth;
  return lineAt(stage, done, total, elapsedMs) + QLatin1Char('\n');
}

} // namespace soratobi
