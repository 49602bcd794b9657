/*
 * Answers what the board shows at a given time, with no timers of its own. Language turns and fare
 * pages are both worked out by dividing the time since a start by a dwell time, so asking twice
 * for the same moment gives the same answer. The nextChange functions tell the caller when to ask
 * again, and TextFit settles how a text too wide for its band is narrowed or scrolled.
 */
#include "lcd/LcdRules.h"

#include <algorithm>
#include <cmath>

namespace soratobi {

int childFareByRule(int adult) { return RouteSideFile::childFareByRule(adult); }

LcdStopNames LcdStopNames::of(const QString &name, const StopTranslations &t) {
  return {name,        t.reading, t.english,
          t.chinese(), t.korean,  t.simplified.isEmpty() && !t.traditional.isEmpty()};
}

QString LcdStopNames::in(LcdLanguage language) const {
  switch (language) {
  case LcdLanguage::Japanese: return japanese;
  case LcdLanguage::English: return english;
  case LcdLanguage::Chinese: return chinese;
  case LcdLanguage::Korean: return korean;
  }
  return japanese;
}

LanguageRotation::LanguageRotation(qint64 dwellMs) : dwellMs_(std::max<qint64>(1, dwellMs)) {}

void LanguageRotation::setDwellMs(qint64 dwellMs) { dwellMs_ = std::max<qint64>(1, dwellMs); }

// Japanese stays in the list even without a name, so languages_ is never empty and at() can take
// front() or a remainder.
void LanguageRotation::start(const LcdStopNames &names, qint64 atMs) {
  startMs_ = atMs;
  languages_ = {LcdLanguage::Japanese};
  if (names.japanese.trimmed().isEmpty())
    return; // nothing to translate
  for (LcdLanguage l : {LcdLanguage::English, LcdLanguage::Chinese, LcdLanguage::Korean}) {
    if (!names.in(l).trimmed().isEmpty())
      languages_ << l;
  }
}

LcdLanguage LanguageRotation::at(qint64 ms) const {
  if (languages_.size() == 1 || ms <= startMs_)
    return languages_.front();
  // Started at 1000 with a dwell of 5000, the time 12000 is in turn 2, the third language if there
  // are three.
  const qint64 turn = (ms - startMs_) / dwellMs_;
  return languages_[qsizetype(turn % languages_.size())];
}

qint64 LanguageRotation::nextChange(qint64 ms) const {
  if (languages_.size() == 1)
    return -1;
  if (ms < startMs_)
    return startMs_ + dwellMs_;
  // Lies strictly after ms: at 11000 exactly, the turn that has just begun ends at 16000.
  return startMs_ + ((ms - startMs_) / dwellMs_ + 1) * dwellMs_;
}

qint64 LanguageRotation::shownSince(qint64 ms) const {
  if (languages_.size() == 1 || ms < startMs_)
    return startMs_;
  return startMs_ + (ms - startMs_) / dwellMs_ * dwellMs_;
}

int FarePaging::pageCount(int fares, int perPage) {
  if (fares <= 0 || perPage <= 0)
    return 1;
  // Rounds up: 50 fares at 42 a page give 91 / 42 = 2 pages.
  return (fares + perPage - 1) / perPage;
}

int FarePaging::pageAt(int fares, int perPage, qint64 startMs, qint64 ms, qint64 dwellMs) {
  const int pages = pageCount(fares, perPage);
  if (pages == 1 || ms <= startMs)
    return 0;
  return int(((ms - startMs) / std::max<qint64>(1, dwellMs)) % pages);
}

QString FarePaging::mark(int page, int pages) {
  if (pages <= 1)
    return {};
  return QStringLiteral("%1/%2").arg(page + 1).arg(pages);
}

qint64 FarePaging::nextChange(int fares, int perPage, qint64 startMs, qint64 ms, qint64 dwellMs) {
  if (pageCount(fares, perPage) == 1)
    return -1;
  dwellMs = std::max<qint64>(1, dwellMs);
  if (ms < startMs)
    return startMs + dwellMs;
  return startMs + ((ms - startMs) / dwellMs + 1) * dwellMs;
}

TextFit TextFit::of(double textWidth, double bandWidth, qint64 msShown, double pixelsPerSecond,
                    double minScale) {
  TextFit fit;
  if (textWidth <= bandWidth || textWidth <= 0 || bandWidth <= 0)
    return fit;
  fit.scale = bandWidth / textWidth;
  if (fit.scale >= minScale)
    return fit;
  // A text of 1000 in a band of 480 would need 0.48, so it stays at 0.6: 600 wide, plus a gap of
  // 160, for a period of 760.
  fit.scale = minScale;
  fit.scrolls = true;
  const double narrowed = textWidth * minScale;
  const double gap = bandWidth / 3;
  fit.period = narrowed + gap;
  const qint64 moving = msShown - PauseMs;
  if (moving > 0)
    fit.offset = std::fmod(double(moving) * pixelsPerSecond / 1000.0, fit.period);
  return fit;
}

} // namespace soratobi
