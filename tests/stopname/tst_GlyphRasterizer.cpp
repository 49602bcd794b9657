/*
 * Checks the dot pictures GlyphRasterizer makes of stop-name text, and what it does when font
 * files are missing. Few expectations are stored pictures: the expected glyph is mostly put
 * together from simpler renderings, moved and united by the helpers below. One rasterizer over the
 * standard fonts is built first and shared as the reference; the font file tests build others from
 * changed file lists and compare their output with it. Font warnings are captured from the log and
 * counted.
 */
#include "stopname/GlyphRasterizer.h"

#include "tests/support/LogCapture.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

using namespace soratobi;

using Face = GlyphRules::Face;
Q_DECLARE_METATYPE(GlyphRules::Face)

namespace {

// glyph moved by (dx, dy), cut at the scratch's edges.
Glyph16 shifted(const Glyph16 &glyph, int dx, int dy) {
  // The target position is not checked here, so set() must put up with points off the grid: a dy
  // of -10 sends row 0 to row -10.
  Glyph16 out;
  for (int b = 0; b < Glyph16::Size; ++b)
    for (int a = 0; a < Glyph16::Size; ++a)
      if (glyph.at(a, b))
        out.set(a + dx, b + dy);
  return out;
}

Glyph16 united(const Glyph16 &x, const Glyph16 &y) {
  Glyph16 out = x;
  for (int b = 0; b < Glyph16::Size; ++b)
    for (int a = 0; a < Glyph16::Size; ++a)
      if (y.at(a, b))
        out.set(a, b);
  return out;
}

// An empty glyph gives -1, which passes any upper limit, so a width check needs a second check
// that there are dots at all.
int maxColumn(const Glyph16 &glyph) {
  int m = -1;
  for (int b = 0; b < Glyph16::Size; ++b)
    for (int a = 0; a < Glyph16::Size; ++a)
      if (glyph.at(a, b))
        m = std::max(m, a);
  return m;
}

} // namespace

class tst_GlyphRasterizer : public QObject {
  Q_OBJECT
private slots:
  void initTestCase();
  void printsEveryKindOfCell_data();
  void printsEveryKindOfCell();
  void facesDiffer();
  void offsetsMoveAndCut_data();
  void offsetsMoveAndCut();
  void halfWidthPairSitsSideBySide();
  void boldOverstrikesOnePixelRight();
  void unencodableIsQuestionMark();
  void tildeIsNoOverline();
  void missingFacesFallBackAndSaySoOnce();
  void fontFolderFromTheEnvironment();

private:
  std::unique_ptr<GlyphRasterizer> glyphs_;
};

// Runs once before the other tests. If a standard font is missing it fails here and Qt Test skips
// the rest, which would otherwise compare against a reference drawn with substitutes.
void tst_GlyphRasterizer::initTestCase() {
  // Has to exist before the rasterizer, whose constructor is what logs missing fonts.
  const LogCapture log("soratobi.fonts");
  glyphs_ = std::make_unique<GlyphRasterizer>();
  QVERIFY2(log.warnings().isEmpty(), qPrintable(log.warnings().join('\n')));
  QVERIFY(glyphs_->hasFace(Face::Gothic));
  QVERIFY(glyphs_->hasFace(Face::Mincho));
}

// maxWidth is exclusive: a half-width character must keep its dots in columns 0 to 7, a full-width
// one in 0 to 15.
void tst_GlyphRasterizer::printsEveryKindOfCell_data() {
  QTest::addColumn<QString>("text");
  QTest::addColumn<int>("maxWidth");
  QTest::newRow("kanji") << "駅" << 16;
  QTest::newRow("vertical stroke") << "丨" << 16;
  QTest::newRow("hiragana") << "は" << 16;
  QTest::newRow("full-width letter") << "Ａ" << 16;
  QTest::newRow("half-width letter") << "A" << 8;
  QTest::newRow("half-width katakana") << "ｱ" << 8;
  QTest::newRow("NEC row 13 from the fallback font") << "①" << 16;
  QTest::newRow("NEC special kanji-like sign from the fallback") << "㈱" << 16;
  QTest::newRow("IBM extension from the fallback") << "髙" << 16;
}

void tst_GlyphRasterizer::printsEveryKindOfCell() {
  QFETCH(QString, text);
  QFETCH(int, maxWidth);
  for (Face face : {Face::Gothic, Face::Mincho}) {
    const Glyph16 g = glyphs_->render(text, face, false);
    // A blank cell would pass the width check below, so a minimum of dots is asked for first.
    QVERIFY2(g.count() >= 8, qPrintable(text));
    QVERIFY(maxColumn(g) < maxWidth);
  }
}

