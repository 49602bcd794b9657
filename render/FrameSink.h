#pragma once

#include "render/StageTimes.h"
#include "render/TimedText.h"

#include <QImage>
#include <QSize>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace soratobi {

struct WavData;

// Where the frames of a rendered trip go, one after the other, and then its
// sound track. Each step returns the failure's text (Japanese, for the user)
// or nothing. A sink whose finish() did not succeed leaves nothing behind
// that looks like a finished output.
class FrameSink {
public:
  virtual ~FrameSink() = default;
  // Ready for frames of size at fps frames a second.
  virtual std::optional<QString> begin(QSize size, int fps) = 0;
  virtual std::optional<QString> addFrame(const QImage &frame) = 0;
  // The frame that make() gives, for frames whose last steps need no
  // widget: a sink may run make() on a thread of its own, in parallel with
  // the making of the frames around it, and takes the frames in the order
  // they were added all the same. A failure may be told at a later frame or
  // at finish(). By default make() runs at once and its frame goes to
  // addFrame().
  using FrameWork = std::function<QImage()>;
  virtual std::optional<QString> addFrameFrom(FrameWork make);
  // The sound track's next samples (48 kHz, stereo, 16-bit, interleaved),
  // count of them, as the render mixes it, before the whole track is
  // handed over: a sink may encode them meanwhile. By default they wait for
  // the whole track.
  virtual std::optional<QString> addSound(const int16_t *samples, qint64 count);
  // The sound track, as long as the frames; the output is complete after it.
  virtual std::optional<QString> finish(const WavData &sound) = 0;
  // The same, with the track in a WAVE file (48 kHz, stereo, 16-bit) that
  // the sink may take over: a long track is never held in memory whole.
  // By default it is read and handed to finish().
  virtual std::optional<QString> finishWithTrack(const QString &wavPath);

  // The steps of finish() before the output is complete, told as each is
  // done (1..FinishSteps) by a sink that has them: the encoder's last
  // frames, the sound track written.
  static constexpr int FinishSteps = 2;

  // The subtitles and chapters of the video, handed over before finish();
  // each sink writes them where it can.
  void setTimedText(std::vector<Subtitle> subtitles, std::vector<Chapter> chapters) {
    subtitles_ = std::move(subtitles);
    chapters_ = std::move(chapters);
  }

  // Where the sink adds the time of its stages (none: nowhere).
  void setStageTimes(std::shared_ptr<StageTimes> times) { times_ = std::move(times); }

  void setFinishProgress(std::function<void(int done)> progress) {
    finishProgress_ = std::move(progress);
  }

protected:
  std::vector<Subtitle> subtitles_;
  std::vector<Chapter> chapters_;
  std::shared_ptr<StageTimes> times_;
  void finishStepDone(int done) const {
    if (finishProgress_)
      finishProgress_(done);
  }

private:
  std::function<void(int)> finishProgress_;
};

} // namespace soratobi
