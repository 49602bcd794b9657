#include "gtfs/GtfsRouteMaker.h"
#include "gtfs/GtfsText.h"

#include "common/Cp932.h"
#include "gtfs/FareTable.h"
#include "gtfs/GtfsFeed.h"
#include "gtfs/GtfsPattern.h"
#include "gtfs/TicketNumbering.h"
#include "route/RouteFile.h"

#include <algorithm>
#include <limits>

namespace soratobi {

QByteArray GtfsMadeRoute::routeFile() const { return RouteFile::serialize(stops); }

// Joining puts line ends between the lines only, so none follows the last one.
QByteArray GtfsMadeRoute::announcementFile() const {
  return Cp932::encode(announcements.join(QStringLiteral("\r\n")));
}

QByteArray GtfsMadeRoute::sideFile() const { return RouteSideFile::write(extras); }

namespace GtfsRouteMaker {

namespace {

// Text as the files can carry it: line breaks and tabs, which would break
// their lines, become blanks; characters that JIS-based tools write where
// code page 932 has a sibling of the same look become that sibling.
QString oneLine(QString s) {
  static constexpr std::pair<char16_t, char16_t> siblings[] = {
      {u'\u301C', u'\uFF5E'}, // wave dash -> full-width tilde
      {u'\u2016', u'\u2225'}, // double vertical line -> parallel to
      {u'\u2212', u'\uFF0D'}, // minus sign -> full-width hyphen-minus
      {u'\u2014', u'\u2015'}, // em dash -> horizontal bar
      {u'\u00A2', u'\uFFE0'}, {u'\u00A3', u'\uFFE1'}, {u'\u00AC', u'\uFFE2'},
      {u'\u00A5', u'\uFFE5'}, {u'\u00A6', u'\uFFE4'},
  };
  // Each replacement is one unit for one, so the text keeps its length and can be changed in
  // place; a CR LF pair becomes two blanks. No replacement is itself in the left column of the
  // table, so none is replaced a second time.
  for (QChar &c : s) {
    if (c == QLatin1Char('\r') || c == QLatin1Char('\n') || c == QLatin1Char('\t')) {
      c = QLatin1Char(' ');
      continue;
    }
    for (const auto &[jis, cp932] : siblings) {
      if (c.unicode() == jis)
        c = QChar(cp932);
    }
  }
  return s;
}

// The first character of text that code page 932 cannot hold, or empty.
QString firstUnencodable(const QString &text) {
  for (qsizetype i = 0; i < text.size(); ++i) {
    // A character beyond U+FFFF takes two units and is tested as a pair, because neither half is a
    // character by itself. The step at the end of the loop then skips the second half.
    const qsizetype len = text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
    QString c = text.mid(i, len);
    if (!Cp932::canEncode(c))
      return c;
    i += len - 1;
  }
  return {};
}

QString stopLabel(const QString &name, int j) {
  return GtfsText::tr("stop %1, \"%2\"").arg(j).arg(name);
}

} // namespace

QString announcementField(const QString &text) {
  QString t = text;
  // Straight quotes become curly ones first, so the only straight ones left are the pair put round
  // the field, and nothing needs escaping. A text such as A,B is wrapped because its comma would
  // otherwise split the field.
  t.replace(QLatin1Char('"'), QChar(0x201D));
  if (t.contains(QLatin1Char(',')) || t.startsWith(QLatin1Char(' ')) ||
      t.startsWith(QLatin1Char('\t')))
    return QLatin1Char('"') + t + QLatin1Char('"');
  return t;
}

namespace {

struct StopTexts {
  QStringList names, readings;
  QString destination; // the reading the welcome names the trip bound for
  QString headsign;    // a loop's headsign that destination reads, else empty
};

GtfsError stopCountProblem(const GtfsFeed &feed, const GtfsPattern &pattern) {
  const int n = int(pattern.stops.size());
  if (n < 2)
    return GtfsError::plain(GtfsText::tr("pattern %1 has only %2 stops and cannot make a route")
                                .arg(pattern.id)
                                .arg(n));
  if (n > MaxStops)
    return GtfsError::plain(
        GtfsText::tr("pattern %1 has %2 stops, more than %3 (cut off at %4)")
            .arg(pattern.id)
            .arg(n)
            .arg(MaxStops)
            .arg(stopLabel(feed.stops[size_t(pattern.stops[MaxStops])].name, MaxStops + 1)));
  return {};
}

// The problem of a text the files must carry in code page 932, or none.
GtfsError unencodable(const QString &text, const QString &whose, const QString &what) {
  const QString bad = firstUnencodable(text);
  if (bad.isEmpty())
    return {};
  return GtfsError::plain(
      GtfsText::tr(
          "the %2 of %1 has a character that Shift_JIS (code page 932) cannot hold: \"%3\"")
          .arg(whose, what, bad));
}

// The names and readings of the pattern's stops, and where the trip is
// bound for: its last stop, but for a loop (back at the stop it left) the
// headsign its first trip gives, where it gives one.
Expected<StopTexts, GtfsError> stopTexts(const GtfsFeed &feed, const GtfsPattern &pattern) {
  StopTexts texts;
  const int n = int(pattern.stops.size());
  for (int j = 1; j <= n; ++j) {
    const int s = pattern.stops[size_t(j - 1)];
    const QString name = oneLine(feed.stops[size_t(s)].name);
    const QString reading = oneLine(feed.reading(s));
    for (const GtfsError &e :
         {unencodable(name, stopLabel(name, j), GtfsText::tr("name")),
          unencodable(reading, stopLabel(name, j), GtfsText::tr("reading \"%1\"").arg(reading))}) {
      if (e.isSet())
        return Unexpected{e};
    }
    if (Cp932::lenB(name) > 65535)
      return Unexpected{
          GtfsError::plain(GtfsText::tr("the name of %1 is too long").arg(stopLabel(name, j)))};
    texts.names << name;
    texts.readings << reading;
  }
  texts.destination = texts.readings.back();
  const int first = pattern.stops.front(), last = pattern.stops.back();
  const bool loop =
      first == last || feed.stops[size_t(first)].name == feed.stops[size_t(last)].name;
  const QString headsign = oneLine(feed.trips[size_t(pattern.firstTrip)].headsign.trimmed());
  if (loop && !headsign.isEmpty()) {
    // Read as the feed reads that text, else as a stop of that name.
    QString reading = feed.readingByText.value(headsign);
    for (int j = 0; j < n && reading.isEmpty(); ++j) {
      if (texts.names[j] == headsign)
        reading = texts.readings[j];
    }
    reading = oneLine(reading.isEmpty() ? headsign : reading);
    const GtfsError e = unencodable(
        reading, GtfsText::tr("trip \"%1\"").arg(feed.trips[size_t(pattern.firstTrip)].id),
        GtfsText::tr("headsign \"%1\"").arg(headsign));
    if (e.isSet())
      return Unexpected{e};
    texts.destination = reading;
    texts.headsign = headsign;
  }
  return texts;
}

struct Fares {
  FareMatrix price;
  FareMatrix ambiguous; // 1 where several rules matched
  FareMatrix child;     // the feed's child fare, where it has one
  explicit Fares(int n) : price(n), ambiguous(n), child(n) {}
};

// The fares between every two stops of the pattern.
Fares fareMatrix(const GtfsFeed &feed, const GtfsPattern &pattern) {
  const int n = int(pattern.stops.size());
  const FareTable table(feed.fareRules, pattern.routeId);
  QStringList zones;
  for (int s : pattern.stops)
    zones << feed.zone(s);
  Fares fares(n);
  QHash<QString, FareTable::Fare> cache;
  for (int a = 1; a <= n; ++a) {
    for (int b = a + 1; b <= n; ++b) {
      const QString key = zones[a - 1] + QLatin1Char('\x1f') + zones[b - 1];
      auto it = cache.constFind(key);
      if (it == cache.cend())
        it = cache.insert(key, table.fare(zones[a - 1], zones[b - 1]));
      fares.price.set(a, b, it->price);
      fares.child.set(a, b, it->child);
      if (it->ambiguous)
        fares.ambiguous.set(a, b, 1);
    }
  }
  return fares;
}

// The ticket number of each stop, within what the file can hold.
Expected<std::vector<int>, GtfsError> ticketNumbers(const Fares &fares, const QStringList &names,
                                                    GtfsMadeRoute &out) {
  std::vector<int> numbers = TicketNumbering::number(fares.price);
  out.ticketNumbers = numbers.back();
  if (out.ticketNumbers > MaxTicketNumbers) {
    int j = 1;
    while (numbers[size_t(j - 1)] <= MaxTicketNumbers)
      ++j;
    return Unexpected{GtfsError::plain(
        GtfsText::tr("ticket numbers up to %1 are needed, more than %2 (at %3, stop %4)")
            .arg(out.ticketNumbers)
            .arg(MaxTicketNumbers)
            .arg(stopLabel(names[j - 1], j))
            .arg(MaxTicketNumbers + 1))};
  }
  if (out.ticketNumbers > BoardTicketNumbers)
    out.warnings << GtfsText::tr(
                        "ticket numbers go up to %1; the LED fare board shows up to %2 (the "
                        "fares above go in the LCD board's extra file)")
                        .arg(out.ticketNumbers)
                        .arg(BoardTicketNumbers);
  return numbers;
}

// The route file's rows: each stop's name, ticket number and fares.
Expected<void, GtfsError> fareRows(const Fares &fares, const std::vector<int> &numbers,
                                   const QStringList &names, GtfsMadeRoute &out) {
  const int n = int(names.size());
  // First stop of each ticket number.
  std::vector<int> firstOf(size_t(out.ticketNumbers) + 1, 0);
  for (int j = n; j >= 1; --j)
    firstOf[size_t(numbers[size_t(j - 1)])] = j;

  QString firstMissing;
  out.stops.reserve(n);
  for (int j = 1; j <= n; ++j) {
    RouteStop stop;
    stop.stopName = names[j - 1];
    stop.ticketNumber = int16_t(numbers[size_t(j - 1)]);
    // Values above the board's forty stay 0, free for the operator's own
    // data: the fares of those ticket numbers go to the side file.
    const int last = numbers[size_t(j - 1)];
    for (int k = 1; k <= last; ++k) {
      const int s = firstOf[size_t(k)];
      const int from = s < j ? s : j;
      const int to = s < j ? j : j + 1;
      if (to > n) {
        ++out.missingFares;
        continue;
      }
      const std::optional<int> &f = fares.price.at(from, to);
      if (fares.ambiguous.at(from, to))
        ++out.ambiguousFares;
      if (!f) {
        if (out.missingFares++ == 0)
          firstMissing = GtfsText::tr("from \"%1\" to \"%2\"").arg(names[from - 1], names[to - 1]);
        continue;
      }
      if (*f > std::numeric_limits<int16_t>::max()) {
        out.stops.clear();
        return Unexpected{GtfsError::plain(
            GtfsText::tr(
                "the fare of %3 yen for ticket number %2 at %1 is beyond 16 bits (up to %4)")
                .arg(stopLabel(names[j - 1], j))
                .arg(k)
                .arg(*f)
                .arg(std::numeric_limits<int16_t>::max()))};
      }
      if (k <= BoardTicketNumbers)
        stop.setFare(k, int16_t(*f));
      else
        out.extras.stops[j].faresAbove40[k] = *f;
      // A child fare of the feed's own, where the common rule does not give it.
      const std::optional<int> &child = fares.child.at(from, to);
      if (child && *child <= RouteSideFile::MaxFare && *child != RouteSideFile::childFareByRule(*f))
        out.extras.stops[j].childFares[k] = *child;
    }
    out.stops << stop;
  }
  if (out.missingFares > 0)
    out.warnings << GtfsText::tr("%1 fares were not found and were made 0 yen (the first %2)")
                        .arg(out.missingFares)
                        .arg(firstMissing);
  if (out.ambiguousFares > 0)
    out.warnings << GtfsText::tr("%1 fares matched more than one fare rule; the cheapest was taken")
                        .arg(out.ambiguousFares);
  return {};
}

// The welcome, then one line for each following stop.
QStringList announcements(const StopTexts &texts) {
  const int n = int(texts.readings.size());
  QStringList lines;
  lines << announcementField(QStringLiteral("ご乗車ありがとうございます。このバスは、%1行きです。")
                                 .arg(texts.destination)) +
               QStringLiteral(",0,3");
  for (int j = 2; j < n; ++j)
    lines << announcementField(QStringLiteral("次は、%1です。").arg(texts.readings[j - 1])) +
                 QStringLiteral(",1,1");
  lines << announcementField(QStringLiteral("次は、終点、%1です。").arg(texts.readings[n - 1])) +
               QStringLiteral(",1,1");
  return lines;
}

} // namespace

GtfsMadeRoute make(const GtfsFeed &feed, const GtfsPattern &pattern) {
  GtfsMadeRoute out;
  out.error = stopCountProblem(feed, pattern);
  if (out.error.isSet())
    return out;
  const Expected<StopTexts, GtfsError> texts = stopTexts(feed, pattern);
  if (!texts) {
    out.error = texts.error();
    return out;
  }
  const Fares fares = fareMatrix(feed, pattern);
  const Expected<std::vector<int>, GtfsError> numbers = ticketNumbers(fares, texts->names, out);
  if (!numbers) {
    out.error = numbers.error();
    return out;
  }
  const Expected<void, GtfsError> rows = fareRows(fares, *numbers, texts->names, out);
  if (!rows) {
    out.error = rows.error();
    return out;
  }
  if (feed.unknownFareIds > 0)
    out.warnings << GtfsText::tr("%1 lines of fare_rules.txt name a fare_id that is not in "
                                 "fare_attributes.txt and were not used (the first at line %2)")
                        .arg(feed.unknownFareIds)
                        .arg(feed.firstUnknownFareLine);
  out.announcements = announcements(*texts);
  // The side file: the stops' readings and translations beside the fares
  // above forty.
  for (int j = 1; j <= int(pattern.stops.size()); ++j) {
    StopTranslations names = feed.translations(pattern.stops[size_t(j - 1)]);
    for (QString *t :
         {&names.reading, &names.english, &names.simplified, &names.traditional, &names.korean})
      *t = oneLine(*t);
    if (names.isEmpty() && !out.extras.stop(j))
      continue;
    StopExtras &e = out.extras.stops[j];
    e.name = texts->names[j - 1];
    e.names = names;
  }
  const auto read = [&out](const QString &written, const QString &reading) {
    if (written.isEmpty() || reading.isEmpty() || reading == written)
      return;
    for (const auto &[w, r] : out.readings)
      if (w == written)
        return;
    out.readings.append({written, reading});
  };
  for (qsizetype j = 0; j < texts->names.size(); ++j)
    read(texts->names[j], texts->readings[j]);
  read(texts->headsign, texts->destination);
  return out;
}

} // namespace GtfsRouteMaker

} // namespace soratobi
