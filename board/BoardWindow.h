#pragma once

#include "board/BoardFaces.h"
#include "common/Clock.h"

#include <QImage>
#include <QMenu>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QWidget>

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QKeyEvent;

class QTimer;

namespace soratobi {

class StopNameDisplay;
class DigitCell;
class TicketNumberLabel;

// The fare board window: borderless, 711 x 227, with rounded corners. Its
// background is the panel picture; the forty fare cells fareCell(1..40) with
// their ticket-number labels ticketNumberLabel(1..40) and the stop-name display
// sit on it at fixed places. fareCell(0), timeCell(0..1) and ticketNumberLabel(0)
// are hidden spares above the top edge.
class BoardWindow : public QWidget {
  Q_OBJECT
public:
  static constexpr int ClientWidth = 711;
  static constexpr int ClientHeight = 227;
  static constexpr int FareCells = 40;
  // The window's colour where the panel picture does not reach.
  static constexpr uint32_t ButtonFace = 0x00F0F0F0;
  static constexpr uint32_t LabelColor = 0x0086D1CD;
  static constexpr uint32_t StopNameForeColor = 0x0080C0FF;

  // A board on the system clock.
  explicit BoardWindow(QWidget *parent = nullptr);
  // A board whose clock cells and stop-name scroll read clock, which must
  // outlive the board.
  explicit BoardWindow(const Clock &clock, QWidget *parent = nullptr);
  ~BoardWindow() override;

  // Gives the window its rounded shape (7 x 7 corner ellipse).
  void applyRoundShape();
  // Called at shutdown. The shape belongs to the window and goes with it,
  // so nothing is released here.
  void releaseShape();

  DigitCell *fareCell(int i) const { return fareCells_.at(i); }
  DigitCell *timeCell(int i) const { return timeCells_.at(i); }
  TicketNumberLabel *ticketNumberLabel(int i) const { return ticketNumberLabels_.at(i); }
  // The stop-name display, and where it sits in pixels.
  StopNameDisplay *stopNameDisplay() const { return stopNameDisplay_; }
  static QRect stopNamePlace();
  QTimer *clockTimer() const { return clockTimer_; }
  // The built-in backlight pictures: 0 the panel as it is off, 1 and 2 the
  // pictures of ON1 and ON2 (at first copies of the panel).
  QImage &builtInPicture(int i) { return builtInPictures_.at(i); }

  // The background picture, drawn at the top-left at its natural size.
  const QImage &panelImage() const { return panelImage_; }
  void setPanelImage(const QImage &image);

  // The window's position in twips (15 to the pixel), as the settings file
  // keeps it.
  QPoint positionInTwips() const;
  void moveToTwips(int left, int top);

  // The control panel, disabled while a cell's settings dialog is open and
  // kept clear of the board shown full screen.
  void setControlPanel(QWidget *panel) { controlPanel_ = panel; }
  QWidget *controlPanel() const { return controlPanel_; }

  // Where the keys the board does not take itself go (the control panel's
  // keys, so that the trip can be driven from the board, enlarged or full
  // screen): the handler returns whether it took the key.
  using KeyHandler = std::function<bool(const QKeyEvent &event)>;
  void setKeyHandler(KeyHandler handler) { keyHandler_ = std::move(handler); }
  // Hands event to the key handler; true when it took it.
  bool forwardKey(const QKeyEvent &event) const;

  // Where a rectangle of the board (in the board's pixels) is seen on the
  // screen now: at the board window itself, or where the window showing it
  // enlarged puts it.
  using ShownPlace = std::function<std::optional<QRect>(const QRect &boardRect)>;
  void setShownPlace(ShownPlace place) { shownPlace_ = std::move(place); }
  QRect shownRect(const QRect &boardRect) const;
  // A part of the board (a cell, a label) as it is seen on the screen.
  QRect shownRect(const QWidget &part) const;
  // The window that shows the board in its place (the enlarged board); none,
  // the board window itself.
  void setStandIn(QWidget *window) { standIn_ = window; }
  // The window the board is seen in.
  QWidget *shownWindow() const;
  // The clock the board's clock cells read.
  void setClock(const Clock &clock) { clock_ = &clock; }
  const Clock &clock() const { return *clock_; }
  BoardFaces &faces() { return faces_; }

  // Double-click on cell index: its settings dialog, then the chosen
  // format for all forty fare cells.
  void openCellFormat(int index);
  // One tick of the board clock: hours and minutes into the clock cells.
  void showClock();

  // Adds a part to the board's context menu (a right-click on the board):
  // fill is called with the menu each time it opens, after the parts added
  // before it and a separator between parts.
  using MenuPart = std::function<void(QMenu &menu)>;
  void addMenuPart(MenuPart fill);
  // The context menu as it opens now, owned by owner (none: the board).
  std::unique_ptr<QMenu> buildMenu(QWidget *owner = nullptr);
  // Opens the context menu at globalPos, owned by owner (the window it is
  // opened from; none: the board); false when it has nothing to offer.
  bool showMenu(QPoint globalPos, QWidget *owner = nullptr);
  // The context menu while it is open.
  QMenu *openMenu() const { return openMenu_; }

protected:
  void paintEvent(QPaintEvent *event) override;
  void mousePressEvent(QMouseEvent *event) override;
  void mouseMoveEvent(QMouseEvent *event) override;
  void mouseReleaseEvent(QMouseEvent *event) override;
  // The board has no close of its own (the panel's close question ends the
  // program): Alt+F4 or the window manager's close leaves it up.
  void closeEvent(QCloseEvent *event) override;
  void contextMenuEvent(QContextMenuEvent *event) override;
  void keyPressEvent(QKeyEvent *event) override;

private:
  void build();
  void createCells();
  void createLabels();

  SystemClock systemClock_;
  const Clock *clock_ = &systemClock_;
  BoardFaces faces_;
  std::array<DigitCell *, FareCells + 1> fareCells_{};
  std::array<DigitCell *, 2> timeCells_{};
  std::array<TicketNumberLabel *, FareCells + 1> ticketNumberLabels_{};
  StopNameDisplay *stopNameDisplay_ = nullptr;
  std::array<QImage, 3> builtInPictures_;
  QImage panelImage_;
  QTimer *clockTimer_ = nullptr;
  QWidget *controlPanel_ = nullptr;
  // A drag the window manager would not take: moved by hand.
  bool manualDrag_ = false;
  QPoint dragOffset_;
  std::vector<MenuPart> menuParts_;
  KeyHandler keyHandler_;
  ShownPlace shownPlace_;
  QPointer<QWidget> standIn_;
  QPointer<QMenu> openMenu_;
};

} // namespace soratobi
