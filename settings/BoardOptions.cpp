/*
 * Carries the options onto the board and the cell formats back again. apply() sets labels, colours
 * and the stop name, while the backlight and the cell formats have calls of their own and are not
 * touched by it. Nothing is kept between calls, so a changed option shows when the matching
 * function runs again. Fare cells and their labels count from 1 on the board, the options' arrays
 * from 0.
 */
#include "settings/BoardOptions.h"

#include "board/BoardSetup.h"
#include "board/BoardWindow.h"
#include "board/DigitCell.h"
#include "board/TicketNumberLabel.h"
#include "options/OptionRules.h"
#include "stopname/StopNameDisplay.h"

namespace soratobi {

namespace BoardOptions {

// The label colour is looked up behind a range test, because -1 cast to size_t would index far
// beyond the array. A mode outside the range gives colour 0, which is black.
void apply(BoardWindow &board, const Options &options, int backlightMode, MessageSink &messages) {
  const Options::LabelsAndPanels &labels = options.labels;
  // Ticket-number labels shown or hidden.
  for (int i = 1; i <= BoardWindow::FareCells; ++i)
    board.ticketNumberLabel(i)->setVisible(labels.showTicketNumbers);
  // Their captions by numbering scheme.
  BoardSetup::setTicketNumberCaptions(board, messages, int16_t(labels.numberingScheme),
                                      labels.padOneDigitNumbers ? 1 : 0);
  // Their colour: black unless a backlight mode is chosen.
  const uint32_t labelColour = backlightMode >= 0 && backlightMode < Options::BacklightModes
                                   ? labels.ticketNumberColor[size_t(backlightMode)]
                                   : 0;
  for (int i = 1; i <= BoardWindow::FareCells; ++i)
    board.ticketNumberLabel(i)->setTextColor(labelColour);
  // Fare cells and clock cells.
  const Options::Digits &d = options.digits;
  paintCells(board, d.backColor, d.unlitColor, d.litColor);
  // Stop-name display.
  StopNameDisplay *stopName = board.stopNameDisplay();
  stopName->setBackColor(options.stopName.backColor);
  stopName->setForeColor(options.stopName.foreColor);
  stopName->setFontMode(int16_t(options.stopName.fontMode));
  stopName->setFontBold(options.stopName.bold);
}

Backlight::Modes backlightModes(const Options &options) {
  Backlight::Modes modes;
  for (int i = 0; i < Options::BacklightModes; ++i) {
    modes.labelColor[size_t(i)] = options.labels.ticketNumberColor[size_t(i)];
    // Whether a mode uses the user's picture is decided by OptionRules; the file name below is
    // copied whatever the answer is.
    modes.userPicture[size_t(i)] = OptionRules::usesUserPicture(options, i);
    modes.pictureFile[size_t(i)] = options.labels.pictureFile[size_t(i)];
  }
  return modes;
}

void applyBacklight(BoardWindow &board, const Options &options, int backlightMode,
                    MessageSink &messages) {
  if (backlightMode >= 0)
    Backlight::apply(int16_t(backlightMode), board, backlightModes(options), messages);
}

void paintCells(BoardWindow &board, uint32_t back, uint32_t unlit, uint32_t lit) {
  auto paint = [&](DigitCell *cell) {
    cell->setBackColor(back);
    cell->setUnlitColor(unlit);
    cell->setLitColor(lit);
  };
  for (int i = 1; i <= BoardWindow::FareCells; ++i)
    paint(board.fareCell(i));
  // The two clock cells count from 0, unlike the fare cells.
  paint(board.timeCell(0));
  paint(board.timeCell(1));
}

void applyCellFormats(BoardWindow &board, const Options &options) {
  for (int i = 1; i <= BoardWindow::FareCells; ++i) {
    DigitCell *cell = board.fareCell(i);
    // Fare cell 1 takes cells[0], fare cell 2 takes cells[1], and so on; storeCellFormats() uses
    // the same shift, so the two must change together.
    const Options::CellFormat &format = options.board.cells[size_t(i - 1)];
    cell->setZeroMode(int16_t(format.zeroMode));
    cell->setShift(int16_t(format.shift));
    cell->setFillZero(int16_t(format.fillZero));
    // Blank until a stop is shown.
    cell->setValue(QStringLiteral(" "));
  }
}

void storeCellFormats(const BoardWindow &board, Options &options) {
  for (int i = 1; i <= BoardWindow::FareCells; ++i) {
    const DigitCell *cell = board.fareCell(i);
    // The braces fill the format by position, so a change to the order of its members needs the
    // same change here. The cell's shown value is not stored.
    options.board.cells[size_t(i - 1)] = {cell->shift(), cell->zeroMode(), cell->fillZero()};
  }
}

} // namespace BoardOptions

} // namespace soratobi
