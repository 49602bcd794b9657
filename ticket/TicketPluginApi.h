#pragma once

#include "ticket/PlgInfo.h"

#include <QString>

#include <cstdint>

class QComboBox;
class QPainter;
class QPlainTextEdit;

namespace soratobi {

// The ticket plug-in calls of the companion library. A plug-in is a .4SP
// file in the declarative format of TicketPlugin; every call reads the file
// afresh and a file that does not read as a plug-in makes the call do
// nothing (ZK4_GetPlgInfo returns 0).

// 0 when path is not a valid plug-in; otherwise 1 with info filled.
int32_t ZK4_GetPlgInfo(const QString &path, PlgInfo &info);

// Shows the plug-in's notes in box, replacing what it held.
void ZK4_SetPlgComment(const QString &path, QPlainTextEdit *box);

// Appends the plug-in's company names to list; the 0-based index of an
// entry is the company index that ZK4_DrawSeiriken takes. The choice the
// list had is kept: names added to a list without one leave it unchosen.
void ZK4_SetCorpAddList(const QString &path, QComboBox *list);

// Draws the ticket with its top-left corner at the painter's origin, within
// PrevWidth x PrevHeight of ZK4_GetPlgInfo. The caller clears the surface
// before and shows it after. dateText is "mm-dd-yyyy" or "yyyy/mm/dd",
// timeText "hh:mm:ss"; stopNo is the 1-based stop on the trip, corpIndex
// the company (-1 none).
void ZK4_DrawSeiriken(const QString &path, QPainter &dc, const QString &stopName,
                      const QString &dateText, const QString &timeText, int32_t routeNo,
                      int16_t ticketNo, int16_t stopNo, int16_t corpIndex);

} // namespace soratobi
