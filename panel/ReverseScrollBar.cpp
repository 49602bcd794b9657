#include "panel/ReverseScrollBar.h"

#include <QScrollBar>

// The bar underneath holds the negated value, so its ordinary left-to-right
// movement lowers ours.
ReverseScrollBar::ReverseScrollBar(int leftEnd, int rightEnd, QWidget *parent)
    : QWidget(parent), leftEnd_(leftEnd), rightEnd_(rightEnd),
      bar_(new QScrollBar(Qt::Horizontal, this)) {
  bar_->setRange(-leftEnd, -rightEnd);
  bar_->setSingleStep(1);
  bar_->setPageStep(10);
  bar_->setValue(-rightEnd);
  // Reached with Tab like the panel's other controls; the arrow keys of a
  // horizontal bar belong to the panel (stepping), Up, Down, Page Up/Down,
  // Home and End move the thumb.
  bar_->setFocusPolicy(Qt::StrongFocus);
  connect(bar_, &QScrollBar::valueChanged, this, [this](int v) { emit valueChanged(-v); });
}

int ReverseScrollBar::value() const { return -bar_->value(); }

void ReverseScrollBar::setValue(int value) { bar_->setValue(-value); }

void ReverseScrollBar::resizeEvent(QResizeEvent *) { bar_->setGeometry(rect()); }
