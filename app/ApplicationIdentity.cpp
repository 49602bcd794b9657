#include "app/ApplicationIdentity.h"

#include <QGuiApplication>
#include <QSettings>

namespace soratobi {

void ApplicationIdentity::apply() {
  QCoreApplication::setApplicationName(Name);
  QCoreApplication::setApplicationVersion(QStringLiteral(SORATOBI_VERSION));
}

void ApplicationIdentity::applyToWindows() {
  // Window lists and docks group the windows under the launcher entry.
  QGuiApplication::setDesktopFileName(DesktopEntry);
}

std::unique_ptr<QSettings> ApplicationIdentity::preferences() {
  return std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope, Name, Name);
}

} // namespace soratobi
