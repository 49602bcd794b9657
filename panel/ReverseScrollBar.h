#pragma once

#include <QWidget>

class QScrollBar;

namespace soratobi {

// A horizontal scroll bar whose value runs from right to left: the left end
// is the highest value, and moving the thumb to the right (arrow, trough or
// drag) lowers it.
class ReverseScrollBar : public QWidget {
  Q_OBJECT
public:
  // leftEnd > rightEnd, e.g. 2000 and 1.
  ReverseScrollBar(int leftEnd, int rightEnd, QWidget *parent = nullptr);

  int value() const;
  void setValue(int value);
  int minimum() const { return rightEnd_; }
  int maximum() const { return leftEnd_; }
  QScrollBar *bar() const { return bar_; }

signals:
  void valueChanged(int value);

protected:
  void resizeEvent(QResizeEvent *event) override;
  bool eventFilter(QObject *watched, QEvent *event) override;

private:
  int leftEnd_;
  int rightEnd_;
  QScrollBar *bar_;
};

} // namespace soratobi
