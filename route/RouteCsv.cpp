#include "route/RouteCsv.h"

#include "common/Cp932.h"

#include <QCoreApplication>
#include <QStringDecoder>

#include <limits>

namespace soratobi {

namespace RouteCsv {

namespace {

QString quoted(const QString &field) {
  const bool needs = field.contains(QLatin1Char(',')) || field.contains(QLatin1Char('"')) ||
                     field.contains(QLatin1Char('\n')) || field.contains(QLatin1Char('\r')) ||
                     field.startsWith(QLatin1Char('#')) || field != field.trimmed();
  if (!needs)
    return field;
  QString f = field;
  f.replace(QLatin1String("\""), QLatin1String("\"\""));
  return QLatin1Char('"') + f + QLatin1Char('"');
}

bool parseInt16(const QString &field, int16_t &out) {
  bool ok = false;
  const QString t = field.trimmed();
  if (t.isEmpty()) {
    out = 0;
    return true;
  }
  const long long v = t.toLongLong(&ok);
  if (!ok || v < std::numeric_limits<int16_t>::min() || v > std::numeric_limits<int16_t>::max())
    return false;
  out = int16_t(v);
  return true;
}

// Splits CSV text into records of fields; lineOfRecord receives each
// record's first line number. Comment lines ("#" at the start of a record)
// are dropped. A quoted field still open at the end of the text sets
// openQuoteLine to the line of its opening quote.
QList<QStringList> splitRecords(const QString &text, QList<int> *lineOfRecord, int *openQuoteLine) {
  QList<QStringList> records;
  QStringList fields;
  QString field;
  bool inQuotes = false, atRecordStart = true, comment = false, wasQuoted = false;
  int line = 1, recordLine = 1, quoteLine = 0;

  auto endRecord = [&] {
    if (!comment) {
      fields << field;
      records << fields;
      if (lineOfRecord)
        lineOfRecord->append(recordLine);
    }
    fields.clear();
    field.clear();
    atRecordStart = true;
    comment = false;
    wasQuoted = false;
  };

  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar c = text[i];
    if (atRecordStart) {
      recordLine = line;
      atRecordStart = false;
      comment = (c == QLatin1Char('#'));
      if ((c == QLatin1Char('\n') || c == QLatin1Char('\r')) && !inQuotes) {
        // A blank line is no record.
        if (c == QLatin1Char('\r') && i + 1 < text.size() && text[i + 1] == QLatin1Char('\n'))
          ++i;
        ++line;
        atRecordStart = true;
        continue;
      }
    }
    if (inQuotes) {
      if (c == QLatin1Char('"')) {
        if (i + 1 < text.size() && text[i + 1] == QLatin1Char('"')) {
          field += c;
          ++i;
        } else {
          inQuotes = false;
        }
      } else {
        if (c == QLatin1Char('\n'))
          ++line;
        field += c;
      }
      continue;
    }
    if (c == QLatin1Char('"') && !comment && field.isEmpty() && !wasQuoted) {
      inQuotes = true;
      wasQuoted = true;
      quoteLine = line;
    } else if (c == QLatin1Char(',') && !comment) {
      fields << field;
      field.clear();
      wasQuoted = false;
    } else if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
      if (c == QLatin1Char('\r') && i + 1 < text.size() && text[i + 1] == QLatin1Char('\n'))
        ++i;
      ++line;
      endRecord();
    } else if (!comment) {
      field += c;
    }
  }
  if (inQuotes)
    *openQuoteLine = quoteLine;
  if (!atRecordStart)
    endRecord();
  return records;
}

} // namespace

QString header() { return QStringLiteral("# name,ticketNo,fare1..fare150\r\n"); }

QString row(const RouteStop &stop) {
  QStringList fields{quoted(stop.stopName), QString::number(stop.ticketNumber)};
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

ParseResult parse(const QString &text) {
  ParseResult r;
  QList<int> lines;
  int openQuoteLine = 0;
  const QList<QStringList> records = splitRecords(text, &lines, &openQuoteLine);
  auto fail = [&](int line, const QString &msg) {
    r.stops.clear();
    r.errorLine = line;
    r.error = msg;
    return r;
  };
  if (openQuoteLine > 0)
    return fail(openQuoteLine,
                QCoreApplication::translate(
                    "RouteCsv", "unterminated quote: the quoted field opened here never ends"));
  for (qsizetype i = 0; i < records.size(); ++i) {
    const QStringList &f = records[i];
    const int line = lines[i];
    if (i == MaxStops)
      return fail(line, QCoreApplication::translate(
                            "RouteCsv", "more than %1 stops: Reset loads at most %1, so "
                                        "this route could never be shown")
                            .arg(MaxStops));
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

ParseResult parseUtf8(const QByteArray &bytes) {
  QByteArrayView data(bytes);
  if (data.startsWith("\xEF\xBB\xBF"))
    data = data.sliced(3);
  QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  // Decoding line by line finds the first line that is not UTF-8.
  QString text;
  int line = 1;
  for (qsizetype from = 0; from < data.size(); ++line) {
    qsizetype end = data.indexOf('\n', from);
    end = end < 0 ? data.size() : end + 1;
    text += decoder.decode(data.sliced(from, end - from));
    if (decoder.hasError()) {
      ParseResult r;
      r.errorLine = line;
      r.error = QCoreApplication::translate("RouteCsv", "not UTF-8: save the sheet as CSV UTF-8");
      return r;
    }
    from = end;
  }
  return parse(text);
}

} // namespace RouteCsv

} // namespace soratobi
