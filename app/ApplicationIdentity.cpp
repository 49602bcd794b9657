#include "app/ApplicationIdentity.h"

#include <QGuiApplication>

namespace soratobi {

void ApplicationIdentity::apply() {
  QCoreApplication::setApplicationName(Name);
  QCoreApplication::setApplicationVersion(QStringLiteral(SORATOBI_VERSION));
}

void ApplicationIdentity::applyToWindows() {
  // Window lists and docks group the windows under the launcher entry.
  QGuiApplication::setDesktopFileName(DesktopEntry);
}

} // namespace soratobi
