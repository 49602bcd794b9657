/*
 * Works out a board update as a list of cell writes without touching the board, and forms the
 * ticket's date and time texts. plan adds the fares first and the information digits after them,
 * so a digit sharing a fare's cell comes later and wins. The first failure ends the plan and
 * leaves the earlier writes in it.
 */
#include "trip/FareUpdate.h"

#include <limits>

namespace soratobi {

namespace FareUpdate {

namespace {

bool isCell(int cell) { return cell >= 0 && cell <= FareCells; }

} // namespace

QString overflowText() { return QStringLiteral("オーバーフローしました。"); }
QString indexText() { return QStringLiteral("インデックスが有効範囲にありません。"); }

// The double is formed in int so that it can be compared with the 16-bit limits: 16383 gives
// 32766, while 16384 would give 32768 and yields no value.
std::optional<int16_t> lateNightFare(int16_t v) {
  if (v == -1)
    return v;
  const int doubled = 2 * int(v);
  if (doubled < std::numeric_limits<int16_t>::min() ||
      doubled > std::numeric_limits<int16_t>::max())
    return std::nullopt;
  return int16_t(doubled);
}

Plan plan(const RouteStop &entry, int n, int sectionNo, const QString &routeNo, bool lateNight,
          const InfoDigits &info) {
  Plan p;
  if (n < 1 || n > 301) {
    p.failure = indexText();
    return p;
  }
  // A section below 1 starts at cell 1, and one above 40 writes no fares. If doubling fails at
  // cell 7 after a start at 5, the writes for cells 5 and 6 remain.
  for (int i = std::max(1, sectionNo); i <= FareCells; ++i) {
    int16_t v = entry.fare(i);
    if (lateNight) {
      const std::optional<int16_t> d = lateNightFare(v);
      if (!d) {
        p.failure = overflowText();
        return p;
      }
      v = *d;
    }
    p.writes.append({i, QVariant(v)});
  }

  // The combos' choice + 1 is the cell; no choice gives the hidden cell 0.
  auto add = [&p](int choice, QVariant value) {
    // Choice -1 gives cell 0 and 39 gives cell 40; 40 or more fails.
    const int cell = choice + 1;
    if (!isCell(cell)) {
      p.failure = indexText();
      return false;
    }
    p.writes.append({cell, std::move(value)});
    return true;
  };
  if (info.showStopPos &&
      !add(info.stopPosCell, QVariant(int16_t(info.stopPosFromZero ? n - 1 : n))))
    return p;
  if (info.showTicketNo && !add(info.ticketNoCell, QVariant(entry.ticketNumber)))
    return p;
  if (info.showRouteNo && !add(info.routeNoCell, QVariant(routeNo)))
    return p;
  if (info.showDataColumn) {
    // Unlike a cell choice, a column choice of -1 is a failure here, since values count from 1.
    // The value is written undoubled even when lateNight is set.
    const int k = info.dataColumn + 1;
    if (k < 1 || k > RouteStop::FareCount) {
      p.failure = indexText();
      return p;
    }
    add(info.dataColumnCell, QVariant(entry.fare(k)));
  }
  return p;
}

QString systemDate(const QDate &today) { return today.toString(QStringLiteral("MM-dd-yyyy")); }

QString ticketDate(DateMode mode, const QDate &today, const QString &routeSetDate,
                   const QString &fixedDate) {
  switch (mode) {
  case DateMode::System: return systemDate(today);
  case DateMode::KeptAtRouteSet: return routeSetDate;
  case DateMode::Fixed: return fixedDate;
  }
  // Reached only by a mode outside the three enumerators.
  return fixedDate;
}

QString ticketTime(const QTime &now) { return now.toString(QStringLiteral("hh:mm:ss")); }

} // namespace FareUpdate

} // namespace soratobi
