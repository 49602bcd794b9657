#pragma once

#include "render/FramePipe.h"
#include "render/FrameSink.h"
#include "render/VideoContainer.h"
#include "render/VideoStretches.h"

#include <QProcess>
#include <QSize>
#include <QString>
#include <QStringList>

#include <memory>

class QFile;
class QTemporaryDir;

namespace soratobi {

// What the user chose of a video's encoding.
struct VideoEncoding {
  // The encoder's quality number (x264's and VP9's CRF, ProRes's qscale);
  // none: the container's own.
  std::optional<int> quality;
  // H.264 with the colours of every pixel (4:4:4), not of 2 x 2 blocks.
  bool chroma444 = false;
  // The frames have an alpha channel to keep (a transparent background),
  // where the container takes one.
  bool alpha = false;
};

// The frames as a video through FFmpeg's program, in the container and
// codecs of the output's extension (VideoContainer): for H.264 (libx264,
// yuv420p, BT.709) and VP9 (yuv420p, or yuva420p with the alpha) the frames
// are piped to it as raw YUV while it encodes (FramePipe: the next frames
// are painted while the last ones are finished and converted on worker
// threads and go down the pipe), for 4:4:4 H.264, ProRes and lossless as
// their own 32-bit pixels; the sound encoded beside it by a second FFmpeg
// as the render mixes it (where the container's sound is not plain PCM);
// then the sound (and the subtitles and chapters where the container takes
// them) muxed in a last quick pass that copies the video and the encoded
// sound. Beside the video go its subtitles as NAME.srt and NAME.vtt. Every
// pass asks for bit-exact output, so the same frames and sound give the
// same file. The video is written beside the output under a temporary name
// (RunFolder::partPath) and takes the output's name only when it is
// complete, replacing a file of that name only where that was allowed; a
// failed or abandoned render leaves no part of a file behind.
class FfmpegSink : public FrameSink {
public:
  // The encoder's threads: fixed, so the file does not depend on the
  // machine's number of cores.
  static constexpr int EncoderThreads = 12;
  // A VP9 video is encoded in stretches of this length, several at once,
  // and joined (VideoStretches).
  static constexpr int StretchSeconds = 2;
  // What a stretch's different pictures take at most.
  static constexpr qint64 StretchPictureBytes = 128 << 20;
  // The encoder's preset for frames of size.
  static QString presetFor(QSize size);

  using Encoding = VideoEncoding;

  // program is the FFmpeg program to run: a path, or a name looked up on
  // the PATH; empty is "ffmpeg".
  // replace: an existing output may be replaced.
  explicit FfmpegSink(QString output, const QString &program = {}, bool replace = true,
                      Encoding encoding = {});
  ~FfmpegSink() override;

  // The program's full path, or empty when there is none.
  static QString findProgram(const QString &program);
  // What the user is told when there is no FFmpeg.
  static QString missingProgramText(const QString &program);

  static QStringList encodeArguments(QSize size, int fps, const QString &videoPath,
                                     const VideoContainer &container = VideoContainer::all()[0],
                                     const Encoding &encoding = {});
  // videoPath may be a list of pieces (NAME.ffconcat), joined in order.
  // subtitles (an SRT file) and chapters (FFmpeg's metadata file) go in
  // where they are not empty and the container takes them.
  static QStringList muxArguments(const QString &videoPath, const QString &soundPath,
                                  const QString &outputPath,
                                  const VideoContainer &container = VideoContainer::all()[0],
                                  const QString &subtitles = {}, const QString &chapters = {},
                                  bool alphaChannel = false, bool soundEncoded = false);
  // The sound (s16le at 48 kHz, stereo, on standard input) encoded in the
  // container's sound codec into soundPath, at the mux's settings; empty
  // for a container whose sound is muxed as PCM.
  static QStringList soundArguments(const QString &soundPath, const VideoContainer &container);
  // The frames go to the encoder as YUV 4:2:0 (with the alpha plane where
  // they have alpha; else as 32-bit pixels): H.264 but 4:4:4, and VP9.
  static bool pipesYuv420(const VideoContainer &container, const Encoding &encoding);

  std::optional<QString> begin(QSize size, int fps) override;
  std::optional<QString> addFrame(const QImage &frame) override;
  std::optional<QString> addFrameFrom(FrameWork make) override;
  std::optional<QString> addSound(const int16_t *samples, qint64 count) override;
  std::optional<QString> finish(const WavData &sound) override;
  std::optional<QString> finishWithTrack(const QString &wavPath) override;

private:
  // What FFmpeg said, for a failure's text.
  // failed: the text with the program (%1) and what it said (%2).
  QString failureText(QProcess &process, const QString &failed) const;
  QString encoderFailureText() const;
  void abandon();
  // The frames' encoding ended; the video's path (a file, or the list of
  // its pieces), or the failure's text.
  Expected<QString, QString> finishVideo();
  // The sound (soundMs long), subtitles and chapters muxed in; the output
  // in place.
  std::optional<QString> muxed(const QString &videoPath, const QString &soundPath, qint64 soundMs);

  QString output_;
  QString program_;
  QString programPath_;
  bool replace_ = true;
  Encoding encoding_;
  const VideoContainer *container_ = nullptr;
  QSize size_;
  std::unique_ptr<QTemporaryDir> work_;
  std::unique_ptr<QFile> partial_;
  std::unique_ptr<FramePipe> encoder_;
  // The encoders of the video's stretches, where it is made in stretches.
  std::unique_ptr<VideoStretches> stretches_;
  // The sound's encoder, while the frames are made; none for PCM.
  std::unique_ptr<FramePipe> soundEncoder_;
  QString soundEncodedPath_;
  QString soundEncoderFailureText() const;
};

} // namespace soratobi
