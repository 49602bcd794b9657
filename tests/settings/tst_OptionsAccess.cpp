// The options dialog through the accessibility bus: its page and sound-group
// buttons act as clicks, its colour buttons say what they colour.
#include "tests/support/RecordingMessageSink.h"
#include "tests/support/ScriptedPickers.h"

#include "common/MessageSink.h"
#include "settings/ColorButton.h"
#include "settings/OptionsDialog.h"
#include "tests/common/AccessibleAction.h"
#include "tests/support/OptionsParts.h"

#include <QAccessible>
#include <QApplication>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <functional>

using namespace soratobi;

namespace {

// The frame the user sees at a point of the dialog: the topmost of frames.
QWidget *frameAt(const QWidget *dialog, const QList<QGroupBox *> &frames, QPoint at) {
  // childAt gives the innermost visible widget at the point and respects which one lies on top, so
  // the first frame met on the way up through the parents is the one in front. Where no listed
  // frame lies, the result is null.
  for (QWidget *w = dialog->childAt(at); w; w = w->parentWidget())
    for (QGroupBox *f : frames)
      if (w == f)
        return f;
  return nullptr;
}

// A widget without an accessible interface gives an empty string, so the comparison in the test
// fails instead of the program crashing.
QString accessibleText(QWidget *w, QAccessible::Text t) {
  QAccessibleInterface *a = QAccessible::queryAccessibleInterface(w);
  return a ? a->text(t) : QString();
}

} // namespace

class tst_OptionsAccess : public QObject {
  Q_OBJECT
private slots:
  void init();
  void cleanup() { dialog_.reset(); }

  void pageButtonsTurnThePage_data();
  void pageButtonsTurnThePage();
  void soundGroupButtonsBringTheirGroup_data();
  void soundGroupButtonsBringTheirGroup();
  void colourButtonsSayWhatTheyColour_data();
  void colourButtonsSayWhatTheyColour();
  void arrowKeysTurnThePages_data();
  void arrowKeysTurnThePages();
  void tabStaysOnThePageInFront_data();
  void tabStaysOnThePageInFront();

private:
  RecordingMessageSink messages_;
  ScriptedPickers pickers_;
  Options model_;
  // Declared last and so destroyed first, since the dialog works with the messages, pickers and
  // model above.
  std::unique_ptr<OptionsDialog> dialog_;
};

void tst_OptionsAccess::init() {
  // Qt Test calls init before each data row. The model is reset before the dialog is built on it,
  // so no colour or page from the row before remains.
  model_ = Options();
  dialog_ = std::make_unique<OptionsDialog>(model_, messages_);
  dialog_->setPickers(pickers_);
  // The dialog has to be shown, because childAt skips hidden widgets and focus goes only to
  // visible ones.
  dialog_->show();
}

void tst_OptionsAccess::pageButtonsTurnThePage_data() {
  QTest::addColumn<int>("page");
  QTest::addColumn<QString>("action");
  for (int page = 0; page < OptionsDialog::PageCount; ++page) {
    const QByteArray n = QByteArray::number(page + 1);
    QTest::newRow("page " + n + " toggle") << page << QAccessibleActionInterface::toggleAction();
    QTest::newRow("page " + n + " press") << page << QAccessibleActionInterface::pressAction();
  }
}

void tst_OptionsAccess::pageButtonsTurnThePage() {
  QFETCH(int, page);
  QFETCH(QString, action);
  OptionsDialog &d = *dialog_;
  QList<QGroupBox *> pages;
  for (int i = 0; i < OptionsDialog::PageCount; ++i)
    pages << d.page(i);
  // The next page, going round at the end: for page 5, the last, (5 + 1) % 6 is 0.
  const int other = (page + 1) % OptionsDialog::PageCount;
  d.showPage(other);
  // geometry() is in the parent's coordinates, which are used here as the dialog's. The pages
  // share one place, so a single point serves to tell which of them is in front.
  const QPoint middle = d.page(page)->geometry().center();
  // Makes sure that the other page is in front first. Otherwise the last check could pass without
  // the action having done anything.
  QCOMPARE(frameAt(&d, pages, middle), d.page(other));

  QVERIFY(act(OptionsParts::pageButton(d, page), action));
  QCOMPARE(d.currentPage(), page);
  QVERIFY(OptionsParts::pageButton(d, page)->isChecked());
  QVERIFY(!OptionsParts::pageButton(d, other)->isChecked());
  QCOMPARE(frameAt(&d, pages, middle), d.page(page));
}

void tst_OptionsAccess::soundGroupButtonsBringTheirGroup_data() {
  QTest::addColumn<int>("group");
  QTest::addColumn<QString>("action");
  QTest::newRow("before an announcement, toggle")
      << 0 << QAccessibleActionInterface::toggleAction();
  QTest::newRow("before an announcement, press") << 0 << QAccessibleActionInterface::pressAction();
  QTest::newRow("stepping, toggle") << 1 << QAccessibleActionInterface::toggleAction();
}

