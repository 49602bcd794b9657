#pragma once

#include "render/FrameSink.h"

#include <QString>

namespace soratobi {

// The frames as a PNG sequence in a folder: frame000001.png, frame000002.png
// ... and the sound track beside them as trip.wav, with the subtitles (when
// there are any) as trip.srt and trip.vtt. The folder is made when missing;
// the frames, the sound track and the subtitles of an earlier render there
// are removed first, so that the folder holds this render alone. A frame that
// cannot be written whole (a full disk) is removed, and the failure says
// why.
class PngSequenceSink : public FrameSink {
public:
  static inline const QString SoundFileName = QStringLiteral("trip.wav");
  static inline const QString SubRipFileName = QStringLiteral("trip.srt");
  static inline const QString WebVttFileName = QStringLiteral("trip.vtt");

  explicit PngSequenceSink(QString folder);

  // The file name of frame number (counted from 1).
  static QString frameFileName(qint64 number);

  std::optional<QString> begin(QSize size, int fps) override;
  std::optional<QString> addFrame(const QImage &frame) override;
  std::optional<QString> finish(const WavData &sound) override;
  std::optional<QString> finishWithTrack(const QString &wavPath) override;

  qint64 framesWritten() const { return written_; }

private:
  static std::optional<QString> writeFile(const QString &path, const QByteArray &bytes);
  // The subtitles beside the frames, when there are any.
  std::optional<QString> writeSubtitles() const;

  QString folder_;
  qint64 written_ = 0;
};

} // namespace soratobi
