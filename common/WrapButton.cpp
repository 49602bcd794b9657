/*
 * Paints a push button in two layers: the style draws it without its text, then the caption is
 * drawn over it, wrapped and centred in the contents area.
 */
#include "common/WrapButton.h"

#include <QStyleOptionButton>
#include <QStylePainter>
#include <QTextOption>

namespace soratobi {

void WrapButton::paintEvent(QPaintEvent *) {
  QStylePainter p(this);
  QStyleOptionButton option;
  initStyleOption(&option);
  const QString caption = option.text;
  // Otherwise the style would draw the caption too, on one line.
  option.text.clear();
  p.drawControl(QStyle::CE_PushButton, option);

  const QRect area =
      style()->subElementRect(QStyle::SE_PushButtonContents, &option, this).adjusted(1, 0, -1, 0);
  QTextOption wrap(Qt::AlignCenter);
  wrap.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  p.setPen(
      palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText));
  p.drawText(QRectF(area), caption, wrap);
}

} // namespace soratobi
