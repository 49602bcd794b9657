#include "render/FfmpegSink.h"

#include "render/RenderCleanup.h"
#include "render/VideoContainer.h"
#include "render/WavFile.h"
#include "render/Yuv420Frame.h"
#include "sound/WavData.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <fcntl.h>

namespace soratobi {

namespace {

class RenderText {
  Q_DECLARE_TR_FUNCTIONS(RenderText)
};

constexpr int StartMs = 10000;

QString defaultProgram(const QString &program) {
  return program.isEmpty() ? QStringLiteral("ffmpeg") : program;
}

// The flags that keep every build tag, time stamp and random value out of
// the file.
const QStringList &bitExact() {
  static const QStringList flags{QStringLiteral("-fflags"),       QStringLiteral("+bitexact"),
                                 QStringLiteral("-flags"),        QStringLiteral("+bitexact"),
                                 QStringLiteral("-map_metadata"), QStringLiteral("-1")};
  return flags;
}

} // namespace

FfmpegSink::FfmpegSink(QString output, const QString &program, bool replace)
    : output_(std::move(output)), program_(defaultProgram(program)), replace_(replace) {}

FfmpegSink::~FfmpegSink() { abandon(); }

QString FfmpegSink::findProgram(const QString &program) {
  const QString name = defaultProgram(program);
  if (name.contains(QLatin1Char('/'))) {
    const QFileInfo info(name);
    return info.isFile() && info.isExecutable() ? info.absoluteFilePath() : QString();
  }
  return QStandardPaths::findExecutable(name);
}

QString FfmpegSink::missingProgramText(const QString &program) {
  return RenderText::tr("%1, which writes the video, is not there: install the Debian package "
                        "ffmpeg, or write the frames and the sound with --frames")
      .arg(defaultProgram(program));
}

QString FfmpegSink::presetFor(QSize size) {
  // Frames beyond 1280 x 720 (the LCD board's full HD and 4K) are encoded
  // at a faster preset, keeping to its quality (the same -crf) at some
  // bytes more, so that a trip still renders well ahead of real time.
  return size.width() * size.height() > 1280 * 720 ? QStringLiteral("ultrafast")
                                                   : QStringLiteral("medium");
}

QStringList FfmpegSink::encodeArguments(QSize size, int fps, const QString &videoPath) {
  QStringList a{QStringLiteral("-hide_banner"),
                QStringLiteral("-nostats"),
                QStringLiteral("-loglevel"),
                QStringLiteral("error"),
                QStringLiteral("-f"),
                QStringLiteral("rawvideo"),
                QStringLiteral("-pix_fmt"),
                QStringLiteral("yuv420p"),
                QStringLiteral("-video_size"),
                QStringLiteral("%1x%2").arg(size.width()).arg(size.height()),
                QStringLiteral("-framerate"),
                QString::number(fps),
                QStringLiteral("-i"),
                QStringLiteral("pipe:0"),
                QStringLiteral("-an"),
                QStringLiteral("-c:v"),
                QStringLiteral("libx264"),
                QStringLiteral("-preset"),
                presetFor(size),
                QStringLiteral("-crf"),
                QStringLiteral("18"),
                QStringLiteral("-pix_fmt"),
                QStringLiteral("yuv420p"),
                QStringLiteral("-threads"),
                QString::number(EncoderThreads),
                QStringLiteral("-r"),
                QString::number(fps)};
  // What the frames hold (Yuv420Frame), told to the players.
  a << QStringLiteral("-colorspace") << QStringLiteral("bt709")
    << QStringLiteral("-color_primaries") << QStringLiteral("bt709") << QStringLiteral("-color_trc")
    << QStringLiteral("bt709") << QStringLiteral("-color_range") << QStringLiteral("tv");
  a << bitExact();
  a << QStringLiteral("-f") << QStringLiteral("mp4") << QStringLiteral("-y") << videoPath;
  return a;
}

QStringList FfmpegSink::muxArguments(const QString &videoPath, const QString &soundPath,
                                     const QString &outputPath, const QString &muxer) {
  QStringList a{QStringLiteral("-hide_banner"),
                QStringLiteral("-nostdin"),
                QStringLiteral("-nostats"),
                QStringLiteral("-loglevel"),
                QStringLiteral("error"),
                QStringLiteral("-i"),
                videoPath,
                QStringLiteral("-i"),
                soundPath,
                QStringLiteral("-map"),
                QStringLiteral("0:v:0"),
                QStringLiteral("-map"),
                QStringLiteral("1:a:0"),
                QStringLiteral("-c:v"),
                QStringLiteral("copy"),
                QStringLiteral("-c:a"),
                QStringLiteral("aac"),
                QStringLiteral("-b:a"),
                QStringLiteral("192k")};
  a << bitExact();
  a << QStringLiteral("-movflags") << QStringLiteral("+faststart") << QStringLiteral("-f") << muxer
    << QStringLiteral("-y") << outputPath;
  return a;
}

QString FfmpegSink::failureText(QProcess &process, const QString &failed) const {
  QString said = QString::fromLocal8Bit(process.readAllStandardError()).trimmed();
  if (said.isEmpty() && process.error() != QProcess::UnknownError)
    said = process.errorString();
  if (said.isEmpty())
    said = RenderText::tr("exit status %1").arg(process.exitCode());
  return failed.arg(program_, said);
}

std::optional<QString> FfmpegSink::begin(QSize size, int fps) {
  programPath_ = findProgram(program_);
  if (programPath_.isEmpty())
    return missingProgramText(program_);
  if (size.width() % 2 || size.height() % 2)
    return RenderText::tr("the frame size %1x%2 is not even").arg(size.width()).arg(size.height());
  if (!VideoContainer::forPath(output_))
    return RenderText::tr("%1: a video's extension is one of %2")
        .arg(output_, VideoContainer::extensionsText());
  size_ = size;
  // What an earlier render of this output left when it was killed.
  RunFolder::removeLeftoverParts(output_);
  partial_ = std::make_unique<QFile>(RunFolder::partPath(output_));
  if (!partial_->open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
    const QString reason = partial_->errorString();
    partial_.reset();
    return RenderText::tr("cannot write %1: %2").arg(output_, reason);
  }
  partial_->close();
  work_ = std::make_unique<QTemporaryDir>();
  if (!work_->isValid())
    return RenderText::tr("cannot make a temporary folder: %1").arg(work_->errorString());
  encoder_ = std::make_unique<FramePipe>();
  if (auto failed = encoder_->start(
          programPath_, encodeArguments(size, fps, work_->filePath(QStringLiteral("video.mp4"))),
          work_->filePath(QStringLiteral("encoder.log")), &Yuv420Frame::fromImage))
    return RenderText::tr("cannot start %1: %2").arg(program_, *failed);
  return std::nullopt;
}

std::optional<QString> FfmpegSink::addFrame(const QImage &frame) {
  if (frame.size() != size_)
    return RenderText::tr("the frame size changed during the video");
  const QImage rgb32 =
      frame.format() == QImage::Format_RGB32 ? frame : frame.convertToFormat(QImage::Format_RGB32);
  if (!encoder_->push(rgb32))
    return encoderFailureText();
  return std::nullopt;
}

QString FfmpegSink::encoderFailureText() const {
  QFile log(work_->filePath(QStringLiteral("encoder.log")));
  QString said;
  if (log.open(QIODevice::ReadOnly))
    said = QString::fromLocal8Bit(log.readAll()).trimmed();
  if (said.isEmpty())
    said = encoder_->failure();
  return RenderText::tr("%1 failed to encode: %2").arg(program_, said);
}

std::optional<QString> FfmpegSink::finish(const WavData &sound) {
  if (!encoder_->finish())
    return encoderFailureText();
  finishStepDone(1);

  const QString soundPath = work_->filePath(QStringLiteral("trip.wav"));
  if (auto failed = writeWavFile(soundPath, sound))
    return failed;
  finishStepDone(2);

  QProcess mux;
  mux.setProgram(programPath_);
  mux.setArguments(muxArguments(work_->filePath(QStringLiteral("video.mp4")), soundPath,
                                partial_->fileName(), VideoContainer::forPath(output_)->muxer));
  mux.setStandardInputFile(QProcess::nullDevice());
  mux.setStandardOutputFile(QProcess::nullDevice());
  mux.start();
  if (!mux.waitForStarted(StartMs))
    return failureText(mux, RenderText::tr("%1 failed to start: %2"));
  mux.waitForFinished(-1);
  if (mux.exitStatus() != QProcess::NormalExit || mux.exitCode() != 0)
    return failureText(mux, RenderText::tr("%1 failed to mux the sound: %2"));

  // The complete file takes the output's name in one step, readable as a
  // file the user saved (a temporary file is the owner's alone).
  partial_->setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                           QFileDevice::ReadGroup | QFileDevice::ReadOther);
  // A file that was not to be replaced is kept, even one that appeared
  // while the video was being made.
  const QByteArray from = QFile::encodeName(partial_->fileName());
  const QByteArray to = QFile::encodeName(output_);
  const int renamed = replace_ ? std::rename(from.constData(), to.constData())
                               : ::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(),
                                             RENAME_NOREPLACE);
  if (renamed != 0)
    return RenderText::tr("cannot write %1: %2")
        .arg(output_, errno == EEXIST ? RenderText::tr("it is already there")
                                      : QString::fromLocal8Bit(std::strerror(errno)));
  partial_.reset();
  return std::nullopt;
}

void FfmpegSink::abandon() {
  // A running encoder is killed.
  encoder_.reset();
  // The temporary file and folder go.
  if (partial_)
    partial_->remove();
  partial_.reset();
  work_.reset();
}

} // namespace soratobi
