/*
 * Runs a child program and feeds its standard input from a bounded queue of slots. Workers take
 * slots in order, make their images and convert them side by side, and one writer removes finished
 * slots from the front, so the bytes keep the queue's order. One mutex and one condition variable
 * guard the queue and the failure texts, and each change of state wakes all the waiters. start
 * must succeed before anything is pushed, and finish joins the threads before it closes the input
 * and waits for the program.
 */
#include "render/FramePipe.h"

#include <QCoreApplication>
#include <QFile>

#include <algorithm>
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

constexpr int PipeBytes = 1 << 20;

} // namespace

FramePipe::~FramePipe() { stop(); }

// hardware_concurrency may return 0 when the count is unknown, which the clamp turns into one
// worker; 12 cores give 4, and 18 or more give 6.
int FramePipe::defaultWorkers() {
  return std::clamp(int(std::thread::hardware_concurrency()) / 3, 1, 6);
}

std::optional<QString> FramePipe::start(const QString &program, const QStringList &arguments,
                                        const QString &errorLog, FrameBytes bytes, int workers) {
  bytes_ = std::move(bytes);
  int fds[2];
  // Close-on-exec keeps the write end out of the child. If the child held a copy, it would never
  // see the end of its input. The dup2 below gives it the read end as standard input without that
  // flag.
  if (::pipe2(fds, O_CLOEXEC) != 0)
    return systemText(errno);
  std::vector<QByteArray> args{QFile::encodeName(program)};
  args.reserve(size_t(arguments.size()) + 1);
  for (const QString &a : arguments)
    args.push_back(a.toLocal8Bit());
  std::vector<char *> argv;
  argv.reserve(args.size() + 1);
  // argv holds pointers into the arrays in args, so args must be complete before this loop and
  // outlive the spawn.
  for (QByteArray &a : args)
    argv.push_back(a.data());
  argv.push_back(nullptr);
  errorLog_ = errorLog;
  const QByteArray log = QFile::encodeName(errorLog);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fds[0], STDIN_FILENO);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, log.constData(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0600);
  // posix_spawn does not search the PATH, so program has to be a path. It returns its error number
  // instead of setting errno.
  const int spawned = ::posix_spawn(&pid_, argv.front(), &actions, nullptr, argv.data(), environ);
  // The parent's read end is closed next; while it stayed open, a write after the program's end
  // would not fail with EPIPE.
  posix_spawn_file_actions_destroy(&actions);
  ::close(fds[0]);
  if (spawned != 0) {
    ::close(fds[1]);
    pid_ = -1;
    return systemText(spawned);
  }
  input_ = fds[1];
  // Room in the pipe for a whole frame or more, so that a frame goes down
  // in one write while the program reads the one before (where the system
  // allows; a smaller pipe works all the same).
  ::fcntl(input_, F_SETPIPE_SZ, PipeBytes);
  closing_ = false;
  workers = std::max(1, workers);
  // Set before the threads start, along with input_ and closing_, since they or the callers rely
  // on these values. Four workers allow seven queued frames.
  queueFrames_ = workers + 3;
  for (int i = 0; i < workers; ++i)
    workers_.emplace_back([this] { work(); });
  writer_ = std::thread([this] { writeFrames(); });
  return std::nullopt;
}

void FramePipe::work() {
  for (;;) {
    std::unique_lock lock(mutex_);
    const auto queuedEnd = [this] { return firstIndex_ + qint64(slots_.size()); };
    // Bytes queued as they are need no worker.
    const auto skipDone = [&] {
      // (and those already written).
      nextToMake_ = std::max(nextToMake_, firstIndex_);
      while (nextToMake_ < queuedEnd() && slot(nextToMake_).state == Slot::State::Done)
        ++nextToMake_;
      return nextToMake_ < queuedEnd();
    };
    changed_.wait(lock, [&] { return ending() || skipDone() || closing_; });
    // After closing_ a worker leaves only when no slot is left to take, so frames already queued
    // are still made.
    if (ending() || !skipDone())
      return;
    const qint64 index = nextToMake_++;
    // The slot stays where it is until it is written, which is after this
    // worker is done with it.
    Slot &s = slot(index);
    s.state = Slot::State::Making;
    // The work runs outside the lock, so other workers can make their frames and the renderer can
    // queue more meanwhile.
    const FrameWork work = std::move(s.work);
    lock.unlock();
    const QImage image = work();
    lock.lock();
    s.image = image;
    s.state = Slot::State::Made;
    changed_.notify_all();
    // The frame before, once it is made (or written).
    changed_.wait(lock, [&] {
      // The wait is for the image before, not its bytes, so neighbouring frames can still be
      // converted in parallel. The states are compared by their order in the enum, Made coming
      // before Done.
      return ending() || index == firstIndex_ || slot(index - 1).state >= Slot::State::Made;
    });
    if (ending())
      return;
    // The image is copied under the lock because the writer may remove the slot before once the
    // lock is released. It is null for the first frame and after pushed bytes, and then nothing
    // counts as a repeat.
    const QImage before = index == firstIndex_ ? lastWritten_ : slot(index - 1).image;
    lock.unlock();
    const bool repeat = !before.isNull() && image == before;
    QByteArray bytes;
    if (!repeat) {
      StageTimes::Timer t(times_.get(), StageTimes::Stage::Converting);
      Expected<QByteArray, QString> made = bytes_(image);
      if (!made) {
        std::lock_guard failed(mutex_);
        frameFailure_ = made.error();
        // Setting failure_ makes ending() true, which stops the writer, the other workers and
        // waiting pushes. An earlier failure is kept.
        if (failure_.isEmpty())
          failure_ = made.error();
        changed_.notify_all();
        return;
      }
      bytes = std::move(*made);
    }
    lock.lock();
    s.repeat = repeat;
    s.bytes = std::move(bytes);
    s.state = Slot::State::Done;
    changed_.notify_all();
  }
}

