#pragma once

#include "trip/FareBoard.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <array>

namespace soratobi {

// A fare board that keeps what it was told: the value of every cell, the
// stop name, whether the clock runs, and a log of every call in order.
// A cell under the lamp test reads "lit", a blanked cell an empty text.
class RecordingFareBoard : public FareBoard {
public:
  static inline const QString Lit = QStringLiteral("lit");

  void setCell(int cell, const QVariant &value) override;
  void lightAllSegments() override;
  void blankCells() override;
  void setStopName(const QString &name) override;
  void stopClock() override;
  void resumeClock() override;

  // Cell 0..40 as a text: a number, the route number, "lit" or "".
  QString cell(int i) const;
  // Cells first..last, separated by spaces.
  QString cells(int first = 1, int last = FareCells) const;
  // The stop name and the first count cells: "停留所2 | 21 22 23 24".
  QString shown(int count = 4) const;

  std::array<QVariant, FareCells + 1> values{};
  QString stopName;
  bool clockRunning = true;
  // "cell 3 = 230", "lamp test", "blank", "name 停留所1", "clock stopped" ...
  QStringList log;
};

} // namespace soratobi
