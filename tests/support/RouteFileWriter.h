#pragma once

#include "route/RouteStop.h"

#include <QByteArray>
#include <QDir>
#include <QList>
#include <QString>

#include <cstdint>
#include <optional>

namespace soratobi {

// Route fare files for tests, written by the program's own serializer
// (RouteFile::serialize). On top of a good file a test can claim another
// record count than the records written, or cut the file short.
class RouteFileWriter {
public:
  RouteFileWriter() = default;
  // A file whose count claims count records, whatever is written after it.
  explicit RouteFileWriter(int16_t count) : claimed_(count) {}
  explicit RouteFileWriter(QList<RouteStop> stops) : records(std::move(stops)) {}

  // Stop i (1-based) of a numbered route: named prefix + i, ticket number
  // i, value k = base + 10 i + k.
  static RouteStop numberedStop(int i, int base = 0, const QString &prefix = defaultPrefix());
  static QList<RouteStop> numberedStops(int count, int base = 0,
                                        const QString &prefix = defaultPrefix());
  // A stop whose value k is base + k.
  static RouteStop stopOf(const QString &name, int16_t ticket, int base = 0);

  RouteFileWriter &stop(const QString &name, int16_t ticket, int16_t base = 0);
  RouteFileWriter &stop(const RouteStop &stop);
  // count numbered stops after those there.
  RouteFileWriter &stops(int count, int16_t base = 0);
  RouteFileWriter &cut(int dropBytes);

  QByteArray bytes() const;
  // Writes the file into dir; returns its path (empty when it fails).
  QString write(const QDir &dir, const QString &name) const;

  QList<RouteStop> records;

private:
  static QString defaultPrefix() { return QStringLiteral("停留所"); }
  std::optional<int16_t> claimed_;
  int cut_ = 0;
};

} // namespace soratobi
