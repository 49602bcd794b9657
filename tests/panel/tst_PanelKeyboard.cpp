// Keyboard operation of the control panel, driven with real key presses on
// the panel window.
#include "panel/ControlPanel.h"
#include "tests/support/PanelParts.h"
#include "tests/support/SimulatorFixture.h"

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

using namespace soratobi;
using namespace soratobi::PanelParts;

// The data functions describe key presses as plain values and the test functions replay them on a
// panel built anew for each row. Two entry panels share the window, number 0 with the digit lists
// and number 1 with the keypad, and which of them is in front decides what Enter and the digit
// keys do.
class tst_PanelKeyboard : public QObject {
  Q_OBJECT
private slots:
  void init();
  void cleanup();
  void keysPressTheirButtons_data();
  void keysPressTheirButtons();
  void digitsOnlyWithTheKeypadInFront();
  void disabledButtonsStayUnpressed();
  void tooltipsNameTheKeys();
  void routeEnteredWithKeysOnly_data();
  void routeEnteredWithKeysOnly();
  void digitsAndBackspaceOnTheLists_data();
  void digitsAndBackspaceOnTheLists();

private:
  QPushButton *button(const QString &name) const;
  std::unique_ptr<SimulatorFixture> fixture_;
  // Borrowed from the simulator inside fixture_, so it is valid only between init() and cleanup().
  ControlPanel *panel_ = nullptr;
};

// Qt Test calls this before every data row, so no row sees digits or focus left by another. The
// window must be active before any key is sent, because focus and shortcuts depend on the active
// window; if the wait fails, the row is not run.
void tst_PanelKeyboard::init() {
  fixture_ = std::make_unique<SimulatorFixture>();
  panel_ = &fixture_->simulator.panel();
  panel_->show();
  panel_->activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(panel_));
  // A disabled button emits no clicked(), so the buttons whose keys are tested are switched on by
  // hand here. disabledButtonsStayUnpressed() turns one of them off again.
  panel_->stepBackButton()->setEnabled(true);
  panel_->stepForwardButton()->setEnabled(true);
  // In Qt a widget stays disabled as long as its parent is, so enabling a button has no effect
  // while a group around it is off.
  PanelParts::announcementGroup(*panel_)->setEnabled(true);
  for (QPushButton *b :
       {announceNextButton(*panel_), announceBackButton(*panel_), stopAnnouncementButton(*panel_)})
    b->setEnabled(true);
}

void tst_PanelKeyboard::cleanup() {
  // Cleared first, so that the pointer never outlives the panel it points to.
  panel_ = nullptr;
  fixture_.reset();
}

// Turns a name from the data table into a button of the current panel. The table holds names
// because Qt Test runs the data function before init(), when the row's panel does not exist yet.
QPushButton *tst_PanelKeyboard::button(const QString &name) const {
  if (name == QLatin1String("reset-lists"))
    return panel_->resetButton(0);
  if (name == QLatin1String("reset-keypad"))
    return panel_->resetButton(1);
  if (name == QLatin1String("forward"))
    return panel_->stepForwardButton();
  if (name == QLatin1String("back"))
    return panel_->stepBackButton();
  if (name == QLatin1String("announcement-next"))
    return announceNextButton(*panel_);
  if (name == QLatin1String("announcement-back"))
    return announceBackButton(*panel_);
  if (name == QLatin1String("announcement-stop"))
    return stopAnnouncementButton(*panel_);
  // What is left is a key number, such as "7" or "10". A misspelt name also ends here, and toInt()
  // makes it 0, the key for digit 0.
  return panel_->keypadKey(name.toInt());
}

void tst_PanelKeyboard::keysPressTheirButtons_data() {
  QTest::addColumn<int>("key");
  QTest::addColumn<bool>("keypadInFront");
  QTest::addColumn<QString>("pressed");
  // Enter appears twice because its target depends on the front panel: it presses reset button 0
  // for the lists and reset button 1 for the keypad.
  QTest::newRow("Enter, lists in front") << int(Qt::Key_Return) << false << "reset-lists";
  QTest::newRow("Enter, keypad in front") << int(Qt::Key_Return) << true << "reset-keypad";
  QTest::newRow("Right") << int(Qt::Key_Right) << false << "forward";
  QTest::newRow("Left") << int(Qt::Key_Left) << true << "back";
  QTest::newRow("Page Down") << int(Qt::Key_PageDown) << false << "announcement-next";
  QTest::newRow("Page Up") << int(Qt::Key_PageUp) << false << "announcement-back";
  QTest::newRow("Esc") << int(Qt::Key_Escape) << false << "announcement-stop";
  QTest::newRow("7 on the keypad") << int(Qt::Key_7) << true << "7";
  QTest::newRow("0 on the keypad") << int(Qt::Key_0) << true << "0";
  // The two keys after the digits have the numbers 10 and 11, so "/" must press key 10 and "*" key
  // 11.
  QTest::newRow("/ on the keypad") << int(Qt::Key_Slash) << true << "10";
  QTest::newRow("* on the keypad") << int(Qt::Key_Asterisk) << true << "11";
}

