/*
 * Keeps a render's temporary files from outliving it. RunFolder names a folder after the process
 * and points TMPDIR at it; its static functions read the process number back from such names to
 * find what dead processes left. SignalCleanup passes a signal from the handler through a pipe to
 * a watcher thread, which gives the render GraceMs to call cleanedUp() before it removes the
 * registered paths and ends the process. signalPipe is shared by the whole process, so only one
 * SignalCleanup may live at a time.
 */
#include "render/RenderCleanup.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <cerrno>
#include <chrono>
#include <csignal>

#include <fcntl.h>
#include <unistd.h>

namespace soratobi {

namespace {

// Whether process pid still runs (or runs as another user).
bool running(qint64 pid) {
  // kill() takes zero and negative numbers as process groups, so they are answered here, as not
  // running.
  if (pid <= 0 || pid == qint64(::getpid()))
    return pid > 0;
  // Signal 0 only tests for the process. EPERM means that it exists under another user, so only
  // ESRCH counts as gone.
  return ::kill(pid_t(pid), 0) == 0 || errno != ESRCH;
}

bool ownedByUs(const QFileInfo &info) { return info.ownerId() == uint(::geteuid()); }

} // namespace

RunFolder::RunFolder(const QString &base) {
  const QString under = base.isEmpty() ? QDir::tempPath() : base;
  QTemporaryDir dir(
      QDir(under).filePath(QStringLiteral("%1%2-XXXXXX").arg(Prefix).arg(qint64(::getpid()))));
  if (!dir.isValid())
    return;
  // The local QTemporaryDir would otherwise delete the folder when this constructor returns.
  dir.setAutoRemove(false);
  path_ = dir.path();
  // qgetenv() gives an empty value for an unset variable too, so the flag tells the two apart.
  hadTmpdir_ = qEnvironmentVariableIsSet("TMPDIR");
  oldTmpdir_ = qgetenv("TMPDIR");
  qputenv("TMPDIR", QFile::encodeName(path_));
}

RunFolder::~RunFolder() {
  if (path_.isEmpty())
    return;
  if (hadTmpdir_)
    qputenv("TMPDIR", oldTmpdir_);
  else
    qunsetenv("TMPDIR");
  QDir(path_).removeRecursively();
}

QStringList RunFolder::removeLeftovers(const QString &base) {
  static const QRegularExpression name(QStringLiteral("^%1([0-9]+)-").arg(Prefix));
  QStringList removed;
  const QDir dir(base);
  const QFileInfoList entries = dir.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden);
  for (const QFileInfo &entry : entries) {
    const QRegularExpressionMatch m = name.match(entry.fileName());
    if (!m.hasMatch() || entry.isSymLink() || !ownedByUs(entry) ||
        running(m.captured(1).toLongLong()))
      continue;
    if (QDir(entry.absoluteFilePath()).removeRecursively())
      removed << entry.absoluteFilePath();
  }
  return removed;
}

QStringList RunFolder::removeLeftoverParts(const QString &output) {
  const QFileInfo out(output);
  // Must match what partPath() builds: for trip.mp4 and process 4711 that is .trip.mp4.4711.part.
  // The escaping keeps the dots of the name literal.
  const QRegularExpression name(
      QStringLiteral("^\\.%1\\.([0-9]+)\\.part$").arg(QRegularExpression::escape(out.fileName())));
  QStringList removed;
  const QDir dir = out.absoluteDir();
  const QFileInfoList entries = dir.entryInfoList(QDir::Files | QDir::Hidden);
  for (const QFileInfo &entry : entries) {
    const QRegularExpressionMatch m = name.match(entry.fileName());
    if (!m.hasMatch() || entry.isSymLink() || !ownedByUs(entry) ||
        running(m.captured(1).toLongLong()))
      continue;
    if (QFile::remove(entry.absoluteFilePath()))
      removed << entry.absoluteFilePath();
  }
  return removed;
}

QString RunFolder::partPath(const QString &output) {
  const QFileInfo out(output);
  return out.absoluteDir().filePath(
      QStringLiteral(".%1.%2.part").arg(out.fileName()).arg(qint64(::getpid())));
}

namespace {

constexpr int Signals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};
int signalPipe[2] = {-1, -1};

void noteSignal(int number) {
  // The handler may interrupt code that is about to read errno, so write() must not leave a change
  // in it.
  const int saved = errno;
  const unsigned char byte = static_cast<unsigned char>(number);
  [[maybe_unused]] const ssize_t wrote = ::write(signalPipe[1], &byte, 1);
  errno = saved;
}

// Ends the process by the signal itself, so that the parent sees that cause. A blocked signal
// would stay pending, hence the unblocking. Should raise() return, SIGINT (2) exits with 130.
void endBy(int number) {
  struct sigaction action {};
  action.sa_handler = SIG_DFL;
  sigemptyset(&action.sa_mask);
  ::sigaction(number, &action, nullptr);
  sigset_t only;
  sigemptyset(&only);
  sigaddset(&only, number);
  ::pthread_sigmask(SIG_UNBLOCK, &only, nullptr);
  ::raise(number);
  ::_exit(128 + number);
}

} // namespace

SignalCleanup::SignalCleanup() {
  if (::pipe2(signalPipe, O_CLOEXEC) != 0)
    return;
  watcher_ = std::thread([this] { watch(); });
  struct sigaction action {};
  action.sa_handler = noteSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  for (int number : Signals)
    ::sigaction(number, &action, nullptr);
}

SignalCleanup::~SignalCleanup() {
  struct sigaction action {};
  action.sa_handler = SIG_DFL;
  sigemptyset(&action.sa_mask);
  for (int number : Signals)
    ::sigaction(number, &action, nullptr);
  {
    std::lock_guard lock(mutex_);
    done_ = true;
    quitting_ = true;
    changed_.notify_all();
  }
  if (watcher_.joinable()) {
    // Zero is no signal's number, so watch() takes it as the order to return.
    const unsigned char quit = 0;
    [[maybe_unused]] const ssize_t wrote = ::write(signalPipe[1], &quit, 1);
    watcher_.join();
  }
  for (int &fd : signalPipe) {
    if (fd >= 0)
      ::close(fd);
    fd = -1;
  }
}

void SignalCleanup::removeOnSignal(const QString &path) {
  std::lock_guard lock(mutex_);
  paths_ << path;
}

void SignalCleanup::cleanedUp() {
  {
    std::lock_guard lock(mutex_);
    done_ = true;
    changed_.notify_all();
  }
  if (const int number = signal_.load())
    endBy(number);
}

void SignalCleanup::watch() {
  for (;;) {
    unsigned char byte = 0;
    const ssize_t got = ::read(signalPipe[0], &byte, 1);
    if (got < 0 && errno == EINTR)
      continue;
    if (got <= 0 || byte == 0)
      return;
    // The first signal stays: SIGINT (2) followed by SIGTERM (15) leaves 2. Set anew each round,
    // as a failed exchange overwrites it.
    int expected = 0;
    signal_.compare_exchange_strong(expected, int(byte));
    std::unique_lock lock(mutex_);
    if (changed_.wait_for(lock, std::chrono::milliseconds(GraceMs), [this] { return done_; })) {
      if (quitting_)
        return;
      continue;
    }
    // The render did not come back: what it would have removed goes now.
    for (const QString &path : std::as_const(paths_)) {
      const QFileInfo info(path);
      if (info.isDir() && !info.isSymLink())
        QDir(path).removeRecursively();
      else
        QFile::remove(path);
    }
    endBy(signal_.load());
  }
}

} // namespace soratobi
