#include "stopname/GlyphRasterizer.h"

#include "common/Cp932.h"
#include "common/Logging.h"
#include "common/SystemPaths.h"

#include <QFileInfo>

#include <ft2build.h>
#include FT_FREETYPE_H
#include <zlib.h>

#include <vector>

namespace soratobi {

namespace {

constexpr int PixelSize = 16;
constexpr int FullWidthAdvance = 16;
constexpr int HalfWidthAdvance = 8;
constexpr int Tilde = 0x7E;

// The whole of a gzipped file, inflated. FreeType would otherwise
// re-inflate a gzipped font from its start on every backward seek.
std::vector<unsigned char> readFontFile(const QString &path) {
  std::vector<unsigned char> data;
  gzFile in = gzopen(QFile::encodeName(path).constData(), "rb");
  if (!in)
    return data;
  unsigned char chunk[65536];
  int n;
  while ((n = gzread(in, chunk, sizeof chunk)) > 0)
    data.insert(data.end(), chunk, chunk + n);
  const bool failed = n < 0;
  gzclose(in);
  if (failed)
    data.clear();
  return data;
}

} // namespace

// One opened font: the file's bytes (FreeType reads them in place) and the
// face over them with its charmap and size chosen.
struct LoadedFont {
  std::vector<unsigned char> data;
  FT_Face face = nullptr;
  int ascender = 14;
};

struct GlyphRasterizer::Impl {
  FT_Library library = nullptr;
  LoadedFont gothic, mincho, halfWidth, fallback;
  bool haveGothic = false, haveMincho = false;

  ~Impl() {
    for (LoadedFont *f : {&gothic, &mincho, &halfWidth, &fallback})
      if (f->face)
        FT_Done_Face(f->face);
    if (library)
      FT_Done_FreeType(library);
  }

  bool open(LoadedFont &font, const QString &path, bool unicode) {
    if (!QFileInfo(path).isFile())
      return false;
    if (!openFace(font, path)) {
      font.face = nullptr;
      return false;
    }
    if (!selectCharmap(font.face, unicode) || !selectSize(font.face)) {
      FT_Done_Face(font.face);
      font.face = nullptr;
      return false;
    }
    font.ascender = int(font.face->size->metrics.ascender >> 6);
    return true;
  }

  // A gzipped font is inflated into memory once; a plain one FreeType
  // maps itself.
  bool openFace(LoadedFont &font, const QString &path) {
    if (!path.endsWith(QLatin1String(".gz")))
      return FT_New_Face(library, QFile::encodeName(path).constData(), 0, &font.face) == 0;
    font.data = readFontFile(path);
    if (font.data.empty())
      return false;
    return FT_New_Memory_Face(library, font.data.data(), FT_Long(font.data.size()), 0,
                              &font.face) == 0;
  }

  // The bitmap fonts carry one charmap in their own encoding (JIS X 0208
  // row/cell or JIS X 0201 bytes), which FreeType does not pick by itself.
  static bool selectCharmap(FT_Face face, bool unicode) {
    if (unicode)
      return FT_Select_Charmap(face, FT_ENCODING_UNICODE) == 0;
    if (face->num_charmaps < 1)
      return false;
    return FT_Set_Charmap(face, face->charmaps[0]) == 0;
  }

  static bool selectSize(FT_Face face) {
    if (face->num_fixed_sizes > 0 && !FT_IS_SCALABLE(face)) {
      int best = 0;
      for (int i = 0; i < face->num_fixed_sizes; ++i)
        if (face->available_sizes[i].height == PixelSize)
          best = i;
      return FT_Select_Size(face, best) == 0;
    }
    return FT_Set_Pixel_Sizes(face, 0, PixelSize) == 0;
  }

