// Feeds arbitrary bytes to the route fare file reader, both the record by
// record reading the tool uses and the table loader that Reset uses.
#include "route/RouteFile.h"
#include "route/RouteTable.h"

#include <QBuffer>
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>

using namespace soratobi;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
  {
    QBuffer buf(&bytes);
    buf.open(QIODevice::ReadOnly);
    RouteFile::Extent extent;
    int handed = 0;
    RouteFile::readRecords(buf, extent, [&handed](const RouteStop &) {
      ++handed;
      return true;
    });
    if (handed != std::max<int>(0, extent.count) || extent.wholeRecords > handed)
      __builtin_trap();
    // Every whole record takes at least its fixed part, and nothing after
    // the claimed records is read.
    if (qint64(extent.wholeRecords) * RouteFile::RecordFixedBytes > buf.pos() ||
        buf.pos() > 2 + qint64(handed) * RouteFile::MaxRecordBytes)
      __builtin_trap();
  }

  // In memory where there is such a folder: a disk's write-back on every
  // input would be most of the time spent.
  static QTemporaryDir dir(QDir(QStringLiteral("/dev/shm")).exists()
                               ? QStringLiteral("/dev/shm/fuzz_route-XXXXXX")
                               : QDir::tempPath() + QStringLiteral("/fuzz_route-XXXXXX"));
  const QString path = dir.filePath(QStringLiteral("1.hy3"));
  {
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
      return 0;
    f.write(bytes);
  }
  RouteTable table;
  for (int section : {1, 9, 300}) {
    table.load(path, section);
    if (table.storedCount() < 0 || table.storedCount() > RouteTable::MaxEntries)
      __builtin_trap();
    if (table.storedCount() > 0 && table.stopCount > 0 && table.storedCount() > table.stopCount)
      __builtin_trap();
  }
  return 0;
}
