/*
 * Writes a trip into a folder as numbered PNG files, then the subtitles and a WAVE track. begin()
 * clears what an earlier run left and sets the count to zero, addFrame() packs one frame in memory
 * and passes it to writeFile(), and either finish() or finishWithTrack() ends the run. written_
 * ties the calls together: it gives the next frame's number and grows after a successful write.
 */
#include "render/PngSequenceSink.h"

#include "render/WavFile.h"
#include "sound/WavData.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageWriter>
#include <QRegularExpression>

#include <cerrno>
#include <cstring>

namespace soratobi {

namespace {

class RenderText {
  Q_DECLARE_TR_FUNCTIONS(RenderText)
};

} // namespace

PngSequenceSink::PngSequenceSink(QString folder) : folder_(std::move(folder)) {}

QString PngSequenceSink::frameFileName(qint64 number) {
  // Six digits are the least width, not a limit: 7 gives frame000007.png and 1000000 gives
  // frame1000000.png, which is why begin() matches six digits or more.
  return QStringLiteral("frame%1.png").arg(number, 6, 10, QLatin1Char('0'));
}

std::optional<QString> PngSequenceSink::begin(QSize, int) {
  QDir dir(folder_);
  if (!dir.exists() && !QDir().mkpath(folder_))
    return RenderText::tr("cannot make folder %1").arg(folder_);
  // Only the names this sink writes are removed.
  static const QRegularExpression ours(QStringLiteral("^frame[0-9]{6,}\\.png$"));
  const QStringList names = dir.entryList(QDir::Files);
  for (const QString &name : names) {
    const bool earlier = ours.match(name).hasMatch() || name == SoundFileName ||
                         name == SubRipFileName || name == WebVttFileName;
    if (earlier && !dir.remove(name))
      return RenderText::tr("cannot remove the earlier frame %1").arg(dir.filePath(name));
  }
  written_ = 0;
  return std::nullopt;
}

namespace {

QString diskFullText() { return RenderText::tr("the disk is full"); }

} // namespace

std::optional<QString> PngSequenceSink::addFrame(const QImage &frame) {
  const QString path = QDir(folder_).filePath(frameFileName(written_ + 1));
  // Made whole in memory first: what reaches the folder is a complete
  // frame or nothing.
  QByteArray png;
  {
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    // Qt's PNG quality 85 is zlib's level 1: the frames are flat and many,
    // and the fastest level packs them nearly as well as the slowest.
    writer.setQuality(85);
    if (!writer.write(frame))
      return RenderText::tr("cannot make %1: %2").arg(path, writer.errorString());
  }
  if (auto failed = writeFile(path, png))
    return failed;
  // Counted only now: after a failed write the next call uses the same number, so the sequence
  // gets no gap.
  ++written_;
  return std::nullopt;
}

std::optional<QString> PngSequenceSink::writeFile(const QString &path, const QByteArray &bytes) {
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
    return RenderText::tr("cannot write %1: %2").arg(path, file.errorString());
  // Cleared so that a value left by an earlier call is not taken for this write's. It is saved,
  // with Qt's own error and text, before close() and remove() can change them.
  errno = 0;
  // flush() pushes out QFile's buffer here, so that a failed write shows while its reason can
  // still be read.
  const bool wrote = file.write(bytes) == bytes.size() && file.flush();
  const int error = errno;
  const QFileDevice::FileError qtError = file.error();
  const QString reason = file.errorString();
  file.close();
  if (wrote && qtError == QFileDevice::NoError && file.error() == QFileDevice::NoError)
    return std::nullopt;
  file.remove();
  // Qt tells a full disk as a lack of resources.
  if (error == ENOSPC || error == EDQUOT || qtError == QFileDevice::ResourceError)
    return RenderText::tr("cannot write %1: %2").arg(path, diskFullText());
  return RenderText::tr("cannot write %1: %2").arg(path, reason);
}

std::optional<QString> PngSequenceSink::writeSubtitles() const {
  if (subtitles_.empty())
    return std::nullopt;
  const QDir dir(folder_);
  if (auto failed = writeFile(dir.filePath(SubRipFileName), TimedText::srt(subtitles_)))
    return failed;
  return writeFile(dir.filePath(WebVttFileName), TimedText::vtt(subtitles_));
}

std::optional<QString> PngSequenceSink::finishWithTrack(const QString &wavPath) {
  if (auto failed = writeSubtitles())
    return failed;
  const QString path = QDir(folder_).filePath(SoundFileName);
  // QFile::copy() does not overwrite, so an existing file must go first; wavPath must therefore
  // not name this same file.
  QFile::remove(path);
  QFile track(wavPath);
  if (!track.copy(path)) {
    QFile::remove(path);
    return RenderText::tr("cannot write %1: %2").arg(path, track.errorString());
  }
  return std::nullopt;
}

std::optional<QString> PngSequenceSink::finish(const WavData &sound) {
  // No track is written when the subtitles fail.
  if (auto failed = writeSubtitles())
    return failed;
  return writeWavFile(QDir(folder_).filePath(SoundFileName), sound);
}

} // namespace soratobi
