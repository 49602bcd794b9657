// The announcement editor as the program opens it: from the panel's and the
// board's menus on the route entered, ▶ through the announcements as 送り
// plays, and what is saved taken up by the announcements.
#include "board/BoardWindow.h"
#include "common/Cp932.h"
#include "panel/ControlPanel.h"
#include "sound/AnnouncementEditor.h"
#include "sound/Announcements.h"
#include "tests/support/RecordingSoundPlayer.h"
#include "tests/support/RecordingSpeechEngine.h"
#include "tests/support/RouteFileWriter.h"
#include "tests/support/SimulatorFixture.h"
#include "trip/TripController.h"

#include <QAction>
#include <QFile>
#include <QItemSelectionModel>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include <memory>

using namespace soratobi;

namespace {

QByteArray tapeFile(const QStringList &lines) {
  return Cp932::encode(lines.join(QStringLiteral("\r\n")));
}

// The simulator with a speech engine that records, route 120 (three stops
// and three announcements) and route 7's announcements.
struct Rig {
  static SimulatorFixture::Setup setup(QStringList &spoken) {
    SimulatorFixture::Setup s;
    s.speech = [&spoken](SoundPlayer &) { return std::make_unique<RecordingSpeechEngine>(spoken); };
    return s;
  }
  Rig() {
    fixture.write(QStringLiteral("120.hy3"),
                  RouteFileWriter(RouteFileWriter::numberedStops(3)).bytes());
    fixture.write(
        QStringLiteral("120tp.csv"),
        tapeFile({QStringLiteral("ご乗車ありがとうございます,0,3"),
                  QStringLiteral("次は東町です,1,1"), QStringLiteral("次は終点です,1,2")}));
    fixture.write(QStringLiteral("7tp.csv"), tapeFile({QStringLiteral("七番,0,0")}));
    Options::Sounds &sounds = sim.options().sounds;
    sounds.chimeWhen = Options::Sounds::When::BySetting;
    sounds.chimeByFlag = {QStringLiteral("/c/one.wav"), QStringLiteral("/c/two.wav"),
                          QStringLiteral("/c/three.wav")};
    panel.loadOnFirstShow();
  }
  RecordingSpeechEngine &engine() { return dynamic_cast<RecordingSpeechEngine &>(*tape.engine()); }
  RecordingSoundPlayer &sound() { return fixture.soundAs<RecordingSoundPlayer>(); }
  // Enters route on the keypad (and Resets it with reset).
  void enter(const QString &route, bool reset) {
    if (panel.frontEntryPanel() != 1)
      panel.sendEntryPanelBack(0);
    panel.pressKeypadKey(10);
    for (QChar c : route)
      panel.pressKeypadKey(c.digitValue());
    if (!reset)
      return;
    panel.pressKeypadKey(11);
    panel.pressKeypadKey(1);
    panel.resetFrom(1);
  }
  bool chooseOnTheBoard(const QString &caption) {
    const std::unique_ptr<QMenu> menu = sim.board().buildMenu();
    for (QAction *a : menu->actions())
      if (a->text() == caption) {
        a->trigger();
        return true;
      }
    return false;
  }
  void selectRow(int row) {
    auto *table = editor()->findChild<QTableView *>(QStringLiteral("entries"));
    table->selectionModel()->setCurrentIndex(table->model()->index(row, 1),
                                             QItemSelectionModel::ClearAndSelect |
                                                 QItemSelectionModel::Rows);
  }
  QPushButton *button(const char *name) {
    return editor()->findChild<QPushButton *>(QLatin1String(name));
  }
  AnnouncementEditor *editor() { return sim.announcementEditor(); }

  QStringList spoken;
  SimulatorFixture fixture{setup(spoken)};
  Simulator &sim = fixture.simulator;
  ControlPanel &panel = sim.panel();
  Announcements &tape = sim.tape();
};

} // namespace

class tst_AnnouncementEditing : public QObject {
  Q_OBJECT
private slots:
  void opensTheRouteEntered_data();
  void opensTheRouteEntered();
  void playsAnEntryAsTheStepDoes();
  void savedChangesAreTakenUp_data();
  void savedChangesAreTakenUp();
};

