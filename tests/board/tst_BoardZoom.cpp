#include "board/BoardSetup.h"
#include "board/BoardWindow.h"
#include "board/BoardZoom.h"
#include "board/BoardZoomWindow.h"
#include "board/DigitCell.h"
#include "board/DigitFormatDialog.h"
#include "board/TicketNumberLabel.h"
#include "board/ZoomGeometry.h"
#include "stopname/StopNameDisplay.h"
#include "stopname/StopNameStrip.h"
#include "tests/support/ManualClock.h"

#include <QAccessible>
#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDir>
#include <QKeyEvent>
#include <QMenu>
#include <QScreen>
#include <QSettings>
#include <QShortcut>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <functional>
#include <memory>

using namespace soratobi;

// The board enlarged: the window that shows it at x2 to x4 and full screen,
// what it paints, the mouse on it, the context menu, the keys and the state
// kept in the preferences. Three screens side by side: one of 3840 x 2160 at
// density 1 (room for every factor), one of 1600 x 900 at density 2 to its
// right (room for x2) and one of 1280 x 1024 at density 1 (room for x1).
class tst_BoardZoom : public QObject {
  Q_OBJECT
private slots:
  void init();
  void cleanup();
  void enlargedWindowShowsTheBoardDrawnAtItsDensity_data();
  void enlargedWindowShowsTheBoardDrawnAtItsDensity();
  void enlargedPictureFollowsTheBoard();
  void windowTakesTheBoardsShapeAtTheFactor();
  void fullScreenFillsTheBoardsScreenCentredOnBlack_data();
  void fullScreenFillsTheBoardsScreenCentredOnBlack();
  void doubleClickReachesTheCellUnderTheMappedPoint_data();
  void doubleClickReachesTheCellUnderTheMappedPoint();
  void doubleClickOpensTheDigitDialogForAllCells();
  void digitDialogOpensOverTheCell_data();
  void digitDialogOpensOverTheCell();
  void readersFindTheBoardWhereItIsSeen_data();
  void readersFindTheBoardWhereItIsSeen();
  void openMenuIsInTheWindowItOpenedFrom_data();
  void openMenuIsInTheWindowItOpenedFrom();
  void dragOnTheBackgroundMovesWindowAndBoard();
  void backToOneIsTheBoardWindowItself();
  void hiddenBoardTakesItsEnlargedWindowAlong();
  void menuItemsAndCheckMarks_data();
  void menuItemsAndCheckMarks();
  void menuItemsChangeTheZoom();
  void keysFromEitherWindow();
  void stateIsRememberedAndRestored_data();
  void stateIsRememberedAndRestored();
  void onlyFactorsThatFitAreOffered_data();
  void onlyFactorsThatFitAreOffered();
  void fullScreenLeavesThePanelInSight_data();
  void fullScreenLeavesThePanelInSight();
  void keysGoToTheKeyHandler_data();
  void keysGoToTheKeyHandler();

private:
  // Runs until the board's repaints have reached the enlarged picture.
  static void settle();
  BoardZoomWindow &zoomWindow() const;

  std::unique_ptr<QTemporaryDir> dir_;
  std::unique_ptr<QSettings> settings_;
  std::unique_ptr<ManualClock> clock_;
  std::unique_ptr<BoardWindow> board_;
  std::unique_ptr<BoardZoom> zoom_;
};

namespace {

// The board drawn into a picture of ratio density.
QImage drawn(BoardWindow &board, double density) {
  QImage image(board.size() * density, QImage::Format_RGB32);
  image.setDevicePixelRatio(density);
  image.fill(Qt::magenta);
  board.render(&image);
  return image;
}

// What a window shows, in device pixels.
QImage shown(QWidget &window) {
  QImage image = window.grab().toImage().convertToFormat(QImage::Format_RGB32);
  image.setDevicePixelRatio(1);
  return image;
}

// The device pixels of image inside region (device pixels) that differ from
// expected, placed at offset in image.
int differences(const QImage &image, const QImage &expected, QPoint offset, const QRegion &region) {
  int count = 0;
  for (const QRect &r : region)
    for (int y = r.top(); y <= r.bottom(); ++y)
      for (int x = r.left(); x <= r.right(); ++x)
        count += image.pixel(x + offset.x(), y + offset.y()) != expected.pixel(x, y) ? 1 : 0;
  return count;
}

// A region of board pixels at density, in device pixels.
QRegion atDensity(const QRegion &region, int density) {
  QRegion scaled;
  for (const QRect &r :
       ZoomGeometry::toWindow(QList<QRect>(region.begin(), region.end()), {}, density))
    scaled += r;
  return scaled;
}

QPoint centreOf(QWidget &w, QWidget &board) { return w.mapTo(&board, w.rect().center()); }

} // namespace

void tst_BoardZoom::init() {
  dir_ = std::make_unique<QTemporaryDir>();
  settings_ = std::make_unique<QSettings>(dir_->filePath(QStringLiteral("soratobi.conf")),
                                          QSettings::IniFormat);
  clock_ = std::make_unique<ManualClock>();
  board_ = std::make_unique<BoardWindow>(*clock_);
  BoardSetup::showUnlitDigits(*board_);
  board_->setPanelImage(board_->builtInPicture(0));
  board_->applyRoundShape();
  board_->move(100, 100);
  zoom_ = std::make_unique<BoardZoom>(*board_, settings_.get());
  board_->show();
  QVERIFY(QTest::qWaitForWindowExposed(board_.get()));
}

