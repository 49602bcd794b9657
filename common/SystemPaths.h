#pragma once

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

namespace soratobi {

// Where the program finds what the system installs for it outside its own
// folders: the dot-matrix fonts of the stop-name display, the General MIDI
// soundfont of MIDI sounds, and Open JTalk's dictionary and voice. Each can
// be pointed elsewhere by an environment variable (set but empty counts as
// not set), so files kept elsewhere, or a test's own files, need no change
// of code or settings.
class SystemPaths {
public:
  // A folder holding the four font files under their Debian names.
  static constexpr const char *FontDirVariable = "SORATOBI_FONT_DIR";
  // One soundfont file (.sf2), used instead of the system's.
  static constexpr const char *SoundFontVariable = "SORATOBI_SOUNDFONT";
  // One HTS voice file (.htsvoice).
  static constexpr const char *VoiceVariable = "SORATOBI_VOICE";
  // Open JTalk's dictionary folder.
  static constexpr const char *DictionaryVariable = "SORATOBI_DICTIONARY";

  // The paths under environment; by default the process's own.
  explicit SystemPaths(
      const QProcessEnvironment &environment = QProcessEnvironment::systemEnvironment());

  // Shinonome's 16-dot gothic and mincho faces and its 8 x 16 half-width
  // font (xfonts-shinonome), in the font folder: /usr/share/fonts/X11/misc.
  QString gothicFont() const;
  QString minchoFont() const;
  QString halfWidthFont() const;
  // Unifont's Japanese face (fonts-unifont) for the characters Shinonome
  // lacks: unifont_jp.otf, else unifont_jp.ttf, in the font folder, or
  // Debian's OpenType file, else its TrueType one. The first that exists;
  // the first candidate when none does.
  QString fallbackFont() const;
  // The soundfonts to try, in order: the one of the variable alone, or the
  // system's default General MIDI soundfont, then TimGM6mb
  // (timgm6mb-soundfont).
  QStringList soundFonts() const;
  // Open JTalk's voice: the m001 voice of hts-voice-nitech-jp-atr503-m001.
  QString voice() const;
  // Open JTalk's dictionary folder: naist-jdic of
  // open-jtalk-mecab-naist-jdic.
  QString dictionary() const;

private:
  QString fontFile(const QString &name) const;

  QString fontDir_;
  QString soundFont_;
  QString voice_;
  QString dictionary_;
};

} // namespace soratobi
