/*
 * Gives a board its starting look and writes its ticket-number captions. For the captions,
 * setTicketNumberCaptions gets a plan from Numbering, applyPlan carries it to the labels, and an
 * Error or a lack of memory ends as one critical message. The labels are changed one after
 * another, so those written before a failure keep their new text.
 */
#include "board/BoardSetup.h"

#include "board/BoardFaces.h"
#include "board/BoardWindow.h"
#include "board/DigitCell.h"
#include "board/Numbering.h"
#include "board/TicketNumberLabel.h"
#include "common/Error.h"
#include "common/MessageSink.h"

#include <exception>
#include <stdexcept>

namespace soratobi {

namespace BoardSetup {

namespace {

// A std::out_of_range and a null label both become Error 9, the type setTicketNumberCaptions
// catches, so callers can use the result without a check.
TicketNumberLabel *label(BoardWindow &board, int i) {
  TicketNumberLabel *l = nullptr;
  try {
    l = board.ticketNumberLabel(i);
  } catch (const std::out_of_range &) {
  }
  if (!l)
    throw Error{9, QStringLiteral("インデックスが有効範囲にありません。")};
  return l;
}

void applyPlan(BoardWindow &board, int scheme, const Numbering::Plan &plan) {
  TicketNumberLabel *first = label(board, 1);
  if (plan.firstFace == Numbering::LabelFace::Num5) {
    first->setFaceName(BoardFaces::num5());
    first->setFaceSize(12);
  } else {
    first->setFaceName(BoardFaces::pGothic());
    // Set before the loop below, so a caption in the plan's first entry would replace this text.
    first->setText(Numbering::firstCellText(scheme));
    first->setFaceSize(11);
  }
  for (int i = 1; i <= 40; ++i) {
    // The captions count from 0 and the labels from 1. An entry without a value leaves the label's
    // text alone.
    if (plan.captions[i - 1])
      label(board, i)->setText(*plan.captions[i - 1]);
  }
}

} // namespace

void showUnlitDigits(BoardWindow &board) {
  for (int i = 1; i <= 40; ++i) {
    board.fareCell(i)->setDigitStyle(2);
    board.fareCell(i)->resetDigits(false);
  }
}

void applyBoardDefaults(BoardWindow &board) {
  board.setPanelImage(board.builtInPicture(0));
  // Modes 1 and 2 get the picture of mode 0, so Backlight::apply shows the same panel in all three
  // modes until another picture is stored or a user picture is chosen.
  board.builtInPicture(1) = board.builtInPicture(0);
  board.builtInPicture(2) = board.builtInPicture(0);
}

QString errorMessageText(int number, const QString &description) {
  return QStringLiteral("エラーです！\r\n\r\nコード：") + QString::number(number) +
         QStringLiteral("\r\n\r\n内容：") + description +
         QStringLiteral("\r\n\r\nモジュール：IniIO-SeirikenNumSet( )");
}

void setTicketNumberCaptions(BoardWindow &board, MessageSink &messages, int16_t NumberingScheme,
                             int16_t padOneDigit) {
  try {
    applyPlan(board, NumberingScheme, Numbering::plan(NumberingScheme, padOneDigit != 0));
  } catch (const Error &e) {
    Message m;
    m.title = QStringLiteral("エラー！");
    m.text = errorMessageText(e.code, e.description);
    m.icon = Message::Icon::Critical;
    messages.show(m);
  } catch (const std::bad_alloc &) {
    Message m;
    m.title = QStringLiteral("エラー！");
    m.text = errorMessageText(7, QStringLiteral("メモリが不足しています。"));
    m.icon = Message::Icon::Critical;
    messages.show(m);
  }
}

} // namespace BoardSetup

} // namespace soratobi
