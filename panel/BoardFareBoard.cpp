/*
 * Passes the fare board calls on to the board window's own widgets and keeps nothing but a
 * reference, so the board must outlive this object.
 */
#include "panel/BoardFareBoard.h"

#include "board/BoardWindow.h"
#include "board/DigitCell.h"
#include "stopname/StopNameDisplay.h"

#include <QTimer>

namespace soratobi {

void BoardFareBoard::setCell(int cell, const QVariant &value) {
  board_.fareCell(cell)->setValue(value);
}

void BoardFareBoard::lightAllSegments() {
  // Counts from 1, so spare cell 0 is left as it is.
  for (int i = 1; i <= FareCells; ++i)
    board_.fareCell(i)->resetDigits(true);
}

void BoardFareBoard::blankCells() {
  for (int i = 1; i <= FareCells; ++i)
    board_.fareCell(i)->resetDigits(false);
}

void BoardFareBoard::setStopName(const QString &name) {
  board_.stopNameDisplay()->setStopName(name);
}

void BoardFareBoard::stopClock() {
  board_.clockTimer()->stop();
  board_.timeCell(0)->setValue(QString());
  board_.timeCell(1)->setValue(QString());
}

// The clock runs again only where the board shows its clock cells.
void BoardFareBoard::resumeClock() {
  // isVisibleTo asks whether the cell would show once the board does, so a hidden board window
  // does not by itself keep the clock stopped.
  if (board_.timeCell(0)->isVisibleTo(&board_))
    board_.clockTimer()->start();
}

} // namespace soratobi