void tst_BoardZoom::cleanup() {
  zoom_.reset();
  board_.reset();
  clock_.reset();
  settings_.reset();
  dir_.reset();
}

void tst_BoardZoom::settle() {
  for (int i = 0; i < 4; ++i) {
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
  }
}

BoardZoomWindow &tst_BoardZoom::zoomWindow() const {
  BoardZoomWindow *w = zoom_->zoomWindow();
  if (!w)
    qFatal("no enlarged window");
  return *w;
}

void tst_BoardZoom::enlargedWindowShowsTheBoardDrawnAtItsDensity_data() {
  QTest::addColumn<int>("factor");
  QTest::addColumn<QPoint>("place");
  QTest::addColumn<int>("density");
  QTest::newRow("x2") << 2 << QPoint(100, 100) << 2;
  QTest::newRow("x3") << 3 << QPoint(100, 100) << 3;
  QTest::newRow("x4") << 4 << QPoint(100, 100) << 4;
  QTest::newRow("x2 on the screen of density 2") << 2 << QPoint(3940, 100) << 4;
}

// Each board pixel is factor x factor pixels of the window, drawn by the
// board at that density: the window shows exactly the board rendered into
// a picture of that ratio, wherever the board's shape reaches.
void tst_BoardZoom::enlargedWindowShowsTheBoardDrawnAtItsDensity() {
  QFETCH(int, factor);
  QFETCH(QPoint, place);
  QFETCH(int, density);
  board_->move(place);
  board_->fareCell(1)->setValue(210);
  board_->fareCell(40)->resetDigits(true);
  board_->stopNameDisplay()->setStopName(QStringLiteral("本町"));
  zoom_->setFactor(factor);
  QVERIFY(QTest::qWaitForWindowExposed(&zoomWindow()));
  settle();
  QCOMPARE(zoomWindow().size(), board_->size() * factor);
  QCOMPARE(zoomWindow().devicePixelRatioF() * factor, double(density));
  // Off the screen, the board window keeps painting.
  QVERIFY(board_->testAttribute(Qt::WA_DontShowOnScreen));
  QVERIFY(board_->isVisible());
  QVERIFY(!board_->windowHandle()->isVisible());

  const QImage window = shown(zoomWindow());
  const QImage board = drawn(*board_, density);
  QCOMPARE(window.size(), board.size());
  QCOMPARE(differences(window, board, {}, atDensity(board_->mask(), density)), 0);
}

// What the board repaints after it went off the screen reaches the
// enlarged window: fares, a cleared cell, a label's colour, and a long stop
// name scrolling tick by tick (the strip is moved, which Qt may do by
// copying pixels the board already had rather than painting them again).
void tst_BoardZoom::enlargedPictureFollowsTheBoard() {
  zoom_->setFactor(3);
  QVERIFY(QTest::qWaitForWindowExposed(&zoomWindow()));
  settle();
  const QImage before = shown(zoomWindow());
  board_->fareCell(7)->setValue(1230);
  board_->fareCell(1)->resetDigits(true);
  board_->stopNameDisplay()->setStopName(QStringLiteral("総合運動公園北口交差点"));
  board_->ticketNumberLabel(3)->setTextColor(0x000000FF);
  settle();
  const QImage after = shown(zoomWindow());
  QVERIFY(after != before);
  QCOMPARE(differences(after, drawn(*board_, 3), {}, atDensity(board_->mask(), 3)), 0);
  StopNameDisplay &name = *board_->stopNameDisplay();
  QVERIFY(name.isScrolling());
  const int top = name.strip()->y();
  for (int tick = 0; tick < 400; ++tick) {
    clock_->advance(16);
    name.advanceScroll();
    settle();
  }
  QVERIFY(name.strip()->y() < top - 100);
  QCOMPARE(differences(shown(zoomWindow()), drawn(*board_, 3), {}, atDensity(board_->mask(), 3)),
           0);
}

// The window's shape is the board's, each of its pixels factor x factor.
void tst_BoardZoom::windowTakesTheBoardsShapeAtTheFactor() {
  zoom_->setFactor(2);
  QVERIFY(QTest::qWaitForWindowExposed(&zoomWindow()));
  const QRegion mask = zoomWindow().mask();
  QCOMPARE(mask, atDensity(board_->mask(), 2));
  // The board cuts two pixels from the top row's ends: four at x2, on two
  // rows.
  QVERIFY(!mask.contains(QPoint(3, 0)));
  QVERIFY(!mask.contains(QPoint(3, 1)));
  QVERIFY(mask.contains(QPoint(4, 0)));
  QVERIFY(!mask.contains(QPoint(2 * 711 - 4, 0)));
  QVERIFY(mask.contains(QPoint(2 * 711 - 5, 0)));
}

void tst_BoardZoom::fullScreenFillsTheBoardsScreenCentredOnBlack_data() {
  QTest::addColumn<QPoint>("boardPlace");
  QTest::addColumn<int>("windowFactor");
  QTest::addColumn<QRect>("screen");
  QTest::addColumn<int>("factor");
  QTest::addColumn<int>("density");
  // 3840 / 711 = 5 across (9 down); 1600 / 711 = 2 across, 900 / 227 = 3.
  QTest::newRow("from x1 on the first screen")
      << QPoint(100, 100) << 1 << QRect(0, 0, 3840, 2160) << 5 << 5;
  QTest::newRow("from x3 on the first screen")
      << QPoint(100, 100) << 3 << QRect(0, 0, 3840, 2160) << 5 << 5;
  QTest::newRow("from x1 on the second screen")
      << QPoint(4020, 300) << 1 << QRect(3840, 0, 1600, 900) << 2 << 4;
}

