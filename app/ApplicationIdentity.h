#pragma once

#include <QString>

namespace soratobi {

// The names the program carries towards the desktop: the application name
// (its configuration folder, and the class of its windows that the launcher
// entry's StartupWMClass names), its version, and the launcher entry its
// windows belong to (data/desktop/<DesktopEntry>.desktop).
class ApplicationIdentity {
public:
  static inline const QString Name = QStringLiteral("soratobi");
  static inline const QString DesktopEntry = QStringLiteral("io.github.soratobi");

  // Name and version; before or after any application object.
  static void apply();
  // The launcher entry; with a QGuiApplication.
  static void applyToWindows();
};

} // namespace soratobi
