/*
 * Replaces only the thickness in the style's size hint and keeps its length.
 */
#include "panel/NarrowScrollBar.h"

namespace soratobi {

QSize NarrowScrollBar::sizeHint() const {
  QSize s = QScrollBar::sizeHint();
  if (orientation() == Qt::Vertical)
    s.setWidth(extent_);
  else
    s.setHeight(extent_);
  return s;
}

} // namespace soratobi
