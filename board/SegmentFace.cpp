#include "board/SegmentFace.h"

#include "board/SevenSegment.h"

#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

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
  return QPolygonF({lean(f, x, y0), lean(f, x + t, y0 + t), lean(f, x + t, y1 - t),
                    lean(f, x, y1), lean(f, x - t, y1 - t), lean(f, x - t, y0 + t)});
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

SegmentFace::Style SegmentFace::styleFor(int degitStyle) {
  if (degitStyle == 1)
    return Style::B;
  if (degitStyle == 2)
    return Style::C;
  return Style::A;
}

QString SegmentFace::faceName(Style style) {
  switch (style) {
  case Style::B:
    return QStringLiteral("M_DegitB");
  case Style::C:
    return QStringLiteral("M_DegitC");
  default:
    return QStringLiteral("M_DegitA");
  }
}

SegmentFace::SegmentFace(Style style, int pitch, int height, bool bold)
    : style_(style), pitch_(pitch > 0 ? pitch : 1), height_(height > 0 ? height : 1), bold_(bold) {}

int SegmentFace::textWidth(const QString &text, int charExtra) const {
  return int(text.size()) * (pitch_ + charExtra);
}

void SegmentFace::drawText(QPainter &p, int x, int top, const QString &text, const QColor &color,
                           int charExtra) const {
  int cx = x;
  for (QChar c : text) {
    if (const uint8_t segments = SevenSegment::segmentsFor(c))
      drawSegments(p, cx, top, segments, color);
    cx += pitch_ + charExtra;
  }
}

void SegmentFace::drawSegments(QPainter &p, double x, double top, uint8_t segments,
                               const QColor &color) const {
  const Frame f = frameFor(style_, pitch_, height_, bold_);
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