// From the panel or the board, on the route entered, else the route loaded.
void tst_AnnouncementEditing::opensTheRouteEntered_data() {
  QTest::addColumn<bool>("fromTheBoard");
  QTest::addColumn<QString>("loaded"); // Reset first with this route, if any
  QTest::addColumn<QString>("entered");
  QTest::addColumn<QString>("file");
  QTest::addColumn<int>("entries");
  QTest::newRow("panel, entered") << false << QString() << "7"
                                  << "7tp.csv" << 1;
  QTest::newRow("board, entered") << true << QString() << "120"
                                  << "120tp.csv" << 3;
  QTest::newRow("board, another entered") << true << QStringLiteral("120") << "7"
                                          << "7tp.csv" << 1;
  QTest::newRow("no file yet") << false << QString() << "55"
                               << "55tp.csv" << 0;
}

void tst_AnnouncementEditing::opensTheRouteEntered() {
  QFETCH(bool, fromTheBoard);
  QFETCH(QString, loaded);
  QFETCH(QString, entered);
  QFETCH(QString, file);
  QFETCH(int, entries);
  Rig rig;
  if (!loaded.isEmpty())
    rig.enter(loaded, true);
  rig.enter(entered, false);
  if (fromTheBoard)
    QVERIFY(rig.chooseOnTheBoard(ControlPanel::EditAnnouncementsCaption));
  else
    rig.panel.editAnnouncements();
  QVERIFY(rig.editor());
  QVERIFY(rig.editor()->isVisible());
  QCOMPARE(rig.editor()->path(), rig.fixture.dir.filePath(file));
  QCOMPARE(rig.editor()->document().count(), entries);
  QVERIFY2(rig.fixture.messages.messages.isEmpty(),
           qPrintable(rig.fixture.messages.texts().join('\n')));
  rig.editor()->close();
}

// ▶ plays the chime of the entry's sound flag, then speaks its text; the
// entry chosen is made ready first, then the others.
void tst_AnnouncementEditing::playsAnEntryAsTheStepDoes() {
  Rig rig;
  rig.enter(QStringLiteral("120"), false);
  rig.panel.editAnnouncements();
  rig.selectRow(1);
  QCOMPARE(rig.engine().prepared.value(0), QStringLiteral("次は東町です"));
  QVERIFY(rig.engine().prepared.contains(QStringLiteral("次は終点です")));
  rig.sound().played.clear();
  rig.button("play")->click();
  QCOMPARE(rig.sound().played, QStringList{QStringLiteral("S3 one.wav wait")});
  QCOMPARE(rig.spoken, QStringList{QStringLiteral("次は東町です")});
  rig.selectRow(2);
  rig.button("play")->click();
  QCOMPARE(rig.sound().played.last(), QStringLiteral("S3 two.wav wait"));
  QCOMPARE(rig.spoken.last(), QStringLiteral("次は終点です"));
  rig.editor()->close();
}

// Saved for the route loaded while no speech plays, the announcements take
// the change at once, keeping the place the trip has reached; otherwise at
// the next Reset.
void tst_AnnouncementEditing::savedChangesAreTakenUp_data() {
  QTest::addColumn<QString>("edited");
  QTest::addColumn<bool>("speaking");
  QTest::addColumn<bool>("atOnce");
  QTest::newRow("route loaded, quiet") << "120" << false << true;
  QTest::newRow("route loaded, speaking") << "120" << true << false;
  QTest::newRow("another route") << "7" << false << false;
}

void tst_AnnouncementEditing::savedChangesAreTakenUp() {
  QFETCH(QString, edited);
  QFETCH(bool, speaking);
  QFETCH(bool, atOnce);
  Rig rig;
  rig.enter(QStringLiteral("120"), true);
  QCOMPARE(rig.tape.count(), 3);
  rig.panel.announceNext();
  rig.panel.announceNext();
  QCOMPARE(rig.tape.position(), 2);
  rig.engine().state = speaking ? SpeechEngine::State::Speaking : SpeechEngine::State::Idle;

  rig.enter(edited, false);
  rig.panel.editAnnouncements();
  QVERIFY(rig.editor());
  rig.selectRow(0);
  rig.button("add")->click();
  QVERIFY(rig.editor()->save());
  QCOMPARE(rig.tape.count(), atOnce ? 4 : 3);
  QCOMPARE(rig.tape.position(), 2);
  rig.editor()->close();

  // A Reset reads the file anew.
  rig.engine().state = SpeechEngine::State::Idle;
  rig.enter(edited, true);
  QCOMPARE(rig.tape.count(), edited == QLatin1String("120") ? 4 : 2);
}

QTEST_MAIN(tst_AnnouncementEditing)
#include "tst_AnnouncementEditing.moc"
