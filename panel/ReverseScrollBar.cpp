#include "panel/ReverseScrollBar.h"

#include <QAccessibleValueInterface>
#include <QAccessibleWidget>
#include <QEvent>
#include <QScrollBar>

namespace soratobi {

namespace {

// What assistive technology sees of the bar underneath: the value the user
// reads beside it (positive, the left end the highest), not the bar's
// negated one.
class ReverseBarAccessible : public QAccessibleWidget, public QAccessibleValueInterface {
public:
  explicit ReverseBarAccessible(QScrollBar *bar) : QAccessibleWidget(bar, QAccessible::ScrollBar) {}

  void *interface_cast(QAccessible::InterfaceType type) override {
    if (type == QAccessible::ValueInterface)
      return static_cast<QAccessibleValueInterface *>(this);
    return QAccessibleWidget::interface_cast(type);
  }
  QString text(QAccessible::Text t) const override {
    if (t == QAccessible::Value)
      return QString::number(owner()->value());
    return QAccessibleWidget::text(t);
  }
  QVariant currentValue() const override { return owner()->value(); }
  void setCurrentValue(const QVariant &value) override { owner()->setValue(value.toInt()); }
  QVariant maximumValue() const override { return owner()->maximum(); }
  QVariant minimumValue() const override { return owner()->minimum(); }
  QVariant minimumStepSize() const override { return 1; }

private:
  ReverseScrollBar *owner() const { return static_cast<ReverseScrollBar *>(widget()->parent()); }
};

QAccessibleInterface *reverseBarFactory(const QString &, QObject *object) {
  auto *bar = qobject_cast<QScrollBar *>(object);
  if (bar && qobject_cast<ReverseScrollBar *>(bar->parent()))
    return new ReverseBarAccessible(bar);
  return nullptr;
}

} // namespace

// The bar underneath holds the negated value, so its ordinary left-to-right
// movement lowers ours.
ReverseScrollBar::ReverseScrollBar(int leftEnd, int rightEnd, QWidget *parent)
    : QWidget(parent), leftEnd_(leftEnd), rightEnd_(rightEnd),
      bar_(new QScrollBar(Qt::Horizontal, this)) {
  static const bool installed = [] {
    QAccessible::installFactory(reverseBarFactory);
    return true;
  }();
  Q_UNUSED(installed);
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
