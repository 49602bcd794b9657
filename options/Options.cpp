/*
 * Builds the start options with the given day as fixed ticket date; month and day are padded, so
 * 2024, 3, 5 becomes 2024/03/05.
 */
#include "options/Options.h"

namespace soratobi {

Options Options::startingOn(const QDate &today) {
  Options o;
  o.ticketPreview.fixedDate = fixedDateText(today.year(), today.month(), today.day());
  return o;
}

QString Options::fixedDateText(int year, int month, int day) {
  return QStringLiteral("%1/%2/%3")
      .arg(year)
      .arg(month, 2, 10, QLatin1Char('0'))
      .arg(day, 2, 10, QLatin1Char('0'));
}

} // namespace soratobi
