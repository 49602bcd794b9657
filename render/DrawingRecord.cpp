/*
 * Turns a widget's painting into bytes that can be compared. DrawingRecord::of() renders the
 * widget onto a RecordingDevice, whose engine receives the painter's calls and streams each as a
 * tag byte followed by its values. State changes and drawing commands share the one stream, so
 * their order is part of the record. The engine remembers the last pen, brush and font for the
 * whole record, which keeps repeated settings short.
 */
#include "render/DrawingRecord.h"

#include <QDataStream>
#include <QIODevice>
#include <QImage>
#include <QPaintEngine>
#include <QPainterPath>
#include <QPixmap>
#include <QTextItem>
#include <QWidget>

namespace soratobi {

namespace {

// The commands, written one after the other into bytes.
class RecordingEngine : public QPaintEngine {
public:
  // The stream writes straight into the caller's array, which must therefore outlive the engine.
  // AllFeatures makes the painter hand over its commands as they are, without emulating what an
  // engine lacks.
  explicit RecordingEngine(QByteArray &bytes)
      : QPaintEngine(QPaintEngine::AllFeatures), out_(&bytes, QIODevice::WriteOnly) {}

  // Tag 1 opens a painter's commands and tag 2 closes them. The remembered pen, brush and font are
  // not reset here, so they carry over from one painter to the next within a record.
  bool begin(QPaintDevice *) override {
    out_ << quint8(1);
    return true;
  }
  bool end() override {
    out_ << quint8(2);
    return true;
  }
  Type type() const override { return QPaintEngine::User; }

  void updateState(const QPaintEngineState &state) override {
    const DirtyFlags flags = state.state();
    // The flags come first because they tell which of the fields below follow; without them,
    // different sets of changes could give the same bytes.
    out_ << quint8(3) << int(flags);
    // A pen, brush or font set again as it was is written as such (a
    // mark), not again.
    if (flags & DirtyPen) {
      const QPen pen = state.pen();
      // The mark is written in either case, and the value only after a false one: a pen set again
      // unchanged costs one byte.
      if (out_ << (pen == pen_); pen != pen_) {
        write(pen);
        pen_ = pen;
      }
    }
    if (flags & DirtyBrush) {
      const QBrush brush = state.brush();
      if (out_ << (brush == brush_); brush != brush_) {
        write(brush);
        brush_ = brush;
      }
    }
    if (flags & DirtyBrushOrigin)
      out_ << state.brushOrigin();
    if (flags & DirtyBackground)
      write(state.backgroundBrush());
    if (flags & DirtyBackgroundMode)
      out_ << int(state.backgroundMode());
    if (flags & DirtyFont) {
      const QFont font = state.font();
      if (out_ << (font == font_); font != font_) {
        out_ << font;
        font_ = font;
      }
    }
    if (flags & DirtyTransform)
      out_ << state.transform();
    if (flags & DirtyClipEnabled)
      out_ << state.isClipEnabled();
    if (flags & DirtyClipRegion) {
      // A region (a rounded shape's has many rectangles) by its rectangles,
      // written as they are.
      const QRegion region = state.clipRegion();
      // The count goes ahead of the rectangles so that the end of the list is fixed: two
      // rectangles give the operation, 2 and then eight integers.
      out_ << int(state.clipOperation()) << int(region.rectCount());
      for (const QRect &r : region)
        out_ << r.x() << r.y() << r.width() << r.height();
    }
    if (flags & DirtyClipPath)
      out_ << int(state.clipOperation()) << state.clipPath();
    if (flags & DirtyHints)
      out_ << int(state.renderHints());
    if (flags & DirtyCompositionMode)
      out_ << int(state.compositionMode());
    if (flags & DirtyOpacity)
      out_ << state.opacity();
  }