void tst_BoardZoom::fullScreenFillsTheBoardsScreenCentredOnBlack() {
  QFETCH(QPoint, boardPlace);
  QFETCH(int, windowFactor);
  QFETCH(QRect, screen);
  QFETCH(int, factor);
  QFETCH(int, density);
  board_->move(boardPlace);
  zoom_->setFactor(windowFactor);
  zoom_->setFullScreen(true);
  QCOMPARE(zoom_->state(), (ZoomState{windowFactor, true}));
  BoardZoomWindow &window = zoomWindow();
  QVERIFY(QTest::qWaitForWindowExposed(&window));
  settle();
  QVERIFY(window.fillsScreen());
  QCOMPARE(window.geometry(), screen);
  QCOMPARE(window.factor(), factor);
  const QRect place = ZoomGeometry::centred(screen.size(), board_->size(), factor);
  QCOMPARE(window.boardOrigin(), place.topLeft());

  const QImage image = shown(window);
  const int ratio = density / factor;
  const QPoint origin = place.topLeft() * ratio;
  const QRegion shape = atDensity(board_->mask(), density);
  QCOMPARE(differences(image, drawn(*board_, density), origin, shape), 0);
  // Black around the board, and in its cut corners.
  const QRgb black = qRgb(0, 0, 0);
  QCOMPARE(image.pixel(0, 0), black);
  QCOMPARE(image.pixel(image.width() - 1, image.height() - 1), black);
  QCOMPARE(image.pixel(origin.x() - 1, origin.y() + 50), black);
  QCOMPARE(image.pixel(origin), black);
  QVERIFY(image.pixel(origin + QPoint(0, 10 * density)) != black);
}

void tst_BoardZoom::doubleClickReachesTheCellUnderTheMappedPoint_data() {
  QTest::addColumn<int>("factor");
  QTest::addColumn<bool>("fullScreen");
  QTest::addColumn<int>("cell");
  QTest::newRow("x2, cell 1") << 2 << false << 1;
  QTest::newRow("x3, cell 24") << 3 << false << 24;
  QTest::newRow("x4, cell 40") << 4 << false << 40;
  QTest::newRow("full screen, cell 17") << 1 << true << 17;
}

// A double-click at a cell's enlarged place is the cell's double-click;
// the cells beside it hear nothing, and a press on a cell or a label does
// not move the window.
void tst_BoardZoom::doubleClickReachesTheCellUnderTheMappedPoint() {
  QFETCH(int, factor);
  QFETCH(bool, fullScreen);
  QFETCH(int, cell);
  // No dialog: only the cell's request is looked at.
  for (int i = 1; i <= BoardWindow::FareCells; ++i)
    board_->fareCell(i)->setUserSet(false);
  zoom_->setFactor(factor);
  zoom_->setFullScreen(fullScreen);
  BoardZoomWindow &window = zoomWindow();
  QVERIFY(QTest::qWaitForWindowExposed(&window));
  QSignalSpy target(board_->fareCell(cell), &DigitCell::openFormatDialog);
  QSignalSpy neighbour(board_->fareCell(cell == 40 ? 39 : cell + 1), &DigitCell::openFormatDialog);
  const QRect onBoard = board_->fareCell(cell)->geometry();
  const QPoint at = window.toWindow(onBoard).center();
  QVERIFY(QRectF(onBoard).contains(window.toBoard(at)));
  QTest::mouseDClick(&window, Qt::LeftButton, {}, at);
  QCOMPARE(target.count(), 1);
  QCOMPARE(neighbour.count(), 0);

  const QPoint placed = window.pos();
  for (QWidget *w : {static_cast<QWidget *>(board_->fareCell(cell)),
                     static_cast<QWidget *>(board_->ticketNumberLabel(cell))}) {
    const QPoint from = window.toWindow(QRect(centreOf(*w, *board_), QSize(1, 1))).topLeft();
    QTest::mousePress(&window, Qt::LeftButton, {}, from);
    QTest::mouseMove(&window, from + QPoint(40, 30));
    QTest::mouseRelease(&window, Qt::LeftButton, {}, from + QPoint(40, 30));
  }
  QCOMPARE(window.pos(), placed);
}

// The real dialog, opened from x3: the chosen format goes to all forty
// cells and the control panel is held meanwhile, as on the board window.
void tst_BoardZoom::doubleClickOpensTheDigitDialogForAllCells() {
  QWidget panel;
  board_->setControlPanel(&panel);
  for (int i = 1; i <= BoardWindow::FareCells; ++i)
    board_->fareCell(i)->setValue(i * 10);
  zoom_->setFactor(3);
  BoardZoomWindow &window = zoomWindow();
  QVERIFY(QTest::qWaitForWindowExposed(&window));
  bool seen = false;
  bool panelHeld = false;
  QTimer poll;
  poll.setInterval(5);
  connect(&poll, &QTimer::timeout, this, [&] {
    auto *dialog = qobject_cast<DigitFormatDialog *>(QApplication::activeModalWidget());
    if (!dialog)
      return;
    poll.stop();
    seen = true;
    panelHeld = !panel.isEnabled();
    dialog->shiftBox()->setValue(1);
    dialog->accept();
  });
  poll.start();
  QTest::mouseDClick(&window, Qt::LeftButton, {},
                     window.toWindow(board_->fareCell(12)->geometry()).center());
  QVERIFY(seen);
  QVERIFY(panelHeld);
  QVERIFY(panel.isEnabled());
  QCOMPARE(board_->fareCell(1)->shift(), int16_t(1));
  QCOMPARE(board_->fareCell(40)->shift(), int16_t(1));
  QCOMPARE(board_->fareCell(1)->visibleText(), QStringLiteral("10 "));
}

