#pragma once

#include "route/RouteStop.h"

#include <QString>

#include <array>
#include <stdexcept>

namespace soratobi {

enum class RouteLoadCode {
  RouteLoaded,
  RouteFileMissing,
  RouteEmpty,
  SectionBeyondData,
  RouteReadError
};

struct RouteLoadResult {
  RouteLoadCode code = RouteLoadCode::RouteLoaded;
  QString description; // the underlying error's text, for RouteReadError
  // For a loaded file: the records its count claims and those of which
  // every byte was there. Fewer whole records than claimed: the file was
  // cut short and the later stops were loaded empty.
  int claimedRecords = 0;
  int wholeRecords = 0;

  bool cutShort() const { return wholeRecords < claimedRecords; }

  static QString codeName(RouteLoadCode c);
};

// A field that SetRouteField cannot store.
class RouteFieldError : public std::runtime_error {
public:
  enum class Kind { IndexOutOfRange, Overflow };
  RouteFieldError(Kind kind, const char *what) : std::runtime_error(what), kind(kind) {}
  Kind kind;
};

// The loaded route and the position in it: entries 1..301, the record count
// of the last opened file, the current stop and the entered route.
class RouteTable {
public:
  static constexpr int MaxEntries = 301;

  // Entry i, 1..301.
  const RouteStop &entry(int i) const { return table_.at(size_t(i - 1)); }

  // Number of entries holding data of the last load, 0..301. Stepping and the
  // board never address an entry beyond it.
  int storedCount() const { return stored_; }
  bool hasEntry(int i) const { return i >= 1 && i <= stored_; }

  // RouteKey: the route number without leading zeros; empty gives "0".
  static QString routeKeyOf(const QString &routeNo);
  QString routeKey() const { return routeKeyOf(routeNumber); }

  void clear();
  // Column 1: name, 2: ticket number, 3..152: value column - 2.
  void setRouteField(int stop, int column, const QString &text);
  void setRouteField(int stop, int column, long long value);

  RouteLoadResult load(const QString &path, int sectionNo);

  // Finds path, or when it is missing a file in the same folder whose name
  // differs only in letter case (files made on Windows: 120.HY3, 120Tp.csv).
  static QString resolveCaseInsensitive(const QString &path);

  int16_t stopCount = 0;
  int16_t currentStop = 0;
  int16_t sectionNumber = 0;
  QString routeNumber;

private:
  RouteStop &slot(int stop, int column);

  std::array<RouteStop, MaxEntries> table_{};
  int stored_ = 0;
};

} // namespace soratobi
