#include "render/FfmpegSink.h"

#include "render/RenderCleanup.h"
#include "render/RenderLogging.h"
#include "render/VideoContainer.h"
#include "render/WavFile.h"
#include "render/Yuv420Frame.h"
#include "sound/WavData.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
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

// Limits only the wait for the muxing process to start, in milliseconds.
constexpr int StartMs = 10000;

// Used by the search and the error text alike, so both speak of the same program.
QString defaultProgram(const QString &program) {
  return program.isEmpty() ? QStringLiteral("ffmpeg") : program;
}

// The flags that keep every build tag, time stamp and random value out of
// the file.
const QStringList &bitExact() {
  // -fflags acts on the container and -flags on the codecs; -map_metadata -1 drops the metadata of
  // the inputs.
  static const QStringList flags{QStringLiteral("-fflags"),       QStringLiteral("+bitexact"),
                                 QStringLiteral("-flags"),        QStringLiteral("+bitexact"),
                                 QStringLiteral("-map_metadata"), QStringLiteral("-1")};
  return flags;
}

// A frame's 32-bit pixels as they lie in memory (B, G, R, A), row after
// row without padding.
QByteArray pixelBytes(const QImage &frame) {
  const qsizetype row = qsizetype(frame.width()) * 4;
  QByteArray bytes(row * frame.height(), Qt::Uninitialized);
  for (int y = 0; y < frame.height(); ++y)
    std::memcpy(bytes.data() + row * y, frame.constScanLine(y), size_t(row));
  return bytes;
}

// The container's sound codec at its bit rate.
QStringList soundCodecArguments(const VideoContainer &container) {
  QStringList a{QStringLiteral("-c:a"), container.soundCodec};
  if (container.soundCodec == QLatin1String("aac"))
    a << QStringLiteral("-b:a") << QStringLiteral("192k");
  else if (container.soundCodec == QLatin1String("libopus"))
    a << QStringLiteral("-b:a") << QStringLiteral("128k");
  return a;
}

std::optional<QString> writeTextFile(const QString &path, const QByteArray &bytes) {
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size() ||
      !file.flush())
    return RenderText::tr("cannot write %1: %2").arg(path, file.errorString());
  return std::nullopt;
}

} // namespace

FfmpegSink::FfmpegSink(QString output, const QString &program, bool replace, Encoding encoding)
    : output_(std::move(output)), program_(defaultProgram(program)), replace_(replace),
      encoding_(encoding), container_(VideoContainer::forPath(output_)) {}

FfmpegSink::~FfmpegSink() { abandon(); }

// A name with a slash is taken as a path and must be an executable file; a bare name is looked up
// in PATH. Empty means not found.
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
  // The board's pictures are flat and mostly still: at the same -crf,
  // "veryfast" keeps to the quality of x264's own default ("medium") in no
  // more bytes (a 45-second trip at scale 2: 467 kB against 536 kB) and
  // encodes it in two thirds of the time. Frames beyond 1280 x 720 (full HD
  // and 4K) are encoded at the fastest preset, keeping to its quality at
  // some bytes more, so that a trip still renders well ahead of real time.
  return size.width() * size.height() > 1280 * 720 ? QStringLiteral("ultrafast")
                                                   : QStringLiteral("veryfast");
}

bool FfmpegSink::pipesYuv420(const VideoContainer &container, const Encoding &encoding) {
  return (container.codec == VideoContainer::Codec::H264 && !encoding.chroma444) ||
         container.codec == VideoContainer::Codec::Vp9;
}

