/*
 * Turns a field's format and one ticket's values into display text, and builds the digits and
 * symbol of a barcode. splitFormat is the one parser of formats: isValidFormat runs it to check
 * names and widths, and itemText runs it again to fill the pieces in. itemText drops parse errors
 * and takes names as already checked, so a format should pass isValidFormat first. Display text
 * and barcodes share no code path: fields print numbers outside the barcode ranges, while
 * barcodeData refuses them.
 */
#include "ticket/TicketText.h"

#include <QRegularExpression>

#include <array>
#include <optional>

namespace soratobi {

namespace {

// One parsed {name} or {name:width}; the name is kept as written and is checked against the
// binding only in isValidFormat.
struct Placeholder {
  QString name;
  int width = 0; // 0: as it comes
};

// One piece of a format: literal text, or a placeholder when name is set.
struct Piece {
  QString literal;
  std::optional<Placeholder> placeholder;
};

// Scans left to right in one pass. The result alternates literal, placeholder, literal, starting
// and ending with a literal that may be empty: "{hh}:{mm}" gives "", hh, ":", mm, "". The error is
// written only on failure and may be null.
std::optional<QList<Piece>> splitFormat(const QString &format, QString *error) {
  static const QRegularExpression placeholderRe(QStringLiteral("^([a-z]+)(?::([1-9]))?$"));
  QList<Piece> pieces;
  QString literal;
  for (qsizetype i = 0; i < format.size(); ++i) {
    const QChar c = format[i];
    // Doubled braces are tested before single ones, so "{{{n}}}" reads as a literal brace, the
    // placeholder n and another literal brace; route 7 prints as "{7}".
    const bool doubled = i + 1 < format.size() && format[i + 1] == c;
    if ((c == u'{' || c == u'}') && doubled) {
      literal += c;
      ++i;
      continue;
    }
    if (c == u'}') {
      if (error)
        *error = QStringLiteral("書式に対になる { のない } があります");
      return std::nullopt;
    }
    if (c != u'{') {
      literal += c;
      continue;
    }
    const qsizetype end = format.indexOf(u'}', i + 1);
    const QRegularExpressionMatch m =
        end < 0 ? QRegularExpressionMatch() : placeholderRe.match(format.mid(i + 1, end - i - 1));
    // A default-constructed match counts as no match, so an unclosed brace and a malformed name or
    // width end in the same error.
    if (!m.hasMatch()) {
      if (error)
        *error = QStringLiteral("書式の {...} が正しくありません");
      return std::nullopt;
    }
    pieces << Piece{literal, std::nullopt};
    literal.clear();
    // Without a ":width" part the second capture is empty and toInt gives 0, which numberValue
    // takes as no padding.
    pieces << Piece{QString(), Placeholder{m.captured(1), m.captured(2).toInt()}};
    // Leaves i on the closing brace; the loop's own increment steps past it.
    i = end;
  }
  pieces << Piece{literal, std::nullopt};
  return pieces;
}

// The names listed here must stay in step with dateValue and timeValue, whose last return catches
// whatever name they did not test for.
QStringList namesOf(TicketBinding binding) {
  switch (binding) {
  case TicketBinding::StopName:
  case TicketBinding::Company: return {QStringLiteral("text")};
  case TicketBinding::Date:
    return {QStringLiteral("yyyy"), QStringLiteral("yy"), QStringLiteral("mm"),
            QStringLiteral("m"),    QStringLiteral("dd"), QStringLiteral("d"),
            QStringLiteral("text")};
  case TicketBinding::Time:
    return {QStringLiteral("hh"), QStringLiteral("h"), QStringLiteral("mm"), QStringLiteral("ss"),
            QStringLiteral("text")};
  case TicketBinding::RouteNo:
  case TicketBinding::TicketNo:
  case TicketBinding::StopNo: return {QStringLiteral("n")};
  }
  return {};
}

bool isNumber(TicketBinding binding) {
  return binding == TicketBinding::RouteNo || binding == TicketBinding::TicketNo ||
         binding == TicketBinding::StopNo;
}

// Two is a minimum width: 5 becomes "05", while a longer number keeps all its digits.
QString two(int v) { return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0')); }

// Year, month and day of "mm-dd-yyyy" or "yyyy/mm/dd"; nothing otherwise.
std::optional<std::array<int, 3>> dateParts(const QString &text) {
  static const QRegularExpression mdy(QStringLiteral("^(\\d{1,2})-(\\d{1,2})-(\\d{4})$"));
  static const QRegularExpression ymd(QStringLiteral("^(\\d{4})/(\\d{1,2})/(\\d{1,2})$"));
  QRegularExpressionMatch m = mdy.match(text);
  if (m.hasMatch())
    return std::array<int, 3>{m.captured(3).toInt(), m.captured(1).toInt(), m.captured(2).toInt()};
  // The separators keep the two layouts apart, so the order of the attempts does not matter; both
  // branches return year, month, day.
  m = ymd.match(text);
  if (m.hasMatch())
    return std::array<int, 3>{m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt()};
  return std::nullopt;
}

// Hours, minutes and seconds of "hh:mm:ss" or "hh:mm"; nothing otherwise.
std::optional<std::array<int, 3>> timeParts(const QString &text) {
  static const QRegularExpression hms(QStringLiteral("^(\\d{1,2}):(\\d{2})(?::(\\d{2}))?$"));
  const QRegularExpressionMatch m = hms.match(text);
  if (!m.hasMatch())
    return std::nullopt;
  // When the seconds are left out their capture is empty and reads as 0, so "09:05" gives 9, 5, 0.
  return std::array<int, 3>{m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt()};
}

// Gives an empty string for an index outside the list, which covers the -1 of a ticket with no
// company chosen.
QString companyName(const QStringList &companies, int index) {
  return index >= 0 && index < companies.size() ? companies[index] : QString();
}

// {text} passes the date through unparsed, in whichever layout it came. The other names need
// dateParts to succeed and otherwise give an empty string, while the literals around them still
// print.
QString dateValue(const QString &name, const QString &text) {
  if (name == u"text")
    return text;
  const auto parts = dateParts(text);
  if (!parts)
    return QString();
  const auto [y, m, d] = *parts;
  if (name == u"yyyy")
    return QString::number(y);
  // 2005 % 100 is 5, which two() pads to "05".
  if (name == u"yy")
    return two(y % 100);
  if (name == u"mm")
    return two(m);
  if (name == u"m")
    return QString::number(m);
  if (name == u"dd")
    return two(d);
  return QString::number(d);
}

QString timeValue(const QString &name, const QString &text) {
  if (name == u"text")
    return text;
  const auto parts = timeParts(text);
  if (!parts)
    return QString();
  const auto [h, m, s] = *parts;
  if (name == u"hh")
    return two(h);
  if (name == u"h")
    return QString::number(h);
  if (name == u"mm")
    return two(m);
  return two(s);
}

// Width is a minimum, never a cut: 7 at width 3 gives "007" and 1234 stays "1234". Negative
// numbers are printed unpadded, so no zeros land beside the sign.
QString numberValue(qint64 n, int width) {
  if (width <= 0 || n < 0)
    return QString::number(n);
  return QStringLiteral("%1").arg(n, width, 10, QLatin1Char('0'));
}

// Stop names and companies ignore the placeholder's name because "text" is the only one namesOf
// allows them. The width reaches numbers only, matching the check in isValidFormat.
QString placeholderValue(TicketBinding binding, const Placeholder &p, const TicketValues &values,
                         const QStringList &companies) {
  switch (binding) {
  case TicketBinding::StopName: return values.stopName;
  case TicketBinding::Company: return companyName(companies, values.corpIndex);
  case TicketBinding::Date: return dateValue(p.name, values.dateText);
  case TicketBinding::Time: return timeValue(p.name, values.timeText);
  case TicketBinding::RouteNo: return numberValue(values.routeNo, p.width);
  case TicketBinding::TicketNo: return numberValue(values.ticketNo, p.width);
  case TicketBinding::StopNo: return numberValue(values.stopNo, p.width);
  }
  return QString();
}

int digitsOf(int n) { return int(QString::number(n).size()); }

} // namespace

QString TicketText::defaultFormat(TicketBinding binding) {
  switch (binding) {
  case TicketBinding::Date: return QStringLiteral("{yyyy}/{mm}/{dd}");
  case TicketBinding::Time: return QStringLiteral("{hh}:{mm}");
  case TicketBinding::RouteNo:
  case TicketBinding::TicketNo:
  case TicketBinding::StopNo: return QStringLiteral("{n}");
  case TicketBinding::StopName:
  case TicketBinding::Company: return QStringLiteral("{text}");
  }
  return QString();
}

bool TicketText::isValidFormat(TicketBinding binding, const QString &format, QString *error) {
  const auto pieces = splitFormat(format, error);
  if (!pieces)
    return false;
  const QStringList names = namesOf(binding);
  for (const Piece &piece : *pieces) {
    if (!piece.placeholder)
      continue;
    if (!names.contains(piece.placeholder->name)) {
      if (error)
        *error =
            QStringLiteral("書式の {%1} はこの項目では使えません").arg(piece.placeholder->name);
      return false;
    }
    // "{mm:2}" in a date is refused here even though mm is a known name, since only numberValue
    // applies a width.
    if (piece.placeholder->width > 0 && !isNumber(binding)) {
      if (error)
        *error = QStringLiteral("桁数を付けられるのは数だけです");
      return false;
    }
  }
  return true;
}

QString TicketText::itemText(const TicketItem &item, const TicketValues &values,
                             const QStringList &companies) {
  QString text;
  if (item.kind == TicketItem::Kind::Text) {
    text = item.text;
  } else if (item.kind == TicketItem::Kind::Field) {
    const QString format = item.format.isEmpty() ? defaultFormat(item.binding) : item.format;
    const auto pieces = splitFormat(format, nullptr);
    if (!pieces)
      return QString();
    for (const Piece &piece : *pieces)
      text += piece.placeholder
                  ? placeholderValue(item.binding, *piece.placeholder, values, companies)
                  : piece.literal;
  }
  // Widening comes last, so it covers literals and inserted values alike. An item that is neither
  // Text nor Field arrives here with empty text.
  return item.fullWidth ? toFullWidth(text) : text;
}

// Must mirror the layout barcodeData builds: with RouteMax 450 it is 3 + 1 + 3 = 7 digits, or 6
// under scheme 1, which has no flag digit.
int TicketText::barcodeDataLength(const PlgInfo &info) {
  return digitsOf(info.RouteMax) + (info.BarcodeScheme == 1 ? 0 : 1) + 3;
}

QByteArray TicketText::barcodeData(const TicketItem &item, const PlgInfo &info,
                                   const TicketValues &values) {
  // These range checks also fix the length: rightJustified pads but does not shorten, so a route
  // above RouteMax or a ticket number above 999 could add a digit.
  if (values.routeNo < 1 || values.routeNo > info.RouteMax)
    return {};
  if (values.stopNo < info.StopFrom || values.stopNo > info.StopTo)
    return {};
  if (values.ticketNo < 0 || values.ticketNo > 999)
    return {};
  QByteArray data = QByteArray::number(values.routeNo).rightJustified(digitsOf(info.RouteMax), '0');
  // The remainder keeps the flag to one digit. With RouteMax 450, route 7, flag 2 and ticket 45
  // the data is "007", "2", "045", joined as "0072045".
  if (info.BarcodeScheme != 1)
    data += char('0' + item.flag % 10);
  data += QByteArray::number(values.ticketNo).rightJustified(3, '0');
  return data;
}

QByteArray TicketText::barcodeSymbol(const TicketItem &item, const PlgInfo &info,
                                     const TicketValues &values) {
  const QByteArray data = barcodeData(item, info, values);
  // Valid data holds at least the three ticket digits, so empty can only mean refused values;
  // returning early avoids a symbol made of bare start and stop characters.
  if (data.isEmpty())
    return {};
  return QByteArray(1, item.start) + data + item.stop;
}

QString TicketText::toFullWidth(const QString &text) {
  QString out;
  out.reserve(text.size());
  for (QChar c : text) {
    if (c == u' ')
      out += QChar(0x3000);
    else if (c.unicode() > 0x20 && c.unicode() < 0x7F)
      out += QChar(c.unicode() - 0x21 + 0xFF01);
    else
      out += c;
  }
  return out;
}

} // namespace soratobi
