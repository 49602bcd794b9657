// The board as the driver meets it on the screen: the panel's keys drive
// the trip from whichever window shows the board (x1, enlarged, full
// screen), and a start with saved places shows the board at its own place
// from the first. One screen of 1920 x 1080.
#include "app/Simulator.h"
#include "board/BoardWindow.h"
#include "board/BoardZoom.h"
#include "board/BoardZoomWindow.h"
#include "panel/ControlPanel.h"
#include "route/RouteTable.h"
#include "tests/support/RecordingMessageSink.h"
#include "tests/support/RecordingSpeechEngine.h"
#include "tests/support/RouteFileWriter.h"
#include "tests/support/SimulatorFixture.h"
#include "trip/TripAction.h"

#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTest>

using namespace soratobi;

class tst_BoardOnScreen : public QObject {
  Q_OBJECT
private slots:
  void panelKeysDriveTheTripFromTheBoard_data();
  void panelKeysDriveTheTripFromTheBoard();
  void boardFirstShowsAtItsSavedPlace();
  void sampleBacklightsShowPicturesOfTheirOwn();
};

namespace {

// Where a window is each time it is shown and each time it moves while
// shown.
class PlaceLog : public QObject {
public:
  explicit PlaceLog(QWidget &window) : window_(window) { window.installEventFilter(this); }
  QList<QPoint> shownAt;

protected:
  bool eventFilter(QObject *watched, QEvent *event) override {
    if (watched == &window_ &&
        (event->type() == QEvent::Show || (event->type() == QEvent::Move && window_.isVisible())))
      shownAt << window_.pos();
    return QObject::eventFilter(watched, event);
  }

private:
  QWidget &window_;
};

} // namespace

void tst_BoardOnScreen::panelKeysDriveTheTripFromTheBoard_data() {
  QTest::addColumn<QString>("window");
  QTest::addColumn<int>("factor");
  QTest::addColumn<bool>("fullScreen");
  QTest::newRow("the panel itself") << "panel" << 1 << false;
  QTest::newRow("the board at x1") << "board" << 1 << false;
  QTest::newRow("the board at x2") << "board" << 2 << false;
  QTest::newRow("the board full screen") << "board" << 1 << true;
}

// The same keys do the same on the panel and on the board, whatever shows
// it: Enter resets, the arrows step, Page Down announces, Esc stops the
// announcement, Down chooses the next backlight.
void tst_BoardOnScreen::panelKeysDriveTheTripFromTheBoard() {
  QFETCH(QString, window);
  QFETCH(int, factor);
  QFETCH(bool, fullScreen);
  QStringList spoken;
  SimulatorFixture::Setup setup;
  setup.speech = [&spoken](SoundPlayer &) {
    return std::make_unique<RecordingSpeechEngine>(spoken);
  };
  SimulatorFixture fixture(std::move(setup));
  fixture.write(QStringLiteral("120.hy3"),
                RouteFileWriter(RouteFileWriter::numberedStops(20)).bytes());
  fixture.write(QStringLiteral("120tp.csv"), QByteArray("a,0,0\r\nb,0,0\r\n"));
  Simulator &sim = fixture.simulator;
  ControlPanel &panel = sim.panel();
  QStringList told;
  panel.loadOnFirstShow();
  panel.setActionObserver([&told](const TripAction &a) {
    QString text = TripAction::nameOf(a.kind);
    if (a.kind == TripAction::Kind::Backlight)
      text += QLatin1Char(' ') + TripAction::backlightName(a.backlight);
    told << text;
  });
  panel.move(1500, 850);
  panel.show();
  sim.board().move(40, 40);
  sim.board().show();
  sim.zoom().setFactor(factor);
  sim.zoom().setFullScreen(fullScreen);
  QWidget *shown = &panel;
  if (window == QLatin1String("board"))
    shown = sim.zoom().zoomWindow() ? static_cast<QWidget *>(sim.zoom().zoomWindow())
                                    : static_cast<QWidget *>(&sim.board());
  shown->activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(shown));
  panel.backlightButton(0)->setFocus();
  // 系統 120, 区間 1 on the keypad in front; on the panel, the focus on the
  // backlight buttons, where Up and Down work.
  panel.sendEntryPanelBack(0);
  for (int key : {10, 1, 2, 0, 11, 1})
    panel.pressKeypadKey(key);
  for (Qt::Key key : {Qt::Key_Return, Qt::Key_Right, Qt::Key_Right, Qt::Key_Left, Qt::Key_PageDown,
                      Qt::Key_Escape, Qt::Key_Down})
    QTest::keyClick(shown == &panel ? panel.focusWidget() : shown, key);
  QCOMPARE(told, QStringList({"reset", "step-forward", "step-forward", "step-back", "announce-next",
                              "announce-stop", "backlight on1"}));
  QCOMPARE(int(sim.route().currentStop), 1); // the second stop
  // Full screen is left by its own key, F11.
  QCOMPARE(sim.zoom().state().fullScreen, fullScreen);
  QVERIFY2(fixture.messages.messages.isEmpty(), qPrintable(fixture.messages.texts().join('\n')));
}

