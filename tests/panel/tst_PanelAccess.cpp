// The control panel for a driver who works it without the mouse: actions
// through the accessibility bus do what a click does, and Tab walks the
// controls in the order they are laid out.
#include "board/BoardWindow.h"
#include "board/DigitCell.h"
#include "common/MessageSink.h"
#include "panel/ControlPanel.h"
#include "panel/ReverseScrollBar.h"
#include "panel/TicketPreview.h"
#include "settings/OptionsDialog.h"
#include "sound/SpeechAdjustDialog.h"
#include "tests/common/AccessibleAction.h"
#include "tests/support/OptionsParts.h"
#include "tests/support/PanelParts.h"
#include "tests/support/RecordingMessageSink.h"
#include "tests/support/RouteFileWriter.h"
#include "tests/support/SimulatorFixture.h"

#include <QAccessible>
#include <QAccessibleValueInterface>
#include <QApplication>
#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace soratobi;
using namespace soratobi::PanelParts;

namespace {

// A route file of count stops; stop i has ticket number i and fare
// 100 i + k in column k.
QByteArray routeFile(int count) {
  RouteFileWriter route{int16_t(count)};
  for (int i = 1; i <= count; ++i)
    route.stop(QStringLiteral("停留所%1").arg(i), int16_t(i), int16_t(100 * i));
  return route.bytes();
}

QByteArray bmp(QColor colour) {
  QImage image(40, 20, QImage::Format_RGB32);
  image.fill(colour);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "BMP");
  return bytes;
}

// The panel with the real board and options dialog around it, as the
// simulator joins them; each wait moves the clock on by its length.
struct Rig {
  Rig() {
    OptionsParts::folderBox(options, 0)->setText(dir.path());
    OptionsParts::folderBox(options, 1)->setText(dir.path());
    write(QStringLiteral("120.hy3"), routeFile(5));
  }
  static SimulatorFixture::Setup setup() {
    SimulatorFixture::Setup s;
    s.waitsMoveTheClock = true;
    return s;
  }
  QString write(const QString &name, const QByteArray &bytes) { return fixture.write(name, bytes); }
  void reset() {
    for (int key : {10, 1, 2, 0, 11, 1})
      panel.pressKeypadKey(key);
    panel.resetFrom(1);
  }
  QList<QVariant> cells() const {
    QList<QVariant> out;
    for (int i = 1; i <= 40; ++i)
      out << board.fareCell(i)->value();
    return out;
  }

  SimulatorFixture fixture{setup()};
  Simulator &sim = fixture.simulator;
  RecordingMessageSink &messages = fixture.messages;
  const QTemporaryDir &dir = fixture.dir;
  BoardWindow &board = sim.board();
  OptionsDialog &options = sim.optionsDialog();
  ControlPanel &panel = sim.panel();
};

QString nameOf(const QWidget *w) {
  if (!w)
    return QStringLiteral("(none)");
  const QString name = w->objectName();
  return QString::fromLatin1(w->metaObject()->className()) +
         (name.isEmpty() ? QString() : QLatin1Char(' ') + name) +
         QStringLiteral(" \"%1\"").arg(w->property("text").toString());
}

} // namespace

class tst_PanelAccess : public QObject {
  Q_OBJECT
private slots:
  void init() { rig_ = std::make_unique<Rig>(); }
  void cleanup() { rig_.reset(); }

  void displayClearActsAsAClick_data();
  void displayClearActsAsAClick();
  void backlightActsAsAClick_data();
  void backlightActsAsAClick();
  void previewOpenerActsAsAClick();
  void tabFollowsTheLayout_data();
  void tabFollowsTheLayout();
  void slidersReportTheValueShown_data();
  void slidersReportTheValueShown();
  void voiceSlidersAreNamedByTheirCaptions();
  void panelIsAWindow();

private:
  std::unique_ptr<Rig> rig_;
};

