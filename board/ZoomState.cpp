/*
 * Loads and stores the board's zoom factor and full-screen choice under two settings keys,
 * checking the range on reading only.
 */
#include "board/ZoomState.h"

#include "board/ZoomGeometry.h"

#include <QSettings>

namespace soratobi {

namespace {

const QString FactorKey = QStringLiteral("board/zoom");
const QString FullScreenKey = QStringLiteral("board/fullScreen");

} // namespace

ZoomState ZoomState::read(const QSettings &settings) {
  ZoomState state;
  bool ok = false;
  // A missing or non-numeric value leaves ok false, so the default factor 1 stays.
  const int factor = settings.value(FactorKey).toInt(&ok);
  if (ok && factor >= ZoomGeometry::MinFactor && factor <= ZoomGeometry::MaxWindowFactor)
    state.factor = factor;
  state.fullScreen = settings.value(FullScreenKey, false).toBool();
  return state;
}

void ZoomState::write(QSettings &settings) const {
  settings.setValue(FactorKey, factor);
  settings.setValue(FullScreenKey, fullScreen);
}

} // namespace soratobi
