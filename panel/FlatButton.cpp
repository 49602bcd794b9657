/*
 * Paints a push button entirely by itself: flat face, mitred bevel, caption, then a dotted focus
 * frame, each over the one before. The colours come from the look given at construction, and an
 * optional colour left invalid falls back to the normal one. Press and check state are read afresh
 * at each paint, while the focus handlers record beforehand whether focus came from the keyboard.
 */
#include "panel/FlatButton.h"

#include <QFocusEvent>
#include <QPainter>
#include <QPolygonF>
#include <QTextOption>

namespace soratobi {

FlatButton::FlatButton(const QString &caption, const Look &look, QWidget *parent)
    : QPushButton(caption, parent), look_(look) {}

// A checked button with its own checked bevel stays sunken even when the look does not sink on a
// press.
bool FlatButton::sunken() const {
  if (isChecked() && look_.checkedBevel.isValid())
    return true;
  return isDown() && look_.sinks;
}

void FlatButton::paintEvent(QPaintEvent *) {
  QPainter p(this);
  const bool checkedLook = isChecked() && look_.checkedFace.isValid();
  p.fillRect(rect(), checkedLook ? look_.checkedFace : look_.face);
  const QColor bevel =
      isChecked() && look_.checkedBevel.isValid() ? look_.checkedBevel : look_.bevel;
  drawBevel(p, bevel, sunken());
  drawCaption(p);
  if (hasFocus() && keyboardFocus_) {
    p.setPen(QPen(look_.text, 1, Qt::DotLine));
    // drawRect with a one-pixel pen covers one pixel more than the rectangle's width and height,
    // so the far sides take 2 where the near ones take 1; the gap to the bevel is then one pixel
    // all round.
    p.drawRect(rect().adjusted(BevelWidth + 1, BevelWidth + 1, -BevelWidth - 2, -BevelWidth - 2));
  }
}

void FlatButton::focusInEvent(QFocusEvent *event) {
  // Focus gained by a click or from code leaves this false, so no frame is drawn.
  keyboardFocus_ =
      event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason;
  QPushButton::focusInEvent(event);
}

void FlatButton::focusOutEvent(QFocusEvent *event) {
  keyboardFocus_ = false;
  QPushButton::focusOutEvent(event);
}

// Four mitred edges, antialiased where they meet; the later ones lie over
// the earlier ones at the corners.
void FlatButton::drawBevel(QPainter &p, const QColor &colour, bool sunken) const {
  const QColor light = colour.lighter();
  // Sinking only swaps the two shades, so the light seems to fall from the top left either way.
  const QColor topLeft = sunken ? colour : light;
  const QColor bottomRight = sunken ? light : colour;
  const qreal b = BevelWidth;
  const QRectF r(rect());
  const qreal x1 = r.left();
  const qreal y1 = r.top();
  const qreal x2 = r.left() + r.width();
  const qreal y2 = r.top() + r.height();
  p.save();
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  auto edge = [&p](const QColor &c, std::initializer_list<QPointF> corners) {
    p.setBrush(c);
    p.drawConvexPolygon(QPolygonF(corners));
  };
  edge(bottomRight, {{x1, y2}, {x1 + b, y2 - b}, {x2 - b, y2 - b}, {x2, y2}});
  edge(bottomRight, {{x2, y1}, {x2 - b, y1 + b}, {x2 - b, y2 - b}, {x2, y2}});
  edge(topLeft, {{x1, y1}, {x1 + b, y1 + b}, {x1 + b, y2 - b}, {x1, y2}});
  edge(topLeft, {{x1, y1}, {x1 + b, y1 + b}, {x2 - b, y1 + b}, {x2, y1}});
  p.restore();
}

void FlatButton::drawCaption(QPainter &p) const {
  const QColor text =
      !isEnabled() && look_.disabledText.isValid() ? look_.disabledText : look_.text;
  p.setPen(text);
  const QRect contents = rect().adjusted(BevelWidth, BevelWidth, -BevelWidth, -BevelWidth);
  if (!wraps_) {
    // The local colour hides the text() method, hence this->.
    p.drawText(contents, Qt::AlignCenter | Qt::TextShowMnemonic, this->text());
    return;
  }
  QTextOption wrap(Qt::AlignCenter);
  wrap.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  p.drawText(QRectF(contents.adjusted(1, 0, -1, 0)), this->text(), wrap);
}

} // namespace soratobi