void tst_OptionsAccess::soundGroupButtonsBringTheirGroup() {
  QFETCH(int, group);
  QFETCH(QString, action);
  OptionsDialog &d = *dialog_;
  d.showPage(4);
  // There are two groups, 0 and 1, so 1 - group is the one not under test.
  const int other = 1 - group;
  QTest::mouseClick(OptionsParts::soundTabButton(d, other), Qt::LeftButton);
  const QList<QGroupBox *> groups{OptionsParts::soundGroup(d, 0), OptionsParts::soundGroup(d, 1)};
  // A sound group lies deeper than the pages do, so its centre goes through global coordinates to
  // reach those of the dialog.
  const QPoint middle = d.mapFromGlobal(OptionsParts::soundGroup(d, group)->mapToGlobal(
      OptionsParts::soundGroup(d, group)->rect().center()));
  QCOMPARE(frameAt(&d, groups, middle), OptionsParts::soundGroup(d, other));

  QVERIFY(act(OptionsParts::soundTabButton(d, group), action));
  QVERIFY(OptionsParts::soundTabButton(d, group)->isChecked());
  QCOMPARE(frameAt(&d, groups, middle), OptionsParts::soundGroup(d, group));
}

void tst_OptionsAccess::colourButtonsSayWhatTheyColour_data() {
  // Each row stores a function and not a button, because the rows are made before init has built
  // the dialog whose button is wanted.
  QTest::addColumn<std::function<ColorButton *(const OptionsDialog &)>>("button");
  QTest::addColumn<QString>("name");
  QTest::addColumn<QString>("description"); // the start colour
  // The expected name is the group's title, one space and the button's own label, so the space at
  // the end of these strings counts.
  const QString numbers = QStringLiteral("整理券番号のバックライトカラー(文字色) ");
  const QString digits = QStringLiteral("デジタル部品の背景色と文字色 ");
  const QString stopName = QStringLiteral("停名の設定 ");
  const QString ticketColour = QStringLiteral("赤 205、緑 209、青 134");
  using Get = std::function<ColorButton *(const OptionsDialog &)>;
  QTest::newRow("ticket numbers OFF")
      << Get([](const OptionsDialog &d) { return OptionsParts::ticketNumberColorButton(d, 0); })
      << numbers + QStringLiteral("OFF") << ticketColour;
  QTest::newRow("ticket numbers ON1")
      << Get([](const OptionsDialog &d) { return OptionsParts::ticketNumberColorButton(d, 1); })
      << numbers + QStringLiteral("ON1") << ticketColour;
  QTest::newRow("ticket numbers ON2")
      << Get([](const OptionsDialog &d) { return OptionsParts::ticketNumberColorButton(d, 2); })
      << numbers + QStringLiteral("ON2") << ticketColour;
  QTest::newRow("digit background")
      << Get([](const OptionsDialog &d) { return OptionsParts::digitColorButton(d, 0); })
      << digits + QStringLiteral("背景色") << QStringLiteral("赤 128、緑 128、青 128");
  QTest::newRow("unlit segments") << Get([](const OptionsDialog &d) {
    return OptionsParts::digitColorButton(d, 1);
  }) << digits + QStringLiteral("未発光時の文字色")
                                  << QStringLiteral("赤 150、緑 150、青 150");
  QTest::newRow("lit digits") << Get([](const OptionsDialog &d) {
    return OptionsParts::digitColorButton(d, 2);
  }) << digits + QStringLiteral("発光時の文字色")
                              << QStringLiteral("赤 248、緑 210、青 114");
  QTest::newRow("stop-name background")
      << Get([](const OptionsDialog &d) { return OptionsParts::stopNameColorButton(d, 0); })
      << stopName + QStringLiteral("背景色") << QStringLiteral("赤 128、緑 128、青 128");
  QTest::newRow("stop-name text") << Get([](const OptionsDialog &d) {
    return OptionsParts::stopNameColorButton(d, 1);
  }) << stopName + QStringLiteral("文字色")
                                  << QStringLiteral("赤 255、緑 255、青 0");
}

void tst_OptionsAccess::colourButtonsSayWhatTheyColour() {
  QFETCH(std::function<ColorButton *(const OptionsDialog &)>, button);
  QFETCH(QString, name);
  QFETCH(QString, description);
  ColorButton *b = button(*dialog_);
  QCOMPARE(accessibleText(b, QAccessible::Name), name);
  QCOMPARE(accessibleText(b, QAccessible::Description), description);

  // A picked colour is told at once; pressing the button opens the picker.
  pickers_.colourChosen = true;
  pickers_.chosenColour = 0x00402010; // red 16, green 32, blue 64
  QVERIFY(act(b, QAccessibleActionInterface::pressAction()));
  // QTRY_COMPARE keeps the event loop running until the value arrives or the time is up, so the
  // picker need not have finished when the action returns.
  QTRY_COMPARE(b->value(), 0x00402010u);
  QCOMPARE(accessibleText(b, QAccessible::Description), QStringLiteral("赤 16、緑 32、青 64"));
}

