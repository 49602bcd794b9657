#include "board/SeiriLabel.h"

#include "board/BoardFaces.h"

#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>

SeiriLabel::SeiriLabel(BoardFaces &faces, QWidget *parent)
    : QLabel(parent), faces_(faces), faceName_(BoardFaces::Num5()) {
  setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  setAutoFillBackground(false);
  setAttribute(Qt::WA_TranslucentBackground);
  setContentsMargins(0, 0, 0, 0);
  setMargin(0);
  applyFace();
}

void SeiriLabel::setFaceName(const QString &name) {
  faceName_ = name;
  applyFace();
}

void SeiriLabel::setFaceSize(double pointSize) {
  faceSize_ = pointSize;
  applyFace();
}

void SeiriLabel::setFaceBold(bool bold) {
  faceBold_ = bold;
  applyFace();
}

void SeiriLabel::setTextColor(uint32_t color) {
  textColor_ = color;
  QPalette pal = palette();
  pal.setColor(QPalette::WindowText,
               QColor(int(color & 0xFF), int((color >> 8) & 0xFF), int((color >> 16) & 0xFF)));
  setPalette(pal);
}

void SeiriLabel::applyFace() { setFont(faces_.font(faceName_, faceSize_, faceBold_)); }

void SeiriLabel::mousePressEvent(QMouseEvent *event) {
  // A press on a label is the label's own, not a drag of the board.
  event->accept();
}

void SeiriLabel::paintEvent(QPaintEvent *) {
  if (text().isEmpty())
    return;
  // Japanese faces carry a tall line box; the caption is centred on the
  // height of its digits instead, so that 16 pixels show it whole.
  QPainter p(this);
  p.setFont(font());
  p.setPen(palette().color(QPalette::WindowText));
  const QFontMetricsF m(font());
  const double ink = m.capHeight() > 0 ? m.capHeight() : m.ascent() * 0.7;
  const double baseline = (height() + ink) / 2.0;
  const double width = m.horizontalAdvance(text());
  p.drawText(QPointF((this->width() - width) / 2.0, baseline), text());
}