void tst_PanelAccess::displayClearActsAsAClick_data() {
  QTest::addColumn<QString>("action");
  QTest::newRow("toggle") << QAccessibleActionInterface::toggleAction();
  QTest::newRow("press") << QAccessibleActionInterface::pressAction();
}

void tst_PanelAccess::displayClearActsAsAClick() {
  QFETCH(QString, action);
  Rig &r = *rig_;
  r.reset();
  QVERIFY2(r.messages.messages.isEmpty(), qPrintable(r.messages.texts().join(u'\n')));
  const QList<QVariant> fares = r.cells();
  QCOMPARE(fares.first(), QVariant(int16_t(101)));

  QVERIFY(act(PanelParts::clearDisplayButton(r.panel), action));
  QTRY_VERIFY(PanelParts::clearDisplayButton(r.panel)->isChecked());
  QCOMPARE(r.cells(), QList<QVariant>(40, QVariant(QString())));
  QVERIFY(!entryPanel(r.panel, 1)->isEnabled());
  QVERIFY(!r.panel.stepForwardButton()->isEnabled());

  QVERIFY(act(PanelParts::clearDisplayButton(r.panel), action));
  QTRY_VERIFY(!PanelParts::clearDisplayButton(r.panel)->isChecked());
  QCOMPARE(r.cells(), fares);
  QVERIFY(entryPanel(r.panel, 1)->isEnabled());
}

void tst_PanelAccess::backlightActsAsAClick_data() {
  QTest::addColumn<int>("mode");
  QTest::addColumn<QString>("action");
  for (int mode = 0; mode < 3; ++mode) {
    const QByteArray name = QByteArrayLiteral("OFF ON1 ON2").split(' ').at(mode);
    QTest::newRow(name + " toggle") << mode << QAccessibleActionInterface::toggleAction();
    QTest::newRow(name + " press") << mode << QAccessibleActionInterface::pressAction();
  }
}

// OFF keeps the built-in panel; ON1 and ON2 have pictures of their own.
void tst_PanelAccess::backlightActsAsAClick() {
  QFETCH(int, mode);
  QFETCH(QString, action);
  Rig &r = *rig_;
  OptionsDialog &o = r.options;
  OptionsParts::perModePicturesButton(o)->setChecked(true);
  OptionsParts::userPictureButton(o, 1)->setChecked(true);
  OptionsParts::pictureFileBox(o, 1)->setText(r.write(QStringLiteral("on1.bmp"), bmp(Qt::red)));
  OptionsParts::userPictureButton(o, 2)->setChecked(true);
  OptionsParts::pictureFileBox(o, 2)->setText(r.write(QStringLiteral("on2.bmp"), bmp(Qt::blue)));
  const QColor expected[3] = {QColor(), Qt::red, Qt::blue};

  // Start from another mode, chosen by a click.
  const int other = (mode + 1) % 3;
  QTest::mouseClick(r.panel.backlightButton(other), Qt::LeftButton);
  QVERIFY(r.panel.backlightButton(other)->isChecked());
  const QImage before = r.board.panelImage();

  QVERIFY(act(r.panel.backlightButton(mode), action));
  QTRY_VERIFY(r.panel.backlightButton(mode)->isChecked());
  QVERIFY(!r.panel.backlightButton(other)->isChecked());
  const QImage now = r.board.panelImage();
  QVERIFY(now != before);
  if (expected[mode].isValid())
    QCOMPARE(now.pixelColor(5, 5), expected[mode]);
  else
    QCOMPARE(now, r.board.builtInPicture(0));
  QVERIFY(r.messages.messages.isEmpty());
}

