#pragma once

#include <QString>
#include <QStringList>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace soratobi {

// The temporary folder of one render: $TMPDIR/soratobi-render-<pid>-XXXXXX,
// made the process's TMPDIR while it lives, so that every temporary file of
// the run (the renderer's, the encoder's, the speech's, FFmpeg's own) is
// inside it and goes with it. A folder of a process that no longer runs (a
// render that was killed) is removed by the next render's removeLeftovers().
class RunFolder {
public:
  static inline const QString Prefix = QStringLiteral("soratobi-render-");

  // Makes the folder under base (QDir::tempPath() when empty) and points
  // TMPDIR at it; valid() tells whether it could be made.
  explicit RunFolder(const QString &base = {});
  // Removes the folder and everything in it, and puts TMPDIR back.
  ~RunFolder();
  RunFolder(const RunFolder &) = delete;
  RunFolder &operator=(const RunFolder &) = delete;

  bool valid() const { return !path_.isEmpty(); }
  const QString &path() const { return path_; }

  // The folders in base that renders left behind: those whose process is
  // gone. Folders of running renders are left alone. The removed paths.
  static QStringList removeLeftovers(const QString &base);
  // The temporary files beside output ("." + name + ".<pid>.part") that a
  // render of output killed before its end left.
  static QStringList removeLeftoverParts(const QString &output);
  // The temporary file beside output that this process writes.
  static QString partPath(const QString &output);

private:
  QString path_;
  QByteArray oldTmpdir_;
  bool hadTmpdir_ = false;
};

// Ctrl-C (SIGINT), SIGTERM, SIGHUP and SIGQUIT while a render runs: the
// render is asked to stop (stopRequested(), checked at every frame), and
// the process cleans up on its way out and then ends by the signal as it
// would have without a handler. Where the render does not come back within
// GraceMs (a long piece of work that cannot look at the request), the
// watcher removes the registered paths itself and ends the process.
class SignalCleanup {
public:
  static constexpr int GraceMs = 3000;

  SignalCleanup();
  // Puts the signals back to their default handling.
  ~SignalCleanup();
  SignalCleanup(const SignalCleanup &) = delete;
  SignalCleanup &operator=(const SignalCleanup &) = delete;

  // Files and folders removed when the process ends by a signal before it
  // could clean up itself.
  void removeOnSignal(const QString &path);
  bool stopRequested() const { return signal_.load() != 0; }
  // The signal that asked to stop, 0 for none.
  int signalNumber() const { return signal_.load(); }
  const std::atomic<int> &signalFlag() const { return signal_; }

  // The render is over and has cleaned up: the watcher no longer removes
  // anything. Where a signal asked to stop, the process ends by it now.
  void cleanedUp();

private:
  void watch();

  std::atomic<int> signal_{0};
  std::mutex mutex_;
  std::condition_variable changed_;
  QStringList paths_;
  bool done_ = false;
  bool quitting_ = false;
  std::thread watcher_;
};

} // namespace soratobi
