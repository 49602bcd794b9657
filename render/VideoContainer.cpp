#include "render/VideoContainer.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QStringList>

namespace soratobi {

namespace {

class RenderText {
  Q_DECLARE_TR_FUNCTIONS(RenderText)
};

} // namespace

const std::vector<VideoContainer> &VideoContainer::all() {
  static const std::vector<VideoContainer> containers{
      {QStringLiteral("mp4"), QStringLiteral("mp4"), Codec::H264, QStringLiteral("aac"), false,
       true},
      // The iPod's MP4 (brand "M4V "), which is what players take .m4v for.
      {QStringLiteral("m4v"), QStringLiteral("ipod"), Codec::H264, QStringLiteral("aac"), false,
       true},
      // QuickTime (brand "qt  ") as video editors take it: ProRes 4444 with
      // its alpha, the sound as it was mixed.
      {QStringLiteral("mov"), QStringLiteral("mov"), Codec::ProRes4444, QStringLiteral("pcm_s16le"),
       true, false},
      // For streaming software: VP9 with its alpha, Opus.
      {QStringLiteral("webm"), QStringLiteral("webm"), Codec::Vp9, QStringLiteral("libopus"), true,
       false},
      // Lossless, for those who encode it again: FFV1 and FLAC.
      {QStringLiteral("mkv"), QStringLiteral("matroska"), Codec::Ffv1, QStringLiteral("flac"), true,
       false},
  };
  return containers;
}

const VideoContainer *VideoContainer::forPath(const QString &path) {
  const QString extension = QFileInfo(path).suffix().toLower();
  for (const VideoContainer &c : all())
    if (c.extension == extension)
      return &c;
  return nullptr;
}

QString VideoContainer::extensionsText() {
  QStringList names;
  for (const VideoContainer &c : all())
    names << QLatin1Char('.') + c.extension;
  return names.join(RenderText::tr(", ", "between the names of a list"));
}

} // namespace soratobi
