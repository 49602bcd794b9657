#include "route/RouteFile.h"

#include "companion/Cp932.h"

#include <QBuffer>
#include <QtEndian>

namespace RouteFile {

namespace {

// Reads exactly n bytes, padding with zeros past the end of the device.
ReadStatus readPadded(QIODevice &in, char *out, qint64 n) {
  qint64 got = in.read(out, n);
  if (got < 0)
    return ReadStatus::IoError;
  std::fill(out + got, out + n, '\0');
  return ReadStatus::Ok;
}

ReadStatus readInt16(QIODevice &in, int16_t &v) {
  char b[2];
  if (readPadded(in, b, 2) != ReadStatus::Ok)
    return ReadStatus::IoError;
  v = qFromLittleEndian<qint16>(b);
  return ReadStatus::Ok;
}

void appendInt16(QByteArray &out, int16_t v) {
  char b[2];
  qToLittleEndian<qint16>(v, b);
  out.append(b, 2);
}

} // namespace

ReadStatus readCount(QIODevice &in, int16_t &count) { return readInt16(in, count); }

ReadStatus readRecord(QIODevice &in, RouteStop &stop) {
  int16_t rawLen = 0;
  if (readInt16(in, rawLen) != ReadStatus::Ok)
    return ReadStatus::IoError;
  QByteArray name(uint16_t(rawLen), Qt::Uninitialized);
  const qint64 got = name.isEmpty() ? 0 : in.read(name.data(), name.size());
  if (got < 0)
    return ReadStatus::IoError;
  name.truncate(got);
  stop.StopName = Cp932::decode(name);

  char fixed[2 + 2 * RouteStop::FareCount];
  if (readPadded(in, fixed, sizeof fixed) != ReadStatus::Ok)
    return ReadStatus::IoError;
  stop.TicketNo = qFromLittleEndian<qint16>(fixed);
  for (int k = 0; k < RouteStop::FareCount; ++k)
    stop.Fares[size_t(k)] = qFromLittleEndian<qint16>(fixed + 2 + 2 * k);
  return ReadStatus::Ok;
}

QList<RouteStop> parse(const QByteArray &bytes, int16_t *count) {
  QBuffer buf;
  buf.setData(bytes);
  buf.open(QIODevice::ReadOnly);
  int16_t n = 0;
  readCount(buf, n);
  if (count)
    *count = n;
  QList<RouteStop> stops;
  if (n <= 0)
    return stops;
  stops.reserve(n);
  for (int i = 0; i < n; ++i) {
    RouteStop s;
    readRecord(buf, s);
    stops.append(std::move(s));
  }
  return stops;
}

QByteArray serialize(const QList<RouteStop> &stops) {
  QByteArray out;
  appendInt16(out, int16_t(stops.size()));
  for (const RouteStop &s : stops) {
    const QByteArray name = Cp932::encode(s.StopName);
    appendInt16(out, int16_t(uint16_t(name.size())));
    out.append(name);
    appendInt16(out, s.TicketNo);
    for (int16_t v : s.Fares)
      appendInt16(out, v);
  }
  return out;
}

} // namespace RouteFile
