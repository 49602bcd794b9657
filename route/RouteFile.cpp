/*
 * Reads and writes the binary route fare file one record at a time. All reading rests on readUpTo,
 * which collects partial reads. The layers above it turn missing bytes into zeros and carry a flag
 * telling whether anything was missing. Only a device error gives IoError; a short file still
 * reads as Ok, and the extent shows how much of it was there.
 */
#include "route/RouteFile.h"

#include "common/Cp932.h"

#include <QBuffer>
#include <QtEndian>

#include <algorithm>

namespace soratobi {

namespace RouteFile {

namespace {

// Reads up to n bytes, as many as the device has before its end (a pipe
// may hand them over in parts); got receives the count, -1 on an error.
qint64 readUpTo(QIODevice &in, char *out, qint64 n) {
  qint64 got = 0;
  while (got < n) {
    const qint64 r = in.read(out + got, n - got);
    if (r < 0)
      return -1;
    if (r == 0)
      break;
    got += r;
  }
  return got;
}

// Reads exactly n bytes, padding with zeros past the end of the device.
ReadStatus readPadded(QIODevice &in, char *out, qint64 n, bool &whole) {
  const qint64 got = readUpTo(in, out, n);
  if (got < 0)
    return ReadStatus::IoError;
  // An error has to return before this point, as got would be -1 and the fill would begin ahead of
  // the buffer. The flag is only ever cleared, so one short read marks the whole record.
  std::fill(out + got, out + n, '\0');
  whole = whole && got == n;
  return ReadStatus::Ok;
}

ReadStatus readInt16(QIODevice &in, int16_t &v, bool &whole) {
  char b[2];
  if (readPadded(in, b, 2, whole) != ReadStatus::Ok)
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

ReadStatus readCount(QIODevice &in, int16_t &count) {
  bool whole = true;
  return readInt16(in, count, whole);
}

ReadStatus readRecord(QIODevice &in, RouteStop &stop, bool *wholeOut) {
  bool whole = true;
  int16_t rawLen = 0;
  if (readInt16(in, rawLen, whole) != ReadStatus::Ok)
    return ReadStatus::IoError;
  // The length is stored unsigned: 40000 arrives as -25536 in rawLen, and the cast brings 40000
  // back.
  QByteArray name(uint16_t(rawLen), Qt::Uninitialized);
  const qint64 got = readUpTo(in, name.data(), name.size());
  if (got < 0)
    return ReadStatus::IoError;
  whole = whole && got == name.size();
  name.truncate(got);
  stop.stopName = Cp932::decode(name);

  char fixed[2 + 2 * RouteStop::FareCount];
  if (readPadded(in, fixed, sizeof fixed, whole) != ReadStatus::Ok)
    return ReadStatus::IoError;
  if (wholeOut)
    *wholeOut = whole;
  stop.ticketNumber = qFromLittleEndian<qint16>(fixed);
  qFromLittleEndian<qint16>(fixed + 2, RouteStop::FareCount, stop.fares.data());
  return ReadStatus::Ok;
}

ReadStatus readRecords(QIODevice &in, Extent &extent,
                       const std::function<bool(const RouteStop &)> &onRecord) {
  int16_t count = 0;
  if (readCount(in, count) != ReadStatus::Ok)
    return ReadStatus::IoError;
  return readRecords(in, count, extent, onRecord);
}

ReadStatus readRecords(QIODevice &in, int16_t count, Extent &extent,
                       const std::function<bool(const RouteStop &)> &onRecord) {
  extent = Extent();
  extent.count = count;
  static const RouteStop empty;
  bool dataLeft = true;
  RouteStop stop;
  for (int i = 0; i < extent.count; ++i) {
    // The record in which the data ends is still handed over with what it had. With a count of 5
    // and data ending inside the third record, wholeRecords is 2 and the last two stops are empty.
    if (!dataLeft) {
      if (!onRecord(empty))
        break;
      continue;
    }
    bool whole = false;
    if (readRecord(in, stop, &whole) != ReadStatus::Ok)
      return ReadStatus::IoError;
    if (whole)
      ++extent.wholeRecords;
    dataLeft = whole;
    // Stopping here also returns Ok and can leave wholeRecords below the count, so extent.whole()
    // speaks for the file only after a full run.
    if (!onRecord(stop))
      break;
  }
  return ReadStatus::Ok;
}

// The announced count is passed on as it stands, so it can be negative while the list is empty.
QList<RouteStop> parse(const QByteArray &bytes, int16_t *count) {
  QBuffer buf;
  buf.setData(bytes);
  buf.open(QIODevice::ReadOnly);
  QList<RouteStop> stops;
  Extent extent;
  readRecords(buf, extent, [&stops](const RouteStop &s) {
    stops.append(s);
    return true;
  });
  if (count)
    *count = extent.count;
  return stops;
}

// The list may hold at most 32767 stops, the largest count the signed field can carry. Each record
// takes 304 bytes plus its name, so a 4-byte name makes 308.
QByteArray serialize(const QList<RouteStop> &stops) {
  QByteArray out;
  appendInt16(out, int16_t(stops.size()));
  for (const RouteStop &s : stops) {
    const QByteArray name = Cp932::encode(s.stopName);
    appendInt16(out, int16_t(uint16_t(name.size())));
    out.append(name);
    appendInt16(out, s.ticketNumber);
    for (int16_t v : s.fares)
      appendInt16(out, v);
  }
  return out;
}

} // namespace RouteFile

} // namespace soratobi
