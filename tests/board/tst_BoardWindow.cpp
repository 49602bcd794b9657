#include "board/BoardLayout.h"
#include "board/BoardWindow.h"
#include "board/BuiltInPanel.h"
#include "board/DigitCell.h"
#include "board/DigitFormatDialog.h"
#include "board/PrebuiltPanel.h"
#include "board/TicketNumberLabel.h"
#include "common/Clock.h"
#include "stopname/StopNameDisplay.h"
#include "tests/support/ManualClock.h"

#include <QApplication>
#include <QCloseEvent>
#include <QPainter>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <functional>

using namespace soratobi;

// The board window: layout, the double-click spread of a cell's format,
// the clock tick, its position record and dragging.
class tst_BoardWindow : public QObject {
  Q_OBJECT
private slots:
  void layoutInPixels_data();
  void layoutInPixels();
  void hiddenSparesAndStopNamePlace();
  void builtInPanelIsTheDrawnPicture();
  void roundShapeMatchesAPaintedOne();
  void confirmedDialogSpreadsToAllFareCells();
  void cancelledDialogChangesNothing();
  void cellWithoutUserSetOpensNoDialog();
  void clockTick_data();
  void clockTick();
  void formInfoRoundTrip();
  void leftDragMovesRightButtonDoesNot();
  void closeRequestIsIgnored();

private:
  // Runs act on the next digit settings dialog once it is showing.
  void answerDialog(const std::function<void(DigitFormatDialog &)> &act);
  // Cleared by answerDialog and set by its timer, so it speaks for the latest request only.
  bool dialogSeen_ = false;
};

// The dialog holds up the call that opens it, so the answer is prepared beforehand and runs from
// the dialog's own event loop. act must accept or reject the dialog, or the test hangs.
void tst_BoardWindow::answerDialog(const std::function<void(DigitFormatDialog &)> &act) {
  dialogSeen_ = false;
  auto *poll = new QTimer(this);
  poll->setInterval(5);
  // act is captured by value because the caller's function object may be gone when the timer
  // fires; whatever act itself refers to must still exist then.
  connect(poll, &QTimer::timeout, this, [this, poll, act] {
    auto *dialog = qobject_cast<DigitFormatDialog *>(QApplication::activeModalWidget());
    if (!dialog)
      return;
    // One answer per request: the timer stops before act runs, and its deletion is deferred
    // because it is still emitting its signal.
    poll->stop();
    poll->deleteLater();
    dialogSeen_ = true;
    act(*dialog);
  });
  poll->start();
}

// There are ten cells to a row, so 24 is the fourth in the third row. The steps are uneven (cell
// tops at 36, 86, 137 and 187, label 2 one pixel higher than label 1), so one fixed spacing would
// not reproduce these places.
void tst_BoardWindow::layoutInPixels_data() {
  QTest::addColumn<int>("index");
  QTest::addColumn<QRect>("cell");
  QTest::addColumn<QRect>("label");
  QTest::newRow("1") << 1 << QRect(109, 36, 52, 20) << QRect(110, 15, 52, 16);
  QTest::newRow("2") << 2 << QRect(168, 36, 52, 20) << QRect(168, 14, 52, 16);
  QTest::newRow("10") << 10 << QRect(642, 36, 52, 20) << QRect(642, 15, 52, 16);
  QTest::newRow("11") << 11 << QRect(109, 86, 52, 20) << QRect(109, 64, 52, 16);
  QTest::newRow("24") << 24 << QRect(287, 137, 52, 20) << QRect(287, 115, 52, 16);
  QTest::newRow("40") << 40 << QRect(642, 187, 52, 20) << QRect(642, 166, 52, 16);
}