void tst_OptionsAccess::arrowKeysTurnThePages_data() {
  QTest::addColumn<int>("from");
  QTest::addColumn<int>("key");
  QTest::addColumn<int>("to");
  QTest::newRow("down") << 1 << int(Qt::Key_Down) << 2;
  QTest::newRow("right") << 1 << int(Qt::Key_Right) << 2;
  QTest::newRow("up") << 1 << int(Qt::Key_Up) << 0;
  QTest::newRow("left") << 1 << int(Qt::Key_Left) << 0;
  // The way round in both directions: from 5 down to 0, and in the next row from 0 up to 5.
  QTest::newRow("down from the last, round to the first") << 5 << int(Qt::Key_Down) << 0;
  QTest::newRow("up from the first, round to the last") << 0 << int(Qt::Key_Up) << 5;
}

// The page buttons are one Tab stop, at the page in front; the arrow keys
// turn the pages.
void tst_OptionsAccess::arrowKeysTurnThePages() {
  QFETCH(int, from);
  QFETCH(int, key);
  QFETCH(int, to);
  OptionsDialog &d = *dialog_;
  // Key presses and focus are dependable only in the active window, so the test waits for
  // activation before it sends any.
  QApplication::setActiveWindow(&d);
  QVERIFY(QTest::qWaitForWindowActive(&d));
  d.showPage(from);
  // OK is the stop just before the page buttons in the Tab order. Starting there shows that Tab
  // lands on the button of the page in front, and Backtab at the end that one step leads out
  // again, past the other page buttons.
  OptionsParts::okButton(d)->setFocus(Qt::TabFocusReason);
  QTest::keyClick(OptionsParts::okButton(d), Qt::Key_Tab);
  QCOMPARE(QApplication::focusWidget(), OptionsParts::pageButton(d, from));
  QTest::keyClick(OptionsParts::pageButton(d, from), Qt::Key(key));
  QCOMPARE(d.currentPage(), to);
  // The page left behind must be hidden and not just covered, or Tab could still reach its
  // controls.
  QVERIFY(d.page(to)->isVisible() && !d.page(from)->isVisible());
  // Focus moves along with the page, so a further arrow key goes on from the new button.
  QCOMPARE(QApplication::focusWidget(), OptionsParts::pageButton(d, to));
  QTest::keyClick(OptionsParts::pageButton(d, to), Qt::Key_Backtab);
  QCOMPARE(QApplication::focusWidget(), OptionsParts::okButton(d));
}

void tst_OptionsAccess::tabStaysOnThePageInFront_data() {
  QTest::addColumn<int>("page");
  QTest::addColumn<int>("soundGroup"); // the sound page's group in front
  for (int page = 0; page < OptionsDialog::PageCount; ++page)
    QTest::newRow(QByteArray("page ") + QByteArray::number(page + 1)) << page << 1;
  // Page index 4 is the only one with sound groups, so it gets a second row. For the other pages
  // the group number has no effect.
  QTest::newRow("page 5, sounds before an announcement") << 4 << 0;
}

// Tab reaches only what can be seen: the page buttons, OK and the controls
// of the page in front (of its sound group in front), never those of the
// pages beneath.
void tst_OptionsAccess::tabStaysOnThePageInFront() {
  QFETCH(int, page);
  QFETCH(int, soundGroup);
  OptionsDialog &d = *dialog_;
  QApplication::setActiveWindow(&d);
  QVERIFY(QTest::qWaitForWindowActive(&d));
  d.showPage(page);
  if (page == 4)
    QTest::mouseClick(OptionsParts::soundTabButton(d, soundGroup), Qt::LeftButton);
  OptionsParts::pageButton(d, page)->setFocus(Qt::TabFocusReason);
  // The group that is not in front. It matters on page 4 alone, as the condition in the loop says.
  QWidget *hiddenGroup = OptionsParts::soundGroup(d, 1 - soundGroup);
  int onPage = 0;
  bool ok = false;
  // One round runs from the page button through the page's controls to OK and back. The limit of
  // 200 steps ends the test if focus never returns, and the comparison after the loop then fails.
  for (int step = 0; step < 200; ++step) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QWidget *w = QApplication::focusWidget();
    QVERIFY(w);
    if (w == OptionsParts::pageButton(d, page))
      break;
    // OK is noted and skipped, since it lies outside the page. It must be the last stop: any
    // control that follows it before the page button fails the check below.
    if (w == OptionsParts::okButton(d)) {
      ok = true;
      continue;
    }
    QVERIFY2(!ok, "OK comes after the page's controls");
    // This also catches the buttons of other pages, which must not be Tab stops of their own.
    QVERIFY2(d.page(page)->isAncestorOf(w), qPrintable(w->metaObject()->className()));
    QVERIFY2(page != 4 || !hiddenGroup->isAncestorOf(w), "a control of the sound group beneath");
    ++onPage;
  }
  QCOMPARE(QApplication::focusWidget(), OptionsParts::pageButton(d, page));
  QVERIFY(ok);
  // Without this, a page whose controls Tab never reaches would pass, as the round would consist
  // of OK and the page button.
  QVERIFY(onPage > 0);
}

QTEST_MAIN(tst_OptionsAccess)
#include "tst_OptionsAccess.moc"
