#pragma once

#include <QByteArray>
#include <QRegion>

class QWidget;

namespace soratobi {

// What a widget draws, as the record of its painter's commands (the
// shapes, texts, pens, brushes, fonts, clips and transforms), without a
// pixel drawn: two records that are equal are the same drawing, which gives
// the same pixels on the same image. A picture or pixmap drawn is recorded
// by its identity (its cache key), so an equal picture made anew makes the
// records differ, never the other way round.
struct DrawingRecord {
  // The widget's drawing within region (its whole rectangle when empty), as
  // QWidget::render() draws it at a device pixel ratio of 1.
  static QByteArray of(QWidget &widget, const QRegion &region = {});
};

} // namespace soratobi
