// Feeds arbitrary bytes to the route fare file reader, both the plain parser
// and the table loader that Reset uses.
#include "route/RouteFile.h"
#include "route/RouteTable.h"

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
  int16_t count = 0;
  const QList<RouteStop> stops = RouteFile::parse(bytes, &count);
  if (count > 0 && stops.size() != count)
    __builtin_trap();

  static QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("1.hy3"));
  {
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
      return 0;
    f.write(bytes);
  }
  RouteTable table;
  for (int section : {1, 9, 300}) {
    table.LoadRouteFile(path, section);
    if (table.storedCount() < 0 || table.storedCount() > RouteTable::MaxEntries)
      __builtin_trap();
    if (table.storedCount() > 0 && table.StopCount > 0 && table.storedCount() > table.StopCount)
      __builtin_trap();
  }
  return 0;
}
