/*
 * Reads GPX and NMEA recordings into fixes timed from the first one, plays them back against an
 * elapsed clock, and takes positions from gpsd report lines. read() picks the parser by the first
 * bytes; both parsers collect fixes on the recording's own time and finish in rebased(), and a
 * fault returns an error without a partial track. TrackPlayback hands the fixes out with a cursor
 * that only moves forward. The range check in valid() is shared by the parsers and the gpsd
 * reader.
 */
#include "trip/TrackFile.h"

#include "common/InputFile.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QXmlStreamReader>

#include <cmath>

namespace soratobi {

namespace {

// The faults of recorded tracks, in the program's language
// (translations/).
class TrackText {
  Q_DECLARE_TR_FUNCTIONS(TrackText)
};

} // namespace

namespace {

Error trackError(const QString &text) { return Error{75, text}; }

// Stamps the fixes from the first one's time.
Track rebased(std::vector<Fix> fixes, int badChecksums) {
  Track t;
  t.badChecksums = badChecksums;
  // GPX times count from the epoch and NMEA times from midnight; taking the first away makes both
  // start at 0. The fixes keep their order and are not sorted.
  const qint64 first = fixes.empty() ? 0 : fixes.front().atMs;
  for (Fix &f : fixes)
    f.atMs -= first;
  t.fixes = std::move(fixes);
  return t;
}

} // namespace

bool TrackFile::valid(GeoPoint p) {
  // Text such as "nan" or "inf" can also parse as a double, so finiteness is tested beside the
  // range. The limits themselves are valid.
  return std::isfinite(p.latitude) && std::isfinite(p.longitude) && p.latitude >= -90 &&
         p.latitude <= 90 && p.longitude >= -180 && p.longitude <= 180;
}

// ---------------------------------------------------------------- GPX

Expected<Track> TrackFile::parseGpx(const QByteArray &bytes) {
  QXmlStreamReader xml(bytes);
  // Kept apart so that places marked in a file with a track do not become positions of the bus,
  // and so that each list fills in missing times from its own last point.
  std::vector<Fix> track, waypoints;
  std::optional<GeoPoint> point;
  bool inWaypoint = false;
  qint64 pointTime = -1; // none
  bool sawGpx = false;
  while (!xml.atEnd()) {
    const QXmlStreamReader::TokenType token = xml.readNext();
    if (token == QXmlStreamReader::StartElement) {
      const QStringView name = xml.name();
      if (name == QLatin1String("gpx"))
        sawGpx = true;
      if (name == QLatin1String("trkpt") || name == QLatin1String("rtept") ||
          name == QLatin1String("wpt")) {
        bool okLat = false, okLon = false;
        const QXmlStreamAttributes a = xml.attributes();
        const GeoPoint p{a.value(QLatin1String("lat")).toDouble(&okLat),
                         a.value(QLatin1String("lon")).toDouble(&okLon)};
        if (!okLat || !okLon || !valid(p))
          return Unexpected{trackError(
              TrackText::tr(
                  "GPX line %1: no latitude or longitude, or out of range (lat=\"%2\" lon=\"%3\")")
                  .arg(xml.lineNumber())
                  .arg(a.value(QLatin1String("lat")), a.value(QLatin1String("lon"))))};
        point = p;
        inWaypoint = name == QLatin1String("wpt");
        // Forgets the time of the point before, which an untimed point would otherwise inherit.
        pointTime = -1;
      } else if (point && name == QLatin1String("time")) {
        // Only a time inside an open point comes here, so the one in the file's metadata is passed
        // over. Reading the text also consumes the closing tag.
        const QString text = xml.readElementText().trimmed();
        QDateTime when = QDateTime::fromString(text, Qt::ISODateWithMs);
        if (!when.isValid())
          return Unexpected{trackError(TrackText::tr("GPX line %1: the time \"%2\" cannot be read")
                                           .arg(xml.lineNumber())
                                           .arg(text))};
        pointTime = when.toMSecsSinceEpoch();
      }
    } else if (token == QXmlStreamReader::EndElement && point) {
      const QStringView name = xml.name();
      if (name == QLatin1String("trkpt") || name == QLatin1String("rtept") ||
          name == QLatin1String("wpt")) {
        // The point is stored at its closing tag because its time is a child element and is known
        // only by then.
        std::vector<Fix> &into = inWaypoint ? waypoints : track;
        // Three points without times get 0, 1000 and 2000. A negative value stands for none, so a
        // time before 1970 is also replaced this way.
        const qint64 at = pointTime >= 0 ? pointTime : into.empty() ? 0 : into.back().atMs + 1000;
        into.push_back(Fix{at, *point});
        point.reset();
      }
    }
  }
  // Tested before the gpx element, so that broken XML is reported with its place. The points read
  // up to the error are discarded.
  if (xml.hasError())
    return Unexpected{trackError(TrackText::tr("GPX cannot be read as XML (line %1 column %2): %3")
                                     .arg(xml.lineNumber())
                                     .arg(xml.columnNumber())
                                     .arg(xml.errorString()))};
  if (!sawGpx)
    return Unexpected{trackError(TrackText::tr("not a GPX file (no gpx element)"))};
  std::vector<Fix> &fixes = track.empty() ? waypoints : track;
  if (fixes.empty())
    return Unexpected{trackError(TrackText::tr("the GPX holds no position"))};
  return rebased(std::move(fixes), 0);
}

// ---------------------------------------------------------------- NMEA

namespace {

// "ddmm.mmmm" (latitude) or "dddmm.mmmm" with its hemisphere.
std::optional<double> nmeaDegrees(const QByteArray &value, const QByteArray &hemisphere,
                                  char positive, char negative) {
  bool ok = false;
  const double v = value.toDouble(&ok);
  // An empty field fails to parse and ends here, as does a hemisphere letter other than the two
  // expected.
  if (!ok || v < 0 ||
      (hemisphere != QByteArray(1, positive) && hemisphere != QByteArray(1, negative)))
    return std::nullopt;
  // The last two digits before the point are whole minutes: 3530.0 splits into 35 degrees and 30
  // minutes, giving 35.5, or -35.5 in the south.
  const double degrees = std::floor(v / 100);
  const double minutes = v - degrees * 100;
  if (minutes >= 60)
    return std::nullopt;
  const double d = degrees + minutes / 60;
  return hemisphere == QByteArray(1, negative) ? -d : d;
}

// Milliseconds of the day of "hhmmss(.sss)".
std::optional<qint64> nmeaTime(const QByteArray &value) {
  if (value.size() < 6)
    return std::nullopt;
  bool okH = false, okM = false, okS = false;
  const int h = value.left(2).toInt(&okH);
  const int m = value.mid(2, 2).toInt(&okM);
  const double s = value.mid(4).toDouble(&okS);
  // Seconds of 60 and a fraction pass, which lets a leap second through.
  if (!okH || !okM || !okS || h > 23 || m > 59 || s < 0 || s >= 61)
    return std::nullopt;
  // "123519.5" gives 43200000 + 2100000 + 19500 = 45319500.
  return qint64(h) * 3600000 + qint64(m) * 60000 + qint64(std::llround(s * 1000));
}

} // namespace

Expected<Track> TrackFile::parseNmea(const QByteArray &bytes) {
  std::vector<Fix> fixes;
  int bad = 0, lineNo = 0;
  // The date is not read, so midnight is recognised by the time of day falling by more than 12
  // hours: 23:59:59 followed by 00:00:01 adds a day, while 10:00:05 followed by 10:00:04 does not.
  qint64 lastDayMs = -1, dayOffset = 0;
  for (QByteArray line : bytes.split('\n')) {
    ++lineNo;
    line = line.trimmed();
    const qsizetype start = line.indexOf('$');
    if (start < 0)
      continue;
    // Whatever a logger wrote before the "$" is dropped, and the checksum does not cover it.
    line = line.mid(start + 1);
    const qsizetype star = line.indexOf('*');
    if (star >= 0) {
      // The checksum is the exclusive or of the characters between "$" and "*".
      quint8 sum = 0;
      for (qsizetype i = 0; i < star; ++i)
        sum ^= quint8(line[i]);
      bool ok = false;
      const uint given = line.mid(star + 1, 2).toUInt(&ok, 16);
      // Both hex digits must be there, so a sentence cut off after "*4" counts as wrong too.
      if (!ok || line.size() < star + 3 || given != sum) {
        ++bad;
        continue;
      }
      line.truncate(star);
    }
    const QList<QByteArray> f = line.split(',');
    // Two characters of talker and three of type: GPRMC and GNRMC both give RMC.
    if (f.isEmpty() || f[0].size() != 5)
      continue;
    const QByteArray type = f[0].mid(2);
    std::optional<qint64> dayMs;
    std::optional<double> lat, lon;
    if (type == "RMC" && f.size() >= 10) {
      // Skipped before its fields are parsed: a receiver without a fix may leave them empty, which
      // further down would refuse the whole file. It does not count as a checksum error.
      if (f[2] != "A")
        continue;
      dayMs = nmeaTime(f[1]);
      lat = nmeaDegrees(f[3], f[4], 'N', 'S');
      lon = nmeaDegrees(f[5], f[6], 'E', 'W');
    } else if (type == "GGA" && f.size() >= 7) {
      // Quality 0 means no fix; like a void RMC it must go before the position is parsed.
      if (f[6].isEmpty() || f[6] == "0")
        continue;
      dayMs = nmeaTime(f[1]);
      lat = nmeaDegrees(f[2], f[3], 'N', 'S');
      lon = nmeaDegrees(f[4], f[5], 'E', 'W');
    } else {
      continue;
    }
    // A wrong checksum costs one sentence, but an unreadable field in a sentence that got this far
    // ends the whole read.
    if (!dayMs || !lat || !lon || !valid(GeoPoint{*lat, *lon}))
      return Unexpected{trackError(
          TrackText::tr(
              "NMEA line %1: the time, latitude or longitude cannot be read or is out of range")
              .arg(lineNo))};
    // The time of day, counted on past midnight.
    if (lastDayMs >= 0 && *dayMs + 12 * 3600000 < lastDayMs)
      dayOffset += 24 * 3600000;
    lastDayMs = *dayMs;
    const qint64 at = dayOffset + *dayMs;
    // The RMC and GGA of one moment give one fix.
    if (!fixes.empty() && fixes.back().atMs == at)
      continue;
    // Only the last fix is compared, so the first sentence of a moment wins and its partner has to
    // follow before another time does.
    fixes.push_back(Fix{at, GeoPoint{*lat, *lon}});
  }
  if (fixes.empty())
    return Unexpected{trackError(
        bad > 0 ? TrackText::tr("the NMEA holds no valid position sentence (%1 checksum errors)")
                      .arg(bad)
                : TrackText::tr("the NMEA holds no position sentence (RMC, GGA)"))};
  return rebased(std::move(fixes), bad);
}

Expected<Track> TrackFile::read(const QString &path) {
  const auto bytes = InputFile::readAll(path, MaxBytes, TrackText::tr("a recorded track"));
  if (!bytes)
    return Unexpected{trackError(bytes.error().text())};
  // Leading blanks and a UTF-8 byte order mark may stand before the "<". Anything else goes to the
  // NMEA parser, whose message then reports a file that is neither.
  const QByteArray head = bytes->left(256).trimmed();
  if (head.startsWith('<') || head.startsWith("\xEF\xBB\xBF<"))
    return parseGpx(*bytes);
  return parseNmea(*bytes);
}

// ---------------------------------------------------------------- playback

TrackPlayback::TrackPlayback(Track track, int speed)
    : track_(std::move(track)), speed_(std::clamp(speed, 1, 60)) {}

std::vector<Fix> TrackPlayback::due(qint64 elapsedMs) {
  std::vector<Fix> out;
  // At speed 10, an elapsed 500 ms releases the fixes up to 5000 ms, several at once after a late
  // call. It stops at the first fix not yet due.
  while (next_ < track_.fixes.size() && track_.fixes[next_].atMs <= elapsedMs * speed_)
    out.push_back(track_.fixes[next_++]);
  return out;
}

std::optional<qint64> TrackPlayback::nextDueMs() const {
  if (finished())
    return std::nullopt;
  // Rounded up: a fix at 2500 ms at speed 60 is due at 42 ms, since 41 ms reaches only 2460 and
  // due() would return nothing.
  return (track_.fixes[next_].atMs + speed_ - 1) / speed_;
}

// ---------------------------------------------------------------- gpsd

QByteArray Gpsd::watchCommand() {
  return QByteArrayLiteral("?WATCH={\"enable\":true,\"json\":true};\n");
}

std::optional<GeoPoint> Gpsd::position(const QByteArray &line) {
  // Tested before parsing, so an overlong line costs no JSON work.
  if (line.size() > MaxLine)
    return std::nullopt;
  const QJsonDocument doc = QJsonDocument::fromJson(line);
  if (!doc.isObject())
    return std::nullopt;
  const QJsonObject o = doc.object();
  // A missing mode reads as 0 and is refused. The isDouble tests keep a report without coordinates
  // from passing as latitude 0, longitude 0, which is in range.
  if (o.value(QLatin1String("class")).toString() != QLatin1String("TPV") ||
      o.value(QLatin1String("mode")).toInt() < 2 || !o.value(QLatin1String("lat")).isDouble() ||
      !o.value(QLatin1String("lon")).isDouble())
    return std::nullopt;
  const GeoPoint p{o.value(QLatin1String("lat")).toDouble(),
                   o.value(QLatin1String("lon")).toDouble()};
  if (!TrackFile::valid(p))
    return std::nullopt;
  return p;
}

} // namespace soratobi
