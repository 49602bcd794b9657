/*
 * Puts file, line and column, where set, before an error's message.
 */
#include "gtfs/GtfsError.h"
#include "gtfs/GtfsText.h"

namespace soratobi {

QString GtfsError::text() const {
  QString where = file;
  if (line > 0)
    where += GtfsText::tr(" line %1").arg(line);
  if (!column.isEmpty())
    where += GtfsText::tr(" column %1").arg(column);
  if (where.isEmpty())
    return message;
  // Trimming drops the leading space when file is empty.
  return where.trimmed() + QStringLiteral(": ") + message;
}

} // namespace soratobi