void tst_BoardWindow::layoutInPixels() {
  QFETCH(int, index);
  QFETCH(QRect, cell);
  QFETCH(QRect, label);
  BoardWindow board;
  QCOMPARE(board.fareCell(index)->geometry(), cell);
  QCOMPARE(board.ticketNumberLabel(index)->geometry(), label);
  QCOMPARE(board.fareCell(index)->digitCount(), int16_t(4));
  QCOMPARE(board.ticketNumberLabel(index)->textColor(), BoardWindow::LabelColor);
}

void tst_BoardWindow::hiddenSparesAndStopNamePlace() {
  BoardWindow board;
  board.show();
  QVERIFY(!board.fareCell(0)->isVisible());
  QVERIFY(!board.timeCell(0)->isVisible());
  QVERIFY(!board.timeCell(1)->isVisible());
  QVERIFY(!board.ticketNumberLabel(0)->isVisible());
  QVERIFY(board.fareCell(40)->isVisible());
  QCOMPARE(board.timeCell(1)->digitCount(), int16_t(2));
  QCOMPARE(board.timeCell(0)->geometry(), QRect(363, -7, 26, 20));
  QCOMPARE(board.stopNameDisplay()->geometry(), QRect(34, 18, 35, 192));
  QCOMPARE(board.stopNameDisplay()->foreColor(), BoardWindow::StopNameForeColor);
  QCOMPARE(board.size(), QSize(711, 227));
  QVERIFY(!board.clockTimer()->isActive());
  QCOMPARE(board.clockTimer()->interval(), 1000);
}

// The picture drawn at build time and shown at start is the one the board
// draws now: a change to the drawing or to the installed face that left the
// built picture behind shows here.
void tst_BoardWindow::builtInPanelIsTheDrawnPicture() {
  const QImage drawn = BuiltInPanel::make();
  QCOMPARE(PrebuiltPanel::picture(), drawn);
  BoardWindow board;
  QCOMPARE(board.builtInPicture(0), drawn);
  QCOMPARE(drawn.size(), QSize(BuiltInPanel::Width, BuiltInPanel::Height));
}

// The window's shape is the rounded rectangle a painter fills without
// smoothing: the same pixels are cut from every corner.
void tst_BoardWindow::roundShapeMatchesAPaintedOne() {
  BoardWindow board;
  board.applyRoundShape();
  QImage painted(board.size(), QImage::Format_ARGB32);
  // On a transparent ground a pixel's alpha tells whether the fill reached it. A pen would add an
  // outline to the shape, hence none.
  painted.fill(Qt::transparent);
  QPainter p(&painted);
  p.setPen(Qt::NoPen);
  p.setBrush(Qt::black);
  p.drawRoundedRect(QRectF(0, 0, board.width(), board.height()), 3.5, 3.5);
  p.end();
  const QRegion mask = board.mask();
  for (int y = 0; y < board.height(); ++y)
    for (int x = 0; x < board.width(); ++x)
      QCOMPARE(mask.contains(QPoint(x, y)), qAlpha(painted.pixel(x, y)) != 0);
  // Fixed points besides the comparison: the top row begins at x = 2, so two pixels are cut from
  // its end.
  QVERIFY(!mask.contains(QPoint(1, 0)));
  QVERIFY(mask.contains(QPoint(2, 0)));
}