void tst_PanelKeyboard::keysPressTheirButtons() {
  QFETCH(int, key);
  QFETCH(bool, keypadInFront);
  QFETCH(QString, pressed);
  // Sending panel 0 to the back leaves panel 1, the keypad, in front. The next check confirms
  // this, so a wrong start is not mistaken for a wrong key.
  if (keypadInFront)
    panel_->sendEntryPanelBack(0);
  QCOMPARE(panel_->frontEntryPanel(), keypadInFront ? 1 : 0);
  QSignalSpy spy(button(pressed), &QPushButton::clicked);
  // The key goes to the panel window and not to the button, so the panel itself has to find the
  // button. A count of exactly one also catches a key that is handled twice.
  QTest::keyClick(panel_, Qt::Key(key));
  QCOMPARE(spy.count(), 1);
}

// The lists are in front at first, so 3 must not press the keypad key behind them. After the
// switch the same spy has to count one click.
void tst_PanelKeyboard::digitsOnlyWithTheKeypadInFront() {
  QSignalSpy spy(panel_->keypadKey(3), &QPushButton::clicked);
  QTest::keyClick(panel_, Qt::Key_3);
  QCOMPARE(spy.count(), 0);
  panel_->sendEntryPanelBack(0);
  // KeypadModifier marks the key as coming from the numeric block, which must work like the digit
  // row used in the table above.
  QTest::keyClick(panel_, Qt::Key_3, Qt::KeypadModifier);
  QCOMPARE(spy.count(), 1);
}

void tst_PanelKeyboard::disabledButtonsStayUnpressed() {
  panel_->stepForwardButton()->setEnabled(false);
  QSignalSpy spy(panel_->stepForwardButton(), &QPushButton::clicked);
  QTest::keyClick(panel_, Qt::Key_Right);
  QCOMPARE(spy.count(), 0);
}

void tst_PanelKeyboard::tooltipsNameTheKeys() {
  QVERIFY(panel_->stepForwardButton()->toolTip().contains(QStringLiteral("→")));
  QVERIFY(stopAnnouncementButton(*panel_)->toolTip().contains(QStringLiteral("Esc")));
  QVERIFY(panel_->keypadKey(5)->toolTip().contains(QStringLiteral("5")));
  QVERIFY(panel_->keypadKey(10)->toolTip().contains(QStringLiteral("/")));
  QVERIFY(panel_->keypadKey(11)->toolTip().contains(QStringLiteral("*")));
  // F2 switches in both directions, so both entry panels have to name it.
  QVERIFY(entryPanel(*panel_, 0)->toolTip().contains(QStringLiteral("F2")));
  QVERIFY(entryPanel(*panel_, 1)->toolTip().contains(QStringLiteral("F2")));
  QVERIFY(part(*panel_, QStringLiteral("keypadWindow"))->toolTip().contains(u"Backspace"));
}

// Keys as the test types them: digits, "/", "*", B Backspace, F F2, T Tab,
// S Space, E Enter.
void tst_PanelKeyboard::routeEnteredWithKeysOnly_data() {
  QTest::addColumn<QString>("keys");
  QTest::addColumn<int>("front");
  QTest::addColumn<QString>("route");
  QTest::addColumn<QString>("section");
  QTest::newRow("F2 brings the keypad, then route and section") << "F/120*7" << 1 << "120"
                                                                << "7";
  // After "/" the digits give 1239, Backspace leaves 123 and 0 makes 1230. After "*" 12 becomes 1
  // and then 15.
  QTest::newRow("Backspace takes a digit back") << "F/1239B0*12B5" << 1 << "1230"
                                                << "15";
  // Backspace comes twice before any key and once right after "/", each time with nothing to
  // delete. The 4 must still arrive as the route.
  QTest::newRow("Backspace on nothing typed") << "FBB/B4" << 1 << "4"
                                              << "";
  // The front panel goes 1, 0, 1, and the 3 is added to the 12 typed before the switch, giving
  // 123.
  QTest::newRow("F2 twice: the lists again, the keypad keeps its digits") << "F/12FF3" << 1 << "123"
                                                                          << "";
  // The second F2 puts the lists in front, so 2 and 3 do not reach the keypad and its route stays
  // at 1.
  QTest::newRow("digits do not type on the lists") << "F/1F23" << 0 << "1"
                                                   << "";
  // Tab from the keypad's first key (7): 8 9 4, Space presses 4.
  QTest::newRow("Tab and Space on the keypad keys") << "F/TTTS" << 1 << "4"
                                                    << "";
}

