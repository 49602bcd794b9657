#pragma once

#include <QString>

#include <memory>

class QSettings;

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
  // The program's own preferences (how the board is shown), in the user's
  // configuration folder as Name/Name (soratobi/soratobi.conf), beside the
  // speech settings. The application object carries no organisation name:
  // one would move the configuration folder those settings are read from.
  static std::unique_ptr<QSettings> preferences();
};

} // namespace soratobi
