/*
 * Paints the whole group box itself: the black field, the outline with a gap in it, then the title
 * in that gap. The gap is measured with the painter's metrics, so the title font has to be set
 * first.
 */
#include "panel/LinedGroupBox.h"

#include <QPainter>

namespace soratobi {

LinedGroupBox::LinedGroupBox(const QString &title, const QColor &line, QWidget *parent)
    : QGroupBox(title, parent), line_(line) {}

void LinedGroupBox::setTitleFamily(const QString &family) {
  titleFamily_ = family;
  update();
}

QFont LinedGroupBox::titleFont() const {
  QFont f = font();
  if (!titleFamily_.isEmpty())
    f.setFamilies({titleFamily_});
  return f;
}

// The part of the top line the title takes: the text's width with a pad on
// each side and a little space.
QRect LinedGroupBox::titleGap(const QFontMetrics &fm) const {
  if (title().isEmpty())
    return {};
  // A title 40 pixels wide takes 40 + 2 * 2 + 3 = 47 pixels.
  return {TitleLeft, -TitleRise, fm.horizontalAdvance(title()) + 2 * TitlePad + TitleSpace,
          fm.height()};
}

void LinedGroupBox::paintEvent(QPaintEvent *) {
  QPainter p(this);
  const QRect field = rect().adjusted(0, FieldTop, 0, 0);
  p.fillRect(field, Qt::black);
  p.setFont(titleFont());
  const QRect gap = titleGap(p.fontMetrics());
  p.save();
  // The gap is cut out of the clip, so the line never runs behind the title; restore() lifts the
  // clip before the text is drawn.
  p.setClipRegion(QRegion(rect()) - gap);
  p.setPen(line_);
  p.drawRect(field.adjusted(0, 0, -1, -1));
  p.restore();
  if (gap.isEmpty())
    return;
  p.setPen(palette().color(QPalette::WindowText));
  p.drawText(gap.adjusted(TitlePad, 0, -TitlePad, 0),
             Qt::AlignHCenter | Qt::AlignTop | Qt::TextShowMnemonic, title());
}

} // namespace soratobi
