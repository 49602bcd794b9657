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
      {QStringLiteral("mp4"), QStringLiteral("mp4")},
      // The iPod's MP4 (brand "M4V "), which is what players take .m4v for.
      {QStringLiteral("m4v"), QStringLiteral("ipod")},
      // QuickTime (brand "qt  ").
      {QStringLiteral("mov"), QStringLiteral("mov")},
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
