#pragma once

#include "route/RouteSideFile.h"

#include <QString>
#include <QVariant>

namespace soratobi {

// The fare board as the trip controller drives it: forty fare cells and the
// hidden spare cell 0, the stop-name strip and the board clock. The board
// window stands behind it in the program; tests record what it is told.
class FareBoard {
public:
  static constexpr int FareCells = 40;

  virtual ~FareBoard() = default;

  // Cell 0..40 shows value: a 16-bit number, or a text (the route number).
  virtual void setCell(int cell, const QVariant &value) = 0;
  // Every segment of every fare cell lit, whatever the cells' formats: the
  // lamp test at a Reset.
  virtual void lightAllSegments() = 0;
  // Every fare cell empty: the display clear.
  virtual void blankCells() = 0;
  // The stop-name strip shows name (empty: nothing).
  virtual void setStopName(const QString &name) = 0;
  // The board clock stops and its cells go blank while the display is
  // cleared; afterwards it runs again where the board shows it.
  virtual void stopClock() = 0;
  virtual void resumeClock() = 0;

  // What a board shows beyond cells and a strip (the LCD board); the LED
  // board has no use for it and ignores it.
  //
  // The route of a Reset whose fare file loaded, before its lamp test: the
  // route number, the destination (the last stop's name) and the side
  // file's readings, translations and fares (empty without one).
  virtual void setRoute(const QString &routeNumber, const QString &destination,
                        const RouteExtras &extras) {
    Q_UNUSED(routeNumber);
    Q_UNUSED(destination);
    Q_UNUSED(extras);
  }
  // The stop the cells and the strip now show, after them: its entry, the
  // ticket numbers in use (firstTicket, the section's, to lastTicket, the
  // stop's own; 0 when the route has none) and whether the fares are the
  // late-night ones.
  struct StopDetails {
    int entry = 0;
    int firstTicket = 1;
    int lastTicket = 0;
    bool lateNight = false;
    bool operator==(const StopDetails &) const = default;
  };
  virtual void setStopDetails(const StopDetails &details) { Q_UNUSED(details); }
};

} // namespace soratobi