void tst_BoardWindow::confirmedDialogSpreadsToAllFareCells() {
  BoardWindow board;
  QWidget panel;
  board.setControlPanel(&panel);
  board.show();
  QVERIFY(QTest::qWaitForWindowExposed(&board));
  for (int i = 1; i <= 40; ++i)
    board.fareCell(i)->setValue(i * 10);
  board.fareCell(0)->setValue(7);
  bool panelWasDisabled = false;
  answerDialog([&](DigitFormatDialog &dialog) {
    // Read while the dialog is open, because the panel is enabled again by the time the
    // double-click returns.
    panelWasDisabled = !panel.isEnabled();
    dialog.zeroModeButton(3)->click();
    dialog.shiftBox()->setValue(1);
    // In cell 1 the value 10 is filled to three digits, "010", and the shift of 1 leaves the last
    // of the four positions empty: "010 ". In cell 40 the value 400 has its three digits already
    // and becomes "400 ".
    dialog.fillZeroBox()->setValue(3);
    dialog.accept();
  });
  QTest::mouseDClick(board.fareCell(17), Qt::LeftButton);
  QVERIFY(dialogSeen_);
  QVERIFY(panelWasDisabled);
  QVERIFY(panel.isEnabled());
  for (int i = 1; i <= 40; ++i) {
    QCOMPARE(board.fareCell(i)->shift(), int16_t(1));
    QCOMPARE(board.fareCell(i)->fillZero(), int16_t(3));
    QCOMPARE(board.fareCell(i)->zeroMode(), int16_t(3));
  }
  // Redrawn at once: every value moved one position to the left.
  QCOMPARE(board.fareCell(1)->visibleText(), QStringLiteral("010 "));
  QCOMPARE(board.fareCell(40)->visibleText(), QStringLiteral("400 "));
  // The spare cell keeps its own format.
  QCOMPARE(board.fareCell(0)->shift(), int16_t(0));
  QCOMPARE(board.fareCell(0)->visibleText(), QStringLiteral("7"));
}

void tst_BoardWindow::cancelledDialogChangesNothing() {
  BoardWindow board;
  QWidget panel;
  board.setControlPanel(&panel);
  board.show();
  QVERIFY(QTest::qWaitForWindowExposed(&board));
  board.fareCell(17)->setZeroMode(1);
  board.fareCell(17)->setValue(0);
  const QImage before = board.fareCell(17)->surface();
  answerDialog([](DigitFormatDialog &dialog) {
    dialog.shiftBox()->setValue(2);
    dialog.zeroModeButton(0)->click();
    dialog.reject();
  });
  QTest::mouseDClick(board.fareCell(17), Qt::LeftButton);
  QVERIFY(dialogSeen_);
  QVERIFY(panel.isEnabled());
  QCOMPARE(board.fareCell(17)->zeroMode(), int16_t(1));
  QCOMPARE(board.fareCell(17)->shift(), int16_t(0));
  QCOMPARE(board.fareCell(17)->surface(), before);
  QCOMPARE(board.fareCell(3)->zeroMode(), int16_t(0));

  // Cancelled, the dialog answers nothing, even for values it could not
  // show; confirmed, the values as it showed them.
  const DigitFormat::Format stored{7, -1, 9};
  answerDialog([](DigitFormatDialog &dialog) { dialog.reject(); });
  QCOMPARE(DigitFormatDialog::ask(&board, 4, stored), std::nullopt);
  answerDialog([](DigitFormatDialog &dialog) { dialog.accept(); });
  QCOMPARE(DigitFormatDialog::ask(&board, 4, stored), (DigitFormat::Format{0, 0, 3}));
}

void tst_BoardWindow::cellWithoutUserSetOpensNoDialog() {
  BoardWindow board;
  QWidget panel;
  board.setControlPanel(&panel);
  board.fareCell(5)->setUserSet(false);
  answerDialog([](DigitFormatDialog &dialog) { dialog.reject(); });
  // A dialog would be answered before openCellFormat returned.
  board.openCellFormat(5);
  QVERIFY(!dialogSeen_);
  QVERIFY(panel.isEnabled());
  // Stop the waiting answer before it meets a later dialog.
  for (QTimer *t : findChildren<QTimer *>())
    t->deleteLater();
}

// Numbers carry no leading zero and a zero shows as blank. Seconds are dropped without rounding:
// 00:45:59 still gives 45.
void tst_BoardWindow::clockTick_data() {
  QTest::addColumn<QTime>("time");
  QTest::addColumn<QString>("hours");
  QTest::addColumn<QString>("minutes");
  QTest::newRow("09:05") << QTime(9, 5, 30) << "9"
                         << "5";
  QTest::newRow("12:00") << QTime(12, 0, 0) << "12"
                         << "";
  QTest::newRow("00:45") << QTime(0, 45, 59) << ""
                         << "45";
}