QStringList FfmpegSink::encodeArguments(QSize size, int fps, const QString &videoPath,
                                        const VideoContainer &container, const Encoding &encoding) {
  using Codec = VideoContainer::Codec;
  const bool yuv = pipesYuv420(container, encoding);
  const bool alpha = container.alpha && encoding.alpha;
  // The frames' own pixels: B, G, R and alpha (or unused) bytes.
  const QString input = yuv ? (alpha ? QStringLiteral("yuva420p") : QStringLiteral("yuv420p"))
                            : (alpha ? QStringLiteral("bgra") : QStringLiteral("bgr0"));
  QStringList a{
      QStringLiteral("-hide_banner"), QStringLiteral("-nostats"),
      QStringLiteral("-loglevel"),    QStringLiteral("error"),
      QStringLiteral("-f"),           QStringLiteral("rawvideo"),
      QStringLiteral("-pix_fmt"),     input,
      QStringLiteral("-video_size"),  QStringLiteral("%1x%2").arg(size.width()).arg(size.height()),
      QStringLiteral("-framerate"),   QString::number(fps),
      QStringLiteral("-i"),           QStringLiteral("pipe:0"),
      QStringLiteral("-an")};
  const QString threads = QString::number(EncoderThreads);
  // RGB made into BT.709 limited-range YUV, as Yuv420Frame makes it.
  const QStringList toYuv{QStringLiteral("-vf"),
                          QStringLiteral("scale=out_color_matrix=bt709:out_range=tv")};
  switch (container.codec) {
  case Codec::H264:
    if (!yuv)
      a << toYuv;
    a << QStringLiteral("-c:v") << QStringLiteral("libx264") << QStringLiteral("-preset")
      << presetFor(size) << QStringLiteral("-crf") << QString::number(encoding.quality.value_or(18))
      << QStringLiteral("-pix_fmt")
      << (yuv ? QStringLiteral("yuv420p") : QStringLiteral("yuv444p"));
    break;
  case Codec::ProRes4444:
    a << toYuv << QStringLiteral("-c:v") << QStringLiteral("prores_ks")
      << QStringLiteral("-profile:v") << QStringLiteral("4444") << QStringLiteral("-vendor")
      << QStringLiteral("apl0") << QStringLiteral("-pix_fmt")
      << (alpha ? QStringLiteral("yuva444p10le") : QStringLiteral("yuv444p10le"));
    if (encoding.quality)
      a << QStringLiteral("-qscale:v") << QString::number(*encoding.quality);
    break;
  case Codec::Vp9:
    a << QStringLiteral("-c:v") << QStringLiteral("libvpx-vp9") << QStringLiteral("-pix_fmt")
      << (alpha ? QStringLiteral("yuva420p") : QStringLiteral("yuv420p")) << QStringLiteral("-crf")
      << QString::number(encoding.quality.value_or(30)) << QStringLiteral("-b:v")
      << QStringLiteral("0") << QStringLiteral("-deadline") << QStringLiteral("realtime")
      << QStringLiteral("-cpu-used") << QStringLiteral("8") << QStringLiteral("-row-mt")
      << QStringLiteral("1") << QStringLiteral("-tile-columns")
      << QStringLiteral("2")
      // As realtime encodes anyway (the same file), without the frames'
      // look-ahead buffers: a quarter of a gigabyte less at 1920 x 1080.
      << QStringLiteral("-lag-in-frames") << QStringLiteral("0");
    break;
  case Codec::Ffv1:
    a << QStringLiteral("-c:v") << QStringLiteral("ffv1") << QStringLiteral("-level")
      << QStringLiteral("3") << QStringLiteral("-slices") << QStringLiteral("16")
      << QStringLiteral("-pix_fmt") << input;
    break;
  }
  a << QStringLiteral("-threads") << threads << QStringLiteral("-r") << QString::number(fps);
  if (container.codec != Codec::Ffv1)
    // What the frames hold, told to the players.
    a << QStringLiteral("-colorspace") << QStringLiteral("bt709")
      << QStringLiteral("-color_primaries") << QStringLiteral("bt709")
      << QStringLiteral("-color_trc") << QStringLiteral("bt709") << QStringLiteral("-color_range")
      << QStringLiteral("tv");
  a << bitExact();
  a << QStringLiteral("-f")
    << (container.codec == Codec::H264 ? QStringLiteral("mp4") : QStringLiteral("matroska"))
    << QStringLiteral("-y") << videoPath;
  return a;
}

