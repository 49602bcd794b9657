/*
 * Settles the paths of fonts, soundfonts, voice and dictionary from four environment variables,
 * with fixed system paths as defaults. The constructor copies the variables once, and the getters
 * choose between copy and default at each call. Only the Unifont lookup tests the disk; the other
 * getters return a path whether or not anything is there.
 */
#include "common/SystemPaths.h"

#include <QDir>
#include <QFileInfo>

namespace soratobi {

namespace {

// A folder of that name does not count. When none of the files exists the caller still gets the
// first path; an empty list gives an empty string.
QString firstExisting(const QStringList &candidates) {
  for (const QString &path : candidates)
    if (QFileInfo(path).isFile())
      return path;
  return candidates.value(0);
}

} // namespace

SystemPaths::SystemPaths(const QProcessEnvironment &environment)
    : fontDir_(environment.value(QLatin1String(FontDirVariable))),
      soundFont_(environment.value(QLatin1String(SoundFontVariable))),
      voice_(environment.value(QLatin1String(VoiceVariable))),
      dictionary_(environment.value(QLatin1String(DictionaryVariable))) {}

QString SystemPaths::fontFile(const QString &name) const {
  if (fontDir_.isEmpty())
    return QStringLiteral("/usr/share/fonts/X11/misc/") + name;
  return QDir(fontDir_).filePath(name);
}

QString SystemPaths::gothicFont() const { return fontFile(QStringLiteral("shnmk16.pcf.gz")); }

QString SystemPaths::minchoFont() const { return fontFile(QStringLiteral("shnmk16min.pcf.gz")); }

QString SystemPaths::halfWidthFont() const { return fontFile(QStringLiteral("shnm8x16r.pcf.gz")); }

// Without a font folder this does not go through fontFile, whose default is the X11 folder; these
// files lie in other ones.
QString SystemPaths::fallbackFont() const {
  if (!fontDir_.isEmpty())
    return firstExisting(
        {fontFile(QStringLiteral("unifont_jp.otf")), fontFile(QStringLiteral("unifont_jp.ttf"))});
  return firstExisting({QStringLiteral("/usr/share/fonts/opentype/unifont/unifont_jp.otf"),
                        QStringLiteral("/usr/share/fonts/truetype/unifont/unifont_jp.ttf")});
}

QStringList SystemPaths::soundFonts() const {
  if (!soundFont_.isEmpty())
    return {soundFont_};
  return {QStringLiteral("/usr/share/sounds/sf2/default-GM.sf2"),
          QStringLiteral("/usr/share/sounds/sf2/TimGM6mb.sf2")};
}

QString SystemPaths::voice() const {
  if (!voice_.isEmpty())
    return voice_;
  return QStringLiteral(
      "/usr/share/hts-voice/nitech-jp-atr503-m001/nitech_jp_atr503_m001.htsvoice");
}

QString SystemPaths::dictionary() const {
  if (!dictionary_.isEmpty())
    return dictionary_;
  return QStringLiteral("/var/lib/mecab/dic/open-jtalk/naist-jdic");
}

} // namespace soratobi
