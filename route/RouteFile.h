#pragma once

#include "route/RouteStop.h"

#include <QByteArray>
#include <QList>

class QIODevice;

// The route fare file (.hy3): a signed 16-bit record count, then one record
// per stop: unsigned 16-bit name length, the name in code page 932, the
// signed 16-bit ticket number and 150 signed 16-bit values. Little-endian,
// no padding. A file that ends early reads the missing bytes as zero.
namespace RouteFile {

constexpr int RecordFixedBytes = 2 + 2 + 2 * RouteStop::FareCount; // 304

enum class ReadStatus { Ok, IoError };

// Reads the record count at the device's position.
ReadStatus readCount(QIODevice &in, int16_t &count);

// Reads one stop record at the device's position. Bytes past the end of the
// file count as zero; a name cut short keeps the bytes that are there.
ReadStatus readRecord(QIODevice &in, RouteStop &stop);

// The whole file: every record its count announces (a negative count gives
// none). count receives the announced count.
QList<RouteStop> parse(const QByteArray &bytes, int16_t *count = nullptr);

// Writes a route fare file. Names must be representable in code page 932 and
// at most 65535 bytes long; the caller checks (see RouteCsv).
QByteArray serialize(const QList<RouteStop> &stops);

} // namespace RouteFile
