#pragma once

#include <QString>

namespace soratobi {

// Where the settings file of a program lives. A program that runs from its
// build tree, or that finds a settings file already beside itself (a folder
// copied from the Windows tool), keeps it there; every other copy keeps it
// in the user's configuration folder, never in the folder it is installed
// in, writable or not.
class SettingsLocation {
public:
  // The settings file of program baseName in programDir: beside it as
  // above, otherwise configDir/soratobi/baseName.in4. An empty configDir
  // (no home folder) leaves it beside the program.
  static QString find(const QString &programDir, const QString &baseName, const QString &configDir);
  // A folder CMake builds into.
  static bool isBuildTree(const QString &dir);
};

} // namespace soratobi
