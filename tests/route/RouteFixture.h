#pragma once

#include "common/Cp932.h"

#include <QByteArray>
#include <QString>
#include <QtEndian>

namespace soratobi {

// Builds route fare file bytes by hand, so each test shows its own bytes.
class RouteFixture {
public:
  explicit RouteFixture(int16_t count) { put16(count); }

  // A stop whose fares are base + k for k = 1..150.
  RouteFixture &stop(const QString &name, int16_t ticket, int16_t base = 0) {
    const QByteArray n = Cp932::encode(name);
    put16(int16_t(n.size()));
    bytes.append(n);
    put16(ticket);
    for (int k = 1; k <= 150; ++k)
      put16(int16_t(base + k));
    return *this;
  }
  RouteFixture &stops(int count, int16_t base = 0) {
    for (int i = 1; i <= count; ++i)
      stop(QStringLiteral("停留所%1").arg(i), int16_t(i), int16_t(base + i * 10));
    return *this;
  }
  RouteFixture &cut(int dropBytes) {
    bytes.chop(dropBytes);
    return *this;
  }

  QByteArray bytes;

private:
  void put16(int16_t v) {
    char b[2];
    qToLittleEndian<qint16>(v, b);
    bytes.append(b, 2);
  }
};

} // namespace soratobi