void tst_GlyphRasterizer::facesDiffer() {
  QVERIFY(glyphs_->render("山", Face::Gothic, false) != glyphs_->render("山", Face::Mincho, false));
  // The vertical stroke (from the fallback font: it lies in an IBM row)
  // stands in one column of the cell.
  const Glyph16 stroke = glyphs_->render("丨", Face::Gothic, false);
  int columns = 0;
  for (int a = 0; a < Glyph16::Size; ++a) {
    bool any = false;
    for (int b = 0; b < Glyph16::Size; ++b)
      any = any || stroke.at(a, b);
    // A column counts once, however many dots stand in it.
    columns += any ? 1 : 0;
  }
  QCOMPARE(columns, 1);
}

void tst_GlyphRasterizer::offsetsMoveAndCut_data() {
  QTest::addColumn<QString>("text");
  QTest::addColumn<int>("dx");
  QTest::addColumn<int>("dy");
  QTest::newRow("山 one pixel right") << "山" << 1 << 0;
  QTest::newRow("full stop to the upper right") << "。" << 10 << -10;
  QTest::newRow("comma to the upper right") << "、" << 10 << -10;
  QTest::newRow("wide shift cuts") << "東" << 9 << 3;
}

// The offsets passed to render() must give the same picture as moving the finished glyph. With dx
// 10 and dy -10, a dot in column 2, row 13 lands in column 12, row 3, and one in row 5 is cut off.
void tst_GlyphRasterizer::offsetsMoveAndCut() {
  QFETCH(QString, text);
  QFETCH(int, dx);
  QFETCH(int, dy);
  const Glyph16 plain = glyphs_->render(text, Face::Gothic, false);
  const Glyph16 moved = glyphs_->render(text, Face::Gothic, false, dx, dy);
  // Two blank glyphs would compare equal and prove nothing.
  QVERIFY(!moved.isEmpty());
  QCOMPARE(moved, shifted(plain, dx, dy));
}

void tst_GlyphRasterizer::halfWidthPairSitsSideBySide() {
  const Glyph16 a = glyphs_->render("A", Face::Gothic, false);
  const Glyph16 b = glyphs_->render("B", Face::Gothic, false);
  // The second letter starts at column 8, the middle of the cell.
  QCOMPARE(glyphs_->render("AB", Face::Gothic, false), united(a, shifted(b, 8, 0)));
  // A half-width letter is the same in both faces (one half-width font).
  QCOMPARE(glyphs_->render("A", Face::Mincho, false), a);
}

void tst_GlyphRasterizer::boldOverstrikesOnePixelRight() {
  // One character from the Gothic font and one from the fallback font, so the bold rule is checked
  // for both sources.
  for (const QString &text : {QStringLiteral("市"), QStringLiteral("①")}) {
    const Glyph16 plain = glyphs_->render(text, Face::Gothic, false);
    QCOMPARE(glyphs_->render(text, Face::Gothic, true), united(plain, shifted(plain, 1, 0)));
  }
  // The second of a bold pair moves one pixel further for the wider first.
  const Glyph16 boldA = glyphs_->render("A", Face::Gothic, true);
  const Glyph16 boldB = glyphs_->render("B", Face::Gothic, true);
  // Eight columns for the first letter and one for its overstrike make the offset 9.
  QCOMPARE(glyphs_->render("AB", Face::Gothic, true), united(boldA, shifted(boldB, 9, 0)));
}

// The Hangul syllable has no CP932 code and prints as a question mark, whereas empty text and a
// space leave the cell blank.
void tst_GlyphRasterizer::unencodableIsQuestionMark() {
  QCOMPARE(glyphs_->render("한", Face::Gothic, false), glyphs_->render("?", Face::Gothic, false));
  QVERIFY(glyphs_->render("", Face::Gothic, false).isEmpty());
  QVERIFY(glyphs_->render(" ", Face::Gothic, false).isEmpty());
}

// JIS X 0201 has an overline at the code where ASCII has the tilde, so a Japanese half-width font
// may draw a flat bar there. A tilde is told from it by its shape: dots in two rows or more, with
// rows 0 to 2 empty.
void tst_GlyphRasterizer::tildeIsNoOverline() {
  const Glyph16 tilde = glyphs_->render("~", Face::Gothic, false);
  int rows = 0, top = Glyph16::Size;
  for (int b = 0; b < Glyph16::Size; ++b)
    for (int a = 0; a < 8; ++a)
      if (tilde.at(a, b)) {
        top = std::min(top, b);
        ++rows;
        // One dot is enough to count the row; going on would count it again.
        break;
      }
  QVERIFY(rows >= 2);
  QVERIFY(top > 2);
  QVERIFY(maxColumn(tilde) < 8);
}

