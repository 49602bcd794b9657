#pragma once

#include <QString>

namespace soratobi {

// Turns the window system's failure to start (no display to connect to)
// into one line on standard error and exit code 1, instead of Qt's abort
// after several lines. Lives around the construction of the application
// object; what Qt reports meanwhile is passed on once the construction
// succeeded.
class NoDisplayGuard {
public:
  explicit NoDisplayGuard(QString programName);
  ~NoDisplayGuard();
  NoDisplayGuard(const NoDisplayGuard &) = delete;
  NoDisplayGuard &operator=(const NoDisplayGuard &) = delete;

  // The line printed when no display can be reached.
  static QString message(const QString &programName);
};

} // namespace soratobi
