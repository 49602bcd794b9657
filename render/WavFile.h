#pragma once

#include <QFile>
#include <QString>

#include <cstdint>
#include <memory>

#include <optional>

namespace soratobi {

struct WavData;

// Writes a sound track as a WAVE file straight from its samples, without a
// second copy of it in memory, and puts it in place only once it is whole.
// The failure's text (a full disk told as such), or nothing.
std::optional<QString> writeWavFile(const QString &path, const WavData &sound);

// A WAVE file of 16-bit samples written a piece at a time, as a long track
// is mixed: memory stays what one piece takes, whatever the track's length.
class WavFileWriter {
public:
  WavFileWriter() = default;
  WavFileWriter(const WavFileWriter &) = delete;
  WavFileWriter &operator=(const WavFileWriter &) = delete;

  // The failure's text, or nothing.
  std::optional<QString> open(const QString &path, int sampleRate, int channels);
  std::optional<QString> append(const int16_t *samples, qint64 count);
  // The sizes put in the header; the file is complete.
  std::optional<QString> close();
  qint64 samplesWritten() const { return written_; }
  const QString &path() const { return path_; }

private:
  std::optional<QString> failure();
  QString path_;
  std::unique_ptr<QFile> file_;
  qint64 written_ = 0;
};

} // namespace soratobi
