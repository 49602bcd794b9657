#include "route/Timetable.h"

#include "common/InputFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace soratobi {

namespace {

// The faults of timetables and stop places, in the program's language
// (translations/).
class TimetableText {
  Q_DECLARE_TR_FUNCTIONS(TimetableText)
};

} // namespace

// ---------------------------------------------------------------- times

std::optional<int> ServiceTime::parse(QStringView text) {
  const QStringView t = text.trimmed();
  const qsizetype colon = t.indexOf(QLatin1Char(':'));
  if (colon < 1 || colon > 2 || t.size() != colon + 6 || t[colon + 3] != QLatin1Char(':'))
    return std::nullopt;
  const auto number = [](QStringView digits) -> std::optional<int> {
    int v = 0;
    for (QChar c : digits) {
      if (c < QLatin1Char('0') || c > QLatin1Char('9'))
        return std::nullopt;
      v = v * 10 + (c.unicode() - '0');
    }
    return v;
  };
  const std::optional<int> h = number(t.left(colon));
  const std::optional<int> m = number(t.mid(colon + 1, 2));
  const std::optional<int> s = number(t.mid(colon + 4, 2));
  if (!h || !m || !s || *m > 59 || *s > 59)
    return std::nullopt;
  return *h * 3600 + *m * 60 + *s;
}

QString ServiceTime::format(int seconds) {
  const int s = std::max(seconds, 0);
  return QStringLiteral("%1:%2:%3")
      .arg(s / 3600, 2, 10, QLatin1Char('0'))
      .arg(s / 60 % 60, 2, 10, QLatin1Char('0'))
      .arg(s % 60, 2, 10, QLatin1Char('0'));
}

// ---------------------------------------------------------------- service days

bool ServiceDays::runsOn(QDate date) const {
  if (!date.isValid())
    return false;
  if (removed.contains(date))
    return false;
  if (added.contains(date))
    return true;
  if (!start.isValid() || !end.isValid() || date < start || date > end)
    return false;
  return weekdays[size_t(date.dayOfWeek() - 1)];
}

std::vector<const TimetableTrip *> RouteTimetable::tripsOn(QDate date) const {
  std::vector<const TimetableTrip *> out;
  for (const TimetableTrip &t : trips) {
    if (!t.times.empty() && t.service.runsOn(date))
      out.push_back(&t);
  }
  std::stable_sort(out.begin(), out.end(), [](const TimetableTrip *a, const TimetableTrip *b) {
    return a->firstDeparture() < b->firstDeparture();
  });
  return out;
}

const TimetableTrip *RouteTimetable::trip(const QString &id) const {
  for (const TimetableTrip &t : trips) {
    if (t.id == id)
      return &t;
  }
  return nullptr;
}

// ---------------------------------------------------------------- files