void FramePipe::writeFrames() {
  // A program that has gone makes the write fail with EPIPE instead of
  // ending this process.
  sigset_t pipeSignal;
  sigemptyset(&pipeSignal);
  sigaddset(&pipeSignal, SIGPIPE);
  pthread_sigmask(SIG_BLOCK, &pipeSignal, nullptr);
  // Used by this thread alone. It holds the bytes of the last slot that was not a repeat, which
  // are sent again for each repeat that follows.
  QByteArray lastBytes;
  for (;;) {
    {
      std::unique_lock lock(mutex_);
      changed_.wait(lock, [this] {
        return ending() || (closing_ && slots_.empty()) ||
               (!slots_.empty() && slots_.front()->state == Slot::State::Done);
      });
      if (ending() || slots_.empty())
        return;
      // The slot leaves the queue before its bytes are written, so a waiting push can go on; the
      // frame being written is not counted in queueFrames_.
      const std::unique_ptr<Slot> written = std::move(slots_.front());
      slots_.pop_front();
      ++firstIndex_;
      // Kept for the worker of the next frame, which can no longer find this image in the queue.
      lastWritten_ = written->image;
      if (!written->repeat)
        lastBytes = written->bytes;
      changed_.notify_all();
    }
    StageTimes::Timer t(times_.get(), StageTimes::Stage::Writing);
    const char *bytes = lastBytes.constData();
    qsizetype left = lastBytes.size();
    int error = 0;
    // One write may take only part of the bytes, so the loop goes on from where it stopped, and a
    // call interrupted by a signal is made again.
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
    if (error != 0) {
      std::lock_guard lock(mutex_);
      failure_ = systemText(error);
      changed_.notify_all();
      return;
    }
  }
}

bool FramePipe::push(const QImage &frame) {
  return push([frame] { return frame; });
}

bool FramePipe::push(FrameWork work) {
  auto s = std::make_unique<Slot>();
  s->work = std::move(work);
  return queue(std::move(s));
}

bool FramePipe::pushBytes(QByteArray bytes) {
  auto s = std::make_unique<Slot>();
  s->bytes = std::move(bytes);
  // Already Done, so workers pass over it and the writer can take it as soon as it reaches the
  // front.
  s->state = Slot::State::Done;
  return queue(std::move(s));
}

bool FramePipe::queue(std::unique_ptr<Slot> slot) {
  std::unique_lock lock(mutex_);
  // This wait is what holds the renderer back when the encoder is slower; a failure or interrupt()
  // ends it too.
  changed_.wait(lock, [this] { return ending() || qsizetype(slots_.size()) < queueFrames_; });
  if (ending() || !writer_.joinable())
    return false;
  slots_.push_back(std::move(slot));
  changed_.notify_all();
  return true;
}

bool FramePipe::finish() {
  {
    std::lock_guard lock(mutex_);
    closing_ = true;
    changed_.notify_all();
  }
  // The workers go first because the writer waits for the slots they complete. The input is closed
  // only after the writer has ended, and before waitpid, since a program that reads to the end of
  // its input would otherwise never exit.
  for (std::thread &w : workers_)
    w.join();
  workers_.clear();
  if (writer_.joinable())
    writer_.join();
  {
    std::lock_guard lock(mutex_);
    slots_.clear();
  }
  if (input_ >= 0) {
    ::close(input_);
    input_ = -1;
  }
  if (pid_ < 0)
    return false;
  int status = 0;
  while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
  }
  std::lock_guard lock(mutex_);
  pid_ = -1;
  // Exit code 0 is not enough: a refused frame or a failed write also makes the result false, and
  // its text is kept over the exit status.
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

QString FramePipe::frameFailure() const {
  std::lock_guard lock(mutex_);
  return frameFailure_;
}

QString FramePipe::said() const {
  QFile log(errorLog_);
  if (log.open(QIODevice::ReadOnly))
    if (QString text = QString::fromLocal8Bit(log.readAll()).trimmed(); !text.isEmpty())
      return text;
  return failure();
}

void FramePipe::interrupt() {
  std::lock_guard lock(mutex_);
  // Killing the program also frees a writer blocked on a full pipe and a finish() in waitpid,
  // which the notification alone cannot wake. Frame work already running goes on to its end.
  if (pid_ > 0)
    ::kill(pid_, SIGKILL);
  abandoned_ = true;
  changed_.notify_all();
}

void FramePipe::stop() {
  // The kill comes before finish(), which would otherwise join a writer that may be stuck in a
  // write. On a pipe that was never started, there is nothing to kill or join.
  if (pid_ > 0)
    ::kill(pid_, SIGKILL);
  {
    std::lock_guard lock(mutex_);
    abandoned_ = true;
    changed_.notify_all();
  }
  finish();
}

} // namespace soratobi
