// What the board shows, as a screen reader reads it: the program started as
// the user starts it, a Reset of the sample route 120, and the accessible
// names of the board's fare cells, labels and stop-name strip.
#include "app/Simulator.h"
#include "board/BoardWindow.h"
#include "board/DigitCell.h"
#include "board/TicketNumberLabel.h"
#include "common/MessageSink.h"
#include "panel/ControlPanel.h"
#include "stopname/StopNameDisplay.h"
#include "tests/support/RecordingMessageSink.h"

#include <QAccessible>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTest>

using namespace soratobi;

class tst_BoardAccessibility : public QObject {
  Q_OBJECT
private slots:
  void init();
  void cleanup();
  void namesFollowTheBoard();

private:
  QString settingsPath() const;
  static QString nameOf(QWidget *widget);
  static QAccessible::Role roleOf(QWidget *widget);
  static const QString baseName;
};

const QString tst_BoardAccessibility::baseName = QStringLiteral("tst_board_accessibility");

QString tst_BoardAccessibility::settingsPath() const {
  return QDir(QCoreApplication::applicationDirPath()).filePath(baseName + QStringLiteral(".in4"));
}

void tst_BoardAccessibility::init() { QFile::remove(settingsPath()); }
void tst_BoardAccessibility::cleanup() { QFile::remove(settingsPath()); }

QString tst_BoardAccessibility::nameOf(QWidget *widget) {
  QAccessibleInterface *a = QAccessible::queryAccessibleInterface(widget);
  return a ? a->text(QAccessible::Name) : QStringLiteral("(none)");
}

QAccessible::Role tst_BoardAccessibility::roleOf(QWidget *widget) {
  QAccessibleInterface *a = QAccessible::queryAccessibleInterface(widget);
  return a ? a->role() : QAccessible::NoRole;
}

void tst_BoardAccessibility::namesFollowTheBoard() {
  RecordingMessageSink messages;
  Simulator sim(baseName,
                {.messages = &messages, .files = Simulator::Files{settingsPath(), QString()}});
  sim.start();
  BoardWindow &board = sim.board();
  // Before any Reset: blank cells read with their ticket numbers, numbered
  // labels, an empty strip.
  QCOMPARE(nameOf(board.fareCell(1)), QStringLiteral("整理券 1 表示なし"));
  QCOMPARE(nameOf(board.fareCell(40)), QStringLiteral("整理券 40 表示なし"));
  QCOMPARE(nameOf(board.ticketNumberLabel(1)), QStringLiteral("１"));
  QCOMPARE(nameOf(board.ticketNumberLabel(40)), QStringLiteral("４０"));
  QCOMPARE(nameOf(board.stopNameDisplay()), QString());
  // Each of them is read as text.
  QCOMPARE(roleOf(board.fareCell(1)), QAccessible::StaticText);
  QCOMPARE(roleOf(board.ticketNumberLabel(1)), QAccessible::StaticText);
  QCOMPARE(roleOf(board.stopNameDisplay()), QAccessible::StaticText);
  // The board is a window, read in order: the stop name, then the cells.
  QCOMPARE(roleOf(&board), QAccessible::Window);
  QAccessibleInterface *window = QAccessible::queryAccessibleInterface(&board);
  QCOMPARE(window->childCount(), 1 + BoardWindow::FareCells);
  QCOMPARE(window->child(0)->object(), board.stopNameDisplay());
  QCOMPARE(window->child(1)->object(), board.fareCell(1));
  QCOMPARE(window->child(40)->object(), board.fareCell(40));

  const QString sample =
      qEnvironmentVariable("SORATOBI_BUILD_DIR") + QStringLiteral("/data/sample");
  QVERIFY(QFile::exists(sample + QStringLiteral("/120.hy3")));
  sim.options().folders.fares = sample;
  ControlPanel &panel = sim.panel();
  // 系統 120, 区間 1 on the keypad, then Reset.
  for (int key : {10, 1, 2, 0, 11, 1})
    panel.pressKeypadKey(key);
  panel.resetFrom(1);
  QVERIFY2(messages.messages.isEmpty(), qPrintable(messages.texts().join('\n')));

  // The first stop: ticket 1 pays 170 yen, the other cells are unlit.
  QCOMPARE(nameOf(board.fareCell(1)), QStringLiteral("整理券 1 170円"));
  QCOMPARE(nameOf(board.fareCell(2)), QStringLiteral("整理券 2 表示なし"));
  QCOMPARE(nameOf(board.ticketNumberLabel(1)), QStringLiteral("１"));
  QCOMPARE(nameOf(board.stopNameDisplay()), QStringLiteral("駅"));

  // One stop on: the names follow.
  panel.stepForward();
  QCOMPARE(nameOf(board.fareCell(1)), QStringLiteral("整理券 1 190円"));
  QCOMPARE(nameOf(board.fareCell(2)), QStringLiteral("整理券 2 170円"));
  QCOMPARE(nameOf(board.stopNameDisplay()), QStringLiteral("ＪＲ駅北口"));
  sim.shutdown();
}

QTEST_MAIN(tst_BoardAccessibility)
#include "tst_BoardAccessibility.moc"
