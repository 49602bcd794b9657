#pragma once

#include "stopname/Glyph16.h"
#include "stopname/GlyphRules.h"

#include "common/SystemPaths.h"

#include <QString>

#include <memory>

namespace soratobi {

// The scratch of the stop-name display: prints one cell's text at 16
// pixels without smoothing and samples it as a 16 x 16 one-bit glyph.
//
// Full-width characters come from the 16-dot bitmap fonts of Shinonome
// (gothic and mincho, indexed by JIS X 0208 row and cell), half-width ones
// from its 8 x 16 JIS X 0201 font; anything they lack (the NEC and IBM
// extension rows, for instance) from Unifont, rendered monochrome. The
// font files are opened once, when the rasterizer is made; a missing face
// is replaced by the other one and reported once, as a warning of
// soratobi.fonts (one line per missing file).
class GlyphRasterizer {
public:
  struct FontFiles {
    QString gothic;
    QString mincho;
    QString halfWidth;
    QString fallback;
    // The files of Debian's xfonts-shinonome and fonts-unifont, or those
    // of the font folder named by SORATOBI_FONT_DIR.
    static FontFiles standard(const SystemPaths &paths = SystemPaths());
  };

  explicit GlyphRasterizer(const FontFiles &files = FontFiles::standard());
  ~GlyphRasterizer();
  GlyphRasterizer(const GlyphRasterizer &) = delete;
  GlyphRasterizer &operator=(const GlyphRasterizer &) = delete;

  // Prints text on one line with the top-left corner of its character
  // cell at (dx, dy); what falls outside the 16 x 16 scratch is lost. Bold
  // overstrikes every glyph one pixel to the right.
  Glyph16 render(const QString &text, GlyphRules::Face face, bool bold, int dx = 0,
                 int dy = 0) const;

  // Whether the face's own font file was found (otherwise it is replaced).
  bool hasFace(GlyphRules::Face face) const;

private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

} // namespace soratobi