QStringList FfmpegSink::muxArguments(const QString &videoPath, const QString &soundPath,
                                     const QString &outputPath, const VideoContainer &container,
                                     const QString &subtitles, const QString &chapters,
                                     bool alphaChannel, bool soundEncoded) {
  QStringList a{QStringLiteral("-hide_banner"), QStringLiteral("-nostdin"),
                QStringLiteral("-nostats"), QStringLiteral("-loglevel"), QStringLiteral("error")};
  if (videoPath.endsWith(QLatin1String(".ffconcat")))
    // The pieces one after the other, as they are.
    a << QStringLiteral("-f") << QStringLiteral("concat");
  a << QStringLiteral("-i") << videoPath << QStringLiteral("-i") << soundPath;
  const bool withSubtitles = container.timedText && !subtitles.isEmpty();
  const bool withChapters = container.timedText && !chapters.isEmpty();
  int inputs = 2;
  if (withSubtitles) {
    a << QStringLiteral("-sub_charenc") << QStringLiteral("UTF-8") << QStringLiteral("-i")
      << subtitles;
    ++inputs;
  }
  if (withChapters)
    a << QStringLiteral("-i") << chapters;
  a << QStringLiteral("-map") << QStringLiteral("0:v:0") << QStringLiteral("-map")
    << QStringLiteral("1:a:0");
  if (withSubtitles)
    a << QStringLiteral("-map") << QStringLiteral("2:s:0") << QStringLiteral("-c:s")
      << QStringLiteral("mov_text") << QStringLiteral("-metadata:s:s:0")
      << QStringLiteral("language=jpn");
  if (withChapters)
    a << QStringLiteral("-map_chapters") << QString::number(inputs);
  a << QStringLiteral("-c:v") << QStringLiteral("copy");
  if (soundEncoded)
    a << QStringLiteral("-c:a") << QStringLiteral("copy");
  else
    a << soundCodecArguments(container);
  a << bitExact();
  if (withChapters) {
    // The chapters' titles come with the metadata of their file, which
    // holds nothing else.
    const qsizetype at = a.lastIndexOf(QStringLiteral("-map_metadata"));
    a[at + 1] = QString::number(inputs);
  }
  if (alphaChannel && container.codec == VideoContainer::Codec::Vp9)
    // The WebM muxer writes the alpha channel's blocks where the stream says
    // it has one.
    a << QStringLiteral("-metadata:s:v:0") << QStringLiteral("alpha_mode=1");
  if (container.muxer != QLatin1String("matroska") && container.muxer != QLatin1String("webm"))
    a << QStringLiteral("-movflags") << QStringLiteral("+faststart");
  a << QStringLiteral("-f") << container.muxer << QStringLiteral("-y") << outputPath;
  return a;
}

