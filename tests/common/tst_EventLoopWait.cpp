// The wait that holds the user interface: when it ends on its clock, and
// that nothing the user does during it changes anything.
#include "common/Clock.h"
#include "common/EventLoopWait.h"
#include "common/WaitTimer.h"
#include "tests/common/AtSpiAdaptor.h"
#include "tests/support/ManualClock.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QAccessibleValueInterface>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDialog>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QShortcut>
#include <QSignalSpy>
#include <QSlider>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>

#include <algorithm>
#include <functional>

using namespace soratobi;

namespace {

// A timer that fires after drift(ms) on a hand-moved clock; each shot goes
// through the event loop like a real one.
class DriftingTimer : public WaitTimer {
public:
  // The clock is kept by reference and must outlive the timer. drift gets the milliseconds asked
  // for and returns how far the clock really moves.
  DriftingTimer(ManualClock &clock, std::function<qint64(int)> drift)
      : clock_(clock), drift_(std::move(drift)) {}
  void singleShot(int ms, QObject *context, std::function<void()> timeout) override {
    ++shots;
    // No real time passes: the shot is queued for the next turn of the event loop, so a 20 s wait
    // runs at once. Qt drops the shot if context is destroyed first, but the lambda also uses this
    // timer, which must stay alive until then.
    QTimer::singleShot(0, context, [this, ms, timeout = std::move(timeout)] {
      // At least 1 ms passes per shot. For a 1 ms wait at half time, 1 * 50 / 100 is 0, and a
      // clock that stood still would keep the wait asking forever.
      clock_.advance(std::max<qint64>(1, drift_(ms)));
      timeout();
    });
  }
  int shots = 0;

private:
  ManualClock &clock_;
  std::function<qint64(int)> drift_;
};

// A window with one of each kind of control, counting what reaches them.
struct Controls : QWidget {
  // The layout hands the controls to this window as children, so they are deleted with it.
  Controls() {
    auto *l = new QVBoxLayout(this);
    l->addWidget(button = new QPushButton(QStringLiteral("押す")));
    l->addWidget(check = new QCheckBox(QStringLiteral("深夜")));
    l->addWidget(edit = new QLineEdit);
    l->addWidget(slider = new QSlider(Qt::Horizontal));
    l->addWidget(list = new QListWidget);
    list->addItems({QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2")});
    slider->setRange(0, 100);
    shortcut = new QShortcut(QKeySequence(Qt::Key_Right), this);
    // With the window context the Right key triggers the shortcut whichever child has the focus.
    shortcut->setContext(Qt::WindowShortcut);
    connect(shortcut, &QShortcut::activated, this, [this] { ++shortcuts; });
    connect(button, &QPushButton::clicked, this, [this] { ++clicks; });
    connect(check, &QCheckBox::toggled, this, [this] { ++handled; });
    connect(slider, &QSlider::valueChanged, this, [this] { ++handled; });
    connect(list, &QListWidget::itemSelectionChanged, this, [this] { ++handled; });
  }
  void closeEvent(QCloseEvent *e) override {
    ++closeRequests;
    // Refusing keeps the window open, so that later requests can be counted as well.
    e->ignore();
  }
  void paintEvent(QPaintEvent *) override { ++paints; }
  // What the user could have changed.
  QString state() const {
    // The counters are part of the text, so a control that is changed and set back, or a click
    // that leaves no visible trace, still makes the state differ.
    QStringList s{QString::number(clicks),
                  QString::number(shortcuts),
                  QString::number(handled),
                  check->isChecked() ? QStringLiteral("checked") : QStringLiteral("clear"),
                  edit->text(),
                  QString::number(slider->value())};
    for (const QListWidgetItem *i : list->selectedItems())
      s << i->text();
    return s.join(QLatin1Char('|'));
  }

  QPushButton *button;
  QCheckBox *check;
  QLineEdit *edit;
  QSlider *slider;
  QListWidget *list;
  QShortcut *shortcut;
  int clicks = 0;
  int shortcuts = 0;
  // Shared by the check box, the slider and the list: toggles, value changes and selection changes
  // all add to it.
  int handled = 0;
  int closeRequests = 0;
  int paints = 0;
};

QAccessibleInterface *accessible(QObject *o) { return QAccessible::queryAccessibleInterface(o); }

} // namespace

class tst_EventLoopWait : public QObject {
  Q_OBJECT
private slots:
  void endsWithinAFrameOfItsTime_data();
  void endsWithinAFrameOfItsTime();
  void untilEndsItEarly();
  void neverEndsEarlyOnTheRealClock();
  void inputDuringAWaitChangesNothing_data();
  void inputDuringAWaitChangesNothing();
  void closeDuringAWaitIsAskedOnceAfterIt();
  void windowsKeepPaintingDuringAWait();
  void aDialogOpenedDuringAWaitTakesItsKeys();
};

void tst_EventLoopWait::endsWithinAFrameOfItsTime_data() {
  QTest::addColumn<int>("ms");
  QTest::addColumn<int>("percent"); // the timer fires after ms * (100 + percent) / 100
  QTest::addColumn<int>("offset");  // and offset milliseconds more
  QTest::newRow("3 s, coarse timer 5 % early") << 3000 << -5 << 0;
  QTest::newRow("3 s, 1 ms early") << 3000 << 0 << -1;
  QTest::newRow("3 s, half the time") << 3000 << -50 << 0;
  QTest::newRow("3 s, on time") << 3000 << 0 << 0;
  QTest::newRow("3 s, 15 ms late") << 3000 << 0 << 15;
  QTest::newRow("1 ms, early") << 1 << -50 << 0;
  QTest::newRow("20 s, 5 % early") << 20000 << -5 << 0;
  // Offsets apply to each shot. If 1500 ms are asked for at once, the clock moves 1490, and the
  // missing 10 have to be asked for again.
  QTest::newRow("1.5 s scroll pause, 10 ms early") << 1500 << 0 << -10;
}

void tst_EventLoopWait::endsWithinAFrameOfItsTime() {
  QFETCH(int, ms);
  QFETCH(int, percent);
  QFETCH(int, offset);
  ManualClock clock;
  DriftingTimer timer(clock,
                      [&](int asked) { return qint64(asked) * (100 + percent) / 100 + offset; });
  EventLoopWait wait(&clock, &timer);
  // The clock is moved off zero after the wait is built, so a wait that measured from zero or from
  // its construction would end 777 ms too soon.
  clock.advance(777);
  const qint64 start = clock.elapsedMs();
  wait.wait(ms);
  const qint64 took = clock.elapsedMs() - start;
  // Ending early fails however small the gap; ending late is allowed up to 20 ms, which leaves
  // room for the row that fires 15 ms late.
  QVERIFY2(took >= ms && took <= ms + 20, qPrintable(QString::number(took)));
  QVERIFY(!wait.holdingInput());
}

void tst_EventLoopWait::untilEndsItEarly() {
  ManualClock clock;
  DriftingTimer timer(clock, [](int asked) { return qint64(asked); });
  EventLoopWait wait(&clock, &timer);
  int asked = 0;
  wait.wait(3000, [&] {
    // Counts the calls to show that the condition is asked repeatedly during the wait, not just
    // once.
    ++asked;
    return clock.elapsedMs() >= 1234;
  });
  QVERIFY(clock.elapsedMs() >= 1234);
  // The condition turns true at 1234 ms and may go unnoticed for at most one polling interval.
  QVERIFY(clock.elapsedMs() <= 1234 + EventLoopWait::PollMs);
  QVERIFY(asked > 1);
}

// Qt's own timer and clock: the wait never ends before its time.
void tst_EventLoopWait::neverEndsEarlyOnTheRealClock() {
  EventLoopWait wait;
  for (int ms : {1, 30, 45}) {
    QElapsedTimer t;
    // Started before the wait, so the measured time includes all of it and cannot come out shorter
    // than a correct wait.
    t.start();
    wait.wait(ms);
    QVERIFY(t.elapsed() >= ms);
  }
}

void tst_EventLoopWait::inputDuringAWaitChangesNothing_data() {
  QTest::addColumn<QString>("what");
  for (const char *what :
       {"click", "shortcut key", "typed text", "wheel on the slider", "arrow key on the slider",
        "click on the check box", "click in the list", "assistive press", "assistive toggle",
        "assistive value", "assistive selection"})
    QTest::newRow(what) << QString::fromLatin1(what);
}

void tst_EventLoopWait::inputDuringAWaitChangesNothing() {
  QFETCH(QString, what);
  Controls w;
  w.show();
  w.activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(&w));
  AtSpiAdaptor bridge;

