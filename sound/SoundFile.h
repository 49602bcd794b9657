#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

#include <algorithm>

namespace soratobi {

// Reading a sound file, the same for every player and renderer.
namespace SoundFile {

// The file's bytes; nothing when it cannot be read or is bigger than
// maxBytes.
inline QByteArray read(const QString &path, qint64 maxBytes) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly) || f.size() > maxBytes)
    return {};
  // As much room as the file takes, not the limit's (a device or a file
  // that grew is still read no further than the limit).
  return f.read(std::min(f.size() > 0 ? f.size() : maxBytes, maxBytes));
}

} // namespace SoundFile

} // namespace soratobi
