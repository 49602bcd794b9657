// The route CSV of "route build": any bytes are read or refused at a line;
// the stops read make a fare file that reads back the same stops.
#include "route/RouteCsv.h"
#include "route/RouteFile.h"

#include <cstddef>
#include <cstdint>

using namespace soratobi;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
  const RouteCsv::ParseResult r = RouteCsv::parseUtf8(bytes);
  if (!r.ok()) {
    if (r.errorLine < 1 || r.error.isEmpty() || !r.stops.isEmpty())
      __builtin_trap();
    return 0;
  }
  if (r.stops.size() > RouteCsv::MaxStops)
    __builtin_trap();
  int16_t count = 0;
  if (RouteFile::parse(RouteFile::serialize(r.stops), &count) != r.stops || count != r.stops.size())
    __builtin_trap();
  // What is written out as CSV reads back the same.
  const RouteCsv::ParseResult again = RouteCsv::parse(RouteCsv::write(r.stops));
  if (!again.ok() || again.stops != r.stops)
    __builtin_trap();
  return 0;
}