QStringList FfmpegSink::soundArguments(const QString &soundPath, const VideoContainer &container) {
  if (container.soundCodec.startsWith(QLatin1String("pcm_")))
    return {};
  // The encoded sound in a file of the container's own kind, which the mux
  // copies as it is (the AAC's priming, the Opus's pre-skip kept).
  const QString format = container.soundCodec == QLatin1String("aac") ? QStringLiteral("mp4")
                         : container.soundCodec == QLatin1String("libopus")
                             ? QStringLiteral("webm")
                             : QStringLiteral("matroska");
  QStringList a{QStringLiteral("-hide_banner"), QStringLiteral("-nostats"),
                QStringLiteral("-loglevel"),    QStringLiteral("error"),
                QStringLiteral("-f"),           QStringLiteral("s16le"),
                QStringLiteral("-ar"),          QStringLiteral("48000"),
                QStringLiteral("-ac"),          QStringLiteral("2"),
                QStringLiteral("-i"),           QStringLiteral("pipe:0")};
  a << soundCodecArguments(container) << bitExact();
  a << QStringLiteral("-f") << format << QStringLiteral("-y") << soundPath;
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
  if (!container_)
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
  encoder_->setStageTimes(times_);
  // Straight (not premultiplied) alpha, as the encoders take it.
  const QImage::Format format =
      container_->alpha && encoding_.alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32;
  const bool yuv = pipesYuv420(*container_, encoding_);
  const FramePipe::FrameBytes bytes = [size, format,
                                       yuv](const QImage &frame) -> Expected<QByteArray, QString> {
    if (frame.size() != size)
      return Unexpected{RenderText::tr("the frame size changed during the video")};
    const QImage pixels = frame.format() == format ? frame : frame.convertToFormat(format);
    if (!yuv)
      return pixelBytes(pixels);
    return format == QImage::Format_ARGB32 ? Yuv420Frame::withAlphaFromImage(pixels)
                                           : Yuv420Frame::fromImage(pixels);
  };
  const QStringList arguments =
      encodeArguments(size, fps, work_->filePath(QStringLiteral("video")), *container_, encoding_);
  // For measuring: the encoder's settings, to encode the same frames with.
  qCDebug(lcRenderTimes).noquote()
      << "encoder:"
      << QString::fromUtf8(
             QJsonDocument(QJsonArray::fromStringList(arguments)).toJson(QJsonDocument::Compact));
  if (container_->codec == VideoContainer::Codec::Vp9) {
    // libvpx keeps to a core or two: stretches encoded side by side.
    encoder_.reset();
    VideoStretches::Setup setup;
    setup.program = programPath_;
    setup.programName = program_;
    setup.arguments = [size, fps, container = container_,
                       encoding = encoding_](const QString &piece) {
      QStringList a = encodeArguments(size, fps, piece, *container, encoding);
      a[a.indexOf(QStringLiteral("-threads")) + 1] =
          QString::number(VideoStretches::EncoderThreads);
      return a;
    };
    setup.bytes = bytes;
    setup.folder = work_->path();
    setup.stretchFrames = StretchSeconds * fps;
    setup.stretchPictures =
        int(std::max<qint64>(2, StretchPictureBytes / (qint64(size.width()) * size.height() * 4)));
    setup.parallel = VideoStretches::defaultParallel();
    setup.times = times_;
    stretches_ = std::make_unique<VideoStretches>(std::move(setup));
  } else if (auto failed = encoder_->start(programPath_, arguments,
                                           work_->filePath(QStringLiteral("encoder.log")), bytes))
    return RenderText::tr("cannot start %1: %2").arg(program_, *failed);
  const QString soundPath = work_->filePath(QStringLiteral("sound"));
  if (const QStringList sound = soundArguments(soundPath, *container_); !sound.isEmpty()) {
    soundEncoder_ = std::make_unique<FramePipe>();
    if (auto failed = soundEncoder_->start(programPath_, sound,
                                           work_->filePath(QStringLiteral("sound.log")), {}, 1))
      return RenderText::tr("cannot start %1: %2").arg(program_, *failed);
    soundEncodedPath_ = soundPath;
  }
  return std::nullopt;
}

std::optional<QString> FfmpegSink::addFrame(const QImage &frame) {
  if (frame.size() != size_)
    return RenderText::tr("the frame size changed during the video");
  if (stretches_)
    return stretches_->add(frame);
  if (!encoder_->push(frame))
    return encoderFailureText();
  return std::nullopt;
}

std::optional<QString> FfmpegSink::addFrameFrom(FrameWork make) {
  if (stretches_)
    // Made here, in order: a frame's work may wait for the one before.
    return addFrame(make());
  if (!encoder_->push(std::move(make)))
    return encoderFailureText();
  return std::nullopt;
}