// A start over a settings file with the board's place: the board is shown
// there, never first at the top-left.
void tst_BoardOnScreen::boardFirstShowsAtItsSavedPlace() {
  const QString settings =
      QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("tst_board_place.in4"));
  QFile::remove(settings);
  RecordingMessageSink messages;
  const QPoint saved(640, 300);
  {
    Simulator first(QStringLiteral("tst_board_place"),
                    {.messages = &messages, .files = Simulator::Files{settings, QString()}});
    first.start();
    first.board().move(saved);
    first.shutdown();
  }
  Simulator sim(QStringLiteral("tst_board_place"),
                {.messages = &messages, .files = Simulator::Files{settings, QString()}});
  PlaceLog log(sim.board());
  sim.start();
  QVERIFY(QTest::qWaitForWindowExposed(&sim.board()));
  QCOMPARE(log.shownAt, QList<QPoint>{saved});
  sim.shutdown();
  QVERIFY2(messages.messages.isEmpty(), qPrintable(messages.texts().join('\n')));
  QFile::remove(settings);
}

// A first start with the bundled data: each backlight button shows the
// sample panel picture of its mode, and no two of them look alike.
void tst_BoardOnScreen::sampleBacklightsShowPicturesOfTheirOwn() {
  const QString data = qEnvironmentVariable("SORATOBI_BUILD_DIR") + QStringLiteral("/data");
  const QString settings =
      QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("tst_board_panels.in4"));
  QFile::remove(settings);
  RecordingMessageSink messages;
  Simulator sim(QStringLiteral("tst_board_panels"),
                {.messages = &messages, .files = Simulator::Files{settings, data}});
  sim.start();
  const QStringList files{QStringLiteral("panel-off.bmp"), QStringLiteral("panel-on1.bmp"),
                          QStringLiteral("panel-on2.bmp")};
  QList<QImage> shown;
  for (int mode = 0; mode < 3; ++mode) {
    // From another mode, so that each click changes the mode.
    sim.panel().backlightButton((mode + 1) % 3)->click();
    sim.panel().backlightButton(mode)->click();
    const QImage picture = sim.board().panelImage().convertToFormat(QImage::Format_RGB32);
    const QImage file(data + QStringLiteral("/sample/panels/") + files[mode]);
    QVERIFY2(!file.isNull(), qPrintable(files[mode]));
    QCOMPARE(picture, file.convertToFormat(QImage::Format_RGB32));
    shown << picture;
  }
  QVERIFY(shown[0] != shown[1]);
  QVERIFY(shown[1] != shown[2]);
  QVERIFY(shown[0] != shown[2]);
  sim.shutdown();
  QVERIFY2(messages.messages.isEmpty(), qPrintable(messages.texts().join('\n')));
  QFile::remove(settings);
}

QTEST_MAIN(tst_BoardOnScreen)
#include "tst_BoardOnScreen.moc"