namespace TimetableFile {

namespace {

const char *const TripsHeader = "trip_id,days,start_date,end_date,added_dates,removed_dates,stop,"
                                "arrival_time,departure_time";
const char *const StopsHeader = "stop,stop_id,stop_name,stop_lat,stop_lon";

QString dateText(QDate d) {
  return d.isValid() ? d.toString(QStringLiteral("yyyyMMdd")) : QString();
}

QString datesText(const QList<QDate> &dates) {
  QStringList out;
  for (QDate d : dates)
    out << dateText(d);
  return out.join(QLatin1Char(' '));
}

std::optional<QDate> parseDate(QStringView text) {
  if (text.isEmpty())
    return QDate();
  if (text.size() != 8)
    return std::nullopt;
  const QDate d = QDate::fromString(text.toString(), QStringLiteral("yyyyMMdd"));
  if (!d.isValid())
    return std::nullopt;
  return d;
}

std::optional<QList<QDate>> parseDates(QStringView text) {
  QList<QDate> out;
  for (QStringView part : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
    const std::optional<QDate> d = parseDate(part);
    if (!d || !d->isValid())
      return std::nullopt;
    out << *d;
  }
  return out;
}

Error lineError(const QString &file, int line, const QString &what) {
  return Error{75, TimetableText::tr("%1 line %2: %3").arg(file).arg(line).arg(what)};
}

// The lines after the header, which must be header. Blank lines are
// skipped; CR LF is read as LF.
Expected<QList<std::pair<int, QStringList>>> rows(const QByteArray &bytes, const QString &file,
                                                  const char *header, int columns) {
  QString text = QString::fromUtf8(bytes);
  if (text.startsWith(QChar(0xFEFF)))
    text.remove(0, 1);
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  const QStringList lines = text.split(QLatin1Char('\n'));
  if (lines.isEmpty() || lines.front().trimmed() != QLatin1String(header))
    return Unexpected{lineError(
        file, 1, TimetableText::tr("the header line is not \"%1\"").arg(QLatin1String(header)))};
  QList<std::pair<int, QStringList>> out;
  for (qsizetype i = 1; i < lines.size(); ++i) {
    if (lines[i].trimmed().isEmpty())
      continue;
    const std::optional<QStringList> fields = splitCsvLine(lines[i]);
    if (!fields || fields->size() != columns)
      return Unexpected{lineError(
          file, int(i + 1), TimetableText::tr("the line does not have %1 fields").arg(columns))};
    out.push_back({int(i + 1), *fields});
  }
  return out;
}

} // namespace

QString tripsPath(const QString &fareDir, const QString &routeKey) {
  return QDir(fareDir).filePath(routeKey + QStringLiteral("trips.csv"));
}

QString stopsPath(const QString &fareDir, const QString &routeKey) {
  return QDir(fareDir).filePath(routeKey + QStringLiteral("stops.csv"));
}

QByteArray csvLine(const QStringList &fields) {
  QStringList out;
  for (const QString &f : fields) {
    if (f.contains(QLatin1Char(',')) || f.contains(QLatin1Char('"')) ||
        f.contains(QLatin1Char('\n')) || f.contains(QLatin1Char('\r'))) {
      QString q = f;
      q.replace(QLatin1Char('"'), QStringLiteral("\"\""));
      q.replace(QLatin1Char('\n'), QLatin1Char(' '));
      q.replace(QLatin1Char('\r'), QLatin1Char(' '));
      out << QLatin1Char('"') + q + QLatin1Char('"');
    } else {
      out << f;
    }
  }
  return out.join(QLatin1Char(',')).toUtf8() + '\n';
}

std::optional<QStringList> splitCsvLine(QStringView line) {
  QStringList out;
  QString field;
  bool quoted = false;
  bool wasQuoted = false;
  for (qsizetype i = 0; i < line.size(); ++i) {
    const QChar c = line[i];
    if (quoted) {
      if (c == QLatin1Char('"')) {
        if (i + 1 < line.size() && line[i + 1] == QLatin1Char('"')) {
          field += c;
          ++i;
        } else {
          quoted = false;
        }
      } else {
        field += c;
      }
    } else if (c == QLatin1Char(',')) {
      out << field;
      field.clear();
      wasQuoted = false;
    } else if (c == QLatin1Char('"') && field.isEmpty() && !wasQuoted) {
      quoted = true;
      wasQuoted = true;
    } else if (wasQuoted) {
      return std::nullopt; // text after a closing quote
    } else {
      field += c;
    }
  }
  if (quoted)
    return std::nullopt;
  out << field;
  return out;
}

QByteArray tripsFile(const std::vector<TimetableTrip> &trips) {
  QByteArray out = QByteArray(TripsHeader) + '\n';
  for (const TimetableTrip &t : trips) {
    QString days;
    for (bool d : t.service.weekdays)
      days += d ? QLatin1Char('1') : QLatin1Char('0');
    for (const TimetableStop &s : t.times) {
      out += csvLine({t.id, days, dateText(t.service.start), dateText(t.service.end),
                      datesText(t.service.added), datesText(t.service.removed),
                      QString::number(s.stop + 1), ServiceTime::format(s.arrival),
                      ServiceTime::format(s.departure)});
    }
  }
  return out;
}

QByteArray stopsFile(const std::vector<StopPlace> &stops) {
  QByteArray out = QByteArray(StopsHeader) + '\n';
  for (size_t i = 0; i < stops.size(); ++i) {
    const StopPlace &s = stops[i];
    out += csvLine({QString::number(i + 1), s.id, s.name,
                    s.placed ? QString::number(s.latitude, 'f', 7) : QString(),
                    s.placed ? QString::number(s.longitude, 'f', 7) : QString()});
  }
  return out;
}

Expected<std::vector<TimetableTrip>> parseTrips(const QByteArray &bytes) {
  const QString file = TimetableText::tr("the trips' timetable");
  const auto read = rows(bytes, file, TripsHeader, 9);
  if (!read)
    return Unexpected{read.error()};
  std::vector<TimetableTrip> trips;
  for (const auto &[line, f] : *read) {
    if (f[0].isEmpty())
      return Unexpected{lineError(file, line, TimetableText::tr("the trip's ID is empty"))};
    if (trips.empty() || trips.back().id != f[0]) {
      TimetableTrip t;
      t.id = f[0];
      if (f[1].size() != 7 || std::any_of(f[1].cbegin(), f[1].cend(), [](QChar c) {
            return c != QLatin1Char('0') && c != QLatin1Char('1');
          }))
        return Unexpected{lineError(
            file, line,
            TimetableText::tr("the days \"%1\" are not seven characters of 0 and 1").arg(f[1]))};
      for (int d = 0; d < 7; ++d)
        t.service.weekdays[size_t(d)] = f[1][d] == QLatin1Char('1');
      const std::optional<QDate> start = parseDate(f[2]);
      const std::optional<QDate> end = parseDate(f[3]);
      const std::optional<QList<QDate>> added = parseDates(f[4]);
      const std::optional<QList<QDate>> removed = parseDates(f[5]);
      if (!start || !end || !added || !removed)
        return Unexpected{lineError(file, line, TimetableText::tr("a date is not YYYYMMDD"))};
      t.service.start = *start;
      t.service.end = *end;
      t.service.added = *added;
      t.service.removed = *removed;
      trips.push_back(std::move(t));
    }
    bool ok = false;
    const int stop = f[6].toInt(&ok);
    const std::optional<int> arrival = ServiceTime::parse(f[7]);
    const std::optional<int> departure = ServiceTime::parse(f[8]);
    if (!ok || stop < 1 || stop > 301)
      return Unexpected{lineError(
          file, line, TimetableText::tr("the stop \"%1\" is not from 1 to 301").arg(f[6]))};
    if (!arrival || !departure || *departure < *arrival)
      return Unexpected{
          lineError(file, line,
                    TimetableText::tr("the times \"%1\", \"%2\" cannot be read").arg(f[7], f[8]))};
    TimetableTrip &t = trips.back();
    if (!t.times.empty() && *arrival < t.times.back().departure)
      return Unexpected{
          lineError(file, line, TimetableText::tr("the time is before the stop before it"))};
    t.times.push_back(TimetableStop{stop - 1, *arrival, *departure});
  }
  return trips;
}

Expected<std::vector<StopPlace>> parseStops(const QByteArray &bytes) {
  const QString file = TimetableText::tr("the stops' places");
  const auto read = rows(bytes, file, StopsHeader, 5);
  if (!read)
    return Unexpected{read.error()};
  std::vector<StopPlace> stops;
  for (const auto &[line, f] : *read) {
    bool okStop = false, okLat = false, okLon = false;
    const int stop = f[0].toInt(&okStop);
    if (okStop && stop == int(stops.size()) + 1 && f[3].isEmpty() && f[4].isEmpty()) {
      stops.push_back(StopPlace{f[1], f[2], 0, 0, false});
      continue;
    }
    const double lat = f[3].toDouble(&okLat);
    const double lon = f[4].toDouble(&okLon);
    if (!okStop || stop != int(stops.size()) + 1)
      return Unexpected{lineError(
          file, line, TimetableText::tr("the stop's number is not %1").arg(stops.size() + 1))};
    if (!okLat || !okLon || lat < -90 || lat > 90 || lon < -180 || lon > 180)
      return Unexpected{
          lineError(file, line, TimetableText::tr("the latitude or longitude is out of range"))};
    stops.push_back(StopPlace{f[1], f[2], lat, lon, true});
  }
  return stops;
}

Expected<RouteTimetable> read(const QString &fareDir, const QString &routeKey) {
  RouteTimetable out;
  const QString trips = tripsPath(fareDir, routeKey);
  if (!QFileInfo::exists(trips))
    return Unexpected{
        Error{53, TimetableText::tr("route %1 has no timetable (%2)").arg(routeKey, trips)}};
  const auto tripBytes = InputFile::readAll(trips, MaxBytes, TimetableText::tr("a timetable"));
  if (!tripBytes)
    return Unexpected{Error{75, tripBytes.error().text()}};
  auto parsed = parseTrips(*tripBytes);
  if (!parsed)
    return Unexpected{parsed.error()};
  out.trips = std::move(*parsed);
  const QString stops = stopsPath(fareDir, routeKey);
  if (QFileInfo::exists(stops)) {
    const auto stopBytes =
        InputFile::readAll(stops, MaxBytes, TimetableText::tr("the stops' places"));
    if (!stopBytes)
      return Unexpected{Error{75, stopBytes.error().text()}};
    auto places = parseStops(*stopBytes);
    if (!places)
      return Unexpected{places.error()};
    out.stops = std::move(*places);
  }
  return out;
}

} // namespace TimetableFile

} // namespace soratobi