// ">>" opens the preview beside the panel and "<<" closes it again; the
// preview's controls exist for the user only while it is open.
void tst_PanelAccess::previewOpenerActsAsAClick() {
  ControlPanel &p = rig_->panel;
  p.show();
  QVERIFY(!p.companyList()->isVisible());
  QVERIFY(act(previewOpener(p), QAccessibleActionInterface::pressAction()));
  QVERIFY(previewOpener(p)->isChecked());
  QCOMPARE(p.width(), ControlPanel::ClientWidthOpen);
  QVERIFY(p.companyList()->isVisible() && p.ticketPreview()->isVisible());
  QCOMPARE(previewOpener(p)->text(), QStringLiteral("<<"));
  QVERIFY(act(previewOpener(p), QAccessibleActionInterface::toggleAction()));
  QCOMPARE(p.width(), ControlPanel::ClientWidth);
  QVERIFY(!p.companyList()->isVisible() && !p.ticketPreview()->isVisible());
}

void tst_PanelAccess::tabFollowsTheLayout_data() {
  QTest::addColumn<bool>("afterReset");
  QTest::addColumn<bool>("previewOpen");
  QTest::addColumn<int>("backlight");
  QTest::newRow("first start: lists in front, trip controls disabled") << false << false << 0;
  QTest::newRow("after a Reset on the keypad, preview open") << true << true << 2;
  QTest::newRow("after a Reset on the keypad, preview closed") << true << false << 1;
}

void tst_PanelAccess::tabFollowsTheLayout() {
  QFETCH(bool, afterReset);
  QFETCH(bool, previewOpen);
  QFETCH(int, backlight);
  Rig &r = *rig_;
  ControlPanel &p = r.panel;
  // Shown first: its load sets the announcement group by the speech there
  // is (none here), before the group is enabled below.
  p.show();
  p.backlightButton(backlight)->click();
  QList<QWidget *> expected;
  if (afterReset) {
    p.sendEntryPanelBack(0); // the keypad to the front
    r.reset();
    // With speech, the announcement buttons are usable.
    PanelParts::announcementGroup(p)->setEnabled(true);
    for (QPushButton *b : {announceBackButton(p), announceNextButton(p), stopAnnouncementButton(p),
                           adjustVoiceButton(p)})
      b->setEnabled(true);
    // The keys row by row as they are laid out, 系統 and 区間 after the 0.
    for (int key : {7, 8, 9, 4, 5, 6, 1, 2, 3, 0, 10, 11})
      expected << p.keypadKey(key);
    expected << p.resetButton(1) << PanelParts::clearDisplayButton(p) << p.stepBackButton()
             << p.stepForwardButton() << announceBackButton(p) << announceNextButton(p)
             << stopAnnouncementButton(p) << adjustVoiceButton(p);
  } else {
    for (int i = 0; i < 5; ++i)
      expected << routeDigitList(p, i);
    for (int i = 0; i < 3; ++i)
      expected << sectionDigitList(p, i);
    expected << p.resetButton(0);
  }
  // The backlight buttons are one stop, at the mode chosen; the arrow keys
  // move within them.
  expected << p.backlightButton(backlight) << PanelParts::scrollSlider(p, 0)->bar()
           << PanelParts::scrollSlider(p, 1)->bar() << PanelParts::lateNightBox(p)
           << settingsButton(p) << versionButton(p) << previewOpener(p);
  previewOpener(p)->setChecked(previewOpen);
  if (previewOpen)
    expected << p.companyList();

  p.show();
  QApplication::setActiveWindow(&p);
  QVERIFY(QTest::qWaitForWindowActive(&p));
  // Each control by its place in the expected order, and what it is.
  auto where = [&expected](const QWidget *w) {
    return QString::number(expected.indexOf(w)) + QLatin1Char(' ') + nameOf(w);
  };
  QStringList wanted;
  for (const QWidget *w : expected)
    wanted << where(w);
  expected.first()->setFocus(Qt::TabFocusReason);
  QStringList walked{where(QApplication::focusWidget())};
  for (qsizetype i = 1; i < expected.size(); ++i) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    walked << where(QApplication::focusWidget());
  }
  QCOMPARE(walked, wanted);
  // Round again to the first, and back.
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  QCOMPARE(where(QApplication::focusWidget()), wanted.first());
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
  QCOMPARE(where(QApplication::focusWidget()), wanted.last());

  // Down and Up choose the next and the previous mode, round the group.
  p.backlightButton(backlight)->setFocus(Qt::TabFocusReason);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
  const int next = (backlight + 1) % 3;
  QVERIFY(p.backlightButton(next)->isChecked());
  QCOMPARE(QApplication::focusWidget(), p.backlightButton(next));
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
  QVERIFY(p.backlightButton(backlight)->isChecked());
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  QCOMPARE(QApplication::focusWidget(), PanelParts::scrollSlider(p, 0)->bar());

  // The sliders are named by their captions; Up raises the value.
  for (int i = 0; i < 2; ++i) {
    QAccessibleInterface *a =
        QAccessible::queryAccessibleInterface(PanelParts::scrollSlider(p, i)->bar());
    QCOMPARE(a->text(QAccessible::Name), scrollCaption(p, i)->text());
  }
  const int speed = PanelParts::scrollSlider(p, 0)->value();
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
  QCOMPARE(PanelParts::scrollSlider(p, 0)->value(), speed + 1);
  QCOMPARE(scrollValue(p, 0)->text(), QString::number(speed + 1));
}

