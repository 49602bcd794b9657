#pragma once

#include <QString>

namespace soratobi {

// What stopped a feed from being read or a route from being made: a message
// in Japanese and, where it comes from a file, the file, the 1-based line and
// the column's header name.
struct GtfsError {
  QString message;
  QString file;
  int line = 0;
  QString column;

  bool isSet() const { return !message.isEmpty(); }
  // "stops.txt 12行目 stop_name列: …", or the bare message.
  QString text() const;

  static GtfsError at(const QString &file, int line, const QString &column,
                      const QString &message) {
    return GtfsError{message, file, line, column};
  }
  static GtfsError plain(const QString &message) { return GtfsError{message, {}, 0, {}}; }
};

} // namespace soratobi