void tst_BoardZoom::digitDialogOpensOverTheCell_data() {
  QTest::addColumn<QPoint>("place");
  QTest::addColumn<int>("factor");
  QTest::addColumn<bool>("fullScreen");
  QTest::addColumn<int>("cell");
  QTest::newRow("x1, cell 1") << QPoint(100, 100) << 1 << false << 1;
  QTest::newRow("x2, cell 24") << QPoint(100, 100) << 2 << false << 24;
  QTest::newRow("x4, cell 40") << QPoint(100, 100) << 4 << false << 40;
  QTest::newRow("x2 on the second screen, cell 31") << QPoint(3940, 100) << 2 << false << 31;
  QTest::newRow("full screen, cell 17") << QPoint(100, 100) << 1 << true << 17;
}

// The digit dialog opens over the cell that was double-clicked, where it
// is seen, and whole on that screen.
void tst_BoardZoom::digitDialogOpensOverTheCell() {
  QFETCH(QPoint, place);
  QFETCH(int, factor);
  QFETCH(bool, fullScreen);
  QFETCH(int, cell);
  board_->move(place);
  zoom_->setFactor(factor);
  zoom_->setFullScreen(fullScreen);
  // Clicked on the enlarged window, or on the cell itself at x1.
  QWidget *shown = zoom_->zoomWindow() ? static_cast<QWidget *>(zoom_->zoomWindow())
                                       : static_cast<QWidget *>(board_->fareCell(cell));
  QVERIFY(QTest::qWaitForWindowExposed(shown->window()));
  const QRect onBoard = board_->fareCell(cell)->geometry();
  const QPoint at = zoom_->zoomWindow() ? zoom_->zoomWindow()->toWindow(onBoard).center()
                                        : shown->rect().center();
  QRect dialogPlace;
  QTimer poll;
  poll.setInterval(5);
  connect(&poll, &QTimer::timeout, this, [&] {
    auto *dialog = qobject_cast<DigitFormatDialog *>(QApplication::activeModalWidget());
    if (!dialog || !dialog->isVisible())
      return;
    poll.stop();
    dialogPlace = dialog->frameGeometry();
    dialog->reject();
  });
  poll.start();
  QTest::mouseDClick(shown, Qt::LeftButton, {}, at);
  QVERIFY(!dialogPlace.isEmpty());
  const QPoint cellOnScreen = shown->mapToGlobal(at);
  QVERIFY2(dialogPlace.contains(cellOnScreen),
           qPrintable(QStringLiteral("dialog at %1,%2 %3x%4, cell at %5,%6")
                          .arg(dialogPlace.x())
                          .arg(dialogPlace.y())
                          .arg(dialogPlace.width())
                          .arg(dialogPlace.height())
                          .arg(cellOnScreen.x())
                          .arg(cellOnScreen.y())));
  QVERIFY(QGuiApplication::screenAt(cellOnScreen)->availableGeometry().contains(dialogPlace));
}

void tst_BoardZoom::readersFindTheBoardWhereItIsSeen_data() {
  QTest::addColumn<QPoint>("place");
  QTest::addColumn<int>("factor");
  QTest::addColumn<bool>("fullScreen");
  QTest::newRow("x1") << QPoint(100, 100) << 1 << false;
  QTest::newRow("x2") << QPoint(100, 100) << 2 << false;
  QTest::newRow("x3") << QPoint(300, 500) << 3 << false;
  QTest::newRow("x2 on the screen of density 2") << QPoint(3940, 100) << 2 << false;
  QTest::newRow("full screen") << QPoint(100, 100) << 1 << true;
}

