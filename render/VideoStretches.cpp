/*
 * Frames gather on the caller's thread and go, a stretch at a time, to a thread that pushes them
 * through a FramePipe into an encoder. add() fills a stretch, dispatch() starts its thread,
 * joinOldest() collects results in stretch order, and finish() sends the last, perhaps shorter,
 * stretch, waits for the rest and writes the list. A running thread shares with the caller its
 * stretch's pipe pointer, kept under the mutex, and abandoned_; its failure is read only after the
 * join.
 */
#include "render/VideoStretches.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <algorithm>

#include <unistd.h>

namespace soratobi {

namespace {

class RenderText {
  Q_DECLARE_TR_FUNCTIONS(RenderText)
};

} // namespace

VideoStretches::VideoStretches(Setup setup) : setup_(std::move(setup)) {
  // With parallel at 0, dispatch() would take the oldest from an empty queue; with stretchFrames
  // at 0, no stretch would ever count as full.
  setup_.stretchFrames = std::max(1, setup_.stretchFrames);
  setup_.stretchPictures = std::max(1, setup_.stretchPictures);
  setup_.parallel = std::max(1, setup_.parallel);
}

VideoStretches::~VideoStretches() {
  // Set before the locks are taken: a thread that publishes its pipe too late to be interrupted
  // here is then sure to see the flag in its next check.
  abandoned_ = true;
  for (const std::unique_ptr<Stretch> &s : working_) {
    std::lock_guard lock(s->mutex);
    if (s->pipe)
      s->pipe->interrupt();
  }
  // The threads use this object and their stretches, so none may outlive them.
  for (const std::unique_ptr<Stretch> &s : working_)
    if (s->thread.joinable())
      s->thread.join();
}

int VideoStretches::defaultParallel() {
  // hardware_concurrency() may give 0, which the clamp turns into 1; 8 cores give 6, and 16 or
  // more give 12.
  const int byCores = std::clamp(int(std::thread::hardware_concurrency()) * 3 / 4, 1, 12);
  // Each stretch at work holds its frames (up to 128 MB) and an encoder of
  // some 400 MB: no more at once than half of the machine's memory holds.
  constexpr qint64 PerStretch = 640LL * 1024 * 1024;
  const long pages = sysconf(_SC_PHYS_PAGES);
  const long pageSize = sysconf(_SC_PAGE_SIZE);
  if (pages <= 0 || pageSize <= 0)
    return byCores;
  // Widened before multiplying, as a long may have 32 bits. With 4 GB the half is 2048 MB, which
  // holds 3 stretches.
  const qint64 half = qint64(pages) * qint64(pageSize) / 2;
  return int(std::clamp<qint64>(half / PerStretch, 1, byCores));
}

QString VideoStretches::piecePath(int index) const {
  return QDir(setup_.folder)
      .filePath(QStringLiteral("piece-%1.mkv").arg(index, 6, 10, QLatin1Char('0')));
}

QString VideoStretches::logPath(int index) const {
  return QDir(setup_.folder)
      .filePath(QStringLiteral("piece-%1.log").arg(index, 6, 10, QLatin1Char('0')));
}

std::optional<QString> VideoStretches::add(const QImage &frame) {
  if (failure_)
    return failure_;
  // Only the frame just before is compared, by cache key: a run of copies of one image counts
  // once, but A, B, A counts as three pictures.
  const bool newPicture = filling_.empty() || filling_.back().cacheKey() != frame.cacheKey();
  // Sent off before the new picture is added, so with a limit of 8 the ninth picture opens the
  // next stretch.
  if (newPicture && fillingPictures_ == setup_.stretchPictures)
    if (auto failed = dispatch())
      return failed;
  filling_.push_back(frame);
  fillingPictures_ += newPicture;
  if (int(filling_.size()) == setup_.stretchFrames)
    return dispatch();
  return std::nullopt;
}

std::optional<QString> VideoStretches::dispatch() {
  if (filling_.empty())
    return std::nullopt;
  if (int(working_.size()) == setup_.parallel)
    if (auto failed = joinOldest())
      return failed;
  // Reached only with a place free; when joinOldest() fails, filling_ and next_ stay as they were.
  auto stretch = std::make_unique<Stretch>();
  stretch->index = next_++;
  stretch->frames = std::move(filling_);
  filling_.clear();
  fillingPictures_ = 0;
  // The reference stays valid while the queue changes, because the Stretch lives on the heap and
  // only its pointer is moved.
  Stretch &s = *stretch;
  working_.push_back(std::move(stretch));
  s.thread = std::thread([this, &s] { encode(s); });
  return std::nullopt;
}

std::optional<QString> VideoStretches::joinOldest() {
  const std::unique_ptr<Stretch> oldest = std::move(working_.front());
  working_.pop_front();
  oldest->thread.join();
  // After the join the thread's write to failure is visible without the lock. Stretches are joined
  // in order, so the failure kept is that of the earliest failing stretch.
  if (oldest->failure && !failure_)
    failure_ = oldest->failure;
  return failure_;
}

// Runs on the stretch's own thread. setup_.arguments is called here, so it may run on several
// threads at once.
void VideoStretches::encode(Stretch &stretch) {
  FramePipe pipe;
  // Unpublished before the pipe goes.
  struct Published {
    Stretch &stretch;
    ~Published() {
      std::lock_guard lock(stretch.mutex);
      stretch.pipe = nullptr;
    }
  };
  pipe.setStageTimes(setup_.times);
  const QString log = logPath(stretch.index);
  // Why a frame could not go, else what the encoder said.
  auto failed = [&] {
    if (QString refused = pipe.frameFailure(); !refused.isEmpty())
      stretch.failure = std::move(refused);
    else
      stretch.failure =
          RenderText::tr("%1 failed to encode: %2").arg(setup_.programName, pipe.said());
  };
  if (auto notStarted = pipe.start(setup_.program, setup_.arguments(piecePath(stretch.index)), log,
                                   setup_.bytes, 1)) {
    stretch.failure = RenderText::tr("cannot start %1: %2").arg(setup_.programName, *notStarted);
    return;
  }
  {
    std::lock_guard lock(stretch.mutex);
    stretch.pipe = &pipe;
  }
  // Declared after pipe and so destroyed before it, on every return below: the destructor never
  // finds a pointer to a pipe that is gone.
  const Published published{stretch};
  if (abandoned_)
    return;
  for (QImage &frame : stretch.frames) {
    if (abandoned_)
      return;
    if (!pipe.push(frame)) {
      failed();
      return;
    }
    // The picture is the pipe's now.
    frame = QImage();
  }
  if (abandoned_)
    return;
  // An encoder can also fail after taking the last frame, which shows only here.
  if (!pipe.finish())
    failed();
}

Expected<QString, QString> VideoStretches::finish() {
  if (auto failed = dispatch())
    return Unexpected{*failed};
  // A failure returns at once; stretches still at work are left to the destructor.
  while (!working_.empty())
    if (auto failed = joinOldest())
      return Unexpected{*failed};
  if (failure_)
    return Unexpected{*failure_};
  QByteArray list("ffconcat version 1.0\n");
  // Indexes were given out in frame order, so counting up to next_ lists the pieces in the video's
  // order, whichever encoder ended first.
  for (int i = 0; i < next_; ++i)
    list +=
        "file '" + QFile::encodeName(QDir(setup_.folder).relativeFilePath(piecePath(i))) + "'\n";
  const QString path = QDir(setup_.folder).filePath(QStringLiteral("pieces.ffconcat"));
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(list) != list.size() ||
      !file.flush())
    return Unexpected{RenderText::tr("cannot write %1: %2").arg(path, file.errorString())};
  return path;
}

} // namespace soratobi