  // Runs twice, first inside the wait and then after it. The assistive cases merely post a call to
  // the bridge, which runs it on a later turn of the event loop; the captured window is a local of
  // the test and still exists then.
  const std::function<void()> act = [&] {
    if (what == QLatin1String("click")) {
      QTest::mouseClick(w.button, Qt::LeftButton);
    } else if (what == QLatin1String("double click")) {
      QTest::mouseDClick(w.button, Qt::LeftButton);
    } else if (what == QLatin1String("shortcut key")) {
      QTest::keyClick(&w, Qt::Key_Right);
    } else if (what == QLatin1String("typed text")) {
      w.edit->setFocus();
      QTest::keyClicks(w.edit, QStringLiteral("12"));
    } else if (what == QLatin1String("wheel on the slider")) {
      // An angle delta of 120 is one notch of an ordinary wheel.
      QWheelEvent wheel(QPointF(5, 5), w.slider->mapToGlobal(QPointF(5, 5)), QPoint(),
                        QPoint(0, 120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
      QApplication::sendEvent(w.slider, &wheel);
    } else if (what == QLatin1String("arrow key on the slider")) {
      // Page Up moves the slider without touching the Right key, which belongs to the window's
      // shortcut.
      QTest::keyClick(w.slider, Qt::Key_PageUp);
    } else if (what == QLatin1String("click on the check box")) {
      // A check box reacts over its indicator and text, not over its whole stretched width, so the
      // click goes near the left edge instead of the centre.
      QTest::mouseClick(w.check, Qt::LeftButton, {}, QPoint(5, w.check->height() / 2));
    } else if (what == QLatin1String("click in the list")) {
      // Item views take mouse events on their viewport, and visualItemRect() is in the viewport's
      // coordinates.
      QTest::mouseClick(w.list->viewport(), Qt::LeftButton, {},
                        w.list->visualItemRect(w.list->item(1)).center());
    } else if (what == QLatin1String("assistive press")) {
      bridge.post([&] {
        accessible(w.button)->actionInterface()->doAction(
            QAccessibleActionInterface::pressAction());
      });
    } else if (what == QLatin1String("assistive toggle")) {
      bridge.post([&] {
        accessible(w.check)->actionInterface()->doAction(
            QAccessibleActionInterface::toggleAction());
      });
    } else if (what == QLatin1String("assistive value")) {
      bridge.post([&] { accessible(w.slider)->valueInterface()->setCurrentValue(40); });
    } else if (what == QLatin1String("assistive selection")) {
      bridge.post([&] {
        QAccessibleInterface *cell = accessible(w.list)->child(1);
        // A failed QVERIFY leaves this lambda alone, but it marks the test as failed.
        QVERIFY(cell);
        QVERIFY(cell->actionInterface());
        cell->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
      });
    }
  };

  ManualClock clock;
  // Each shot covers half of what was asked, so a wait that asks for its remaining time needs
  // several shots, and the input meets it between them.
  DriftingTimer timer(clock, [](int asked) { return qint64(asked) / 2; });
  EventLoopWait wait(&clock, &timer);
  const QString before = w.state();
  // Queued beforehand, because wait() does not return until it is over; its event loop then runs
  // the action.
  QTimer::singleShot(0, &w, act);
  wait.wait(3000);
  // An animated click ends a moment later, after the wait.
  QTRY_VERIFY(wait.idle());
  // Delivers what is still queued, so that input merely put off until after the wait would show up
  // in the comparison.
  QCoreApplication::processEvents();
  QCOMPARE(w.state(), before);

  // The same outside a wait does change something.
  act();
  // Shows that the action really works; otherwise a click that missed its control would pass the
  // check above. The state is polled because the assistive calls arrive through the event loop.
  QTRY_VERIFY(w.state() != before);
}

// A window manager's close request during the wait is asked once after it.
void tst_EventLoopWait::closeDuringAWaitIsAskedOnceAfterIt() {
  Controls w;
  w.show();
  QVERIFY(QTest::qWaitForWindowExposed(&w));
  ManualClock clock;
  DriftingTimer timer(clock, [](int asked) { return qint64(asked) / 2; });
  EventLoopWait wait(&clock, &timer);
  QTimer::singleShot(0, &w, [&] {
    // Two requests, so that the count of one below shows they are merged and not replayed one by
    // one.
    for (int i = 0; i < 2; ++i) {
      QCloseEvent close;
      // Sent to the native window's QWindow, which passes it on to the widget's closeEvent(). The
      // handle exists once the window has been shown.
      QCoreApplication::sendEvent(w.windowHandle(), &close);
    }
  });
  wait.wait(3000);
  // Nothing has reached the widget when wait() returns; the request follows on a later turn of the
  // event loop, hence the polling two lines down.
  QCOMPARE(w.closeRequests, 0);
  QVERIFY(w.isVisible());
  QTRY_COMPARE(w.closeRequests, 1);
  // One more turn, in which a second, unmerged request would arrive.
  QCoreApplication::processEvents();
  QCOMPARE(w.closeRequests, 1);

  // Outside a wait the request goes straight through.
  QCloseEvent close;
  QCoreApplication::sendEvent(w.windowHandle(), &close);
  QCOMPARE(w.closeRequests, 2);
}

void tst_EventLoopWait::windowsKeepPaintingDuringAWait() {
  Controls w;
  w.show();
  QVERIFY(QTest::qWaitForWindowExposed(&w));
  // Finishes the paints caused by showing the window, so that they are not mistaken for the one
  // asked for during the wait.
  QCoreApplication::processEvents();
  EventLoopWait wait;
  int paintsSeen = -1;
  const int before = w.paints;
  QTimer::singleShot(0, &w, [&] { w.update(); });
  wait.wait(200, [&] {
    // Recorded inside the condition, so a paint that came after the wait would not count. A value
    // of -1 means the condition was never asked.
    paintsSeen = w.paints;
    return w.paints > before;
  });
  QVERIFY(paintsSeen > before);
}

// A message that comes up during a wait can be answered: otherwise the
// wait could never end.
void tst_EventLoopWait::aDialogOpenedDuringAWaitTakesItsKeys() {
  Controls w;
  w.show();
  QVERIFY(QTest::qWaitForWindowExposed(&w));
  ManualClock clock;
  DriftingTimer timer(clock, [](int asked) { return qint64(asked) / 2; });
  EventLoopWait wait(&clock, &timer);
  int answer = -1;
  QTimer::singleShot(0, &w, [&] {
    // The box lives on the stack and is the context of both timers below, so the 3 s fallback is
    // cancelled once Esc has closed it.
    QDialog box(&w);
    box.setModal(true);
    QTimer::singleShot(0, &box, [&] {
      QVERIFY(QTest::qWaitForWindowExposed(&box));
      QTest::keyClick(&box, Qt::Key_Escape);
    });
    // Should Esc not reach it, the box goes away by itself.
    QTimer::singleShot(3000, &box, [&] { box.done(7); });
    // exec() runs a loop nested in the wait's own, so wait() cannot return before the box is
    // closed.
    answer = box.exec();
  });
  wait.wait(3000);
  // Rejected is what Esc gives; 7 would mean that the fallback closed the box, and -1 that exec()
  // never returned.
  QCOMPARE(answer, int(QDialog::Rejected));
}

// Creates a full QApplication, which the widgets and their events need.
QTEST_MAIN(tst_EventLoopWait)
#include "tst_EventLoopWait.moc"
