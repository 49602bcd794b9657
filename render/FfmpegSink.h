#pragma once

#include "render/FramePipe.h"
#include "render/FrameSink.h"

#include <QProcess>
#include <QSize>
#include <QString>
#include <QStringList>

#include <memory>

class QFile;
class QTemporaryDir;

namespace soratobi {

// The frames as an MP4 video through FFmpeg's program: H.264 (libx264,
// yuv420p, BT.709) from the frames piped to it as raw YUV while it encodes
// (FramePipe: the next frame is painted while the last one is converted and
// goes down the pipe), then the sound
// track muxed in as AAC in a second quick pass that copies the video, into
// the container of the output's extension (VideoContainer). Both passes ask
// for bit-exact output, so the same frames and sound give the same file.
// The video is written beside the output under a temporary name
// (RunFolder::partPath) and takes the output's name only when it is
// complete, replacing a file of that name only where that was allowed; a
// failed or abandoned render leaves no part of a file behind.
class FfmpegSink : public FrameSink {
public:
  // The encoder's threads: fixed, so the file does not depend on the
  // machine's number of cores.
  static constexpr int EncoderThreads = 4;
  // The encoder's preset for frames of size.
  static QString presetFor(QSize size);

  // program is the FFmpeg program to run: a path, or a name looked up on
  // the PATH; empty is "ffmpeg".
  // replace: an existing output may be replaced.
  explicit FfmpegSink(QString output, const QString &program = {}, bool replace = true);
  ~FfmpegSink() override;

  // The program's full path, or empty when there is none.
  static QString findProgram(const QString &program);
  // What the user is told when there is no FFmpeg.
  static QString missingProgramText(const QString &program);

  static QStringList encodeArguments(QSize size, int fps, const QString &videoPath);
  static QStringList muxArguments(const QString &videoPath, const QString &soundPath,
                                  const QString &outputPath,
                                  const QString &muxer = QStringLiteral("mp4"));

  std::optional<QString> begin(QSize size, int fps) override;
  std::optional<QString> addFrame(const QImage &frame) override;
  std::optional<QString> finish(const WavData &sound) override;

private:
  // What FFmpeg said, for a failure's text.
  // failed: the text with the program (%1) and what it said (%2).
  QString failureText(QProcess &process, const QString &failed) const;
  QString encoderFailureText() const;
  void abandon();

  QString output_;
  QString program_;
  QString programPath_;
  bool replace_ = true;
  QSize size_;
  std::unique_ptr<QTemporaryDir> work_;
  std::unique_ptr<QFile> partial_;
  std::unique_ptr<FramePipe> encoder_;
};

} // namespace soratobi
