/*
 * Paints a radio button by hand: the style draws the indicator, and the caption wraps beside it.
 */
#include "settings/WrapRadioButton.h"

#include <QPainter>
#include <QStyle>
#include <QStyleOptionButton>

namespace soratobi {

void WrapRadioButton::paintEvent(QPaintEvent *) {
  QPainter p(this);
  QStyleOptionButton option;
  initStyleOption(&option);
  const QRect indicator = style()->subElementRect(QStyle::SE_RadioButtonIndicator, &option, this);
  QStyleOptionButton mark = option;
  // Placed near the top so that the mark stays beside the first line of a tall caption.
  mark.rect = QRect(indicator.left(), 1, indicator.width(), indicator.height());
  style()->drawPrimitive(QStyle::PE_IndicatorRadioButton, &mark, &p, this);
  // right() is the last pixel inside: an indicator over 0 to 12 puts the text at 17, leaving four
  // pixels free.
  const QRect text = rect().adjusted(indicator.right() + 5, 0, 0, 0);
  p.setPen(
      palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
  p.drawText(text, Qt::AlignLeft | Qt::AlignTop | Qt::TextWrapAnywhere, this->text());
  if (hasFocus()) {
    QStyleOptionFocusRect focus;
    focus.initFrom(this);
    focus.rect = text;
    style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &p, this);
  }
}

bool WrapRadioButton::hitButton(const QPoint &pos) const { return rect().contains(pos); }

} // namespace soratobi
