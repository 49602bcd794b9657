#pragma once

#include "trip/FareBoard.h"

namespace soratobi {

class BoardWindow;

// The board window as the trip controller's fare board: its forty fare
// cells and spare cell 0, its stop-name display and its clock cells.
class BoardFareBoard : public FareBoard {
public:
  explicit BoardFareBoard(BoardWindow &board) : board_(board) {}

  void setCell(int cell, const QVariant &value) override;
  void lightAllSegments() override;
  void blankCells() override;
  void setStopName(const QString &name) override;
  void stopClock() override;
  void resumeClock() override;

private:
  BoardWindow &board_;
};

} // namespace soratobi
