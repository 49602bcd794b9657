#pragma once

#include "gtfs/GtfsText.h"

#include <QString>

namespace soratobi {

// What stopped a feed from being read or a route from being made: a message
// in the program's language and, where it comes from a file, the file, the 1-based line and
// the column's header name.
struct GtfsError {
  // What kind of failure: the feed's content (a file or value it lacks or
  // holds wrong), its input (a path that is no feed at all, a device, a
  // broken or oversized archive), or a read stopped by the user.
  enum class Kind { Content, Input, Cancelled };

  QString message;
  QString file;
  int line = 0;
  QString column;
  Kind kind = Kind::Content;

  bool isSet() const { return !message.isEmpty(); }
  bool cancelled() const { return kind == Kind::Cancelled; }
  // "stops.txt 12行目 stop_name列: …", or the bare message.
  QString text() const;

  static GtfsError at(const QString &file, int line, const QString &column,
                      const QString &message) {
    return GtfsError{message, file, line, column, Kind::Content};
  }
  static GtfsError plain(const QString &message) {
    return GtfsError{message, {}, 0, {}, Kind::Content};
  }
  // An input that cannot be read as a feed; file names the feed's file
  // concerned, where there is one.
  static GtfsError input(const QString &message, const QString &file = {}) {
    return GtfsError{message, file, 0, {}, Kind::Input};
  }
  static GtfsError stopped() {
    return GtfsError{GtfsText::tr("reading was stopped"), {}, 0, {}, Kind::Cancelled};
  }
};

} // namespace soratobi
