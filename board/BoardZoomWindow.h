#pragma once

#include "board/BoardZoomPicture.h"

#include <QPoint>
#include <QPointer>
#include <QPointingDevice>
#include <QRegion>
#include <QWidget>

class QScreen;

namespace soratobi {

class BoardWindow;

// The board shown enlarged by a whole factor, in a borderless window of its
// own in place of the board window (which stands off the screen meanwhile):
// either a window of the enlarged board's size, shaped as the board is, or
// the whole of a screen, black around the board at the largest factor that
// fits. It paints the board's own drawing at the window's density times
// the factor, so each board pixel is exactly factor x factor pixels.
//
// The mouse works on the board as it would on the board window: a press or
// a double-click reaches the board's widget under the point (a fare cell's
// double-click opens its digit dialog), a left drag on the board's
// background moves the window (and the board window with it), and a
// right-click opens the board's context menu.
class BoardZoomWindow : public QWidget {
  Q_OBJECT
public:
  explicit BoardZoomWindow(BoardWindow &board, QWidget *parent = nullptr);
  ~BoardZoomWindow() override;

  // Shows the board at factor in a window of its size with its top-left at
  // place.
  void showWindowed(int factor, QPoint place);
  // Shows the board on the whole of screen.
  void showFullScreenOn(QScreen *screen);

  bool fillsScreen() const { return fillsScreen_; }
  BoardWindow &board() const { return board_; }
  int factor() const { return factor_; }
  // Where the board's top-left stands in the window.
  QPoint boardOrigin() const { return origin_; }
  // A point of the window in the board's pixels, and a rectangle of the
  // board in the window's.
  QPointF toBoard(QPointF windowPoint) const;
  QRect toWindow(const QRect &boardRect) const;
  // A rectangle of the board where it is seen on the screen.
  QRect shownRect(const QRect &boardRect) const;
  const BoardZoomPicture &picture() const { return picture_; }

signals:
  // The user dragged the window (not full screen): its top-left is now at
  // topLeft.
  void dragged(QPoint topLeft);
  // Esc was pressed and the board's key handler did not take it.
  void escapeNotTaken();

protected:
  bool event(QEvent *event) override;
  bool eventFilter(QObject *watched, QEvent *event) override;
  void paintEvent(QPaintEvent *event) override;
  void resizeEvent(QResizeEvent *event) override;
  void moveEvent(QMoveEvent *event) override;
  void mousePressEvent(QMouseEvent *event) override;
  void mouseMoveEvent(QMouseEvent *event) override;
  void mouseReleaseEvent(QMouseEvent *event) override;
  void mouseDoubleClickEvent(QMouseEvent *event) override;
  void contextMenuEvent(QContextMenuEvent *event) override;
  // Keys go to the board's key handler, as on the board window.
  void keyPressEvent(QKeyEvent *event) override;
  // Like the board, the window has no close of its own.
  void closeEvent(QCloseEvent *event) override;

private:
  void place();
  void updateDensity();
  // The board's shape (or its whole rectangle) in the window's pixels.
  QRegion boardShape() const;
  // Sends a copy of event to the board's widget under its point (or, for
  // moves and releases, to the widget the press went to); true when the
  // board itself would have taken it (its background).
  bool forward(QMouseEvent *event, QWidget *target);
  void pressOrDoubleClick(QMouseEvent *event);
  void startDrag(QMouseEvent *event);

  BoardWindow &board_;
  BoardZoomPicture picture_;
  // The device the forwarded events come from: an event made for the
  // mouse itself would change what the mouse's last press was, and the
  // window's next press would not be taken for a double-click.
  QPointingDevice forwardedPointer_;
  int factor_ = 1;
  bool fillsScreen_ = false;
  QPoint origin_;
  // The widget of the board a press went to, given the moves and the
  // release until the buttons are up.
  QPointer<QWidget> pressTarget_;
  // A forwarded event reached the board window itself.
  bool forwarding_ = false;
  bool reachedBoard_ = false;
  // Moved by hand where the window manager would not take the drag.
  bool manualDrag_ = false;
  QPoint dragOffset_;
  // A drag has started since the window was placed: its moves are the
  // user's (not the window manager's answer to the placing).
  bool userMoving_ = false;
};

} // namespace soratobi