// Assistive technology finds the board in the window that shows it, a
// window (frame), with the stop name and then the forty cells, each at the
// place it is seen and read with its ticket number; the board window off
// the screen reports itself hidden and empty.
void tst_BoardZoom::readersFindTheBoardWhereItIsSeen() {
  QFETCH(QPoint, place);
  QFETCH(int, factor);
  QFETCH(bool, fullScreen);
  board_->move(place);
  board_->fareCell(3)->setValue(190);
  zoom_->setFactor(factor);
  zoom_->setFullScreen(fullScreen);
  QWidget *shown = zoom_->zoomWindow() ? static_cast<QWidget *>(zoom_->zoomWindow())
                                       : static_cast<QWidget *>(board_.get());
  QVERIFY(QTest::qWaitForWindowExposed(shown));
  settle();
  QAccessibleInterface *window = QAccessible::queryAccessibleInterface(shown);
  QVERIFY(window);
  QCOMPARE(window->role(), QAccessible::Window);
  QVERIFY(!window->state().invisible);
  QCOMPARE(window->rect(), shown->geometry());
  QCOMPARE(window->childCount(), 1 + BoardWindow::FareCells);
  QCOMPARE(window->child(0)->object(), board_->stopNameDisplay());
  for (int i = 1; i <= BoardWindow::FareCells; ++i) {
    QAccessibleInterface *cell = window->child(i);
    QCOMPARE(cell->object(), board_->fareCell(i));
    QCOMPARE(cell->parent()->object(), shown);
    QCOMPARE(window->indexOfChild(cell), i);
    const QRect geometry = board_->fareCell(i)->geometry();
    const QRect seen =
        zoom_->zoomWindow()
            ? zoom_->zoomWindow()->toWindow(geometry).translated(shown->mapToGlobal(QPoint()))
            : geometry.translated(board_->mapToGlobal(QPoint()));
    QCOMPARE(cell->rect(), seen);
    QCOMPARE(window->childAt(seen.center().x(), seen.center().y()), cell);
  }
  QCOMPARE(window->child(3)->text(QAccessible::Name), QStringLiteral("整理券 3 190円"));
  QCOMPARE(window->child(4)->text(QAccessible::Name), QStringLiteral("整理券 4 表示なし"));

  QAccessibleInterface *boardWindow = QAccessible::queryAccessibleInterface(board_.get());
  QCOMPARE(boardWindow->role(), QAccessible::Window);
  const bool enlarged = shown != board_.get();
  QCOMPARE(boardWindow->state().invisible, enlarged);
  QCOMPARE(boardWindow->childCount(), enlarged ? 0 : 1 + BoardWindow::FareCells);
}

void tst_BoardZoom::openMenuIsInTheWindowItOpenedFrom_data() {
  QTest::addColumn<int>("factor");
  QTest::newRow("x1") << 1;
  QTest::newRow("x2") << 2;
}

// The open context menu is found in the window it was opened from, after
// the board's parts, read as the board's menu with its items, which a
// screen reader can press.
void tst_BoardZoom::openMenuIsInTheWindowItOpenedFrom() {
  QFETCH(int, factor);
  zoom_->setFactor(factor);
  QWidget *shown = zoom_->zoomWindow() ? static_cast<QWidget *>(zoom_->zoomWindow())
                                       : static_cast<QWidget *>(board_.get());
  QVERIFY(QTest::qWaitForWindowExposed(shown));
  QString seen;
  QTimer poll;
  poll.setInterval(5);
  connect(&poll, &QTimer::timeout, this, [&] {
    QMenu *menu = board_->openMenu();
    if (!menu || !menu->isVisible())
      return;
    poll.stop();
    QAccessibleInterface *window = QAccessible::queryAccessibleInterface(shown);
    QAccessibleInterface *last = window->child(window->childCount() - 1);
    if (last && last->object() == menu && last->role() == QAccessible::PopupMenu &&
        last->parent() && last->parent()->object() == shown) {
      QAccessibleInterface *first = last->child(0);
      seen = last->text(QAccessible::Name) + QLatin1Char('/') + first->text(QAccessible::Name) +
             QLatin1Char('/') + first->text(QAccessible::Accelerator) +
             (first->state().checked ? QStringLiteral("/checked") : QString());
    }
    // Pressed as a screen reader presses it: the other size.
    QAccessibleInterface *other = last ? last->child(factor == 1 ? 1 : 0) : nullptr;
    if (other && other->actionInterface())
      other->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    else
      menu->close();
  });
  poll.start();
  QContextMenuEvent open(QContextMenuEvent::Mouse, QPoint(16, 120),
                         shown->mapToGlobal(QPoint(16, 120)));
  QCoreApplication::sendEvent(shown, &open);
  QCOMPARE(seen, QStringLiteral("運賃表示器のメニュー/表示 ×1/Ctrl+1") +
                     (factor == 1 ? QStringLiteral("/checked") : QString()));
  QVERIFY(!board_->openMenu());
  settle();
  QCOMPARE(zoom_->state().factor, factor == 1 ? 2 : 1);
}

// Dragged by its background the enlarged window moves, and the board
// window with it: back at x1 the board stands where the user put it. The
// offscreen platform has no window manager: the window follows by hand.
void tst_BoardZoom::dragOnTheBackgroundMovesWindowAndBoard() {
  zoom_->setFactor(2);
  BoardZoomWindow &window = zoomWindow();
  QVERIFY(QTest::qWaitForWindowExposed(&window));
  QCOMPARE(window.pos(), QPoint(100, 100));
  const QPoint background(16, 240); // the note strip of the panel picture, at x2
  QTest::mousePress(&window, Qt::RightButton, {}, background);
  QTest::mouseMove(&window, background + QPoint(30, 20));
  QTest::mouseRelease(&window, Qt::RightButton, {}, background + QPoint(30, 20));
  QCOMPARE(window.pos(), QPoint(100, 100));
  QTest::mousePress(&window, Qt::LeftButton, {}, background);
  QTest::mouseMove(&window, background + QPoint(30, 20));
  QTest::mouseRelease(&window, Qt::LeftButton, {}, background + QPoint(30, 20));
  QCOMPARE(window.pos(), QPoint(130, 120));
  QCOMPARE(board_->pos(), QPoint(130, 120));
  zoom_->setFactor(1);
  QCOMPARE(board_->pos(), QPoint(130, 120));
}

