#pragma once

#include <QColor>
#include <QImage>
#include <QString>

#include <cstdint>
#include <memory>

class QPainter;

namespace soratobi {

// The segment faces of the digit cells, drawn as shapes instead of a font.
// Every character is exactly one digit pitch wide, so a lit text lines up
// with the row of unlit eights under it. The straight edges of the bars are
// placed on whole pixels of the device drawn on, so they stay sharp at any
// device pixel ratio; only the slanted and rounded edges are smoothed.
// Three designs:
//   M_DegitA - slanted segments with pointed ends,
//   M_DegitB - upright rounded bars,
//   M_DegitC - upright segments with pointed ends, the board's own face.
class SegmentFace {
public:
  enum class Style { A, B, C };

  // Drawn characters kept for reuse by whoever draws many (the board's
  // cells share one set): each by everything its pixels depend on. Past a
  // few thousand it starts afresh.
  class Sprites {
  public:
    Sprites();
    ~Sprites();
    Sprites(const Sprites &) = delete;
    Sprites &operator=(const Sprites &) = delete;
    qsizetype size() const;

  private:
    friend class SegmentFace;
    struct Store;
    std::unique_ptr<Store> store_;
  };

  // Digit style 1 is "M_DegitB", 2 "M_DegitC", anything else "M_DegitA".
  static Style styleFor(int digitStyle);
  static QString faceName(Style style);

  SegmentFace(Style style, int pitch, int height, bool bold);

  Style style() const { return style_; }
  bool bold() const { return bold_; }
  int pitch() const { return pitch_; }
  // Width of text with charExtra pixels after every character.
  int textWidth(const QString &text, int charExtra) const;
  // Draws text with its left edge at x and the glyph box's top at top, with
  // a transparent background. With sprites, where a character's box starts
  // on a whole device pixel its shape comes from the drawn characters kept
  // there, which gives the same pixels as drawing the bars.
  void drawText(QPainter &p, int x, int top, const QString &text, const QColor &color,
                int charExtra, Sprites *sprites = nullptr) const;
  // One character's segments in the box starting at (x, top), drawn as
  // shapes.
  void drawSegments(QPainter &p, double x, double top, uint8_t segments, const QColor &color) const;

private:
  // The character drawn on a transparent ground, its glyph box starting
  // SpriteMargin pixels in, for a device of the given scale (kept in
  // sprites).
  QImage sprite(Sprites &sprites, uint8_t segments, const QColor &color, double scale) const;

  Style style_;
  int pitch_;
  int height_;
  bool bold_;
};

} // namespace soratobi
