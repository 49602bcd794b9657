#pragma once

#include "route/RouteStop.h"

#include <QByteArray>
#include <QList>

#include <functional>

class QIODevice;

namespace soratobi {

// The route fare file (.hy3): a signed 16-bit record count, then one record
// per stop: unsigned 16-bit name length, the name in code page 932, the
// signed 16-bit ticket number and 150 signed 16-bit values. Little-endian,
// no padding. A file that ends early reads the missing bytes as zero.
namespace RouteFile {

constexpr int RecordFixedBytes = 2 + 2 + 2 * RouteStop::FareCount; // 304
constexpr int MaxRecordBytes = RecordFixedBytes + 0xFFFF;          // 65839

enum class ReadStatus { Ok, IoError };

// Reads the record count at the device's position.
ReadStatus readCount(QIODevice &in, int16_t &count);

// Reads one stop record at the device's position. Bytes past the end of the
// file count as zero; a name cut short keeps the bytes that are there.
// whole, when given, tells whether every byte of the record was there.
ReadStatus readRecord(QIODevice &in, RouteStop &stop, bool *whole = nullptr);

// What reading a file record by record found.
struct Extent {
  int16_t count = 0;    // the record count the file claims
  int wholeRecords = 0; // records of which every byte was there
  // False when the data ended before the count's last record; the records
  // from there on were handed over empty.
  bool whole() const { return count <= 0 || wholeRecords == count; }
};

// Reads the count and then the records it claims, in order, handing each to
// onRecord, which stops the reading by returning false. Nothing after the
// claimed records is read. Once the data has ended the remaining records are
// empty ones (empty name, zeros) and cost no reading.
ReadStatus readRecords(QIODevice &in, Extent &extent,
                       const std::function<bool(const RouteStop &)> &onRecord);
// The same for a device placed after a count already read.
ReadStatus readRecords(QIODevice &in, int16_t count, Extent &extent,
                       const std::function<bool(const RouteStop &)> &onRecord);

// The whole file: every record its count announces (a negative count gives
// none). count receives the announced count.
QList<RouteStop> parse(const QByteArray &bytes, int16_t *count = nullptr);

// Writes a route fare file. Names must be representable in code page 932 and
// at most 65535 bytes long; the caller checks (see RouteCsv).
QByteArray serialize(const QList<RouteStop> &stops);

} // namespace RouteFile

} // namespace soratobi
