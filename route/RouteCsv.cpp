/*
 * Turns a list of route stops into CSV text and back. Writing puts out a comment line and then a
 * line for each stop: name, ticket number, fares. Both ways of reading end in parseBytes(), which
 * has CsvTokenizer cut the bytes into records and then checks each against the limits of a stop.
 * The first fault ends the reading, and the result then holds a line and a message but no stops.
 */
#include "route/RouteCsv.h"

#include "common/Cp932.h"
#include "route/CsvTokenizer.h"

#include <QCoreApplication>

#include <limits>

namespace soratobi {

namespace RouteCsv {

namespace {

// The file's rules, for reading and writing alike.
constexpr CsvRules Rules{.comments = true};

// An empty or blank field counts as 0. On failure out keeps its value.
bool parseInt16(const QString &field, int16_t &out) {
  bool ok = false;
  const QString t = field.trimmed();
  if (t.isEmpty()) {
    out = 0;
    return true;
  }
  // Read wider than needed, so that 40000 is seen as out of range rather than wrapped.
  const long long v = t.toLongLong(&ok);
  if (!ok || v < std::numeric_limits<int16_t>::min() || v > std::numeric_limits<int16_t>::max())
    return false;
  out = int16_t(v);
  return true;
}

} // namespace

// The leading "#" makes this line a comment under Rules, so it never comes back as a stop.
QString header() { return QStringLiteral("# name,ticketNo,fare1..fare150\r\n"); }

// Quoting by the same Rules keeps a name such as "#1" from being read back as a comment.
QString row(const RouteStop &stop) {
  QStringList fields{csvField(stop.stopName, Rules), QString::number(stop.ticketNumber)};
  for (int16_t v : stop.fares)
    fields << QString::number(v);
  return fields.join(QLatin1Char(',')) + QStringLiteral("\r\n");
}

QString write(const QList<RouteStop> &stops) {
  QString out = header();
  for (const RouteStop &s : stops)
    out += row(s);
  return out;
}

namespace {

ParseResult parseBytes(const QByteArray &utf8) {
  ParseResult r;
  // Stops already read are dropped, so a failed result never holds part of a route.
  auto fail = [&](int line, const QString &msg) {
    r.stops.clear();
    r.errorLine = line;
    r.error = msg;
    return r;
  };
  const Expected<std::vector<CsvRecord>, CsvFault> split = CsvTokenizer::split(utf8, Rules);
  if (!split) {
    if (split.error().kind == CsvFault::Kind::NotUtf8)
      return fail(split.error().line, QCoreApplication::translate(
                                          "RouteCsv", "not UTF-8: save the sheet as CSV UTF-8"));
    // Bytes held whole and Rules without a record limit leave an open quote as the only other
    // fault.
    return fail(split.error().line,
                QCoreApplication::translate(
                    "RouteCsv", "unterminated quote: the quoted field opened here never ends"));
  }
  qsizetype count = 0;
  for (const CsvRecord &record : *split) {
    // A line with nothing on it is no record.
    if (record.isEmptyLine())
      continue;
    QStringList f;
    for (qsizetype k = 0; k < record.size(); ++k)
      f << record.string(k);
    const int line = record.line;
    // Counts only records that are not empty lines; the one after MaxStops is refused.
    if (count++ == MaxStops)
      return fail(line, QCoreApplication::translate(
                            "RouteCsv", "more than %1 stops: Reset loads at most %1, so "
                                        "this route could never be shown")
                            .arg(MaxStops));
    // The first two fields are name and ticket number. This also bounds the index k - 2 below.
    if (f.size() - 2 > RouteStop::FareCount)
      return fail(line, QCoreApplication::translate("RouteCsv", "more than 150 fares"));
    RouteStop s;
    s.stopName = f.value(0);
    // Characters code page 932 has no place for and drops without a word
    // (a byte order mark, a zero-width space) are refused as the others.
    if (!Cp932::canEncode(s.stopName) ||
        Cp932::decode(Cp932::encode(s.stopName)).size() != s.stopName.size())
      return fail(line, QCoreApplication::translate(
                            "RouteCsv", "the name has characters code page 932 cannot hold"));
    if (Cp932::lenB(s.stopName) > 65535)
      return fail(line,
                  QCoreApplication::translate("RouteCsv", "the name is longer than 65535 bytes"));
    if (f.size() > 1 && !parseInt16(f[1], s.ticketNumber))
      return fail(
          line, QCoreApplication::translate("RouteCsv", "ticket number is not a 16-bit integer: %1")
                    .arg(f[1]));
    // Field 2 is fare 1 and goes to fares[0]. Fares the record leaves out keep their initial
    // value.
    for (qsizetype k = 2; k < f.size(); ++k) {
      int16_t v = 0;
      if (!parseInt16(f[k], v))
        return fail(line,
                    QCoreApplication::translate("RouteCsv", "fare %1 is not a 16-bit integer: %2")
                        .arg(k - 1)
                        .arg(f[k]));
      s.fares[size_t(k - 2)] = v;
    }
    r.stops << s;
  }
  return r;
}

} // namespace

ParseResult parse(const QString &text) {
  // UTF-8 cannot hold a surrogate without its pair: it stands as U+FFFD, which
  // code page 932 cannot hold either.
  QString whole = text;
  // A proper pair is stepped over whole, so its low half is not taken for a lone one.
  for (qsizetype i = 0; i < whole.size(); ++i) {
    if (whole[i].isHighSurrogate() && i + 1 < whole.size() && whole[i + 1].isLowSurrogate())
      ++i;
    else if (whole[i].isSurrogate())
      whole[i] = QChar::ReplacementCharacter;
  }
  return parseBytes(whole.toUtf8());
}

// Unlike text from parse(), these bytes may fail the UTF-8 check.
ParseResult parseUtf8(const QByteArray &bytes) { return parseBytes(bytes); }

} // namespace RouteCsv

} // namespace soratobi
