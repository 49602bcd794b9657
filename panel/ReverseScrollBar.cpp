#include "panel/ReverseScrollBar.h"

#include <QEvent>
#include <QScrollBar>

namespace soratobi {

// The bar underneath holds the negated value, so its ordinary left-to-right
// movement lowers ours.
ReverseScrollBar::ReverseScrollBar(int leftEnd, int rightEnd, QWidget *parent)
    : QWidget(parent), leftEnd_(leftEnd), rightEnd_(rightEnd),
      bar_(new QScrollBar(Qt::Horizontal, this)) {
  bar_->setRange(-leftEnd, -rightEnd);
  bar_->setSingleStep(1);
  bar_->setPageStep(10);
  bar_->setValue(-rightEnd);
  // Reached with Tab like the panel's other controls (a click leaves the
  // focus where it was); Left and Right belong to the panel (stepping), Up,
  // Down, Home and End move the thumb. While it has the focus the thumb is
  // drawn in the highlight colour.
  bar_->setFocusPolicy(Qt::TabFocus);
  bar_->installEventFilter(this);
  connect(bar_, &QScrollBar::valueChanged, this, [this](int v) { emit valueChanged(-v); });
}

int ReverseScrollBar::value() const { return -bar_->value(); }

void ReverseScrollBar::setValue(int value) { bar_->setValue(-value); }

void ReverseScrollBar::resizeEvent(QResizeEvent *) { bar_->setGeometry(rect()); }

bool ReverseScrollBar::eventFilter(QObject *watched, QEvent *event) {
  if (watched == bar_ && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)) {
    QPalette pal = palette();
    if (event->type() == QEvent::FocusIn)
      pal.setColor(QPalette::Button, pal.color(QPalette::Highlight));
    bar_->setPalette(pal);
  }
  return QWidget::eventFilter(watched, event);
}

} // namespace soratobi
