#include "board/TicketNumberLabel.h"

#include "board/BoardFaces.h"
#include "common/WindowsColor.h"

#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>
#include <QTextLayout>

namespace soratobi {

TicketNumberLabel::TicketNumberLabel(BoardFaces &faces, QWidget *parent)
    : QLabel(parent), faces_(faces), faceName_(BoardFaces::num5()) {
  setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  setAutoFillBackground(false);
  setAttribute(Qt::WA_TranslucentBackground);
  setContentsMargins(0, 0, 0, 0);
  setMargin(0);
  applyFace();
}

void TicketNumberLabel::setFaceName(const QString &name) {
  faceName_ = name;
  applyFace();
}

void TicketNumberLabel::setFaceSize(double pointSize) {
  faceSize_ = pointSize;
  applyFace();
}

void TicketNumberLabel::setFaceBold(bool bold) {
  faceBold_ = bold;
  applyFace();
}

void TicketNumberLabel::setTextColor(uint32_t color) {
  textColor_ = color;
  const QColor wanted(WindowsColor::toQRgb(color));
  // The options are applied as a whole, mostly with the colour the label
  // already has.
  if (testAttribute(Qt::WA_SetPalette) && palette().color(QPalette::WindowText) == wanted)
    return;
  QPalette pal = palette();
  pal.setColor(QPalette::WindowText, wanted);
  setPalette(pal);
}

void TicketNumberLabel::applyFace() { setFont(faces_.font(faceName_, faceSize_, faceBold_)); }

void TicketNumberLabel::mousePressEvent(QMouseEvent *event) {
  // A press on a label is the label's own, not a drag of the board.
  event->accept();
}

void TicketNumberLabel::prepareCaption() {
  if (!caption_.text().isEmpty() && captionText_ == text() && captionFont_ == font())
    return;
  captionText_ = text();
  captionFont_ = font();
  caption_.setTextFormat(Qt::PlainText);
  caption_.setText(captionText_);
  caption_.prepare(QTransform(), captionFont_);
  const QFontMetricsF m(captionFont_);
  // The caption's ink, from above its baseline (negative) to below it.
  const QRectF ink = m.tightBoundingRect(captionText_);
  captionInkMiddle_ = ink.isEmpty() ? -m.capHeight() / 2.0 : (ink.top() + ink.bottom()) / 2.0;
  captionWidth_ = m.horizontalAdvance(captionText_);
  // The laid-out line puts its baseline below its top by the tallest face
  // it uses (a substitute face for characters the face lacks may be taller).
  // A line has its measures only once it is given its width.
  QTextLayout layout(captionText_, captionFont_);
  layout.beginLayout();
  QTextLine line = layout.createLine();
  line.setNumColumns(int(captionText_.size()));
  captionAscent_ = line.ascent();
  layout.endLayout();
}

void TicketNumberLabel::paintEvent(QPaintEvent *) {
  if (text().isEmpty())
    return;
  // The caption is laid out once and drawn from its layout at every paint.
  prepareCaption();
  // Japanese faces carry a tall line box; the caption's ink is centred on
  // the label instead, so that 16 pixels show it whole.
  QPainter p(this);
  p.setFont(captionFont_);
  p.setPen(palette().color(QPalette::WindowText));
  const double baseline = height() / 2.0 - captionInkMiddle_;
  p.drawStaticText(QPointF((width() - captionWidth_) / 2.0, baseline - captionAscent_), caption_);
}

} // namespace soratobi
