#pragma once

#include "stopname/StopNameScroll.h"

#include <QVariantMap>
#include <QWidget>

#include <cstdint>
#include <memory>

class QFrame;
class QTimer;

namespace soratobi {

class StopNameStrip;
class Clock;
class GlyphRasterizer;

// The stop-name display of the board: a narrow vertical strip of dots on
// which a stop name is written top to bottom, one 16 x 16 dot character
// under the other. Names of up to six cells stand still; longer ones are
// drawn once onto a taller strip which a timer then moves upward through
// the window, again and again, until the next name is set.
//
// Surfaces: the frame (the visible, clipping area); the strip (a
// persistent image carrying the dots, moved to scroll); the scratch, a 16 x 16 glyph sampled from
// the bitmap fonts of GlyphRasterizer, which are opened when the first name is drawn.
//
// Colours are 32-bit values with red in the lowest byte, then green, then
// blue.
class StopNameDisplay : public QWidget, private StopNameScroll::Host {
  Q_OBJECT
public:
  static constexpr int WindowWidth = 35;
  static constexpr int WindowHeight = 192;
  static constexpr int FrameWidth = 36;
  static constexpr int StripWidth = 37;
  static constexpr int CellHeight = 32;

  // Values of a new widget (the surfaces' own colours and the default
  // initialisation).
  static constexpr uint32_t CreationBackColor = 0x00404040;
  static constexpr uint32_t CreationForeColor = 0x0080C0FF;
  // Defaults of the stored property set.
  static constexpr uint32_t StoredBackColor = 0x00808080;
  static constexpr uint32_t StoredForeColor = 0x0000BEFF;
  static constexpr int16_t DefaultSpeed = 5;
  static constexpr int32_t DefaultScrollStartWait = 1500;
  static constexpr int16_t DefaultMode = 2;
  static constexpr int16_t DefaultAppearance = 1;
  static constexpr int16_t DefaultFontMode = 0;

  // The widget keeps its own system clock and fonts.
  explicit StopNameDisplay(QWidget *parent = nullptr);
  // The scroll reads time from clock, which must outlive the widget.
  explicit StopNameDisplay(const Clock &clock, QWidget *parent = nullptr);
  ~StopNameDisplay() override;

  uint32_t backColor() const { return backColor_; }
  void setBackColor(uint32_t value);
  uint32_t foreColor() const { return foreColor_; }
  void setForeColor(uint32_t value);

  // Repaints the strip from its persistent image.
  void refresh();

  int16_t speed() const { return speed_; }
  void setSpeed(int16_t value);
  int32_t scrollStartWait() const override { return scrollStartWait_; }
  void setScrollStartWait(int32_t value);

  // Draws the glyph of one cell's text with its top-left dot at (X, Y) on
  // the strip.
  void drawDots(int32_t X, int32_t Y, const QString &cell);
  // Shows name as the stop name; "" clears the display. Returns at
  // once: a long name's scroll runs on the widget's timer.
  void setStopName(const QString &name);

  int16_t mode() const { return mode_; }
  void setMode(int16_t value);
  int16_t appearance() const { return appearance_; }
  void setAppearance(int16_t value);
  int16_t fontMode() const { return fontMode_; }
  void setFontMode(int16_t value);
  bool fontBold() const { return fontBold_; }
  void setFontBold(bool value);

  // The stored property set, by property name.
  void initProperties();
  void readProperties(const QVariantMap &bag);
  void writeProperties(QVariantMap &bag) const;

  // What the display holds, for the board and for checks.
  QFrame *frame() const { return frame_; }
  StopNameStrip *strip() const { return strip_; }
  int16_t scrollStop() const { return scrollStop_; }
  bool isScrolling() const { return scroll_.running(); }

  // Runs the scroll passes due by the clock's time and moves the strip.
  // The widget's timer calls it at the display's rate.
  void advanceScroll();

signals:
  // A property was set; the stored property set is out of date.
  void propertyChanged(const QString &name);

private:
  void build();
  void markChanged(const char *name);
  void applyBackColorToFrame();
  void startScroll();

  // What the scroll reads back.
  int16_t scrollSpeed() const override { return speed_; }
  void setScrollSpeed(int16_t value) override { setSpeed(value); }
  int frameHeight() const override;
  int stripHeight() const override;

  const Clock *clock_;
  std::unique_ptr<Clock> ownClock_;
  std::unique_ptr<GlyphRasterizer> glyphs_;
  QFrame *frame_ = nullptr;
  StopNameStrip *strip_ = nullptr;
  QTimer *timer_ = nullptr;

  uint32_t backColor_ = CreationBackColor;
  uint32_t foreColor_ = CreationForeColor;
  int16_t speed_ = DefaultSpeed;
  int32_t scrollStartWait_ = DefaultScrollStartWait;
  int16_t mode_ = DefaultMode;
  int16_t appearance_ = DefaultAppearance;
  int16_t fontMode_ = DefaultFontMode;
  bool fontBold_ = false;

  int16_t scrollStop_ = -1;
  StopNameScroll scroll_;
};

} // namespace soratobi
