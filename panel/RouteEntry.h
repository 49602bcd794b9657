#pragma once

#include "route/RouteTable.h"

#include <QString>
#include <QStringList>

#include <cstdint>

// How Reset turns what was entered into the section, the folders and the
// file names it reads.
namespace RouteEntry {

constexpr int16_t FirstSection = 1;
constexpr int16_t LastSection = 300;

// SectionNo from the section digits: their numeric value (empty gives 0),
// with 0 taken as 1 and anything of 301 or more as 300.
int16_t sectionFromText(const QString &text);

// A folder from the options with its separator at the end, ready for a file
// name to be appended; an empty folder stays empty (the working folder).
QString folderWithSeparator(const QString &folder);

// The digits chosen in the digit lists, left to right; a list without a
// choice gives an empty text and so contributes nothing.
QString joinListDigits(const QStringList &chosen);

// Route number as the ticket plug-in takes it: its numeric value, 0 for an
// empty or unreadable number.
int32_t routeNumberValue(const QString &routeNo);

// After a failed load: the count and position go back to what they were
// unless the load had already replaced the table (a file of more than 301
// records, whose first 301 were stored), so stepping keeps to the route the
// board shows.
void keepPositionAfterFailedLoad(RouteTable &table, RouteLoadCode code, int16_t stopCountBefore,
                                 int16_t curStopBefore);

} // namespace RouteEntry