  const LoadedFont *fullWidth(GlyphRules::Face face) const {
    const LoadedFont &wanted = face == GlyphRules::Face::Mincho ? mincho : gothic;
    const LoadedFont &other = face == GlyphRules::Face::Mincho ? gothic : mincho;
    if (wanted.face)
      return &wanted;
    return other.face ? &other : nullptr;
  }
};

GlyphRasterizer::FontFiles GlyphRasterizer::FontFiles::standard(const SystemPaths &paths) {
  FontFiles files;
  files.gothic = paths.gothicFont();
  files.mincho = paths.minchoFont();
  files.halfWidth = paths.halfWidthFont();
  files.fallback = paths.fallbackFont();
  return files;
}

GlyphRasterizer::GlyphRasterizer(const FontFiles &files) : impl_(std::make_unique<Impl>()) {
  const auto warn = [](const QString &line) { qCWarning(lcFonts).noquote() << line; };
  if (FT_Init_FreeType(&impl_->library)) {
    impl_->library = nullptr;
    warn(QStringLiteral("stop-name display: FreeType could not be started; names stay blank"));
    return;
  }
  impl_->haveGothic = impl_->open(impl_->gothic, files.gothic, false);
  impl_->haveMincho = impl_->open(impl_->mincho, files.mincho, false);
  const bool haveHalf = impl_->open(impl_->halfWidth, files.halfWidth, false);
  const bool haveFallback = impl_->open(impl_->fallback, files.fallback, true);

  const QString missing = QStringLiteral("stop-name display: font %1 not found; %2");
  if (!impl_->haveGothic)
    warn(missing.arg(files.gothic, impl_->haveMincho
                                       ? QStringLiteral("using the mincho face instead")
                                       : QStringLiteral("using the fallback font")));
  if (!impl_->haveMincho)
    warn(missing.arg(files.mincho, impl_->haveGothic
                                       ? QStringLiteral("using the gothic face instead")
                                       : QStringLiteral("using the fallback font")));
  if (!haveHalf)
    warn(missing.arg(files.halfWidth,
                     QStringLiteral("using the fallback font for half-width characters")));
  if (!haveFallback)
    warn(
        missing.arg(files.fallback, QStringLiteral("characters the bitmap fonts lack stay blank")));
}

GlyphRasterizer::~GlyphRasterizer() = default;

bool GlyphRasterizer::hasFace(GlyphRules::Face face) const {
  return face == GlyphRules::Face::Mincho ? impl_->haveMincho : impl_->haveGothic;
}

namespace {

// Draws the rendered glyph slot with its cell's top-left corner at
// (cellX, cellY); returns the pen advance.
int blit(Glyph16 &out, const LoadedFont &font, int cellX, int cellY, bool bold) {
  const FT_GlyphSlot slot = font.face->glyph;
  const FT_Bitmap &bm = slot->bitmap;
  const int left = cellX + slot->bitmap_left;
  const int top = cellY + font.ascender - slot->bitmap_top;
  for (unsigned y = 0; y < bm.rows; ++y) {
    const unsigned char *row = bm.buffer + int(y) * bm.pitch;
    for (unsigned x = 0; x < bm.width; ++x) {
      const bool on =
          bm.pixel_mode == FT_PIXEL_MODE_MONO ? (row[x >> 3] >> (7 - (x & 7))) & 1 : row[x] >= 0x80;
      if (!on)
        continue;
      out.set(left + int(x), top + int(y));
      if (bold)
        out.set(left + int(x) + 1, top + int(y));
    }
  }
  return int(slot->advance.x >> 6) + (bold ? 1 : 0);
}

bool loadGlyph(const LoadedFont *font, FT_ULong code) {
  if (!font || !font->face || code == 0)
    return false;
  const FT_UInt index = FT_Get_Char_Index(font->face, code);
  if (index == 0)
    return false;
  return FT_Load_Glyph(font->face, index,
                       FT_LOAD_RENDER | FT_LOAD_TARGET_MONO | FT_LOAD_MONOCHROME) == 0;
}

} // namespace

Glyph16 GlyphRasterizer::render(const QString &text, GlyphRules::Face face, bool bold, int dx,
                                int dy) const {
  Glyph16 out;
  if (!impl_->library)
    return out;
  int penX = dx;
  for (char32_t ch : text.toUcs4()) {
    const QString one = QString::fromUcs4(&ch, 1);
    const int code = GlyphRules::cellCode(one);
    const bool single = code <= 0xFF;
    const LoadedFont *font = single ? &impl_->halfWidth : impl_->fullWidth(face);
    // The JIS X 0201 font has an overline at 0x7E where the Japanese system
    // faces draw a tilde; the tilde comes from the fallback font. (Its yen
    // sign at 0x5C is what those faces show for a backslash.)
    const FT_ULong fontCode =
        single ? FT_ULong(code == Tilde ? 0 : code) : FT_ULong(GlyphRules::jisCode(code));
    // A character without a code page 932 form is printed as "?".
    const char32_t unicode = Cp932::canEncode(one) ? ch : U'?';
    if (!loadGlyph(font, fontCode)) {
      font = &impl_->fallback;
      if (!loadGlyph(font, unicode)) {
        penX += single ? HalfWidthAdvance : FullWidthAdvance;
        continue;
      }
    }
    penX += blit(out, *font, penX, dy, bold);
  }
  return out;
}

} // namespace soratobi
