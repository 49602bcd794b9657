#pragma once

#include "common/Expected.h"
#include "render/StageTimes.h"

#include <QByteArray>
#include <QImage>
#include <QString>
#include <QStringList>

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include <sys/types.h>

namespace soratobi {

// A program that takes frames on its standard input (an encoder), fed by
// threads of its own: the renderer hands over a frame (or the work that
// finishes it) and goes on to the next one, while workers finish the frames
// handed over and turn them into the bytes the program reads, several
// frames at once, and one writer sends the bytes down the pipe in the
// frames' order. The renderer waits only when queueFrames() frames are on
// their way (a few more than the workers), so memory stays the same however many frames go through.
// A frame equal to the one before it is not turned into bytes again: its bytes go down once more.
// The program's standard error goes to a file, for the failure's text.
class FramePipe {
public:
  FramePipe() = default;
  // A program still running is killed, and the threads are joined.
  ~FramePipe();
  FramePipe(const FramePipe &) = delete;
  FramePipe &operator=(const FramePipe &) = delete;

  // The bytes the program reads for a frame, or why the frame cannot go;
  // called on the workers, for several frames at once.
  using FrameBytes = std::function<Expected<QByteArray, QString>(const QImage &frame)>;
  // What finishes a frame: called on a worker, in parallel with the work of
  // the frames around it.
  using FrameWork = std::function<QImage()>;

  // The workers a pipe has unless told: a share of the machine's cores,
  // the encoder having the rest.
  static int defaultWorkers();

  // The frames on their way at most.
  int queueFrames() const { return queueFrames_; }

  // Starts program with arguments; the failure's text, or nothing.
  std::optional<QString> start(const QString &program, const QStringList &arguments,
                               const QString &errorLog, FrameBytes bytes,
                               int workers = defaultWorkers());
  // Queues a frame. False once the program no longer takes input.
  bool push(const QImage &frame);
  bool push(FrameWork work);
  // Queues bytes that go down the pipe as they are, in their place among
  // the frames (a pipe of sound, say).
  bool pushBytes(QByteArray bytes);
  // Ends the input once every frame queued has gone down the pipe, and
  // waits for the program to end. True when it ended with exit code 0.
  bool finish();
  // From another thread: the program killed and the pipe's waits ended,
  // so that a push() or finish() in progress returns (false) soon.
  void interrupt();
  // Why writing stopped, or the program's exit; empty while all is well.
  QString failure() const;
  // Why a frame could not go (FrameBytes's refusal), or empty.
  QString frameFailure() const;
  // What the program said of its failure on its standard error, else
  // failure().
  QString said() const;

  void setStageTimes(std::shared_ptr<StageTimes> times) { times_ = std::move(times); }

private:
  struct Slot {
    enum class State { Queued, Making, Made, Done };
    State state = State::Queued;
    FrameWork work;
    QImage image;
    // The same picture as the frame before: its bytes go again.
    bool repeat = false;
    QByteArray bytes;
  };
  void work();
  bool queue(std::unique_ptr<Slot> slot);
  void writeFrames();
  void stop();
  // Writing has failed, or the pipe is being abandoned.
  bool ending() const { return !failure_.isEmpty() || abandoned_; }
  // The slot of frame index, which is queued.
  Slot &slot(qint64 index) { return *slots_[size_t(index - firstIndex_)]; }

  pid_t pid_ = -1;
  int input_ = -1;
  FrameBytes bytes_;
  std::vector<std::thread> workers_;
  std::thread writer_;
  mutable std::mutex mutex_;
  std::condition_variable changed_;
  // The frames on their way, from the first not yet written (frame
  // firstIndex_) on.
  std::deque<std::unique_ptr<Slot>> slots_;
  qint64 firstIndex_ = 0;
  // The next frame for a worker to take.
  qint64 nextToMake_ = 0;
  // The picture of the frame written last (before firstIndex_).
  QImage lastWritten_;
  int queueFrames_ = 4;
  bool closing_ = false;
  bool abandoned_ = false;
  QString failure_;
  QString frameFailure_;
  QString errorLog_;
  std::shared_ptr<StageTimes> times_;
};

} // namespace soratobi