void tst_PanelKeyboard::routeEnteredWithKeysOnly() {
  QFETCH(QString, keys);
  for (QChar c : keys) {
    // Looked up anew for each character, since F2 and Tab can move the focus. Without a focus
    // widget the key goes to the panel window.
    QWidget *to = QApplication::focusWidget() ? QApplication::focusWidget() : panel_;
    if (c == u'F') {
      QTest::keyClick(to, Qt::Key_F2);
      // Gives Tab a known starting point, key 7, when the keypad has come to the front and nothing
      // has the focus. An existing focus is left alone.
      if (panel_->frontEntryPanel() == 1 && !QApplication::focusWidget())
        panel_->keypadKey(7)->setFocus(Qt::TabFocusReason);
    } else if (c == u'B') {
      QTest::keyClick(to, Qt::Key_Backspace);
    } else if (c == u'T') {
      QTest::keyClick(to, Qt::Key_Tab);
    } else if (c == u'S') {
      QTest::keyClick(to, Qt::Key_Space);
    } else if (c == u'E') {
      QTest::keyClick(to, Qt::Key_Return);
    } else {
      QTest::keyClicks(to, QString(c));
    }
  }
  QTEST(panel_->frontEntryPanel(), "front");
  QTEST(keypadText(*panel_, 0)->text(), "route");
  QTEST(keypadText(*panel_, 2)->text(), "section");
}

// On the lists, a digit key chooses that digit in the list with the focus
// and Backspace takes the choice back; the other lists stay as they are.
void tst_PanelKeyboard::digitsAndBackspaceOnTheLists_data() {
  QTest::addColumn<QString>("keys"); // digits, T Tab, B Backspace
  QTest::addColumn<QString>("route");
  QTest::addColumn<QString>("section");
  QTest::newRow("a digit in the focused list") << "7"
                                               << "17"
                                               << "";
  // A list holds one digit, so 4 replaces 7 and the route goes from 17 to 14, not to 174.
  QTest::newRow("the digit changed") << "74"
                                     << "14"
                                     << "";
  QTest::newRow("Backspace takes it back") << "7B"
                                           << "1"
                                           << "";
  // The 2 completes route 12, Tab moves on to the next list, and the 5 counts for the section.
  QTest::newRow("Tab to the section's first list") << "2T5"
                                                   << "12"
                                                   << "5";
  // Tab leads to a section list with nothing chosen, where Backspace must neither fail nor reach
  // back to the route's 1.
  QTest::newRow("Backspace on a list without a choice") << "TB"
                                                        << "1"
                                                        << "";
}

void tst_PanelKeyboard::digitsAndBackspaceOnTheLists() {
  QFETCH(QString, keys);
  // Row 1 of the first route list stands for digit 1, and the focus starts in list 4. The lists
  // between have no choice and add nothing, so typing 7 gives 17.
  routeDigitList(*panel_, 0)->setCurrentRow(1);
  routeDigitList(*panel_, 4)->setFocus(Qt::TabFocusReason);
  for (QChar c : keys) {
    QWidget *to = QApplication::focusWidget();
    if (c == u'T')
      QTest::keyClick(to, Qt::Key_Tab);
    else if (c == u'B')
      QTest::keyClick(to, Qt::Key_Backspace);
    else
      QTest::keyClicks(to, QString(c));
  }
  // Index 0 reads the entry made on the lists, not the one on the keypad.
  QTEST(panel_->routeEntry().routeEntered(0), "route");
  QTEST(panel_->routeEntry().sectionEntered(0), "section");
}

QTEST_MAIN(tst_PanelKeyboard)
#include "tst_PanelKeyboard.moc"
