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
// ticket preview. The panel applies the writes to the board's cells.
namespace FareUpdate {

constexpr int FareCells = 40;

// The information digits of the options ("情報用数字の設定"). Cells and the
// data column are the 0-based list choices of their combo boxes (-1: none).
struct InfoDigits {
  bool showStopPos = false;     // Check3(0)
  bool stopPosFromZero = false; // Check3(4) "0から数える"
  int stopPosCell = 0;          // Combo4(0)
  bool showTicketNo = false;    // Check3(1)
  int ticketNoCell = 0;         // Combo4(1)
  bool showRouteNo = false;     // Check3(2)
  int routeNoCell = 0;          // Combo4(2)
  bool showDataColumn = false;  // Check3(3)
  int dataColumnCell = 0;       // Combo4(3)
  int dataColumn = 0;           // Combo4(4): value k = choice + 1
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

// Step 1 and 2 of the update: fares from sectionNo to 40 (doubled when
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
