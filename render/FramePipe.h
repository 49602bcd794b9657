#pragma once

#include <QImage>
#include <QString>
#include <QStringList>

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>

#include <sys/types.h>

namespace soratobi {

// A program that takes frames on its standard input (an encoder), fed from
// a thread of its own: the renderer hands over a frame and paints the next
// one while the frame is turned into the bytes the program reads and goes
// down the pipe, and waits only when QueueFrames frames are waiting. A
// frame equal to the one before is not turned into bytes again. The
// program's standard error goes to a file, for the failure's text.
class FramePipe {
public:
  static constexpr int QueueFrames = 8;

  FramePipe() = default;
  // A program still running is killed.
  ~FramePipe();
  FramePipe(const FramePipe &) = delete;
  FramePipe &operator=(const FramePipe &) = delete;

  // The bytes the program reads for a frame.
  using FrameBytes = std::function<QByteArray(const QImage &frame)>;

  // Starts program with arguments; the failure's text, or nothing.
  std::optional<QString> start(const QString &program, const QStringList &arguments,
                               const QString &errorLog, FrameBytes bytes);
  // Queues a frame. False once the program no longer takes input.
  bool push(const QImage &frame);
  // Ends the input and waits for the program to end. True when it ended
  // with exit code 0.
  bool finish();
  // Why writing stopped, or the program's exit; empty while all is well.
  QString failure() const;

private:
  void writeFrames();
  void stop();

  pid_t pid_ = -1;
  int input_ = -1;
  FrameBytes bytes_;
  std::thread writer_;
  mutable std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<QImage> queue_;
  bool closing_ = false;
  QString failure_;
};

} // namespace soratobi
