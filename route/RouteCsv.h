#pragma once

#include "route/RouteStop.h"
#include "route/RouteTable.h"

#include <QList>
#include <QString>

namespace soratobi {

// Route fare data as CSV (RFC 4180), one stop a row: name, ticket number and
// up to 150 values (missing ones are 0). Lines starting with "#" are comments.
namespace RouteCsv {

// The rows a route can have: the route table's entries.
constexpr int MaxStops = RouteTable::MaxEntries;

QString write(const QList<RouteStop> &stops);
// The comment line that write() starts with, and one stop's row; both end
// in CRLF.
QString header();
QString row(const RouteStop &stop);

struct ParseResult {
  QList<RouteStop> stops;
  int errorLine = 0; // 1-based line of the first fault, 0 when none
  QString error;
  bool ok() const { return errorLine == 0; }
};

// The stops of at most MaxStops rows, or the first fault: an unterminated
// quote, a row the route fare file cannot hold, too many rows.
ParseResult parse(const QString &text);

// parse() of UTF-8 bytes (a leading byte order mark is skipped); bytes that
// are not UTF-8 are a fault of their line.
ParseResult parseUtf8(const QByteArray &bytes);

} // namespace RouteCsv

} // namespace soratobi
