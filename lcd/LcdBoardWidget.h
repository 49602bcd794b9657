#pragma once

#include "lcd/LcdScene.h"

#include <QImage>
#include <QTimer>
#include <QWidget>

#include <functional>

class QKeyEvent;
class QScreen;

namespace soratobi {

class LcdBoardModel;

// The LCD fare board's window: the model's picture at the window's size,
// drawn afresh whenever the model changes or its picture moves on by
// itself (a language's turn, a page, the clock's minute, a scrolling
// text). A screen reader reads it as texts and a table (LcdAccessible).
class LcdBoardWidget : public QWidget {
  Q_OBJECT
public:
  static constexpr QSize DefaultSize{1280, 720};
  // Frames a second of a scrolling text.
  static constexpr int MovingFrameMs = 33;

  explicit LcdBoardWidget(LcdBoardModel &model, QWidget *parent = nullptr);

  LcdBoardModel &model() { return model_; }
  const LcdBoardModel &model() const { return model_; }
  const LcdFonts &fonts() const { return fonts_; }
  // The picture as it stands, at the window's size.
  LcdScene scene() const;
  // The picture at size on an image of that many pixels times ratio.
  QImage frame(QSize size, double ratio = 1.0) const;

  // Full screen on screen (the window's own screen when none is given);
  // back to a window of the size it had.
  void showFullScreenOn(QScreen *screen);
  void leaveFullScreen();

  QSize sizeHint() const override { return DefaultSize; }

  // The keys the window does not take itself (F11 full screen, Esc out of
  // it) go to handler (the control panel's keys); true when it took one.
  using KeyHandler = std::function<bool(const QKeyEvent &)>;
  void setKeyHandler(KeyHandler handler) { keys_ = std::move(handler); }

signals:
  // F11 or Esc asked for full screen, or out of it.
  void fullScreenAsked(bool on);

protected:
  void paintEvent(QPaintEvent *event) override;
  void keyPressEvent(QKeyEvent *event) override;

private:
  void modelChanged();
  void schedule(const LcdScene &scene);

  LcdBoardModel &model_;
  LcdFonts fonts_;
  QTimer next_;
  QRect windowed_;
  KeyHandler keys_;
};

} // namespace soratobi
