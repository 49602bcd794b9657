/*
 * Builds the one-line text of an error from its place, where one is known, and its message.
 */
#include "gtfs/GtfsError.h"

namespace soratobi {

QString GtfsError::text() const {
  QString where = file;
  if (line > 0)
    where += QStringLiteral(" %1行目").arg(line);
  if (!column.isEmpty())
    where += QStringLiteral(" %1列").arg(column);
  if (where.isEmpty())
    return message;
  return where.trimmed() + QStringLiteral(": ") + message;
}

} // namespace soratobi