// Back at x1 the board window is on the screen again, as it was, and the
// enlarged window is gone.
void tst_BoardZoom::backToOneIsTheBoardWindowItself() {
  board_->fareCell(5)->setValue(340);
  const QImage before = shown(*board_);
  const QRegion mask = board_->mask();
  zoom_->setFactor(4);
  QPointer<BoardZoomWindow> window = zoom_->zoomWindow();
  QVERIFY(window);
  zoom_->setFullScreen(true);
  zoom_->setFactor(1);
  QCOMPARE(zoom_->state(), ZoomState{});
  QVERIFY(!zoom_->zoomWindow());
  QTRY_VERIFY(!window);
  QVERIFY(!board_->testAttribute(Qt::WA_DontShowOnScreen));
  QVERIFY(QTest::qWaitForWindowExposed(board_.get()));
  QVERIFY(board_->windowHandle()->isVisible());
  QCOMPARE(board_->pos(), QPoint(100, 100));
  QCOMPARE(board_->mask(), mask);
  QCOMPARE(shown(*board_), before);
  QList<QWidget *> windows;
  for (QWidget *w : QApplication::topLevelWidgets())
    if (w->isVisible())
      windows << w;
  QCOMPARE(windows, QList<QWidget *>{board_.get()});
}

// The board put away and shown again, enlarged all the while.
void tst_BoardZoom::hiddenBoardTakesItsEnlargedWindowAlong() {
  zoom_->setFactor(2);
  QVERIFY(zoom_->zoomWindow());
  board_->hide();
  QVERIFY(!zoom_->zoomWindow());
  board_->show();
  settle();
  QVERIFY(zoom_->zoomWindow());
  QVERIFY(QTest::qWaitForWindowExposed(zoom_->zoomWindow()));
  QCOMPARE(zoom_->zoomWindow()->factor(), 2);
  QVERIFY(!board_->windowHandle()->isVisible());
}

void tst_BoardZoom::menuItemsAndCheckMarks_data() {
  QTest::addColumn<int>("factor");
  QTest::addColumn<bool>("fullScreen");
  QTest::newRow("x1") << 1 << false;
  QTest::newRow("x3") << 3 << false;
  QTest::newRow("full screen from x2") << 2 << true;
}

// The board's context menu: the four factors, the one chosen checked (it
// stays checked through full screen, which returns to it), then the
// full-screen switch, each with its key.
void tst_BoardZoom::menuItemsAndCheckMarks() {
  QFETCH(int, factor);
  QFETCH(bool, fullScreen);
  zoom_->setFactor(factor);
  zoom_->setFullScreen(fullScreen);
  const std::unique_ptr<QMenu> menu = board_->buildMenu();
  const QList<QAction *> items = menu->actions();
  QCOMPARE(items.size(), 5);
  const QStringList texts{QStringLiteral("表示 ×1"), QStringLiteral("表示 ×2"),
                          QStringLiteral("表示 ×3"), QStringLiteral("表示 ×4"),
                          QStringLiteral("全画面表示")};
  const QStringList keys{QStringLiteral("Ctrl+1"), QStringLiteral("Ctrl+2"),
                         QStringLiteral("Ctrl+3"), QStringLiteral("Ctrl+4"), QStringLiteral("F11")};
  for (int i = 0; i < 5; ++i) {
    QCOMPARE(items[i]->text(), texts[i]);
    QCOMPARE(items[i]->shortcut().toString(), keys[i]);
    QVERIFY(items[i]->isCheckable());
    QCOMPARE(items[i]->isChecked(), i < 4 ? i + 1 == factor : fullScreen);
  }
  QVERIFY(items[0]->actionGroup() && items[0]->actionGroup()->isExclusive());
}

// Chosen from the menu (after it has closed): a factor leaves full screen.
void tst_BoardZoom::menuItemsChangeTheZoom() {
  auto choose = [this](int index) {
    const std::unique_ptr<QMenu> menu = board_->buildMenu();
    menu->actions().at(index)->trigger();
    settle();
  };
  choose(2);
  QCOMPARE(zoom_->state(), (ZoomState{3, false}));
  QVERIFY(zoom_->zoomWindow());
  choose(4);
  QCOMPARE(zoom_->state(), (ZoomState{3, true}));
  QVERIFY(zoom_->zoomWindow()->fillsScreen());
  choose(1);
  QCOMPARE(zoom_->state(), (ZoomState{2, false}));
  QVERIFY(!zoom_->zoomWindow()->fillsScreen());
  choose(0);
  QCOMPARE(zoom_->state(), ZoomState{});
  QVERIFY(!zoom_->zoomWindow());
}

