#pragma once

#include "board/DigitFormat.h"

#include <QImage>
#include <QRect>
#include <QVariant>
#include <QVariantMap>
#include <QWidget>

#include <cstdint>
#include <memory>
#include <optional>

namespace soratobi {

// One cell of the board's segment display: digitCount() digit positions showing a
// value right-aligned in the lit colour over a row of unlit eights. The cell
// keeps its own drawing surface; what was drawn last stays until the next
// redraw. Colours are in Windows order (red in the lowest byte).
//
// The surface has the pixel density of the cell's screen. A redraw that
// would give the surface it already shows leaves it alone; painted onto a
// device of another density the cell draws its last redraw afresh at that
// density.
class DigitCell : public QWidget {
  Q_OBJECT
public:
  // The pictures cells draw from, kept for reuse: the cleared cell with its
  // row of unlit eights, and the drawn characters. A cell keeps its own
  // unless given a set to share (the board's cells share one).
  class Images;
  static constexpr uint32_t DefaultUnlitColor = 0x00969696;
  static constexpr uint32_t DefaultLitColor = 0x0072D2F8;
  static constexpr uint32_t DefaultBackColor = 0x00808080;
  static constexpr int16_t DefaultDigitCount = 4;

  // A new cell with the default properties; its surface shows the plain
  // background until its first redraw.
  explicit DigitCell(QWidget *parent = nullptr);
  // A cell made from a stored property set (missing names take defaults).
  explicit DigitCell(const QVariantMap &properties, QWidget *parent = nullptr);

  // Opens the digit settings dialog over place (where the cell is seen on
  // the screen; none, no place of its own) and takes the format the user
  // chose, which it returns; nothing when the user cancelled.
  std::optional<DigitFormat::Format> showFormatDialog(const QRect &place = QRect());
  // The zero rule, zero fill and shift; set, each is kept in its range.
  const DigitFormat::Format &format() const { return format_; }
  void setFormat(const DigitFormat::Format &format);

  uint32_t unlitColor() const { return unlitColor_; }
  void setUnlitColor(uint32_t color);
  uint32_t litColor() const { return litColor_; }
  void setLitColor(uint32_t color);
  int16_t fillZero() const { return int16_t(format_.fillZero); }
  void setFillZero(int16_t value);
  int16_t zeroMode() const { return int16_t(format_.zeroMode); }
  void setZeroMode(int16_t value);
  int16_t shift() const { return int16_t(format_.shift); }
  void setShift(int16_t value);
  int16_t digitCount() const { return digitCount_; }
  void setDigitCount(int16_t value);
  int16_t digitSize() const { return digitSize_; }
  void setDigitSize(int16_t value);
  int16_t digitStyle() const { return digitStyle_; }
  void setDigitStyle(int16_t value);
  QVariant value() const { return value_; }
  void setValue(const QVariant &value);
  // Every segment lit (allLit) or an empty cell, whatever the formatting.
  void resetDigits(bool allLit);
  bool userSet() const { return userSet_; }
  void setUserSet(bool value);
  uint32_t backColor() const { return backColor_; }
  void setBackColor(uint32_t color);

  // Fixed when the cell is made: extra pixels after every character, and
  // whether the digits are drawn bold.
  int32_t charExtra() const { return charExtra_; }
  bool boldFace() const { return boldFace_; }

  // A set of pictures for cells to share, and the cell's own.
  static std::shared_ptr<Images> newImages();
  const std::shared_ptr<Images> &images() const { return images_; }
  // Draws from images, shared with other cells, from now on.
  void shareImages(std::shared_ptr<Images> images);

  // The stored property set, by property name.
  void initProperties();
  void readProperties(const QVariantMap &properties);
  QVariantMap writeProperties() const;

  // The text the cell shows lit at its next redraw.
  QString visibleText() const;
  // The persistent surface, as last drawn, at the cell's device pixel ratio.
  const QImage &surface() const { return surface_; }

  // Old Windows systems (95/98/Me, NT 4.0) draw with one extra pixel per
  // character and no bold face.
  static bool isOldWindows(const QString &osName);

signals:
  void openFormatDialog();
  // The property set's change mark: name was set through its setter.
  void propertyChanged(const QString &name);

protected:
  bool event(QEvent *event) override;
  void paintEvent(QPaintEvent *event) override;
  void resizeEvent(QResizeEvent *event) override;
  void mousePressEvent(QMouseEvent *event) override;
  void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
  // Everything one redraw's pixels depend on.
  struct Drawing {
    int style = 0;
    int pitch = 0;
    int height = 0;
    bool bold = false;
    int digitCount = 0;
    int charExtra = 0;
    QString text;
    uint32_t back = 0, base = 0, lit = 0;
    QSize size;
    bool operator==(const Drawing &) const = default;
  };

  void create();
  void resizeToClass();
  void clearSurface();
  void ensureSurfaceSize();
  void drawDigits();
  Drawing currentDrawing() const;
  // Draws d onto image, which has d's size at some device pixel ratio.
  void render(QImage &image, const Drawing &d);
  QImage newSurface(QSize size) const;

  uint32_t unlitColor_ = DefaultUnlitColor;
  uint32_t litColor_ = DefaultLitColor;
  DigitFormat::Format format_;
  int16_t digitCount_ = DefaultDigitCount;
  int16_t digitSize_ = 0;
  int16_t digitStyle_ = 0;
  QVariant value_ = QVariant(0);
  bool userSet_ = true;
  uint32_t backColor_ = DefaultBackColor;

  int32_t charExtra_ = 0;
  bool boldFace_ = true;
  std::shared_ptr<Images> images_;
  QImage surface_;
  // The density of the cell's screen, read again when the screen may have
  // changed (asking for it at every redraw costs more than the redraw).
  double ratio_ = 1;
  QSize surfaceSize_; // the surface's size in the cell's own pixels
  // What the surface shows, when it is one whole redraw (not a plain
  // background or a surface grown around an older one).
  std::optional<Drawing> drawn_;
  // The last redraw drawn afresh for a device of another density.
  QImage otherDensity_;
};

} // namespace soratobi
