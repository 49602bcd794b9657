#include "panel/BoardFareBoard.h"

#include "board/BoardWindow.h"
#include "board/DigitCell.h"
#include "stopname/StopNameDisplay.h"

#include <QTimer>

namespace soratobi {

void BoardFareBoard::setCell(int cell, const QVariant &value) {
  board_.Degit(cell)->setValue(value);
}

void BoardFareBoard::lightAllSegments() {
  for (int i = 1; i <= FareCells; ++i)
    board_.Degit(i)->ResetDegit(true);
}

void BoardFareBoard::blankCells() {
  for (int i = 1; i <= FareCells; ++i)
    board_.Degit(i)->ResetDegit(false);
}

void BoardFareBoard::setStopName(const QString &name) { board_.ChimeiCtl()->SetChimei(name); }

void BoardFareBoard::stopClock() {
  board_.Timer1()->stop();
  board_.TimeDegit(0)->setValue(QString());
  board_.TimeDegit(1)->setValue(QString());
}

// The clock runs again only where the board shows its clock cells.
void BoardFareBoard::resumeClock() {
  if (board_.TimeDegit(0)->isVisibleTo(&board_))
    board_.Timer1()->start();
}

} // namespace soratobi
