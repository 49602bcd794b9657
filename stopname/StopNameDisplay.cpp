/*
 * Draws a stop name as cells of dots on a strip inside a frame, and moves the strip when the
 * layout says the name scrolls. setStopName splits the name into cells, has drawDots turn each
 * into a glyph on the strip, then either leaves the strip at the top or starts the timer, whose
 * ticks place it by the clock. Font, mode and ink settings are only stored when set and are read
 * while a name is drawn, so they show from the next setStopName; the back colour is applied at
 * once.
 */
#include "stopname/StopNameDisplay.h"

#include "common/Clock.h"
#include "common/Cp932.h"
#include "common/StaticTextAccessible.h"
#include "common/WindowsColor.h"
#include "stopname/GlyphRasterizer.h"
#include "stopname/GlyphRules.h"
#include "stopname/StopNameLayout.h"
#include "stopname/StopNameStrip.h"

#include <QFrame>
#include <QTimer>

namespace soratobi {

namespace {

// The scroll's timer follows the display's rate; each tick runs all the
// passes that fell due since the last one (StopNameScroll::PassesPerSecond).
constexpr int TickMs = 16;
constexpr int DotLeft = 2;

QColor toQColor(uint32_t value) { return QColor(WindowsColor::toQRgb(value)); }

} // namespace

StopNameDisplay::StopNameDisplay(QWidget *parent)
    : QWidget(parent), clock_(nullptr), ownClock_(std::make_unique<SystemClock>()), scroll_(*this) {
  clock_ = ownClock_.get();
  build();
}

// The clock is held by pointer, not owned, so it must outlive the display.
StopNameDisplay::StopNameDisplay(const Clock &clock, QWidget *parent)
    : QWidget(parent), clock_(&clock), scroll_(*this) {
  build();
}

StopNameDisplay::~StopNameDisplay() = default;

void StopNameDisplay::build() {
  StaticTextAccessible::mark(this);
  resize(WindowWidth, WindowHeight);

  frame_ = new QFrame(this);
  frame_->setFrameShape(QFrame::NoFrame);
  // Without this the frame would not paint the Window colour that applyBackColorToFrame puts in
  // its palette.
  frame_->setAutoFillBackground(true);
  frame_->setGeometry(0, 0, FrameWidth, WindowHeight);

  strip_ = new StopNameStrip(StripWidth, WindowHeight, frame_);
  strip_->move(0, 0);
  strip_->setBackground(toQColor(backColor_));
  applyBackColorToFrame();

  timer_ = new QTimer(this);
  timer_->setTimerType(Qt::PreciseTimer);
  timer_->setInterval(TickMs);
  connect(timer_, &QTimer::timeout, this, &StopNameDisplay::advanceScroll);
}

void StopNameDisplay::markChanged(const char *name) {
  emit propertyChanged(QString::fromLatin1(name));
}

// Takes the colour from the strip, so the strip's background has to be set before this is called.
void StopNameDisplay::applyBackColorToFrame() {
  QPalette pal = frame_->palette();
  pal.setColor(QPalette::Window, strip_->background());
  frame_->setPalette(pal);
}

void StopNameDisplay::setBackColor(uint32_t value) {
  backColor_ = value;
  strip_->setBackground(toQColor(value));
  applyBackColorToFrame();
  markChanged("BackColor");
}

void StopNameDisplay::setForeColor(uint32_t value) {
  foreColor_ = value;
  markChanged("ForeColor");
}

void StopNameDisplay::refresh() { strip_->update(); }

void StopNameDisplay::setSpeed(int16_t value) {
  speed_ = value;
  markChanged("Speed");
}

void StopNameDisplay::setScrollStartWait(int32_t value) {
  scrollStartWait_ = value;
  markChanged("ScrollStartWait");
}

void StopNameDisplay::setMode(int16_t value) {
  mode_ = value;
  markChanged("Mode");
}

// Besides the look, this changes where a new name is parked: setStopName moves the strip down by
// the frame's height, 185 for value 0 and 195 for any other.
void StopNameDisplay::setAppearance(int16_t value) {
  appearance_ = value;
  if (value == 0)
    frame_->resize(35, 185);
  else
    frame_->resize(37, 195);
  markChanged("Appearance");
}

void StopNameDisplay::setFontMode(int16_t value) {
  fontMode_ = value;
  markChanged("FontMode");
}

void StopNameDisplay::setFontBold(bool value) {
  fontBold_ = value;
  markChanged("FontBold");
}

// X and Y are the cell's top-left corner on the strip. Glyph pixels are spread two apart: with X =
// 2, columns 0 to 15 land at x = 2, 4, ... 32.
void StopNameDisplay::drawDots(int32_t X, int32_t Y, const QString &cell) {
  if (cell.isEmpty())
    return;
  const GlyphRules::GlyphShape spec = GlyphRules::lookup(cell, fontMode_);
  // The face follows the text that lookup chose to print, which may differ from the cell's own.
  const GlyphRules::Face face = GlyphRules::faceFor(fontMode_, GlyphRules::cellCode(spec.text));
  // The fonts are opened with the first name, not with the display: the
  // board shows without waiting for them.
  if (!glyphs_)
    glyphs_ = std::make_unique<GlyphRasterizer>();
  const Glyph16 glyph = glyphs_->render(spec.text, face, fontBold_, spec.dx, spec.dy);
  const QRgb ink = toQColor(foreColor_).rgb();
  for (int a = 0; a < Glyph16::Size; ++a) {
    for (int b = 0; b < Glyph16::Size; ++b) {
      if (!glyph.at(a, b))
        continue;
      // Swapping the two indices mirrors the glyph at its diagonal: pixel (3, 0) goes to (X, Y +
      // 6) instead of (X + 6, Y).
      if (spec.transposed)
        strip_->setDot(X + 2 * b, Y + 2 * a, ink);
      else
        strip_->setDot(X + 2 * a, Y + 2 * b, ink);
    }
  }
  strip_->update();
}

void StopNameDisplay::setStopName(const QString &name) {
  // The dots are all the board keeps of the name; a screen reader is told
  // the name itself.
  if (accessibleName() != name)
    setAccessibleName(name);
  strip_->clear();
  applyBackColorToFrame();
  if (name.isEmpty()) {
    // A running scroll goes on moving the blank strip.
    strip_->move(strip_->x(), 0);
    return;
  }
  strip_->setStripHeight(StopNameLayout::WindowHeight);
  // At y equal to the frame's height the strip is clipped out of view; a name that does not scroll
  // is brought back to 0 below.
  strip_->move(strip_->x(), frame_->height());
  const StopNameLayout layout = StopNameLayout::forCells(StopNameLayout::cellCount(name), mode_);
  if (layout.scrolls())
    strip_->setStripHeight(layout.stripHeight);
  else
    strip_->move(strip_->x(), 0);
  const QStringList cells = StopNameLayout::cellTexts(name);
  for (int i = 0; i < cells.size(); ++i)
    drawDots(DotLeft, layout.cellTop(i), cells.at(i));

  // Ends the scroll of the previous name first, so a short name after a long one stays still.
  scrollStop_ = -1;
  scroll_.stop();
  timer_->stop();
  if (layout.scrolls()) {
    scrollStop_ = 0;
    startScroll();
  }
}

void StopNameDisplay::startScroll() {
  refresh();
  frame_->update();
  scroll_.start(clock_->elapsedMs());
  timer_->start();
}

// A scrollStop_ of -1 or a scroll that has ended stops the timer and puts the strip back at the
// top.
void StopNameDisplay::advanceScroll() {
  if (scrollStop_ == -1 || !scroll_.running()) {
    scroll_.stop();
    timer_->stop();
    strip_->move(strip_->x(), 0);
    return;
  }
  scroll_.advanceTo(clock_->elapsedMs());
  if (strip_->y() != scroll_.top())
    strip_->move(strip_->x(), scroll_.top());
}

int StopNameDisplay::frameHeight() const { return frame_->height(); }

int StopNameDisplay::stripHeight() const { return strip_->height(); }

// Leaves the colours and Appearance alone, and neither emits propertyChanged nor redraws.
void StopNameDisplay::initProperties() {
  speed_ = DefaultSpeed;
  scrollStartWait_ = DefaultScrollStartWait;
  mode_ = DefaultMode;
  fontMode_ = DefaultFontMode;
  fontBold_ = false;
}

// A missing key gives the default, which is what writeProperties relies on when it leaves values
// out, so both must name the same defaults. A value that is present but not a number reads as 0
// instead.
void StopNameDisplay::readProperties(const QVariantMap &bag) {
  backColor_ = bag.value(QStringLiteral("BackColor"), StoredBackColor).toUInt();
  strip_->setBackground(toQColor(backColor_));
  applyBackColorToFrame();
  foreColor_ = bag.value(QStringLiteral("ForeColor"), StoredForeColor).toUInt();
  speed_ = int16_t(bag.value(QStringLiteral("Speed"), DefaultSpeed).toInt());
  scrollStartWait_ = bag.value(QStringLiteral("ScrollStartWait"), DefaultScrollStartWait).toInt();
  mode_ = int16_t(bag.value(QStringLiteral("Mode"), DefaultMode).toInt());
  appearance_ = int16_t(bag.value(QStringLiteral("Appearance"), DefaultAppearance).toInt());
  fontMode_ = int16_t(bag.value(QStringLiteral("FontMode"), DefaultFontMode).toInt());
  fontBold_ = bag.value(QStringLiteral("FontBold"), false).toBool();
}

void StopNameDisplay::writeProperties(QVariantMap &bag) const {
  // Like the stored set it came from, a value equal to its default is left
  // out.
  auto put = [&bag](const char *name, const QVariant &value, const QVariant &fallback) {
    if (value != fallback)
      bag.insert(QString::fromLatin1(name), value);
  };
  put("BackColor", backColor_, StoredBackColor);
  put("ForeColor", foreColor_, StoredForeColor);
  put("Speed", speed_, DefaultSpeed);
  put("ScrollStartWait", scrollStartWait_, DefaultScrollStartWait);
  put("Mode", mode_, DefaultMode);
  put("Appearance", appearance_, DefaultAppearance);
  put("FontMode", fontMode_, DefaultFontMode);
  put("FontBold", fontBold_, false);
}

} // namespace soratobi
