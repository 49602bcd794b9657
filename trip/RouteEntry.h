#pragma once

#include "route/RouteTable.h"

#include <QString>
#include <QStringList>

#include <cstdint>

namespace soratobi {

// How Reset turns what was entered into the section, the folders and the
// file names it reads.
namespace RouteEntry {

constexpr int16_t FirstSection = 1;
constexpr int16_t LastSection = 300;

// SectionNo from the section digits: their numeric value (empty gives 0),
// with 0 taken as 1 and anything of 301 or more as 300.
int16_t sectionFromText(const QString &text);

// A folder from the options with its separator at the end, ready for a file
// name to be appended; an empty folder stays empty (the working folder). A
// "\" at the end, as the Windows tool wrote folders, becomes "/".
QString folderWithSeparator(const QString &folder);

// The digits chosen in the digit lists, left to right; a list without a
// choice gives an empty text and so contributes nothing.
QString joinListDigits(const QStringList &chosen);

// Route number as the ticket plug-in takes it: its numeric value, 0 for an
// empty or unreadable number.
int32_t routeNumberValue(const QString &routeNo);

// What a Reset changes before it knows whether the route loads: the entered
// route and section, the record count and the position.
struct TripState {
  QString routeNo;
  int16_t sectionNo = 0;
  int16_t stopCount = 0;
  int16_t curStop = 0;

  static TripState of(const RouteTable &table);
};

// After a failed load the entered route and section, the count and the
// position go back to what they were, so the board, the stepping and the
// information digits stay with the route the board shows. A load that had
// already replaced the table (a file of more than 301 records, whose first
// 301 were stored) keeps the new values, which belong to the new table.
void restoreAfterFailedLoad(RouteTable &table, RouteLoadCode code, const TripState &before);

// The message text of a failed load.
QString loadFailureText(const RouteLoadResult &result);

} // namespace RouteEntry

} // namespace soratobi
