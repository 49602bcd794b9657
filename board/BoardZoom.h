#pragma once

#include "board/BoardZoomWindow.h"
#include "board/ZoomState.h"

#include <QObject>
#include <QPointer>

#include <memory>

class QMenu;
class QScreen;
class QSettings;
class QWidget;

namespace soratobi {

class BoardWindow;

// How large the board is shown: at x1 (the board window itself, as it always
// was), at x2, x3 or x4 in a window of that size, or full screen on the
// screen the board stands on. Enlarged, the board window stays off the
// screen and a BoardZoomWindow shows it. The factor and the full-screen
// state are remembered in the settings handed in.
//
// The board's context menu gets the factors and the full-screen switch;
// Ctrl+1 ... Ctrl+4 choose a factor and F11 switches full screen in the
// board's windows and in any window given to addKeys(). Only the factors
// that fit the board's screen are offered. Full screen goes to a screen
// without the control panel where there is one; Esc there goes to the
// board's key handler first and leaves full screen where nothing takes it.
class BoardZoom : public QObject {
  Q_OBJECT
public:
  // settings: where the state is remembered; none, not remembered. Both
  // must outlive the zoom.
  explicit BoardZoom(BoardWindow &board, QSettings *settings = nullptr, QObject *parent = nullptr);
  ~BoardZoom() override;

  const ZoomState &state() const { return state_; }
  // Shows the board at factor (1 to 4) in a window, leaving full screen.
  void setFactor(int factor);
  void setFullScreen(bool on);
  void toggleFullScreen() { setFullScreen(!state_.fullScreen); }
  // Shows the board as the settings remember it. Before the board is first
  // shown, the board comes up enlarged straight away once it is.
  void restore();

  // The keys of the zoom (Ctrl+1 ... Ctrl+4, F11) while window is active.
  void addKeys(QWidget &window);
  // Fills the board's context menu: the factors (the one chosen checked)
  // and the full-screen switch.
  void fillMenu(QMenu &menu);

  // The largest factor whose window fits whole on the board's screen: the
  // menu offers the factors up to it, and a larger one asked for is this.
  int largestFactor() const;

  // The window showing the board enlarged; none at x1.
  BoardZoomWindow *zoomWindow() const { return zoomWindow_; }

protected:
  bool eventFilter(QObject *watched, QEvent *event) override;

private:
  void change(ZoomState state);
  void apply();
  void showZoomWindow(bool activate);
  void setBoardOffScreen(bool off);
  // The screen the board is seen on.
  QScreen *boardScreen() const;
  // The screen full screen goes to: the board's, or one without the panel.
  QScreen *fullScreenScreen() const;
  // The enlarged window's place: the board's top-left, kept on its screen.
  QPoint windowedPlace() const;

  BoardWindow &board_;
  QSettings *settings_;
  ZoomState state_;
  QPointer<BoardZoomWindow> zoomWindow_;
  // The board is being hidden and shown again by the zoom itself.
  bool switchingBoard_ = false;
  // The board window is moved after a drag of the enlarged one.
  bool followingDrag_ = false;
};

} // namespace soratobi
