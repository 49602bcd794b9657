/*
 * Checks, row by row, which path SystemPaths gives for each font, sound and speech file. A row
 * names at most one variable, its value, a lookup and the expected list; the runner puts the
 * variable into an environment object of its own and hands that to SystemPaths, so variables set
 * on the machine play no part. Lookups are found by name in lookups(), which brings getters of one
 * path and of several to the same list type.
 */
#include "common/SystemPaths.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

using namespace soratobi;

namespace {

using Lookup = std::function<QStringList(const SystemPaths &)>;

// Wraps a getter of a single path as a list of one, so it compares the same way as soundFonts.
Lookup one(QString (SystemPaths::*path)() const) {
  return [path](const SystemPaths &p) { return QStringList{(p.*path)()}; };
}

// Built at the first call and kept for the rest of the run. soundFonts goes in without one(),
// because it already returns a list and std::function can call a member pointer with the object as
// first argument.
const QMap<QString, Lookup> &lookups() {
  static const QMap<QString, Lookup> all{
      {QStringLiteral("gothic"), one(&SystemPaths::gothicFont)},
      {QStringLiteral("mincho"), one(&SystemPaths::minchoFont)},
      {QStringLiteral("halfWidth"), one(&SystemPaths::halfWidthFont)},
      {QStringLiteral("fallback"), one(&SystemPaths::fallbackFont)},
      {QStringLiteral("soundFonts"), &SystemPaths::soundFonts},
      {QStringLiteral("voice"), one(&SystemPaths::voice)},
      {QStringLiteral("dictionary"), one(&SystemPaths::dictionary)},
  };
  return all;
}

} // namespace

// Every system path with and without its variable; "@" in a value or an
// expected path stands for a temporary folder holding unifont_jp.ttf only.
class tst_SystemPaths : public QObject {
  Q_OBJECT
private slots:
  void initTestCase();
  void pathsAndOverrides_data();
  void pathsAndOverrides();

private:
  QTemporaryDir dir_;
};

// Runs once before the table is used. The file stays empty: creating it under this name is enough
// for the fallback row that expects it.
void tst_SystemPaths::initTestCase() {
  QVERIFY(dir_.isValid());
  QFile ttf(dir_.filePath(QStringLiteral("unifont_jp.ttf")));
  QVERIFY(ttf.open(QIODevice::WriteOnly));
}

void tst_SystemPaths::pathsAndOverrides_data() {
  QTest::addColumn<QString>("variable");
  QTest::addColumn<QString>("value");
  QTest::addColumn<QString>("lookup");
  QTest::addColumn<QStringList>("expected");

  const QString misc = QStringLiteral("/usr/share/fonts/X11/misc/");
  QTest::newRow("gothic") << QString() << QString() << "gothic"
                          << QStringList{misc + "shnmk16.pcf.gz"};
  QTest::newRow("mincho") << QString() << QString() << "mincho"
                          << QStringList{misc + "shnmk16min.pcf.gz"};
  QTest::newRow("half-width") << QString() << QString() << "halfWidth"
                              << QStringList{misc + "shnm8x16r.pcf.gz"};
  QTest::newRow("gothic in the font folder")
      << "SORATOBI_FONT_DIR"
      << "/opt/fonts"
      << "gothic" << QStringList{"/opt/fonts/shnmk16.pcf.gz"};
  QTest::newRow("font folder with a trailing slash")
      << "SORATOBI_FONT_DIR"
      << "/opt/fonts/"
      << "halfWidth" << QStringList{"/opt/fonts/shnm8x16r.pcf.gz"};
  // The variable is put into the environment with an empty value, which differs from leaving it
  // out as the first rows do.
  QTest::newRow("an empty variable counts as unset")
      << "SORATOBI_FONT_DIR"
      << ""
      << "mincho" << QStringList{misc + "shnmk16min.pcf.gz"};
  QTest::newRow("fallback: the TrueType file when no OpenType one is there")
      << "SORATOBI_FONT_DIR"
      << "@"
      << "fallback" << QStringList{"@/unifont_jp.ttf"};
  QTest::newRow("fallback: the OpenType name when neither is there")
      << "SORATOBI_FONT_DIR"
      << "/nowhere"
      << "fallback" << QStringList{"/nowhere/unifont_jp.otf"};
  QTest::newRow("soundfonts") << QString() << QString() << "soundFonts"
                              << QStringList{"/usr/share/sounds/sf2/default-GM.sf2",
                                             "/usr/share/sounds/sf2/TimGM6mb.sf2"};
  QTest::newRow("one soundfont instead of the system's")
      << "SORATOBI_SOUNDFONT"
      << "/opt/sf2/piano.sf2"
      << "soundFonts" << QStringList{"/opt/sf2/piano.sf2"};
  QTest::newRow("voice") << QString() << QString() << "voice"
                         << QStringList{"/usr/share/hts-voice/nitech-jp-atr503-m001/"
                                        "nitech_jp_atr503_m001.htsvoice"};
  QTest::newRow("another voice") << "SORATOBI_VOICE"
                                 << "/opt/mei.htsvoice"
                                 << "voice" << QStringList{"/opt/mei.htsvoice"};
  QTest::newRow("dictionary") << QString() << QString() << "dictionary"
                              << QStringList{"/var/lib/mecab/dic/open-jtalk/naist-jdic"};
  QTest::newRow("another dictionary") << "SORATOBI_DICTIONARY"
                                      << "/opt/dic"
                                      << "dictionary" << QStringList{"/opt/dic"};
  QTest::newRow("a variable of another path changes nothing")
      << "SORATOBI_VOICE"
      << "/opt/mei.htsvoice"
      << "dictionary" << QStringList{"/var/lib/mecab/dic/open-jtalk/naist-jdic"};
}

void tst_SystemPaths::pathsAndOverrides() {
  QFETCH(QString, variable);
  QFETCH(QString, value);
  QFETCH(QString, lookup);
  QFETCH(QStringList, expected);
  QProcessEnvironment environment;
  // No variable leaves the environment empty. Otherwise "@" becomes the temporary folder here and
  // in expected, so "@/unifont_jp.ttf" names the file made by initTestCase.
  if (!variable.isEmpty())
    environment.insert(variable, value.replace(QLatin1Char('@'), dir_.path()));
  expected.replaceInStrings(QStringLiteral("@"), dir_.path());
  // A lookup name missing from the map yields an empty std::function, and calling that throws, so
  // the names in the rows must match the keys.
  QCOMPARE(lookups().value(lookup)(SystemPaths(environment)), expected);
}

QTEST_APPLESS_MAIN(tst_SystemPaths)
#include "tst_SystemPaths.moc"
