#pragma once

#include "render/FramePipe.h"
#include "render/StageTimes.h"

#include <QImage>
#include <QString>
#include <QStringList>

#include <atomic>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace soratobi {

// The frames of a video cut into consecutive stretches, each encoded by a
// program of its own into a piece of its own, several stretches at once
// (an encoder that works on a core or two is no longer the whole render's
// pace), and the pieces listed in their order for FFmpeg's concat demuxer,
// which joins them without encoding them again. Each piece starts on a key
// frame of its own. A stretch is stretchFrames frames long, or shorter
// where its frames hold more different pictures than a stretch may keep:
// the frames wait in their stretch only until its encoder takes them, and
// a new stretch waits for the oldest encoder to finish when `parallel` are
// at work, so the pictures held stay few however long the video is. Where
// the stretches end depends on the frames alone, never on the machine.
class VideoStretches {
public:
  struct Setup {
    QString program;
    // The program as the user named it, for a failure's text.
    QString programName;
    // The program's arguments for the piece at piecePath.
    std::function<QStringList(const QString &piecePath)> arguments;
    FramePipe::FrameBytes bytes;
    // Where the pieces, their logs and the list go.
    QString folder;
    int stretchFrames = 60;
    // The different pictures a stretch keeps at most.
    int stretchPictures = 8;
    int parallel = 4;
    std::shared_ptr<StageTimes> times;
  };

  explicit VideoStretches(Setup setup);
  // Encoders still at work are ended, their threads joined.
  ~VideoStretches();
  VideoStretches(const VideoStretches &) = delete;
  VideoStretches &operator=(const VideoStretches &) = delete;

  // The stretches a machine encodes at once: most of its cores, each
  // encoder taking two.
  static int defaultParallel();
  static constexpr int EncoderThreads = 2;

  // The next frame. The failure's text of a stretch's encoder (said at a
  // later frame than the one it failed at), or nothing.
  std::optional<QString> add(const QImage &frame);
  // Every stretch encoded and the list of the pieces written (an ffconcat
  // file); its path, or the first failure's text.
  Expected<QString, QString> finish();
  // The pieces made so far.
  int pieces() const { return next_; }

private:
  struct Stretch {
    int index = 0;
    std::vector<QImage> frames;
    std::thread thread;
    // Its encoder's pipe while it is at work.
    std::mutex mutex;
    FramePipe *pipe = nullptr;
    // Set by the stretch's thread when it ends.
    std::optional<QString> failure;
  };
  QString piecePath(int index) const;
  QString logPath(int index) const;
  // The stretch being filled handed to an encoder of its own (waiting for
  // the oldest one when all are at work); the failure's text.
  std::optional<QString> dispatch();
  // The oldest stretch at work waited for; the failure's text.
  std::optional<QString> joinOldest();
  void encode(Stretch &stretch);

  Setup setup_;
  std::vector<QImage> filling_;
  int fillingPictures_ = 0;
  std::deque<std::unique_ptr<Stretch>> working_;
  int next_ = 0;
  std::optional<QString> failure_;
  std::atomic<bool> abandoned_ = false;
};

} // namespace soratobi
