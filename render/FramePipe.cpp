#include "render/FramePipe.h"

#include <QCoreApplication>
#include <QFile>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <vector>

#include <fcntl.h>
#include <pthread.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

namespace soratobi {

namespace {

class RenderText {
  Q_DECLARE_TR_FUNCTIONS(RenderText)
};

QString systemText(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

} // namespace

FramePipe::~FramePipe() { stop(); }

std::optional<QString> FramePipe::start(const QString &program, const QStringList &arguments,
                                        const QString &errorLog, FrameBytes bytes) {
  bytes_ = std::move(bytes);
  int fds[2];
  if (::pipe2(fds, O_CLOEXEC) != 0)
    return systemText(errno);
  std::vector<QByteArray> args{QFile::encodeName(program)};
  args.reserve(size_t(arguments.size()) + 1);
  for (const QString &a : arguments)
    args.push_back(a.toLocal8Bit());
  std::vector<char *> argv;
  argv.reserve(args.size() + 1);
  for (QByteArray &a : args)
    argv.push_back(a.data());
  argv.push_back(nullptr);
  const QByteArray log = QFile::encodeName(errorLog);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fds[0], STDIN_FILENO);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, log.constData(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0600);
  const int spawned = ::posix_spawn(&pid_, argv.front(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(fds[0]);
  if (spawned != 0) {
    ::close(fds[1]);
    pid_ = -1;
    return systemText(spawned);
  }
  input_ = fds[1];
  closing_ = false;
  writer_ = std::thread([this] { writeFrames(); });
  return std::nullopt;
}

void FramePipe::writeFrames() {
  // A program that has gone makes the write fail with EPIPE instead of
  // ending this process.
  sigset_t pipeSignal;
  sigemptyset(&pipeSignal);
  sigaddset(&pipeSignal, SIGPIPE);
  pthread_sigmask(SIG_BLOCK, &pipeSignal, nullptr);
  QImage last;
  QByteArray lastBytes;
  for (;;) {
    QImage frame;
    {
      std::unique_lock lock(mutex_);
      changed_.wait(lock, [this] { return closing_ || !queue_.empty(); });
      if (queue_.empty())
        return;
      frame = queue_.front();
      queue_.pop_front();
    }
    if (frame != last) {
      lastBytes = bytes_(frame);
      last = frame;
    }
    const char *bytes = lastBytes.constData();
    qsizetype left = lastBytes.size();
    int error = 0;
    while (left > 0) {
      const ssize_t wrote = ::write(input_, bytes, size_t(left));
      if (wrote < 0 && errno == EINTR)
        continue;
      if (wrote <= 0) {
        error = errno;
        break;
      }
      bytes += wrote;
      left -= wrote;
    }
    std::lock_guard lock(mutex_);
    if (error != 0) {
      failure_ = systemText(error);
      queue_.clear();
      changed_.notify_all();
      return;
    }
    changed_.notify_all();
  }
}

bool FramePipe::push(const QImage &frame) {
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [this] { return !failure_.isEmpty() || queue_.size() < QueueFrames; });
  if (!failure_.isEmpty() || !writer_.joinable())
    return false;
  queue_.push_back(frame);
  changed_.notify_all();
  return true;
}

bool FramePipe::finish() {
  {
    std::lock_guard lock(mutex_);
    closing_ = true;
    changed_.notify_all();
  }
  if (writer_.joinable())
    writer_.join();
  if (input_ >= 0) {
    ::close(input_);
    input_ = -1;
  }
  if (pid_ < 0)
    return false;
  int status = 0;
  while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
  }
  pid_ = -1;
  std::lock_guard lock(mutex_);
  if (WIFEXITED(status) && WEXITSTATUS(status) == 0 && failure_.isEmpty())
    return true;
  if (failure_.isEmpty())
    failure_ = WIFEXITED(status) ? RenderText::tr("exit status %1").arg(WEXITSTATUS(status))
                                 : RenderText::tr("ended by signal %1").arg(WTERMSIG(status));
  return false;
}

QString FramePipe::failure() const {
  std::lock_guard lock(mutex_);
  return failure_;
}

void FramePipe::stop() {
  if (pid_ > 0)
    ::kill(pid_, SIGKILL);
  {
    std::lock_guard lock(mutex_);
    queue_.clear();
  }
  finish();
}

} // namespace soratobi