void tst_BoardWindow::clockTick() {
  QFETCH(QTime, time);
  QFETCH(QString, hours);
  QFETCH(QString, minutes);
  BoardWindow board;
  ManualClock clock(QDateTime(QDate(2026, 4, 1), time));
  board.setClock(clock);
  // Called directly, so the test need not wait for the timer. The clock cells are hidden but still
  // have a text to read.
  board.showClock();
  QCOMPARE(board.timeCell(0)->visibleText(), hours);
  QCOMPARE(board.timeCell(1)->visibleText(), minutes);
}

void tst_BoardWindow::formInfoRoundTrip() {
  BoardWindow board;
  board.show();
  board.move(120, 45);
  const QPoint twips = board.positionInTwips();
  // A pixel is 15 twips: 120 * 15 = 1800 and 45 * 15 = 675.
  QCOMPARE(twips, QPoint(1800, 675));
  // Moved away first, or the way back would pass without moving anything.
  board.move(0, 0);
  board.moveToTwips(twips.x(), twips.y());
  QCOMPARE(board.pos(), QPoint(120, 45));
  QCOMPARE(board.positionInTwips(), twips);
}

void tst_BoardWindow::leftDragMovesRightButtonDoesNot() {
  BoardWindow board;
  board.move(100, 100);
  board.show();
  QVERIFY(QTest::qWaitForWindowExposed(&board));
  // Left of the stop name, which begins at x = 34, so the press lands on the board itself.
  const QPoint background(8, 120); // the note strip of the panel picture
  QTest::mousePress(&board, Qt::RightButton, {}, background);
  QTest::mouseMove(&board, background + QPoint(30, 20));
  QTest::mouseRelease(&board, Qt::RightButton, {}, background + QPoint(30, 20));
  QCOMPARE(board.pos(), QPoint(100, 100));
  // A press on a cell belongs to the cell.
  QTest::mousePress(board.fareCell(1), Qt::LeftButton);
  QTest::mouseMove(board.fareCell(1), QPoint(40, 15));
  QTest::mouseRelease(board.fareCell(1), Qt::LeftButton);
  QCOMPARE(board.pos(), QPoint(100, 100));
  // The offscreen platform has no window manager: the board follows by hand.
  QTest::mousePress(&board, Qt::LeftButton, {}, background);
  QTest::mouseMove(&board, background + QPoint(30, 20));
  QTest::mouseRelease(&board, Qt::LeftButton, {}, background + QPoint(30, 20));
  // One step of (30, 20) from (100, 100). At the release the window has already moved, so the same
  // local point lies a further (30, 20) across the screen, and the board must not take that as a
  // second step.
  QCOMPARE(board.pos(), QPoint(130, 120));
}

// Alt+F4 reaches the widget, the window manager's close its window: the
// board stays up either way, and only the panel ends the program.
void tst_BoardWindow::closeRequestIsIgnored() {
  BoardWindow board;
  board.show();
  QVERIFY(QTest::qWaitForWindowExposed(&board));
  // close() returns false when the widget ignored the close event.
  QVERIFY(!board.close());
  QVERIFY(board.isVisible());
  // A close event starts out accepted, so finding it not accepted afterwards shows that it was
  // refused.
  QCloseEvent fromWindowManager;
  QCoreApplication::sendEvent(board.windowHandle(), &fromWindowManager);
  QVERIFY(!fromWindowManager.isAccepted());
  QVERIFY(board.isVisible());
  // The widget and its native window keep their own visible state, so both are checked.
  QVERIFY(board.windowHandle()->isVisible());
}

QTEST_MAIN(tst_BoardWindow)
#include "tst_BoardWindow.moc"
