/*
 * Stands in for the fare board in tests: each command updates the stored state and adds a line to
 * the log, so a test can check both the result and the order of calls. The const readers turn that
 * state into text.
 */
#include "tests/support/RecordingFareBoard.h"

namespace soratobi {

namespace {

QString text(const QVariant &v) { return v.isValid() ? v.toString() : QString(); }

} // namespace

// The checked at() throws for a cell outside 0 to FareCells, before anything is logged.
void RecordingFareBoard::setCell(int cell, const QVariant &value) {
  values.at(size_t(cell)) = value;
  log << QStringLiteral("cell %1 = %2").arg(cell).arg(text(value));
}

void RecordingFareBoard::lightAllSegments() {
  // Starting at 1 leaves cell 0 as it was; blankCells does the same.
  for (int i = 1; i <= FareCells; ++i)
    values[size_t(i)] = Lit;
  log << QStringLiteral("lamp test");
}

void RecordingFareBoard::blankCells() {
  for (int i = 1; i <= FareCells; ++i)
    values[size_t(i)] = QString();
  log << QStringLiteral("blank");
}

void RecordingFareBoard::setStopName(const QString &name) {
  stopName = name;
  log << QStringLiteral("name ") + name;
}

void RecordingFareBoard::stopClock() {
  clockRunning = false;
  log << QStringLiteral("clock stopped");
}

void RecordingFareBoard::resumeClock() {
  clockRunning = true;
  log << QStringLiteral("clock resumed");
}

QString RecordingFareBoard::cell(int i) const { return text(values.at(size_t(i))); }

QString RecordingFareBoard::cells(int first, int last) const {
  QStringList out;
  for (int i = first; i <= last; ++i)
    out << cell(i);
  return out.join(QLatin1Char(' '));
}

QString RecordingFareBoard::shown(int count) const {
  return stopName + QStringLiteral(" | ") + cells(1, count);
}

} // namespace soratobi
