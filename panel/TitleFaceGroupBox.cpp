/*
 * Has the style draw the group box without a title, then draws the title over it in the chosen
 * face, at the place the style gives a label.
 */
#include "panel/TitleFaceGroupBox.h"

#include <QPainter>
#include <QStyleOptionGroupBox>

namespace soratobi {

void TitleFaceGroupBox::setTitleFamily(const QString &family) {
  titleFamily_ = family;
  update();
}

void TitleFaceGroupBox::paintEvent(QPaintEvent *) {
  QPainter p(this);
  QStyleOptionGroupBox opt;
  initStyleOption(&opt);
  // The title is left-aligned: a one-letter stand-in gives its place.
  opt.text = QStringLiteral("x");
  const QRect place =
      style()->subControlRect(QStyle::CC_GroupBox, &opt, QStyle::SC_GroupBoxLabel, this);
  // Cleared only after the place was measured, so that the style draws no title of its own.
  opt.text.clear();
  style()->drawComplexControl(QStyle::CC_GroupBox, &opt, &p, this);
  if (title().isEmpty())
    return;
  QFont f = font();
  if (!titleFamily_.isEmpty())
    f.setFamilies({titleFamily_});
  p.setFont(f);
  p.setPen(opt.palette.color(QPalette::WindowText));
  // Reaches to the widget's far corner, since the measured place is only as wide as "x".
  p.drawText(QRect(place.topLeft(), QPoint(width() - 1, height() - 1)),
             Qt::AlignLeft | Qt::AlignTop | Qt::TextShowMnemonic, title());
}

} // namespace soratobi
