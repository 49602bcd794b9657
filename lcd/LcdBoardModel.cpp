/*
 * Holds what the LCD board shows and works out from it the fare table, its page and the next
 * moment of change. Setters store their value and then call touch(), so a slot on changed() finds
 * the new state complete. For a new stop, setStopName() must come before setStopDetails(), because
 * it clears the details. fares() joins the cells, up to number 40, with the details' fares above
 * that, and the two page calls work on its length.
 */
#include "lcd/LcdBoardModel.h"

#include "common/Clock.h"

#include <algorithm>

namespace soratobi {

namespace {

// The late-night fare of the side file's fares: doubled; none when the
// double leaves the range of the board's numbers.
std::optional<int> doubled(int v) {
  // A negative value marks no fare and passes unchanged. 16383 gives 32766, but 16384 would give
  // 32768 and so gives none.
  if (v < 0)
    return v;
  if (2 * v > 32767)
    return std::nullopt;
  return 2 * v;
}

} // namespace

LcdBoardModel::LcdBoardModel(const Clock &clock, QObject *parent)
    : QObject(parent), clock_(clock) {}

qint64 LcdBoardModel::nowMs() const { return clock_.elapsedMs(); }

void LcdBoardModel::touch() { emit changed(); }

void LcdBoardModel::setCell(int cell, const QVariant &value) {
  if (cell < 1 || cell > Cells)
    return;
  // Even a text, which is not stored, brings back the trip screen after the start screen or a
  // clearing.
  if (screen_ != Screen::Trip)
    screen_ = Screen::Trip;
  // A text (the route number as information digits) is no fare.
  if (value.typeId() != QMetaType::QString) {
    bool ok = false;
    const int v = value.toInt(&ok);
    if (ok)
      cells_[cell] = v;
  }
  touch();
}

void LcdBoardModel::lightAllSegments() {
  screen_ = Screen::Start;
  // The name is copied, so it must be set before this call; a later setStopName() does not change
  // the start text.
  startText_ = stopName_;
  touch();
}

void LcdBoardModel::blankCells() {
  screen_ = Screen::Cleared;
  touch();
}

void LcdBoardModel::setStopName(const QString &name) {
  stopName_ = name;
  hasDetails_ = false;
  details_ = LcdStopDetails{};
  names_ = LcdStopNames::of(name, StopTranslations{});
  rotation_.start(names_, nowMs());
  tableShownAt_ = nowMs();
  touch();
}

void LcdBoardModel::setStopDetails(const LcdStopDetails &details) {
  details_ = details;
  hasDetails_ = true;
  const LcdStopNames names = LcdStopNames::of(stopName_, details.names);
  // The languages start their turns again only when the names differ, so details without new names
  // do not disturb the one being shown.
  if (names != names_) {
    names_ = names;
    rotation_.start(names_, nowMs());
  }
  touch();
}

void LcdBoardModel::stopClock() {
  clockRunning_ = false;
  touch();
}

void LcdBoardModel::resumeClock() {
  clockRunning_ = true;
  touch();
}

void LcdBoardModel::setRoute(const QString &routeNumber, const QString &destination) {
  routeNumber_ = routeNumber;
  destination_ = destination;
  touch();
}

void LcdBoardModel::setBrightness(int level) {
  brightness_ = std::clamp(level, 0, BrightnessLevels - 1);
  touch();
}

void LcdBoardModel::setChildColumnShown(bool shown) {
  childShown_ = shown;
  touch();
}

void LcdBoardModel::setNotice(const QString &text) {
  notice_ = text;
  touch();
}

void LcdBoardModel::setLanguageDwellMs(qint64 ms) {
  rotation_.setDwellMs(ms);
  touch();
}

void LcdBoardModel::setPageDwellMs(qint64 ms) {
  pageDwellMs_ = std::max<qint64>(1, ms);
  touch();
}

std::optional<QDateTime> LcdBoardModel::clockTime() const {
  if (!clockRunning_)
    return std::nullopt;
  return clock_.now();
}

QList<LcdFare> LcdBoardModel::fares() const {
  QList<LcdFare> out;
  if (screen_ != Screen::Trip)
    return out;
  const int first = hasDetails_ ? std::max(1, details_.firstTicket) : 1;
  const int last =
      hasDetails_ && details_.lastTicket > 0 ? details_.lastTicket : RouteSideFile::MaxTicketNumber;
  const bool night = hasDetails_ && details_.lateNight;
  auto add = [&](int k, int adultValue) {
    LcdFare f;
    f.ticket = k;
    if (adultValue >= 0)
      f.adult = adultValue;
    const auto given = details_.childFares.find(k);
    if (given != details_.childFares.end()) {
      f.child = night ? doubled(given->second) : given->second;
    } else if (f.adult) {
      // The rule on the day fare, doubled at night as the day fare is.
      f.child = night ? std::optional<int>(2 * childFareByRule(*f.adult / 2))
                      : std::optional<int>(childFareByRule(*f.adult));
    }
    if (!f.adult)
      f.child.reset();
    out << f;
  };
  for (const auto &[k, v] : cells_) {
    if (k >= first && k <= last)
      add(k, v);
  }
  if (hasDetails_) {
    for (const auto &[k, v] : details_.faresAbove40) {
      if (k > Cells && k >= first && k <= last) {
        const std::optional<int> shown = night ? doubled(v) : std::optional<int>(v);
        // -1 stands for a double that is out of range; add() then gives the line neither an adult
        // nor a child fare.
        add(k, shown.value_or(-1));
      }
    }
  }
  return out;
}

int LcdBoardModel::pageAt(int perPage) const {
  return FarePaging::pageAt(int(fares().size()), perPage, tableShownAt_, nowMs(), pageDwellMs_);
}

qint64 LcdBoardModel::nextChange(int perPage) const {
  const qint64 now = nowMs();
  QList<qint64> times{
      rotation_.nextChange(now),
      FarePaging::nextChange(int(fares().size()), perPage, tableShownAt_, now, pageDwellMs_)};
  if (clockRunning_ && screen_ == Screen::Trip) {
    const QTime t = clock_.now().time();
    // The time left to the next full minute: at 12:00:45.250 it is 60000 - 45250 = 14750 ms from
    // now.
    times << now + 60000 - (t.second() * 1000 + t.msec());
  }
  qint64 next = -1;
  for (qint64 t : times) {
    // Negative times mean that no change is due and are skipped; if nothing else is left, the
    // result stays -1.
    if (t >= 0 && (next < 0 || t < next))
      next = t;
  }
  return next;
}

} // namespace soratobi
