/*
 * Two ways to write 16-bit samples as a WAVE file: writeWavFile() takes a whole track,
 * WavFileWriter takes it in parts through open(), any number of append() calls and close(). Both
 * get their header from an empty WavData of the same rate and channels, then put the real sizes at
 * bytes 4 and 40. Failures are told from errno and the file's own error, so errno is cleared
 * before the writes.
 */
#include "render/WavFile.h"

#include "sound/WavData.h"

#include <QCoreApplication>
#include <QSaveFile>
#include <QtEndian>

#include <cerrno>

namespace soratobi {

namespace {

class RenderText {
  Q_DECLARE_TR_FUNCTIONS(RenderText)
};

} // namespace

std::optional<QString> writeWavFile(const QString &path, const WavData &sound) {
  static_assert(Q_BYTE_ORDER == Q_LITTLE_ENDIAN, "the samples are written as they are held");
  // The header of the format, with the sizes of these samples.
  WavData format;
  format.sampleRate = sound.sampleRate;
  format.channels = sound.channels;
  QByteArray header = format.toWav();
  const quint32 dataBytes = quint32(sound.samples.size() * qsizetype(sizeof(int16_t)));
  // The size at byte 4 counts what follows it: 36 header bytes and the samples. 1000 samples give
  // 2000 at byte 40 and 2036 here.
  qToLittleEndian<quint32>(36 + dataBytes, header.data() + 4);
  qToLittleEndian<quint32>(dataBytes, header.data() + 40);

  QSaveFile file(path);
  auto failed = [&](int error) -> std::optional<QString> {
    const bool full =
        error == ENOSPC || error == EDQUOT || file.error() == QFileDevice::ResourceError;
    const QString reason = full ? RenderText::tr("the disk is full") : file.errorString();
    // Drops the temporary file, so whatever stood at path before stays.
    file.cancelWriting();
    return RenderText::tr("cannot write %1: %2").arg(path, reason);
  };
  if (!file.open(QIODevice::WriteOnly))
    return failed(errno);
  // Cleared so that an ENOSPC left by some earlier call is not told as a full disk.
  errno = 0;
  if (file.write(header) != header.size() ||
      file.write(reinterpret_cast<const char *>(sound.samples.constData()), qint64(dataBytes)) !=
          qint64(dataBytes))
    return failed(errno);
  // Buffered bytes may reach the disk only in commit(), so a full disk can still show here.
  errno = 0;
  if (!file.commit())
    return RenderText::tr("cannot write %1: %2")
        .arg(path, errno == ENOSPC || errno == EDQUOT ? RenderText::tr("the disk is full")
                                                      : file.errorString());
  return std::nullopt;
}

std::optional<QString> WavFileWriter::failure() {
  // Read first, before a Qt call below can change it.
  const int error = errno;
  const bool full =
      error == ENOSPC || error == EDQUOT || file_->error() == QFileDevice::ResourceError;
  return RenderText::tr("cannot write %1: %2")
      .arg(path_, full ? RenderText::tr("the disk is full") : file_->errorString());
}

// Must come before append() and close(), which use file_ unchecked. Unlike writeWavFile(), it
// truncates the file at path at once.
std::optional<QString> WavFileWriter::open(const QString &path, int sampleRate, int channels) {
  path_ = path;
  written_ = 0;
  file_ = std::make_unique<QFile>(path);
  WavData format;
  format.sampleRate = sampleRate;
  format.channels = channels;
  const QByteArray header = format.toWav();
  errno = 0;
  if (!file_->open(QIODevice::WriteOnly | QIODevice::Truncate) ||
      file_->write(header) != header.size())
    return failure();
  return std::nullopt;
}

// count is of single samples over all channels: 100 stereo moments are a count of 200.
std::optional<QString> WavFileWriter::append(const int16_t *samples, qint64 count) {
  static_assert(Q_BYTE_ORDER == Q_LITTLE_ENDIAN, "the samples are written as they are held");
  const qint64 bytes = count * qint64(sizeof(int16_t));
  errno = 0;
  if (file_->write(reinterpret_cast<const char *>(samples), bytes) != bytes)
    return failure();
  // Counted only once written whole, as close() works out the header's sizes from it.
  written_ += count;
  return std::nullopt;
}

std::optional<QString> WavFileWriter::close() {
  const quint32 dataBytes = quint32(written_ * qint64(sizeof(int16_t)));
  char size[4];
  errno = 0;
  qToLittleEndian<quint32>(36 + dataBytes, size);
  // Overwrites four bytes in place; the samples after the header are untouched.
  if (!file_->seek(4) || file_->write(size, 4) != 4)
    return failure();
  qToLittleEndian<quint32>(dataBytes, size);
  // Flushed here because QFile::close() returns nothing by which a failed write could be told.
  if (!file_->seek(40) || file_->write(size, 4) != 4 || !file_->flush())
    return failure();
  file_->close();
  return std::nullopt;
}

} // namespace soratobi
