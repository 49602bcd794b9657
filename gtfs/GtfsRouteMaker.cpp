#include "gtfs/GtfsRouteMaker.h"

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
    const qsizetype len = text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
    QString c = text.mid(i, len);
    if (!Cp932::canEncode(c))
      return c;
    i += len - 1;
  }
  return {};
}

QString stopLabel(const QString &name, int j) {
  return QStringLiteral("%1 番目の停留所「%2」").arg(j).arg(name);
}

} // namespace

QString announcementField(const QString &text) {
  QString t = text;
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
};

GtfsError stopCountProblem(const GtfsFeed &feed, const GtfsPattern &pattern) {
  const int n = int(pattern.stops.size());
  if (n < 2)
    return GtfsError::plain(QStringLiteral("パターン %1 は停留所が %2 つしかなく、系統にできません")
                                .arg(pattern.id)
                                .arg(n));
  if (n > MaxStops)
    return GtfsError::plain(
        QStringLiteral("パターン %1 は停留所が %2 あり、%3 を超えます（%4 で打ち切り）")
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
      QStringLiteral("%1の%2に Shift_JIS（コードページ 932）で表せない文字「%3」があります")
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
         {unencodable(name, stopLabel(name, j), QStringLiteral("名前")),
          unencodable(reading, stopLabel(name, j), QStringLiteral("読み「%1」").arg(reading))}) {
      if (e.isSet())
        return Unexpected{e};
    }
    if (Cp932::lenB(name) > 65535)
      return Unexpected{
          GtfsError::plain(QStringLiteral("%1の名前が長すぎます").arg(stopLabel(name, j)))};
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
        reading, QStringLiteral("便「%1」").arg(feed.trips[size_t(pattern.firstTrip)].id),
        QStringLiteral("行先「%1」").arg(headsign));
    if (e.isSet())
      return Unexpected{e};
    texts.destination = reading;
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
    return Unexpected{
        GtfsError::plain(QStringLiteral("整理券番号が %1 まで必要で、%2 を超えます（%3で %4 番目）")
                             .arg(out.ticketNumbers)
                             .arg(MaxTicketNumbers)
                             .arg(stopLabel(names[j - 1], j))
                             .arg(MaxTicketNumbers + 1))};
  }
  if (out.ticketNumbers > BoardTicketNumbers)
    out.warnings << QStringLiteral("整理券番号が %1 まであります。LED の運賃表示器に出るのは "
                                   "%2 番までです（それより上の運賃は液晶表示器の付属ファイルに"
                                   "書きます）")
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
          firstMissing = QStringLiteral("「%1」から「%2」").arg(names[from - 1], names[to - 1]);
        continue;
      }
      if (*f > std::numeric_limits<int16_t>::max()) {
        out.stops.clear();
        return Unexpected{GtfsError::plain(
            QStringLiteral("%1の整理券番号 %2 の運賃 %3 円が 16 ビットの範囲（%4 まで）を超えます")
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
    out.warnings << QStringLiteral("運賃が見つからない値が %1 あり、0 円にしました（最初は%2）")
                        .arg(out.missingFares)
                        .arg(firstMissing);
  if (out.ambiguousFares > 0)
    out.warnings << QStringLiteral(
                        "複数の運賃規則が当てはまる値が %1 あり、いちばん安い運賃にしました")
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
    out.warnings
        << QStringLiteral(
               "fare_rules.txt の %1 行が fare_attributes.txt にない fare_id を指しているため"
               "使いませんでした（最初は %2 行目）")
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
  return out;
}

} // namespace GtfsRouteMaker

} // namespace soratobi
