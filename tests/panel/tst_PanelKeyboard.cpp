// Keyboard operation of the control panel, driven with real key presses on
// the panel window.
#include "panel/ControlPanel.h"
#include "tests/support/SimulatorFixture.h"

#include <QApplication>
#include <QGroupBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

using namespace soratobi;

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

private:
  QPushButton *button(const QString &name) const;
  std::unique_ptr<SimulatorFixture> fixture_;
  ControlPanel *panel_ = nullptr;
};

void tst_PanelKeyboard::init() {
  fixture_ = std::make_unique<SimulatorFixture>();
  panel_ = &fixture_->simulator.panel();
  panel_->show();
  panel_->activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(panel_));
  panel_->stepBackButton()->setEnabled(true);
  panel_->stepForwardButton()->setEnabled(true);
  panel_->announcementGroup()->setEnabled(true);
  for (QPushButton *b : {panel_->announceNextButton(), panel_->announceBackButton(),
                         panel_->stopAnnouncementButton()})
    b->setEnabled(true);
}

void tst_PanelKeyboard::cleanup() {
  panel_ = nullptr;
  fixture_.reset();
}

QPushButton *tst_PanelKeyboard::button(const QString &name) const {
  if (name == QLatin1String("reset-lists"))
    return panel_->resetButton(0);
  if (name == QLatin1String("reset-keypad"))
    return panel_->resetButton(1);
  if (name == QLatin1String("forward"))
    return panel_->stepForwardButton();
  if (name == QLatin1String("back"))
    return panel_->stepBackButton();
  if (name == QLatin1String("tape-next"))
    return panel_->announceNextButton();
  if (name == QLatin1String("tape-back"))
    return panel_->announceBackButton();
  if (name == QLatin1String("tape-stop"))
    return panel_->stopAnnouncementButton();
  return panel_->keypadKey(name.toInt());
}

void tst_PanelKeyboard::keysPressTheirButtons_data() {
  QTest::addColumn<int>("key");
  QTest::addColumn<bool>("keypadInFront");
  QTest::addColumn<QString>("pressed");
  QTest::newRow("Enter, lists in front") << int(Qt::Key_Return) << false << "reset-lists";
  QTest::newRow("Enter, keypad in front") << int(Qt::Key_Return) << true << "reset-keypad";
  QTest::newRow("Right") << int(Qt::Key_Right) << false << "forward";
  QTest::newRow("Left") << int(Qt::Key_Left) << true << "back";
  QTest::newRow("Page Down") << int(Qt::Key_PageDown) << false << "tape-next";
  QTest::newRow("Page Up") << int(Qt::Key_PageUp) << false << "tape-back";
  QTest::newRow("Esc") << int(Qt::Key_Escape) << false << "tape-stop";
  QTest::newRow("7 on the keypad") << int(Qt::Key_7) << true << "7";
  QTest::newRow("0 on the keypad") << int(Qt::Key_0) << true << "0";
}

void tst_PanelKeyboard::keysPressTheirButtons() {
  QFETCH(int, key);
  QFETCH(bool, keypadInFront);
  QFETCH(QString, pressed);
  if (keypadInFront)
    panel_->sendEntryPanelBack(0);
  QCOMPARE(panel_->frontEntryPanel(), keypadInFront ? 1 : 0);
  QSignalSpy spy(button(pressed), &QPushButton::clicked);
  QTest::keyClick(panel_, Qt::Key(key));
  QCOMPARE(spy.count(), 1);
}

void tst_PanelKeyboard::digitsOnlyWithTheKeypadInFront() {
  QSignalSpy spy(panel_->keypadKey(3), &QPushButton::clicked);
  QTest::keyClick(panel_, Qt::Key_3);
  QCOMPARE(spy.count(), 0);
  panel_->sendEntryPanelBack(0);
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
  QVERIFY(panel_->stopAnnouncementButton()->toolTip().contains(QStringLiteral("Esc")));
  QVERIFY(panel_->keypadKey(5)->toolTip().contains(QStringLiteral("5")));
}

QTEST_MAIN(tst_PanelKeyboard)
#include "tst_PanelKeyboard.moc"
