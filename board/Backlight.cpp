/*
 * Switches the board to one backlight mode in two steps: the panel picture first, then the text
 * colour of the labels. Trouble with the mode or the picture travels as a Failure that carries a
 * number, is caught in apply and becomes a single critical message, so the recolouring after the
 * try block still runs. The short overload supplies a default PanelImageReader.
 */
#include "board/Backlight.h"

#include "board/BacklightRules.h"
#include "board/BoardWindow.h"
#include "board/PanelImageReader.h"
#include "board/TicketNumberLabel.h"
#include "common/MessageSink.h"

#include <new>

namespace soratobi {

namespace Backlight {

namespace {

struct Failure {
  int number;
};

void report(MessageSink &messages, int number) {
  Message m;
  m.title = BacklightRules::errorTitle();
  m.text = BacklightRules::errorMessageText(number);
  m.icon = Message::Icon::Critical;
  messages.show(m);
}

void applyPicture(int mode, BoardWindow &board, const Modes &modes,
                  const PanelImageReader &reader) {
  if (!modes.userPicture[size_t(mode)]) {
    board.setPanelImage(board.builtInPicture(mode));
    return;
  }
  const QString &path = modes.pictureFile[size_t(mode)];
  // A missing file keeps the picture as it is, without a word.
  if (!BacklightRules::fileExists(path))
    return;
  const PanelImageReader::Result r = reader.read(path);
  if (!r.ok())
    throw Failure{r.error->code};
  board.setPanelImage(r.image);
}

} // namespace

void apply(int16_t mode, BoardWindow &board, const Modes &modes, MessageSink &messages,
           const PanelImageReader &reader) {
  uint32_t color = 0;
  try {
    if (mode < 0 || mode > 2)
      throw Failure{9}; // no such mode: subscript out of range
    // Taken before the picture is tried, so a throw from applyPicture still leaves the mode's own
    // colour for the loop below. The range check has to come first, as mode indexes the arrays
    // unchecked from here on.
    color = modes.labelColor[size_t(mode)];
    applyPicture(mode, board, modes, reader);
  } catch (const Failure &f) {
    report(messages, f.number);
  } catch (const std::bad_alloc &) {
    report(messages, BacklightRules::OutOfMemory);
  }
  for (int i = 1; i <= BoardWindow::FareCells; ++i)
    board.ticketNumberLabel(i)->setTextColor(color);
}

void apply(int16_t mode, BoardWindow &board, const Modes &modes, MessageSink &messages) {
  apply(mode, board, modes, messages, PanelImageReader());
}

} // namespace Backlight

} // namespace soratobi
