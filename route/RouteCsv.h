#pragma once

#include "route/RouteStop.h"

#include <QList>
#include <QString>

// Route fare data as CSV (RFC 4180), one stop a row: name, ticket number and
// up to 150 values (missing ones are 0). Lines starting with "#" are comments.
namespace RouteCsv {

QString write(const QList<RouteStop> &stops);

struct ParseResult {
  QList<RouteStop> stops;
  int errorLine = 0; // 1-based line of the first fault, 0 when none
  QString error;
  bool ok() const { return errorLine == 0; }
};

ParseResult parse(const QString &text);

} // namespace RouteCsv
