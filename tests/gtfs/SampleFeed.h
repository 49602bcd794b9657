#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QtGlobal>

namespace soratobi {

// The bundled sample feed and the files expected from importing it: the
// sources in the repository, the zips the build makes of them.
namespace SampleFeed {

inline QString source(const QString &path) {
  return qEnvironmentVariable("SORATOBI_SOURCE_DIR") + QStringLiteral("/data/sample/gtfs/") + path;
}

inline QString built(const QString &path) {
  return qEnvironmentVariable("SORATOBI_BUILD_DIR") + QStringLiteral("/data/sample/gtfs/") + path;
}

// A whole file; one that cannot be read ends the test.
inline QByteArray bytes(const QString &path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly))
    qFatal("cannot read %s", qPrintable(path));
  return f.readAll();
}

} // namespace SampleFeed

} // namespace soratobi