void tst_GlyphRasterizer::missingFacesFallBackAndSaySoOnce() {
  QTemporaryDir dir;
  const GlyphRasterizer::FontFiles standard = GlyphRasterizer::FontFiles::standard();

  GlyphRasterizer::FontFiles noGothic = standard;
  noGothic.gothic = dir.filePath("shnmk16.pcf.gz");
  LogCapture log("soratobi.fonts");
  // A reference to the capture's own list, so its size follows later warnings and each clear().
  const QStringList &said = log.warnings();
  GlyphRasterizer minchoOnly(noGothic);
  QCOMPARE(said.size(), 1);
  QVERIFY(said.first().contains(noGothic.gothic));
  QVERIFY(!minchoOnly.hasFace(Face::Gothic));
  QCOMPARE(minchoOnly.render("東", Face::Gothic, false),
           glyphs_->render("東", Face::Mincho, false));
  // Another character that needs the missing face must not log a second warning.
  minchoOnly.render("駅", Face::Gothic, false);
  QCOMPARE(said.size(), 1);

  // A file that is there but no font counts as missing too.
  GlyphRasterizer::FontFiles broken = standard;
  broken.fallback = dir.filePath("junk.otf");
  {
    // The inner block closes the file, so its contents are written out before the rasterizer opens
    // it.
    QFile junk(broken.fallback);
    QVERIFY(junk.open(QIODevice::WriteOnly));
    junk.write("not a font");
  }
  log.clear();
  GlyphRasterizer noFallback(broken);
  QCOMPARE(said.size(), 1);
  // This sign comes from the fallback font alone, so without it the cell stays blank, while the
  // kanji below is unaffected.
  QVERIFY(noFallback.render("①", Face::Gothic, false).isEmpty());
  QCOMPARE(noFallback.render("駅", Face::Gothic, false),
           glyphs_->render("駅", Face::Gothic, false));

  // With only the fallback font, names are still written.
  GlyphRasterizer::FontFiles onlyFallback;
  onlyFallback.gothic = onlyFallback.mincho = onlyFallback.halfWidth = dir.filePath("none");
  onlyFallback.fallback = standard.fallback;
  log.clear();
  GlyphRasterizer unifont(onlyFallback);
  // Gothic, Mincho and half-width share one missing path, yet each is reported separately.
  QCOMPARE(said.size(), 3);
  QVERIFY(unifont.render("駅", Face::Gothic, false).count() >= 8);
  QVERIFY(unifont.render("A", Face::Mincho, false).count() >= 8);
}

// SORATOBI_FONT_DIR names a folder that holds all four fonts.
void tst_GlyphRasterizer::fontFolderFromTheEnvironment() {
  QTemporaryDir dir;
  QProcessEnvironment environment;
  // The variable is set in a local environment object handed to SystemPaths, so the environment of
  // the test process stays unchanged.
  environment.insert(QStringLiteral("SORATOBI_FONT_DIR"), dir.path());
  const GlyphRasterizer::FontFiles standard = GlyphRasterizer::FontFiles::standard();
  // The links keep the file names, because the folder is searched for the same names as the
  // standard places.
  for (const QString &font :
       {standard.gothic, standard.mincho, standard.halfWidth, standard.fallback})
    QVERIFY(QFile::link(font, dir.filePath(QFileInfo(font).fileName())));

  const GlyphRasterizer::FontFiles moved =
      GlyphRasterizer::FontFiles::standard(SystemPaths(environment));
  QCOMPARE(moved.gothic, dir.filePath(QStringLiteral("shnmk16.pcf.gz")));
  QCOMPARE(QFileInfo(moved.fallback).path(), dir.path());
  LogCapture log("soratobi.fonts");
  const GlyphRasterizer fromFolder(moved);
  QVERIFY2(log.warnings().isEmpty(), qPrintable(log.warnings().join(u'\n')));
  for (const QString &text : {QStringLiteral("駅"), QStringLiteral("A"), QStringLiteral("①")})
    QCOMPARE(fromFolder.render(text, Face::Mincho, false),
             glyphs_->render(text, Face::Mincho, false));

  // A folder without them: each missing file is named once.
  QTemporaryDir empty;
  environment.insert(QStringLiteral("SORATOBI_FONT_DIR"), empty.path());
  const GlyphRasterizer blank(GlyphRasterizer::FontFiles::standard(SystemPaths(environment)));
  // The same capture had no warnings after the first folder, so all four come from this one:
  // Gothic, Mincho, half-width and fallback.
  QCOMPARE(log.warnings().size(), 4);
  for (const QString &warning : log.warnings())
    QVERIFY2(warning.contains(empty.path()), qPrintable(warning));
  QVERIFY(blank.render(QStringLiteral("駅"), Face::Gothic, false).isEmpty());
}

QTEST_APPLESS_MAIN(tst_GlyphRasterizer)
#include "tst_GlyphRasterizer.moc"
