/*
 * Chooses the path of a program's settings file, beside the program or in the configuration
 * folder, without creating anything.
 */
#include "settings/SettingsLocation.h"

#include <QDir>
#include <QFileInfo>

namespace soratobi {

QString SettingsLocation::find(const QString &programDir, const QString &baseName,
                               const QString &configDir) {
  const QString fileName = baseName + QStringLiteral(".in4");
  QString beside = QDir(programDir).filePath(fileName);
  const QFileInfo there(beside);
  // exists() follows links, so a link to a missing file needs isSymLink() to count as found.
  if (there.exists() || there.isSymLink() || isBuildTree(programDir) || configDir.isEmpty())
    return beside;
  return QDir(configDir).filePath(QStringLiteral("soratobi/") + fileName);
}

bool SettingsLocation::isBuildTree(const QString &dir) {
  return QFileInfo(QDir(dir).filePath(QStringLiteral("CMakeCache.txt"))).isFile();
}

} // namespace soratobi