// Ctrl+1 ... Ctrl+4 and F11 from the board, the enlarged window and a
// window given the keys (the control panel), where the digits and Esc keep
// their own meaning; Esc leaves full screen.
void tst_BoardZoom::keysFromEitherWindow() {
  QWidget panel;
  int digitThree = 0;
  int escape = 0;
  auto *three = new QShortcut(QKeySequence(Qt::Key_3), &panel);
  connect(three, &QShortcut::activated, this, [&] { ++digitThree; });
  auto *stop = new QShortcut(QKeySequence(Qt::Key_Escape), &panel);
  connect(stop, &QShortcut::activated, this, [&] { ++escape; });
  zoom_->addKeys(panel);
  panel.move(400, 600);
  panel.show();

  board_->activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(board_.get()));
  QTest::keyClick(board_.get(), Qt::Key_2, Qt::ControlModifier);
  QCOMPARE(zoom_->state(), (ZoomState{2, false}));
  // The enlarged board takes the place of the active board window.
  QVERIFY(QTest::qWaitForWindowActive(&zoomWindow()));
  QTest::keyClick(&zoomWindow(), Qt::Key_F11);
  QCOMPARE(zoom_->state(), (ZoomState{2, true}));
  QVERIFY(QTest::qWaitForWindowActive(&zoomWindow()));
  QTest::keyClick(&zoomWindow(), Qt::Key_Escape);
  QCOMPARE(zoom_->state(), (ZoomState{2, false}));
  QVERIFY(!zoomWindow().fillsScreen());

  panel.activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(&panel));
  QTest::keyClick(&panel, Qt::Key_3, Qt::ControlModifier);
  QCOMPARE(zoom_->state(), (ZoomState{3, false}));
  QCOMPARE(digitThree, 0);
  QTest::keyClick(&panel, Qt::Key_F11);
  QCOMPARE(zoom_->state(), (ZoomState{3, true}));
  QVERIFY(panel.isActiveWindow());
  QTest::keyClick(&panel, Qt::Key_Escape);
  QCOMPARE(escape, 1);
  QCOMPARE(zoom_->state(), (ZoomState{3, true}));
  QTest::keyClick(&panel, Qt::Key_1, Qt::ControlModifier);
  QCOMPARE(zoom_->state(), ZoomState{});
  QTest::keyClick(&panel, Qt::Key_3);
  QCOMPARE(digitThree, 1);
}

void tst_BoardZoom::stateIsRememberedAndRestored_data() {
  QTest::addColumn<int>("factor");
  QTest::addColumn<bool>("fullScreen");
  QTest::addColumn<QPoint>("place");
  QTest::addColumn<int>("restoredFactor");
  QTest::addColumn<QPoint>("shownAt");
  QTest::newRow("x2") << 2 << false << QPoint(300, 200) << 2 << QPoint(300, 200);
  // 2844 x 908 from (1500, 1400) would reach beyond 3840 x 2160.
  QTest::newRow("x4, kept on the screen")
      << 4 << false << QPoint(1500, 1400) << 4 << QPoint(996, 1252);
  QTest::newRow("x4 on a screen with room for x2")
      << 4 << false << QPoint(4000, 300) << 2 << QPoint(4000, 300);
  QTest::newRow("x2 on a screen with room for x1")
      << 2 << false << QPoint(5500, 300) << 1 << QPoint(5500, 300);
  QTest::newRow("full screen from x1") << 1 << true << QPoint(300, 200) << 1 << QPoint();
  QTest::newRow("full screen from x4") << 4 << true << QPoint(300, 200) << 4 << QPoint();
  QTest::newRow("x1") << 1 << false << QPoint(300, 200) << 1 << QPoint(300, 200);
}

// The state is written as it changes; a board started over the same
// preferences comes up as it was left, enlarged from its first showing, at
// a factor its screen has room for.
void tst_BoardZoom::stateIsRememberedAndRestored() {
  QFETCH(int, factor);
  QFETCH(bool, fullScreen);
  QFETCH(QPoint, place);
  QFETCH(int, restoredFactor);
  QFETCH(QPoint, shownAt);
  zoom_->setFactor(factor == 1 ? 2 : 1);
  zoom_->setFactor(factor);
  zoom_->setFullScreen(fullScreen);
  const ZoomState left{factor, fullScreen};
  QCOMPARE(ZoomState::read(*settings_), left);
  zoom_.reset();
  board_.reset();

  QSettings again(settings_->fileName(), QSettings::IniFormat);
  QCOMPARE(ZoomState::read(again), left);
  BoardWindow board(*clock_);
  board.applyRoundShape();
  board.move(place);
  BoardZoom zoom(board, &again);
  zoom.restore();
  const ZoomState restored{restoredFactor, fullScreen};
  QCOMPARE(zoom.state(), restored);
  QVERIFY(!zoom.zoomWindow());
  board.show();
  settle();
  QCOMPARE(board.testAttribute(Qt::WA_DontShowOnScreen), !restored.isPlain());
  if (restored.isPlain()) {
    QVERIFY(!zoom.zoomWindow());
    QVERIFY(QTest::qWaitForWindowExposed(&board));
    QCOMPARE(board.pos(), shownAt);
    return;
  }
  QVERIFY(zoom.zoomWindow());
  QVERIFY(QTest::qWaitForWindowExposed(zoom.zoomWindow()));
  QCOMPARE(zoom.zoomWindow()->fillsScreen(), fullScreen);
  if (!fullScreen) {
    QCOMPARE(zoom.zoomWindow()->factor(), restoredFactor);
    QCOMPARE(zoom.zoomWindow()->pos(), shownAt);
  }
}

void tst_BoardZoom::onlyFactorsThatFitAreOffered_data() {
  QTest::addColumn<QPoint>("place");
  QTest::addColumn<int>("largest");
  QTest::newRow("3840 wide") << QPoint(100, 100) << 4;
  QTest::newRow("1600 wide") << QPoint(4000, 100) << 2;
  QTest::newRow("1280 wide") << QPoint(5500, 100) << 1;
}

