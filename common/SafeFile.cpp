#include "common/SafeFile.h"

#include "common/InputFile.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>
#include <unistd.h>

namespace soratobi {

namespace {

SafeFile::Result failed(const QFileDevice &device) {
  return {device.error() == QFileDevice::ResourceError ? SafeFile::Failure::DiskFull
                                                       : SafeFile::Failure::WriteFailed,
          device.fileName(), fileErrorText(device)};
}

// Pushes what the system holds of the file to the disk: some file systems
// report a full disk or a failing device only here.
SafeFile::Result syncToDisk(const QFileDevice &device) {
  const int fd = device.handle();
  if (fd < 0 || ::fsync(fd) == 0)
    return {};
  const int error = errno;
  // Devices, pipes and some file systems have nothing to sync.
  if (error == EINVAL || error == EROFS || error == ENOTSUP)
    return {};
  return {error == ENOSPC || error == EDQUOT ? SafeFile::Failure::DiskFull
                                             : SafeFile::Failure::WriteFailed,
          device.fileName(), systemErrorText(error)};
}

// Overwrites the file itself, for a folder that takes no new file. The old
// bytes are read first and written back if the new ones do not all get
// down; they fit, as they occupy the file's own blocks.
SafeFile::Result rewriteInPlace(const QString &target, const QByteArray &bytes) {
  QFile file(target);
  if (!file.open(QIODevice::ReadWrite | QIODevice::ExistingOnly | QIODevice::Unbuffered))
    return failed(file);
  const QByteArray old = file.readAll();
  if (file.error() != QFileDevice::NoError)
    return failed(file);
  SafeFile::Result result = file.seek(0) ? SafeFile::writeTo(file, bytes) : failed(file);
  if (result.ok() && file.size() != bytes.size())
    result = file.resize(bytes.size()) ? syncToDisk(file) : failed(file);
  if (!result.ok()) {
    file.unsetError();
    if (file.seek(0) && file.write(old) == old.size() && file.resize(old.size()))
      (void)syncToDisk(file);
  }
  return result;
}

} // namespace

SafeFile::Result SafeFile::writeTo(QFileDevice &device, const QByteArray &bytes) {
  qsizetype done = 0;
  while (done < bytes.size()) {
    const qint64 n = device.write(bytes.constData() + done, bytes.size() - done);
    if (n <= 0)
      return failed(device);
    done += qsizetype(n);
  }
  if (!device.flush())
    return failed(device);
  return syncToDisk(device);
}

SafeFile::Result SafeFile::write(const QString &path, const QByteArray &bytes) {
  // QFileInfo follows links: a link to nothing does not exist, and only a
  // regular file (or a link to one) is a file.
  const QFileInfo entry(path);
  if ((entry.isSymLink() || entry.exists()) && !entry.isFile())
    return {Failure::NotRegularFile, path,
            entry.exists()
                ? QCoreApplication::translate("SafeFile", "not a regular file")
                : QCoreApplication::translate("SafeFile", "a link that leads to no file")};

  Result result;
  QSaveFile file(path);
  if (file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
    result = writeTo(file, bytes);
    if (!result.ok())
      file.cancelWriting();
    else if (!file.commit())
      result = failed(file);
  } else if (entry.isFile()) {
    result = rewriteInPlace(entry.canonicalFilePath(), bytes);
  } else {
    result = failed(file);
  }
  if (!result.ok())
    result.path = path;
  return result;
}

} // namespace soratobi