  // Each overload has a tag of its own, so the same rectangle drawn with integer and with
  // floating-point coordinates gives different records. A new command needs an unused tag.
  void drawRects(const QRectF *rects, int count) override { items(quint8(4), rects, count); }
  void drawRects(const QRect *rects, int count) override { items(quint8(5), rects, count); }
  void drawLines(const QLineF *lines, int count) override { items(quint8(6), lines, count); }
  void drawLines(const QLine *lines, int count) override { items(quint8(7), lines, count); }
  void drawEllipse(const QRectF &r) override { out_ << quint8(8) << r; }
  void drawEllipse(const QRect &r) override { out_ << quint8(9) << r; }
  void drawPath(const QPainterPath &path) override { out_ << quint8(10) << path; }
  void drawPoints(const QPointF *points, int count) override { items(quint8(11), points, count); }
  void drawPoints(const QPoint *points, int count) override { items(quint8(12), points, count); }
  void drawPolygon(const QPointF *points, int count, PolygonDrawMode mode) override {
    out_ << quint8(13) << count << int(mode);
    each(points, count);
  }
  void drawPolygon(const QPoint *points, int count, PolygonDrawMode mode) override {
    out_ << quint8(14) << count << int(mode);
    each(points, count);
  }
  void drawPixmap(const QRectF &r, const QPixmap &pm, const QRectF &sr) override {
    // Only the pixmap's cache key is written, not its pixels, which keeps the record small however
    // large the picture is.
    out_ << quint8(15) << r << pm.cacheKey() << pm.devicePixelRatio() << sr;
  }
  void drawTextItem(const QPointF &p, const QTextItem &textItem) override {
    // The metrics are recorded beside the text and font, so a text laid out to another width makes
    // the record differ.
    out_ << quint8(16) << p << textItem.text() << textItem.font() << int(textItem.renderFlags())
         << textItem.ascent() << textItem.descent() << textItem.width();
  }
  void drawTiledPixmap(const QRectF &r, const QPixmap &pixmap, const QPointF &s) override {
    out_ << quint8(17) << r << pixmap.cacheKey() << pixmap.devicePixelRatio() << s;
  }
  void drawImage(const QRectF &r, const QImage &pm, const QRectF &sr,
                 Qt::ImageConversionFlags flags) override {
    out_ << quint8(18) << r << pm.cacheKey() << pm.devicePixelRatio() << sr << int(flags);
  }

private:
  // A command of count items: its tag, the count and each item.
  template <typename T> void items(quint8 tag, const T *item, int count) {
    out_ << tag << count;
    each(item, count);
  }
  template <typename T> void each(const T *item, int count) {
    for (int i = 0; i < count; ++i)
      out_ << item[i];
  }

  void write(const QBrush &brush) {
    out_ << int(brush.style()) << brush.color() << brush.transform();
    if (const QGradient *gradient = brush.gradient())
      out_ << int(gradient->type()) << int(gradient->spread()) << int(gradient->coordinateMode())
           << gradient->stops();
    if (brush.style() == Qt::TexturePattern)
      out_ << brush.textureImage().cacheKey() << brush.texture().cacheKey();
  }
  void write(const QPen &pen) {
    out_ << int(pen.style()) << int(pen.capStyle()) << int(pen.joinStyle()) << pen.widthF()
         << pen.miterLimit() << pen.isCosmetic() << pen.dashPattern() << pen.dashOffset();
    // The pen's colour is part of its brush, so it is recorded here.
    write(pen.brush());
  }

  QDataStream out_;
  // The last pen, brush and font written (at first those that a painter
  // begins with).
  QPen pen_;
  QBrush brush_;
  QFont font_;
};

// A device of the widget's size that draws nothing and records everything.
class RecordingDevice : public QPaintDevice {
public:
  // The engine is a member, so it lives as long as the device; it is mutable because paintEngine()
  // is const but must return a pointer that can be changed.
  RecordingDevice(QSize size, QByteArray &bytes) : size_(size), engine_(bytes) {}
  ~RecordingDevice() override = default;
  QPaintEngine *paintEngine() const override { return &engine_; }

protected:
  int metric(PaintDeviceMetric metric) const override {
    switch (metric) {
    case PdmWidth: return size_.width();
    case PdmHeight: return size_.height();
    // Millimetres at 96 dots an inch, multiplied before dividing to keep precision: 960 pixels
    // give 254 mm, and 96 give 25 (25.4 cut off).
    case PdmWidthMM: return size_.width() * 254 / 960;
    case PdmHeightMM: return size_.height() * 254 / 960;
    case PdmNumColors: return INT_MAX;
    case PdmDepth: return 32;
    // A fixed resolution makes point sizes independent of the screen: 9 points are 12 pixels.
    case PdmDpiX:
    case PdmDpiY:
    case PdmPhysicalDpiX:
    case PdmPhysicalDpiY: return 96;
    case PdmDevicePixelRatio: return 1;
    // The ratio of 1 again, in the fixed-point scale that Qt expects for this metric.
    case PdmDevicePixelRatioScaled: return int(QPaintDevice::devicePixelRatioFScale());
    }
    return 0;
  }

private:
  QSize size_;
  mutable RecordingEngine engine_;
};

} // namespace

QByteArray DrawingRecord::of(QWidget &widget, const QRegion &region) {
  QByteArray bytes;
  {
    // The inner scope ends the device and its stream before the bytes are returned. The widget's
    // children are rendered too, so their drawing is part of the record.
    RecordingDevice device(widget.size(), bytes);
    widget.render(&device, QPoint(), region);
  }
  return bytes;
}

} // namespace soratobi
