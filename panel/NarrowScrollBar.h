#pragma once

#include <QScrollBar>

namespace soratobi {

// A scroll bar of the style's look, narrower than the style's own: a scroll
// area lays it out by its size hint.
class NarrowScrollBar : public QScrollBar {
  Q_OBJECT
public:
  NarrowScrollBar(int extent, Qt::Orientation orientation, QWidget *parent = nullptr)
      : QScrollBar(orientation, parent), extent_(extent) {}

  QSize sizeHint() const override;

private:
  int extent_;
};

} // namespace soratobi
