#include "board/SegmentFace.h"

#include "board/SevenSegment.h"

#include <QHash>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

#include <cmath>

namespace soratobi {

namespace {

// The frame a digit is drawn in, in pixels inside its glyph box.
struct Frame {
  double left, right, top, middle, bottom;
  double thick; // segment thickness
  double gap;   // space between neighbouring segments
  double slant; // horizontal shift per pixel upwards
};

Frame frameFor(SegmentFace::Style style, int pitch, int height, bool bold) {
  Frame f{};
  const double w = pitch, h = height;
  f.left = w * 0.20;
  f.right = w * 0.80;
  f.top = h * 0.14;
  f.bottom = h * 0.86;
  f.middle = (f.top + f.bottom) / 2.0;
  f.thick = w * (bold ? 0.19 : 0.14);
  if (style == SegmentFace::Style::B)
    f.thick = w * (bold ? 0.16 : 0.12);
  f.gap = w * 0.035;
  f.slant = style == SegmentFace::Style::A ? 0.11 : 0.0;
  if (style == SegmentFace::Style::A) {
    // Leave room for the slant inside the pitch.
    const double lean = (f.bottom - f.top) * f.slant / 2.0;
    f.left -= lean * 0.3;
    f.right -= lean * 0.3;
  }
  return f;
}

// Where the drawing lands on the device: its scale and the device position
// of the glyph box's top-left corner. Without a plain scale (a rotation, a
// shear) nothing is snapped.
struct Grid {
  bool snap = false;
  double scale = 1;
  QPointF origin;
};

Grid gridOf(const QPainter &p, double x, double top) {
  Grid g;
  const QTransform t = p.deviceTransform();
  if (t.type() > QTransform::TxScale || t.m11() <= 0 || !qFuzzyCompare(t.m11(), t.m22()))
    return g;
  g.snap = true;
  g.scale = t.m11();
  g.origin = t.map(QPointF(x, top));
  return g;
}

// floor(v + 0.5): unlike rounding half away from zero, the same for every
// whole-pixel shift of v.
double roundPixel(double v) { return std::floor(v + 0.5); }

// A bar of thickness `pixels` device pixels centred near c (box coordinates)
// along an axis whose box origin lies at device coordinate origin: the
// centre that puts both long edges on pixel boundaries.
double snapCentre(double c, double origin, double scale, double pixels) {
  const double start = roundPixel(origin + c * scale - pixels / 2.0);
  return (start + pixels / 2.0 - origin) / scale;
}

// The frame with its bar thickness a whole number of device pixels and the
// bars' long edges on pixel boundaries.
void snapFrame(Frame &f, const Grid &g) {
  if (!g.snap)
    return;
  // Whole board pixels first, so that the bars keep their weight from one
  // density to the next.
  const double pixels = std::max(1.0, roundPixel(std::max(1.0, roundPixel(f.thick)) * g.scale));
  f.thick = pixels / g.scale;
  f.left = snapCentre(f.left, g.origin.x(), g.scale, pixels);
  f.right = snapCentre(f.right, g.origin.x(), g.scale, pixels);
  f.top = snapCentre(f.top, g.origin.y(), g.scale, pixels);
  f.middle = snapCentre(f.middle, g.origin.y(), g.scale, pixels);
  f.bottom = snapCentre(f.bottom, g.origin.y(), g.scale, pixels);
}

bool isWhole(double v) { return std::abs(v - std::round(v)) < 1e-6; }

// Room around the glyph box in a cached character, for the slant and the
// bar ends.
constexpr int SpriteMargin = 2;

// One drawn character on a transparent ground, by everything its pixels
// depend on.
struct SpriteKey {
  int style, pitch, height;
  bool bold;
  uint8_t segments;
  QRgb color;
  double scale;
  bool operator==(const SpriteKey &) const = default;
};

size_t qHash(const SpriteKey &k, size_t seed = 0) {
  return qHashMulti(seed, k.style, k.pitch, k.height, k.bold, k.segments, k.color, k.scale);
}

// Enough for every character in several colours, sizes and faces; past it
// the cache starts afresh.
constexpr qsizetype MaxSprites = 2048;

QPointF lean(const Frame &f, double x, double y) {
  return QPointF(x + (f.middle - y) * f.slant, y);
}

// A pointed bar between two points along one axis.
QPolygonF pointedBar(const Frame &f, QPointF a, QPointF b, bool horizontal) {
  const double t = f.thick / 2.0;
  if (horizontal) {
    const double x0 = a.x() + f.gap, x1 = b.x() - f.gap, y = a.y();
    return QPolygonF({lean(f, x0, y), lean(f, x0 + t, y - t), lean(f, x1 - t, y - t),
                      lean(f, x1, y), lean(f, x1 - t, y + t), lean(f, x0 + t, y + t)});
  }
  const double y0 = a.y() + f.gap, y1 = b.y() - f.gap, x = a.x();
  return QPolygonF({lean(f, x, y0), lean(f, x + t, y0 + t), lean(f, x + t, y1 - t), lean(f, x, y1),
                    lean(f, x - t, y1 - t), lean(f, x - t, y0 + t)});
}

QPainterPath roundBar(const Frame &f, QPointF a, QPointF b, bool horizontal) {
  const double t = f.thick;
  const double inset = f.gap + t / 2.0;
  QRectF r;
  if (horizontal)
    r = QRectF(a.x() + inset - t / 2.0, a.y() - t / 2.0, b.x() - a.x() - 2 * inset + t, t);
  else
    r = QRectF(a.x() - t / 2.0, a.y() + inset - t / 2.0, t, b.y() - a.y() - 2 * inset + t);
  QPainterPath path;
  path.addRoundedRect(r, t / 2.0, t / 2.0);
  return path;
}

} // namespace

struct SegmentFace::Sprites::Store {
  QHash<SpriteKey, QImage> images;
};

SegmentFace::Sprites::Sprites() : store_(std::make_unique<Store>()) {}
SegmentFace::Sprites::~Sprites() = default;
qsizetype SegmentFace::Sprites::size() const { return store_->images.size(); }

SegmentFace::Style SegmentFace::styleFor(int digitStyle) {
  if (digitStyle == 1)
    return Style::B;
  if (digitStyle == 2)
    return Style::C;
  return Style::A;
}

QString SegmentFace::faceName(Style style) {
  switch (style) {
  case Style::B: return QStringLiteral("M_DegitB");
  case Style::C: return QStringLiteral("M_DegitC");
  default: return QStringLiteral("M_DegitA");
  }
}

SegmentFace::SegmentFace(Style style, int pitch, int height, bool bold)
    : style_(style), pitch_(pitch > 0 ? pitch : 1), height_(height > 0 ? height : 1), bold_(bold) {}

QImage SegmentFace::sprite(Sprites &sprites, uint8_t segments, const QColor &color,
                           double scale) const {
  const SpriteKey key{int(style_), pitch_, height_, bold_, segments, color.rgba(), scale};
  QHash<SpriteKey, QImage> &cache = sprites.store_->images;
  if (const auto it = cache.constFind(key); it != cache.constEnd())
    return it.value();
  const int w = int(std::ceil((pitch_ + 2 * SpriteMargin) * scale));
  const int h = int(std::ceil((height_ + 2 * SpriteMargin) * scale));
  QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  image.setDevicePixelRatio(scale);
  {
    QPainter p(&image);
    drawSegments(p, SpriteMargin, SpriteMargin, segments, color);
  }
  if (cache.size() >= MaxSprites)
    cache.clear();
  cache.insert(key, image);
  return image;
}

int SegmentFace::textWidth(const QString &text, int charExtra) const {
  return int(text.size()) * (pitch_ + charExtra);
}

void SegmentFace::drawText(QPainter &p, int x, int top, const QString &text, const QColor &color,
                           int charExtra, Sprites *sprites) const {
  const Grid grid = gridOf(p, 0, 0);
  const bool cached = sprites && grid.snap && isWhole(SpriteMargin * grid.scale);
  int cx = x;
  for (QChar c : text) {
    if (const uint8_t segments = SevenSegment::segmentsFor(c)) {
      const QPointF at = grid.origin + QPointF(cx, top) * grid.scale;
      // A cached character lands on the same pixel grid as one drawn here.
      if (cached && isWhole(at.x()) && isWhole(at.y()))
        p.drawImage(QPointF(cx - SpriteMargin, top - SpriteMargin),
                    sprite(*sprites, segments, color, grid.scale));
      else
        drawSegments(p, cx, top, segments, color);
    }
    cx += pitch_ + charExtra;
  }
}

void SegmentFace::drawSegments(QPainter &p, double x, double top, uint8_t segments,
                               const QColor &color) const {
  Frame f = frameFor(style_, pitch_, height_, bold_);
  snapFrame(f, gridOf(p, x, top));
  const QPointF tl(f.left, f.top), tr(f.right, f.top);
  const QPointF ml(f.left, f.middle), mr(f.right, f.middle);
  const QPointF bl(f.left, f.bottom), br(f.right, f.bottom);
  struct Bar {
    uint8_t bit;
    QPointF a, b;
    bool horizontal;
  };
  const Bar bars[] = {
      {SevenSegment::A, tl, tr, true},  {SevenSegment::B, tr, mr, false},
      {SevenSegment::C, mr, br, false}, {SevenSegment::D, bl, br, true},
      {SevenSegment::E, ml, bl, false}, {SevenSegment::F, tl, ml, false},
      {SevenSegment::G, ml, mr, true},
  };
  p.save();
  p.translate(x, top);
  p.setRenderHint(QPainter::Antialiasing, true);
  p.setPen(Qt::NoPen);
  p.setBrush(color);
  for (const Bar &bar : bars) {
    if (!(segments & bar.bit))
      continue;
    if (style_ == Style::B)
      p.drawPath(roundBar(f, bar.a, bar.b, bar.horizontal));
    else
      p.drawPolygon(pointedBar(f, bar.a, bar.b, bar.horizontal));
  }
  p.restore();
}

} // namespace soratobi