// The menu offers the factors whose window fits whole on the board's
// screen; a larger factor asked for by its key is the largest that fits,
// and the enlarged window stands whole on the screen.
void tst_BoardZoom::onlyFactorsThatFitAreOffered() {
  QFETCH(QPoint, place);
  QFETCH(int, largest);
  board_->move(place);
  QCOMPARE(zoom_->largestFactor(), largest);
  const std::unique_ptr<QMenu> menu = board_->buildMenu();
  QStringList offered;
  for (QAction *item : menu->actions())
    if (item->text().startsWith(QStringLiteral("表示 ×")))
      offered << item->text();
  QStringList expected;
  for (int f = 1; f <= largest; ++f)
    expected << QStringLiteral("表示 ×%1").arg(f);
  QCOMPARE(offered, expected);

  zoom_->setFactor(4);
  QCOMPARE(zoom_->state(), (ZoomState{largest, false}));
  QWidget *shown = largest == 1 ? static_cast<QWidget *>(board_.get()) : zoom_->zoomWindow();
  QVERIFY(shown);
  QScreen *screen = QGuiApplication::screenAt(place);
  QVERIFY(screen->availableGeometry().contains(shown->frameGeometry()));
}

void tst_BoardZoom::fullScreenLeavesThePanelInSight_data() {
  QTest::addColumn<QPoint>("boardPlace");
  QTest::addColumn<QPoint>("panelPlace");
  QTest::addColumn<QString>("screen");
  QTest::newRow("both on the first") << QPoint(100, 100) << QPoint(800, 900) << "second";
  QTest::newRow("both on the second") << QPoint(4000, 100) << QPoint(4200, 500) << "first";
  QTest::newRow("apart") << QPoint(4000, 100) << QPoint(800, 900) << "second";
  QTest::newRow("panel across two screens") << QPoint(100, 100) << QPoint(3700, 500) << "third";
}

// Full screen goes to a screen the control panel does not stand on, where
// there is one, and keeps the panel in sight.
void tst_BoardZoom::fullScreenLeavesThePanelInSight() {
  QFETCH(QPoint, boardPlace);
  QFETCH(QPoint, panelPlace);
  QFETCH(QString, screen);
  QWidget panel;
  panel.resize(300, 200);
  panel.move(panelPlace);
  panel.show();
  QVERIFY(QTest::qWaitForWindowExposed(&panel));
  board_->setControlPanel(&panel);
  board_->move(boardPlace);
  zoom_->setFullScreen(true);
  BoardZoomWindow &window = zoomWindow();
  QVERIFY(QTest::qWaitForWindowExposed(&window));
  QCOMPARE(window.screen()->name(), screen);
  QCOMPARE(window.geometry(), window.screen()->geometry());
  QVERIFY(!window.geometry().intersects(panel.frameGeometry()));
}

void tst_BoardZoom::keysGoToTheKeyHandler_data() {
  QTest::addColumn<int>("factor");
  QTest::addColumn<bool>("fullScreen");
  QTest::newRow("x1") << 1 << false;
  QTest::newRow("x2") << 2 << false;
  QTest::newRow("full screen") << 2 << true;
}

// The keys the board does not take itself (the trip's keys of the panel)
// go to its key handler from whichever window shows it; Esc too, which
// then leaves full screen as it is.
void tst_BoardZoom::keysGoToTheKeyHandler() {
  QFETCH(int, factor);
  QFETCH(bool, fullScreen);
  QList<int> taken;
  board_->setKeyHandler([&taken](const QKeyEvent &event) {
    if (event.key() == Qt::Key_A)
      return false;
    taken << event.key();
    return true;
  });
  zoom_->setFactor(factor);
  zoom_->setFullScreen(fullScreen);
  QWidget *shown = zoom_->zoomWindow() ? static_cast<QWidget *>(zoom_->zoomWindow())
                                       : static_cast<QWidget *>(board_.get());
  shown->activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(shown));
  for (int key : {Qt::Key_Right, Qt::Key_Left, Qt::Key_PageDown, Qt::Key_PageUp, Qt::Key_Return,
                  Qt::Key_Escape, Qt::Key_A, Qt::Key_3})
    QTest::keyClick(shown, Qt::Key(key));
  QCOMPARE(taken, (QList<int>{Qt::Key_Right, Qt::Key_Left, Qt::Key_PageDown, Qt::Key_PageUp,
                              Qt::Key_Return, Qt::Key_Escape, Qt::Key_3}));
  QCOMPARE(zoom_->state(), (ZoomState{factor, fullScreen}));
  // The zoom's own keys stay the zoom's.
  QTest::keyClick(shown, Qt::Key_F11);
  QCOMPARE(zoom_->state().fullScreen, !fullScreen);
  QCOMPARE(taken.size(), 7);
}

// Three offscreen screens, the second of density 2.
int main(int argc, char *argv[]) {
  QTemporaryDir dir;
  const QString config = dir.filePath(QStringLiteral("screens.json"));
  {
    QFile f(config);
    if (!f.open(QIODevice::WriteOnly))
      return 1;
    f.write(R"({"screens": [
      {"name": "first", "x": 0, "y": 0, "width": 3840, "height": 2160,
       "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1},
      {"name": "second", "x": 3840, "y": 0, "width": 1600, "height": 900,
       "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 2},
      {"name": "third", "x": 5440, "y": 0, "width": 1280, "height": 1024,
       "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
  }
  qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + QFile::encodeName(config));
  QApplication app(argc, argv);
  tst_BoardZoom test;
  return QTest::qExec(&test, argc, argv);
}

#include "tst_BoardZoom.moc"