std::optional<QString> FfmpegSink::addSound(const int16_t *samples, qint64 count) {
  if (!soundEncoder_ || count <= 0)
    return std::nullopt;
  if (!soundEncoder_->pushBytes(
          QByteArray(reinterpret_cast<const char *>(samples), qsizetype(count) * 2)))
    return soundEncoderFailureText();
  return std::nullopt;
}

QString FfmpegSink::soundEncoderFailureText() const {
  return RenderText::tr("%1 failed to encode the sound: %2").arg(program_, soundEncoder_->said());
}

QString FfmpegSink::encoderFailureText() const {
  if (QString refused = encoder_->frameFailure(); !refused.isEmpty())
    return refused;
  return RenderText::tr("%1 failed to encode: %2").arg(program_, encoder_->said());
}

Expected<QString, QString> FfmpegSink::finishVideo() {
  if (stretches_)
    return stretches_->finish();
  if (!encoder_->finish())
    return Unexpected{encoderFailureText()};
  return work_->filePath(QStringLiteral("video"));
}

std::optional<QString> FfmpegSink::finish(const WavData &sound) {
  const Expected<QString, QString> video = finishVideo();
  if (!video)
    return video.error();
  finishStepDone(1);
  // The track comes whole: the encoder of the sound as it is mixed is not
  // needed.
  soundEncoder_.reset();
  const QString soundPath = work_->filePath(QStringLiteral("trip.wav"));
  if (auto failed = writeWavFile(soundPath, sound))
    return failed;
  finishStepDone(2);
  return muxed(*video, soundPath, sound.frames() * 1000 / std::max(1, sound.sampleRate));
}

std::optional<QString> FfmpegSink::finishWithTrack(const QString &wavPath) {
  const Expected<QString, QString> video = finishVideo();
  if (!video)
    return video.error();
  finishStepDone(1);
  // The sound encoded as it was mixed, or the track as it is.
  QString soundPath = wavPath;
  if (soundEncoder_) {
    if (!soundEncoder_->finish())
      return soundEncoderFailureText();
    soundPath = soundEncodedPath_;
  }
  finishStepDone(2);
  // 44 bytes of header, then 4 bytes a frame at 48 kHz.
  return muxed(*video, soundPath, (QFileInfo(wavPath).size() - 44) / 4 / 48);
}

std::optional<QString> FfmpegSink::muxed(const QString &videoPath, const QString &soundPath,
                                         qint64 soundMs) {
  // The subtitles beside the video, and in it where it takes them.
  const QString base =
      QFileInfo(output_).path() + QLatin1Char('/') + QFileInfo(output_).completeBaseName();
  QString subtitlesPath;
  QString chaptersPath;
  if (!subtitles_.empty()) {
    subtitlesPath = work_->filePath(QStringLiteral("trip.srt"));
    for (const auto &[path, bytes] :
         {std::pair{subtitlesPath, TimedText::srt(subtitles_)},
          std::pair{base + QStringLiteral(".srt"), TimedText::srt(subtitles_)},
          std::pair{base + QStringLiteral(".vtt"), TimedText::vtt(subtitles_)}})
      if (auto failed = writeTextFile(path, bytes))
        return failed;
  }
  if (!chapters_.empty()) {
    chaptersPath = work_->filePath(QStringLiteral("chapters.txt"));
    if (auto failed = writeTextFile(chaptersPath, TimedText::ffmetadata(chapters_, soundMs)))
      return failed;
  }

  QProcess mux;
  mux.setProgram(programPath_);
  mux.setArguments(muxArguments(videoPath, soundPath, partial_->fileName(), *container_,
                                subtitlesPath, chaptersPath, encoding_.alpha,
                                soundPath == soundEncodedPath_));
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
  stretches_.reset();
  soundEncoder_.reset();
  // The temporary file and folder go.
  if (partial_)
    partial_->remove();
  partial_.reset();
  work_.reset();
}

} // namespace soratobi
