/*
 * Makes route files for tests from a list of stops. The static helpers compute stops with
 * predictable values, and the chained calls append them to records. bytes() serializes that list,
 * then applies the claimed count and the cut to the fresh copy, so records stays as it was;
 * write() saves the result.
 */
#include "tests/support/RouteFileWriter.h"

#include "route/RouteFile.h"

#include <QFile>
#include <QtEndian>

namespace soratobi {

RouteStop RouteFileWriter::stopOf(const QString &name, int16_t ticket, int base) {
  RouteStop s;
  s.stopName = name;
  s.ticketNumber = ticket;
  for (int k = 1; k <= RouteStop::FareCount; ++k)
    s.setFare(k, int16_t(base + k));
  return s;
}

RouteStop RouteFileWriter::numberedStop(int i, int base, const QString &prefix) {
  // Stop 3 with base 100 gets 131 as value 1 and 132 as value 2.
  return stopOf(prefix + QString::number(i), int16_t(i), base + 10 * i);
}

QList<RouteStop> RouteFileWriter::numberedStops(int count, int base, const QString &prefix) {
  QList<RouteStop> out;
  for (int i = 1; i <= count; ++i)
    out << numberedStop(i, base, prefix);
  return out;
}

RouteFileWriter &RouteFileWriter::stop(const QString &name, int16_t ticket, int16_t base) {
  records << stopOf(name, ticket, base);
  return *this;
}

RouteFileWriter &RouteFileWriter::stop(const RouteStop &stop) {
  records << stop;
  return *this;
}

RouteFileWriter &RouteFileWriter::stops(int count, int16_t base) {
  records << numberedStops(count, base);
  return *this;
}

// Cuts add up: cut(2).cut(3) drops five bytes from the end.
RouteFileWriter &RouteFileWriter::cut(int dropBytes) {
  cut_ += dropBytes;
  return *this;
}

QByteArray RouteFileWriter::bytes() const {
  QByteArray out = RouteFile::serialize(records);
  // The count is the first two bytes of the file, so it can be replaced without moving a record.
  if (claimed_)
    qToLittleEndian<qint16>(*claimed_, out.data());
  out.chop(cut_);
  return out;
}

QString RouteFileWriter::write(const QDir &dir, const QString &name) const {
  QString path = dir.filePath(name);
  QFile f(path);
  const QByteArray b = bytes();
  if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(b) != b.size())
    return {};
  return path;
}

} // namespace soratobi
