#pragma once

#include <QByteArray>
#include <QString>

class QFileDevice;

namespace soratobi {

// Writes whole files without ever costing the old one: every write, the
// flush and the sync to the disk are checked, and the new bytes replace the
// old file only once all of them are down. Every file the program and its
// tools write goes through here.
class SafeFile {
public:
  enum class Failure {
    None,
    // No room left (or the quota is used up).
    DiskFull,
    // A device, a FIFO, a folder, or a link to one of them or to nothing:
    // left alone, never replaced or truncated.
    NotRegularFile,
    // Any other refusal of the system: no permission, a read-only file
    // system, an input/output error.
    WriteFailed,
  };

  struct Result {
    Failure failure = Failure::None;
    // The file concerned, as the caller named it.
    QString path;
    // The system's own words for what went wrong, in the program's language.
    QString reason;
    bool ok() const { return failure == Failure::None; }
  };

  // Writes bytes to the file at path, creating it if need be. A link to a
  // regular file is followed and its target rewritten. The new content is
  // written beside the file and renamed over it once it is whole; where the
  // folder allows no file beside it (a folder the user may not write into)
  // the file is rewritten in place, and a failure there puts the old bytes
  // back. On failure the file keeps its old content.
  static Result write(const QString &path, const QByteArray &bytes);

  // Writes bytes to an open device, flushes its buffer and syncs the file
  // to the disk, checking each step.
  static Result writeTo(QFileDevice &device, const QByteArray &bytes);
};

} // namespace soratobi