void tst_PanelAccess::slidersReportTheValueShown_data() {
  QTest::addColumn<int>("slider");
  QTest::addColumn<int>("value");
  QTest::addColumn<int>("lowest");
  QTest::addColumn<int>("highest");
  QTest::newRow("speed, fastest") << 0 << 1 << 1 << 2000;
  QTest::newRow("speed 5") << 0 << 5 << 1 << 2000;
  QTest::newRow("speed, slowest") << 0 << 2000 << 1 << 2000;
  QTest::newRow("wait 0") << 1 << 0 << 0 << 3000;
  QTest::newRow("wait 1500") << 1 << 1500 << 0 << 3000;
}

// Assistive technology reads the value beside the slider, positive, and
// sets it the same way.
void tst_PanelAccess::slidersReportTheValueShown() {
  QFETCH(int, slider);
  QFETCH(int, value);
  ControlPanel &p = rig_->panel;
  ReverseScrollBar *s = PanelParts::scrollSlider(p, slider);
  s->setValue(value);
  QAccessibleInterface *a = QAccessible::queryAccessibleInterface(s->bar());
  QVERIFY(a);
  QAccessibleValueInterface *v = a->valueInterface();
  QVERIFY(v);
  QCOMPARE(v->currentValue().toInt(), value);
  QTEST(v->minimumValue().toInt(), "lowest");
  QTEST(v->maximumValue().toInt(), "highest");
  QCOMPARE(a->text(QAccessible::Value), scrollValue(p, slider)->text());
  QCOMPARE(a->text(QAccessible::Name), scrollCaption(p, slider)->text());

  v->setCurrentValue(value == 1500 ? 20 : 1000);
  QCOMPARE(s->value(), value == 1500 ? 20 : 1000);
  QCOMPARE(scrollValue(p, slider)->text(), QString::number(s->value()));
}

// The voice adjustment's three sliders carry the captions beside them.
void tst_PanelAccess::voiceSlidersAreNamedByTheirCaptions() {
  SpeechAdjustDialog dialog{SpeechSettings{}};
  QStringList names;
  for (QSlider *s : dialog.findChildren<QSlider *>())
    names << QAccessible::queryAccessibleInterface(s)->text(QAccessible::Name);
  QCOMPARE(names, QStringList({"話す速さ", "声の高さ", "音量"}));
}

void tst_PanelAccess::panelIsAWindow() {
  ControlPanel &p = rig_->panel;
  p.show();
  QAccessibleInterface *a = QAccessible::queryAccessibleInterface(&p);
  QCOMPARE(a->role(), QAccessible::Window);
  QCOMPARE(a->text(QAccessible::Name), QStringLiteral("集中操作盤"));
}

QTEST_MAIN(tst_PanelAccess)
#include "tst_PanelAccess.moc"
