#pragma once

#include "route/RouteStop.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariant>

#include <cstdint>
#include <optional>

namespace soratobi {

// The rules of one board update for a stop: which fare cell gets which
// value, in the order the cells are written, and the texts handed to the
// ticket preview. The trip controller applies the writes to the board's
// cells.
namespace FareUpdate {

constexpr int FareCells = 40;

// The information digits of the options ("情報用数字の設定"): the stop's
// position, its ticket number, the route number and one value column of the
// route file, each in a cell of its own. Cells and the data column are the
// 0-based list choices of the options (-1: none).
struct InfoDigits {
  bool showStopPos = false;
  bool stopPosFromZero = false; // "0から数える"
  int stopPosCell = 0;
  bool showTicketNo = false;
  int ticketNoCell = 0;
  bool showRouteNo = false;
  int routeNoCell = 0;
  bool showDataColumn = false;
  int dataColumnCell = 0;
  int dataColumn = 0; // value k = choice + 1
};

struct CellWrite {
  int cell;       // 0..40; 0 is the board's hidden spare cell
  QVariant value; // a 16-bit number, or the route number as text
  bool operator==(const CellWrite &) const = default;
};

// The writes for entry n, and the failure that ended them early. On a
// failure the writes listed are the ones made before it; nothing after it
// is done.
struct Plan {
  QList<CellWrite> writes;
  std::optional<QString> failure; // the error's description
};

// The late-night fare: twice v in 16 bits, -1 kept as the "no fare" mark.
// No value when the double does not fit.
std::optional<int16_t> lateNightFare(int16_t v);

// The writes of one update: fares from sectionNo to 40 (doubled when
// lateNight), then the information digits, each over whatever its cell got.
Plan plan(const RouteStop &entry, int n, int sectionNo, const QString &routeNo, bool lateNight,
          const InfoDigits &info);

// The ticket's date by the date choice of the preview options.
enum class DateMode { System, KeptAtRouteSet, Fixed };
// mm-dd-yyyy, the form of the system dates.
QString systemDate(const QDate &today);
QString ticketDate(DateMode mode, const QDate &today, const QString &routeSetDate,
                   const QString &fixedDate);
// hh:mm:ss.
QString ticketTime(const QTime &now);

// The failure texts of the update.
QString overflowText();
QString indexText();

} // namespace FareUpdate

} // namespace soratobi
