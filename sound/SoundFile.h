#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

namespace soratobi {

// Reading a sound file, the same for every player and renderer.
namespace SoundFile {

// The file's bytes; nothing when it cannot be read or is bigger than
// maxBytes.
inline QByteArray read(const QString &path, qint64 maxBytes) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly) || f.size() > maxBytes)
    return {};
  return f.read(maxBytes);
}

} // namespace SoundFile

} // namespace soratobi
