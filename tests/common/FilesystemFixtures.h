#pragma once

// Real places a save can meet: a file system with no room left, a folder
// the user may not write into, files that are not regular files.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <fcntl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace soratobi {

namespace Fixtures {

// The unprivileged account a root test falls back to.
constexpr uid_t NobodyId = 65534;

inline bool isRoot() { return geteuid() == 0; }

inline QByteArray nativePath(const QString &path) { return QFile::encodeName(path); }

// A small tmpfs of its own over a temporary folder. Mounting needs root:
// mounted() is false otherwise and the test skips.
class SmallFilesystem {
public:
  explicit SmallFilesystem(const QByteArray &options = "size=256k") {
    if (!isRoot() || !dir_.isValid())
      return;
    mounted_ = ::mount("tmpfs", nativePath(dir_.path()).constData(), "tmpfs", MS_NOSUID | MS_NODEV,
                       options.constData()) == 0;
  }
  ~SmallFilesystem() {
    if (mounted_)
      ::umount2(nativePath(dir_.path()).constData(), MNT_DETACH);
  }
  SmallFilesystem(const SmallFilesystem &) = delete;
  SmallFilesystem &operator=(const SmallFilesystem &) = delete;

  bool mounted() const { return mounted_; }
  QString path() const { return dir_.path(); }
  QString filePath(const QString &name) const { return dir_.filePath(name); }

  // Takes every free block with a file named "filler"; true once a write
  // has been refused for want of room.
  bool fill() const {
    const int fd = ::open(nativePath(filePath(QStringLiteral("filler"))).constData(),
                          O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0)
      return false;
    const QByteArray block(4096, 'f');
    bool full = true;
    // Whole blocks first, then ever smaller pieces for what is left.
    for (size_t size = size_t(block.size()); size >= 1 && full; size /= 2) {
      ssize_t n = 0;
      do
        n = ::write(fd, block.constData(), size);
      while (n > 0);
      full = n < 0 && errno == ENOSPC;
    }
    ::close(fd);
    return full;
  }

private:
  QTemporaryDir dir_;
  bool mounted_ = false;
};

// Gives path to the unprivileged account when the test runs as root, so
// that the account can use it while Unprivileged is in effect.
inline void handOver(const QString &path) {
  if (isRoot())
    (void)::lchown(nativePath(path).constData(), NobodyId, NobodyId);
}

// While it lives, a root test acts as the unprivileged account, for which
// folder permissions hold; for anyone else it changes nothing.
class Unprivileged {
public:
  Unprivileged() {
    if (isRoot())
      active_ = ::setegid(NobodyId) == 0 && ::seteuid(NobodyId) == 0;
  }
  ~Unprivileged() {
    if (active_) {
      (void)::seteuid(0);
      (void)::setegid(0);
    }
  }
  Unprivileged(const Unprivileged &) = delete;
  Unprivileged &operator=(const Unprivileged &) = delete;

private:
  bool active_ = false;
};

// A character device that reads as zeros: a node of its own when the test
// may make one, so that nothing outside the test is at stake; a link to
// /dev/zero otherwise (which the test could not replace anyway).
inline bool makeZeroDevice(const QString &path) {
  if (isRoot() && ::mknod(nativePath(path).constData(), S_IFCHR | 0666, makedev(1, 5)) == 0)
    return true;
  return QFile::link(QStringLiteral("/dev/zero"), path);
}

inline bool makeFifo(const QString &path) {
  return ::mkfifo(nativePath(path).constData(), 0644) == 0;
}

// The kind of thing at path, the link itself when it is one (S_IFMT bits;
// 0 when nothing is there).
inline mode_t kindOf(const QString &path) {
  struct stat st {};
  return ::lstat(nativePath(path).constData(), &st) == 0 ? (st.st_mode & S_IFMT) : 0;
}

} // namespace Fixtures

} // namespace soratobi
