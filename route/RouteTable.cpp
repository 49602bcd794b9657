#include "route/RouteTable.h"

#include "route/RouteFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <limits>
#include <vector>

namespace soratobi {

QString RouteLoadResult::codeName(RouteLoadCode c) {
  switch (c) {
  case RouteLoadCode::RouteLoaded: return QStringLiteral("RouteLoaded");
  case RouteLoadCode::RouteFileMissing: return QStringLiteral("RouteFileMissing");
  case RouteLoadCode::RouteEmpty: return QStringLiteral("RouteEmpty");
  case RouteLoadCode::SectionBeyondData: return QStringLiteral("SectionBeyondData");
  case RouteLoadCode::RouteReadError: return QStringLiteral("RouteReadError");
  }
  return {};
}

QString RouteTable::routeKeyOf(const QString &routeNo) {
  QString digits;
  for (QChar c : routeNo)
    if (c.isDigit())
      digits += c;
  while (digits.size() > 1 && digits.startsWith(QLatin1Char('0')))
    digits.remove(0, 1);
  return digits.isEmpty() ? QStringLiteral("0") : digits;
}

void RouteTable::clear() {
  table_.fill(RouteStop{});
  stored_ = 0;
}

RouteStop &RouteTable::slot(int stop, int column) {
  if (stop < 1 || stop > MaxEntries || column < 1 || column > 2 + RouteStop::FareCount)
    throw RouteFieldError(RouteFieldError::Kind::IndexOutOfRange,
                          "インデックスが有効範囲にありません。");
  return table_[size_t(stop - 1)];
}

void RouteTable::setRouteField(int stop, int column, const QString &text) {
  RouteStop &s = slot(stop, column);
  if (column == 1) {
    s.stopName = text;
    return;
  }
  bool ok = false;
  const long long v = text.trimmed().toLongLong(&ok);
  setRouteField(stop, column, ok ? v : 0);
}

void RouteTable::setRouteField(int stop, int column, long long value) {
  RouteStop &s = slot(stop, column);
  if (column == 1) {
    s.stopName = QString::number(value);
    return;
  }
  if (value < std::numeric_limits<int16_t>::min() || value > std::numeric_limits<int16_t>::max())
    throw RouteFieldError(RouteFieldError::Kind::Overflow, "オーバーフローしました。");
  if (column == 2)
    s.ticketNumber = int16_t(value);
  else
    s.setFare(column - 2, int16_t(value));
}

QString RouteTable::resolveCaseInsensitive(const QString &path) {
  if (path.isEmpty() || QFileInfo::exists(path))
    return path;
  const QFileInfo fi(path);
  const QDir dir = fi.absoluteDir();
  if (!dir.exists())
    return path;
  const QStringList names = dir.entryList(QDir::Files | QDir::Hidden | QDir::System);
  for (const QString &n : names)
    if (n.compare(fi.fileName(), Qt::CaseInsensitive) == 0)
      return dir.filePath(n);
  return path;
}

RouteLoadResult RouteTable::load(const QString &requestedPath, int sectionNo) {
  using C = RouteLoadCode;
  const QString path = resolveCaseInsensitive(requestedPath);
  const QFileInfo fi(path);

  // Existence probe: nothing changes yet.
  if (path.isEmpty() || path.contains(QChar(0)))
    return {C::RouteReadError, QStringLiteral("ファイル名が正しくありません。")};
  if (!fi.absoluteDir().exists())
    return {C::RouteReadError, QStringLiteral("パスが見つかりません。")};
  if (!fi.exists())
    return {C::RouteFileMissing, {}};
  if (!fi.isFile())
    return {C::RouteReadError, QStringLiteral("パス名が無効です。")};
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly))
    return {C::RouteReadError, file.errorString()};

  // The record count.
  int16_t n = 0;
  if (RouteFile::readCount(file, n) != RouteFile::ReadStatus::Ok)
    return {C::RouteReadError, file.errorString()};
  stopCount = n;

  // Nothing to load, or the section lies beyond the data.
  if (n == 0)
    return {C::RouteEmpty, {}};
  if (n == std::numeric_limits<int16_t>::min())
    return {C::RouteReadError, QStringLiteral("オーバーフローしました。")};
  if (n - 1 < sectionNo)
    return {C::SectionBeyondData, {}};

  // The section's stop becomes current.
  currentStop = int16_t(sectionNo - 1);

  // The file into a temporary list before the table is touched. Storing
  // fails at the first record beyond the table, so no record after that one
  // is read: a count of 32767 reads 302 records whatever the file's length.
  std::vector<RouteStop> records;
  records.reserve(size_t(std::clamp<int>(n, 0, MaxEntries + 1)));
  RouteFile::Extent extent;
  if (RouteFile::readRecords(file, n, extent, [&records](const RouteStop &r) {
        records.push_back(r);
        return records.size() <= size_t(MaxEntries);
      }) != RouteFile::ReadStatus::Ok)
    return {C::RouteReadError, file.errorString()};
  file.close();

  // The table is cleared and filled field by field.
  clear();
  try {
    for (int i = 1; i <= int(records.size()); ++i) {
      const RouteStop &r = records[size_t(i - 1)];
      // The name through SetRouteField, which refuses an entry beyond the
      // table; the ticket number and the values were read as 16-bit values,
      // so storing them one by one could not fail and they are copied whole.
      setRouteField(i, 1, r.stopName);
      RouteStop &entry = table_[size_t(i - 1)];
      entry.ticketNumber = r.ticketNumber;
      entry.fares = r.fares;
      stored_ = i;
    }
  } catch (const RouteFieldError &e) {
    return {C::RouteReadError, QString::fromUtf8(e.what())};
  }
  return {C::RouteLoaded, {}, extent.count, extent.wholeRecords};
}

} // namespace soratobi
