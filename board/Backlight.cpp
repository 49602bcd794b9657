#include "board/Backlight.h"

#include "board/BacklightRules.h"
#include "board/BoardWindow.h"
#include "board/PanelImageReader.h"
#include "board/TicketNumberLabel.h"
#include "common/MessageSink.h"
#include "settings/ColorButton.h"
#include "settings/OptionsDialog.h"

#include <QLineEdit>
#include <QRadioButton>

#include <new>

namespace soratobi {

namespace Backlight {

namespace {

// Per mode: the option button "ユーザーパネル" of its picture frame.
constexpr int UserPanelOption[3] = {6, 2, 5};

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

void applyPicture(int mode, BoardWindow &board, const OptionsDialog &options,
                  const PanelImageReader &reader) {
  const bool individual = options.Option3(1)->isChecked();
  const bool userPanel = options.Option3(UserPanelOption[mode])->isChecked();
  if (!BacklightRules::usesUserPanel(individual, userPanel)) {
    board.setPanelImage(board.imgRes(mode));
    return;
  }
  const QString path = options.txtSelectPanel(mode)->text();
  // A missing file keeps the picture as it is, without a word.
  if (!BacklightRules::FileExists(path))
    return;
  const PanelImageReader::Result r = reader.read(path);
  if (!r.ok())
    throw Failure{r.error->code};
  board.setPanelImage(r.image);
}

} // namespace

void Option4_Click(int16_t mode, BoardWindow &board, const OptionsDialog &options,
                   MessageSink &messages, const PanelImageReader &reader) {
  uint32_t color = 0;
  try {
    if (mode < 0 || mode > 2)
      throw Failure{9}; // no such mode: subscript out of range
    color = options.Command5(mode)->value();
    applyPicture(mode, board, options, reader);
  } catch (const Failure &f) {
    report(messages, f.number);
  } catch (const std::bad_alloc &) {
    report(messages, BacklightRules::OutOfMemory);
  }
  for (int i = 1; i <= BoardWindow::FareCells; ++i)
    board.lblSeiriNum(i)->setTextColor(color);
}

void Option4_Click(int16_t mode, BoardWindow &board, const OptionsDialog &options,
                   MessageSink &messages) {
  Option4_Click(mode, board, options, messages, PanelImageReader());
}

} // namespace Backlight

} // namespace soratobi
