#include "board/DigitCell.h"

#include "board/BoardLayout.h"
#include "board/DigitFormat.h"
#include "board/DigitFormatDialog.h"
#include "board/SegmentFace.h"
#include "common/OsInfo.h"
#include "common/StaticTextAccessible.h"
#include "common/WindowsColor.h"

#include <QHash>
#include <QMouseEvent>
#include <QPainter>

#include <cmath>
#include <cstring>

namespace soratobi {

namespace {

QColor toColor(uint32_t v) { return QColor(WindowsColor::toQRgb(v)); }

// The cleared cell with its row of unlit eights, shared by every cell that
// looks the same: a redraw copies it and adds only the lit characters.
struct BackgroundKey {
  int style, pitch, height;
  bool bold;
  int digitCount, charExtra;
  uint32_t back, base;
  int width, height2; // device pixels
  double ratio;
  bool operator==(const BackgroundKey &) const = default;
};

size_t qHash(const BackgroundKey &k, size_t seed = 0) {
  return qHashMulti(seed, k.style, k.pitch, k.height, k.bold, k.digitCount, k.charExtra, k.back,
                    k.base, k.width, k.height2, k.ratio);
}

constexpr qsizetype MaxBackgrounds = 64;

QSize devicePixels(QSize size, double ratio) {
  return QSize(int(std::ceil(size.width() * ratio - 1e-9)),
               int(std::ceil(size.height() * ratio - 1e-9)));
}

bool blank(const QString &text) {
  for (QChar c : text)
    if (c != QLatin1Char(' '))
      return false;
  return true;
}

} // namespace

class DigitCell::Images {
public:
  // The cleared cells, shared by every cell that looks the same: a redraw
  // copies one and adds only the lit characters.
  QHash<BackgroundKey, QImage> backgrounds;
  SegmentFace::Sprites sprites;
};

DigitCell::DigitCell(QWidget *parent) : QWidget(parent) {
  create();
  initProperties();
  resizeToClass();
}

DigitCell::DigitCell(const QVariantMap &properties, QWidget *parent) : QWidget(parent) {
  create();
  readProperties(properties);
}

bool DigitCell::isOldWindows(const QString &osName) {
  static const char *const Old[] = {"Windows 95", "Windows 98", "Windows Me", "Windows NT 4"};
  for (const char *name : Old) {
    if (osName.startsWith(QLatin1String(name), Qt::CaseInsensitive))
      return true;
  }
  return false;
}

std::shared_ptr<DigitCell::Images> DigitCell::newImages() { return std::make_shared<Images>(); }

void DigitCell::shareImages(std::shared_ptr<Images> images) {
  if (images)
    images_ = std::move(images);
}

void DigitCell::create() {
  StaticTextAccessible::mark(this);
  images_ = std::make_shared<Images>();
  setAttribute(Qt::WA_OpaquePaintEvent);
  // The system does not change while the program runs; asking once spares
  // a read of the system's release file per cell.
  static const bool oldWindows = isOldWindows(operatingSystemName());
  if (oldWindows) {
    charExtra_ = 1;
    boldFace_ = false;
  } else {
    charExtra_ = 0;
    boldFace_ = true;
  }
  ratio_ = devicePixelRatioF();
  surfaceSize_ = size().expandedTo(QSize(1, 1));
  surface_ = newSurface(surfaceSize_);
  clearSurface();
}

void DigitCell::initProperties() {
  unlitColor_ = DefaultUnlitColor;
  litColor_ = DefaultLitColor;
  format_ = {};
  digitCount_ = DefaultDigitCount;
  digitSize_ = 0;
  digitStyle_ = 0;
  value_ = QVariant(0);
  userSet_ = true;
  backColor_ = DefaultBackColor;
}

void DigitCell::readProperties(const QVariantMap &bag) {
  auto read = [&bag](const char *name, const QVariant &fallback) {
    return bag.value(QLatin1String(name), fallback);
  };
  unlitColor_ = read("BaseForeColor", DefaultUnlitColor).toUInt();
  litColor_ = read("DegitForeColor", DefaultLitColor).toUInt();
  format_.fillZero = int16_t(read("FillZero", 0).toInt());
  format_.zeroMode = int16_t(read("ZeroMode", 0).toInt());
  format_.shift = int16_t(read("Shift", 0).toInt());
  digitCount_ = int16_t(read("Keta", DefaultDigitCount).toInt());
  digitSize_ = int16_t(read("DegitSize", 0).toInt());
  digitStyle_ = int16_t(read("DegitStyle", 0).toInt());
  value_ = read("Value", QVariant(0));
  userSet_ = read("UserSet", true).toBool();
  backColor_ = read("BackColor", DefaultBackColor).toUInt();
  // The cell shows its plain background until its first redraw.
  clearSurface();
  update();
}

QVariantMap DigitCell::writeProperties() const {
  QVariantMap bag;
  bag.insert(QStringLiteral("BaseForeColor"), unlitColor_);
  bag.insert(QStringLiteral("DegitForeColor"), litColor_);
  bag.insert(QStringLiteral("FillZero"), format_.fillZero);
  bag.insert(QStringLiteral("ZeroMode"), format_.zeroMode);
  bag.insert(QStringLiteral("Shift"), format_.shift);
  bag.insert(QStringLiteral("Keta"), int(digitCount_));
  bag.insert(QStringLiteral("DegitSize"), int(digitSize_));
  bag.insert(QStringLiteral("DegitStyle"), int(digitStyle_));
  bag.insert(QStringLiteral("Value"), value_);
  bag.insert(QStringLiteral("UserSet"), userSet_);
  bag.insert(QStringLiteral("BackColor"), backColor_);
  return bag;
}

std::optional<DigitFormat::Format> DigitCell::showFormatDialog(const QRect &place) {
  const std::optional<DigitFormat::Format> chosen =
      DigitFormatDialog::ask(this, digitCount_, format_, place);
  if (chosen)
    setFormat(*chosen);
  return chosen;
}

void DigitCell::setFormat(const DigitFormat::Format &format) {
  const DigitFormat::Format kept = format.within(digitCount_);
  const bool changed = kept != format_;
  format_ = kept;
  if (changed) {
    emit propertyChanged(QStringLiteral("ZeroMode"));
    emit propertyChanged(QStringLiteral("Shift"));
    emit propertyChanged(QStringLiteral("FillZero"));
  }
  drawDigits();
}

void DigitCell::setUnlitColor(uint32_t color) {
  unlitColor_ = color;
  emit propertyChanged(QStringLiteral("BaseForeColor"));
  drawDigits();
}

void DigitCell::setLitColor(uint32_t color) {
  litColor_ = color;
  emit propertyChanged(QStringLiteral("DegitForeColor"));
  drawDigits();
}

void DigitCell::setFillZero(int16_t value) {
  format_.fillZero = DigitFormat::Format::fillZeroWithin(value, digitCount_);
  emit propertyChanged(QStringLiteral("FillZero"));
}

void DigitCell::setZeroMode(int16_t value) {
  format_.zeroMode = DigitFormat::Format::zeroModeWithin(value);
  emit propertyChanged(QStringLiteral("ZeroMode"));
}

void DigitCell::setShift(int16_t value) {
  format_.shift = DigitFormat::Format::shiftWithin(value, digitCount_);
  emit propertyChanged(QStringLiteral("Shift"));
}

void DigitCell::setDigitCount(int16_t value) {
  digitCount_ = (value <= 0 || value >= 16) ? DefaultDigitCount : value;
  emit propertyChanged(QStringLiteral("Keta"));
  resizeToClass();
  drawDigits();
}

void DigitCell::setDigitSize(int16_t value) {
  digitSize_ = (value == 1 || value == 2 || value == 3) ? value : int16_t(0);
  emit propertyChanged(QStringLiteral("DegitSize"));
  resizeToClass();
  drawDigits();
}

void DigitCell::setDigitStyle(int16_t value) {
  digitStyle_ = value;
  emit propertyChanged(QStringLiteral("DegitStyle"));
  drawDigits();
}

void DigitCell::setValue(const QVariant &value) {
  value_ = value;
  emit propertyChanged(QStringLiteral("Value"));
  drawDigits();
}

void DigitCell::setUserSet(bool value) {
  userSet_ = value;
  emit propertyChanged(QStringLiteral("UserSet"));
}

void DigitCell::setBackColor(uint32_t color) {
  backColor_ = color;
  emit propertyChanged(QStringLiteral("BackColor"));
  drawDigits();
}

void DigitCell::resetDigits(bool allLit) {
  const DigitFormat::Format kept = format_;
  setShift(0);
  setZeroMode(0);
  setFillZero(0);
  setValue(allLit ? QVariant(QString(digitCount_, QLatin1Char('8'))) : QVariant(QString()));
  setShift(int16_t(kept.shift));
  setZeroMode(int16_t(kept.zeroMode));
  setFillZero(int16_t(kept.fillZero));
}

QString DigitCell::visibleText() const {
  return DigitFormat::visibleText(value_, format_, digitCount_);
}

void DigitCell::resizeToClass() {
  const DigitFormat::SizeClass c = DigitFormat::sizeClass(digitSize_);
  resize(BoardLayout::toPixels(c.widthTwips) * digitCount_, BoardLayout::toPixels(c.heightTwips));
}

QImage DigitCell::newSurface(QSize size) const {
  QImage image(devicePixels(size, ratio_), QImage::Format_RGB32);
  image.setDevicePixelRatio(ratio_);
  return image;
}

void DigitCell::clearSurface() {
  surface_.fill(toColor(backColor_));
  drawn_.reset();
  otherDensity_ = QImage();
}

DigitCell::Drawing DigitCell::currentDrawing() const {
  Drawing d;
  // The visible text from the value and the formatting.
  d.text = visibleText();
  // The face of the cell's style and size class.
  const DigitFormat::SizeClass c = DigitFormat::sizeClass(digitSize_);
  d.style = int(SegmentFace::styleFor(digitStyle_));
  d.pitch = BoardLayout::toPixels(c.widthTwips);
  d.height = BoardLayout::toPixels(c.heightTwips);
  d.bold = boldFace_;
  d.digitCount = digitCount_;
  d.charExtra = charExtra_;
  d.back = backColor_;
  d.base = unlitColor_;
  d.lit = litColor_;
  d.size = surfaceSize_;
  return d;
}

void DigitCell::render(QImage &image, const Drawing &d) {
  const SegmentFace face(SegmentFace::Style(d.style), d.pitch, d.height, d.bold);
  // Cleared, with the unlit eights from the left edge, one pixel above the
  // top: the shared background.
  const BackgroundKey key{d.style,
                          d.pitch,
                          d.height,
                          d.bold,
                          d.digitCount,
                          d.charExtra,
                          d.back,
                          d.base,
                          image.width(),
                          image.height(),
                          image.devicePixelRatio()};
  QHash<BackgroundKey, QImage> &cache = images_->backgrounds;
  auto it = cache.constFind(key);
  if (it == cache.constEnd()) {
    QImage background(image.size(), QImage::Format_RGB32);
    background.setDevicePixelRatio(image.devicePixelRatio());
    background.fill(toColor(d.back));
    QPainter p(&background);
    face.drawText(p, 0, -1, QString(d.digitCount, QLatin1Char('8')), toColor(d.base), d.charExtra,
                  &images_->sprites);
    p.end();
    if (cache.size() >= MaxBackgrounds)
      cache.clear();
    it = cache.insert(key, background);
  }
  // Copied into the surface's own pixels (the surface keeps its painter).
  std::memcpy(image.bits(), it->constBits(), size_t(it->sizeInBytes()));
  if (blank(d.text))
    return;
  // The width of the text, spacing included, so that the text ends at the
  // right edge.
  const int w = face.textWidth(d.text, d.charExtra);
  QPainter p(&image);
  face.drawText(p, d.size.width() - w, -1, d.text, toColor(d.lit), d.charExtra, &images_->sprites);
}

void DigitCell::drawDigits() {
  ensureSurfaceSize();
  if (surface_.devicePixelRatio() != ratio_) {
    // The cell went to a screen of another density.
    surface_ = newSurface(surfaceSize_);
    drawn_.reset();
  }
  Drawing d = currentDrawing();
  // The surface already shows exactly this.
  if (drawn_ == d)
    return;
  render(surface_, d);
  // A screen reader reads what the cell shows lit; unlit eights are blank.
  const QString shown = d.text.trimmed();
  if (accessibleName() != shown)
    setAccessibleName(shown);
  drawn_ = std::move(d);
  otherDensity_ = QImage();
  update();
}

bool DigitCell::event(QEvent *event) {
  switch (event->type()) {
  case QEvent::ScreenChangeInternal:
  case QEvent::ParentChange:
  case QEvent::Show: ratio_ = devicePixelRatioF(); break;
  default: break;
  }
  return QWidget::event(event);
}

void DigitCell::paintEvent(QPaintEvent *) {
  ensureSurfaceSize();
  QPainter p(this);
  p.setRenderHint(QPainter::SmoothPixmapTransform, false);
  // Painted onto a device of another density (a screen just changed to, a
  // picture of the board at a higher resolution): the last redraw drawn
  // afresh at that density rather than the surface stretched.
  const QTransform t = p.deviceTransform();
  const double scale = t.type() <= QTransform::TxScale ? t.m22() : surface_.devicePixelRatio();
  if (drawn_ && scale > 0 && !qFuzzyCompare(scale, surface_.devicePixelRatio())) {
    if (otherDensity_.isNull() || !qFuzzyCompare(otherDensity_.devicePixelRatio(), scale)) {
      otherDensity_ = QImage(devicePixels(surfaceSize_, scale), QImage::Format_RGB32);
      otherDensity_.setDevicePixelRatio(scale);
      render(otherDensity_, *drawn_);
    }
    p.drawImage(0, 0, otherDensity_);
    return;
  }
  p.drawImage(0, 0, surface_);
}

void DigitCell::resizeEvent(QResizeEvent *event) {
  QWidget::resizeEvent(event);
  ensureSurfaceSize();
}

void DigitCell::ensureSurfaceSize() {
  if (size() == surfaceSize_ || size().isEmpty())
    return;
  // The surface grows or shrinks with the cell and keeps what it shows.
  QImage grown = newSurface(size());
  grown.fill(toColor(backColor_));
  QPainter p(&grown);
  p.setRenderHint(QPainter::SmoothPixmapTransform, false);
  p.drawImage(0, 0, surface_);
  p.end();
  surface_ = grown;
  surfaceSize_ = size();
  drawn_.reset();
  otherDensity_ = QImage();
}

void DigitCell::mousePressEvent(QMouseEvent *event) {
  // Presses belong to the cell, never to the window behind it.
  event->accept();
}

void DigitCell::mouseDoubleClickEvent(QMouseEvent *event) {
  event->accept();
  emit openFormatDialog();
}

} // namespace soratobi
