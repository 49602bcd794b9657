// Trips without a window: the controller on recording doubles of the fare
// board, the panel and the sound player, with the real route table and
// announcements. A trip is a route file, the presses of the driver and what
// the board shows after each press, the sounds played and the messages told.
#include "trip/TripController.h"

#include "common/Cp932.h"
#include "options/Options.h"
#include "route/RouteTable.h"
#include "sound/AnnouncementData.h"
#include "sound/AnnouncementOptions.h"
#include "sound/Announcements.h"
#include "tests/support/InstantWait.h"
#include "tests/support/ManualClock.h"
#include "tests/support/RecordingFareBoard.h"
#include "tests/support/RecordingMessageSink.h"
#include "tests/support/RecordingSoundPlayer.h"
#include "tests/support/RecordingSpeechEngine.h"
#include "tests/support/RecordingTripPanel.h"
#include "tests/support/ResetFailures.h"
#include "tests/support/RouteFileWriter.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace soratobi;

namespace {

using Sounds = Options::Sounds;

// The controller with everything it works on. The options name every sound
// (the recording player needs no file), the folders are a fresh folder and
// the ticket preview prints the day's date.
struct Trip {
  Trip() {
    options.folders.fares = dir.path();
    options.folders.announcements = dir.path();
    options.sounds.routeSet = QStringLiteral("/sounds/route-set.wav");
    options.sounds.reset = QStringLiteral("/sounds/reset.wav");
    options.sounds.stepWhen = Sounds::When::Always;
    options.sounds.stepTiming = Sounds::Timing::DoNotWait;
    options.sounds.step = QStringLiteral("/sounds/step.wav");
    options.sounds.stepByColumn = {QStringLiteral("/sounds/one.wav"),
                                   QStringLiteral("/sounds/two.wav"),
                                   QStringLiteral("/sounds/three.wav")};
    options.ticketPreview.date = Options::TicketPreview::Date::System;
    options.ticketPreview.fixedDate = QStringLiteral("2008/01/14");
    chimes.alwaysChime = QStringLiteral("/sounds/chime.wav");
    chimes.flagChimes = {QStringLiteral("/sounds/flag1.wav"), QStringLiteral("/sounds/flag2.wav"),
                         QStringLiteral("/sounds/flag3.wav")};
    announcements.initSpeech();
  }

  void writeRoute(const QString &routeNo, const QList<RouteStop> &stops) {
    QVERIFY(!RouteFileWriter(stops).write(dir.path(), routeNo + QStringLiteral(".hy3")).isEmpty());
  }
  void writeAnnouncements(const QString &routeNo, const QString &lines) {
    QFile f(dir.filePath(routeNo + QStringLiteral("tp.csv")));
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(Cp932::encode(lines));
  }

  // Presses, separated by spaces: "reset:ROUTE/SECTION", ">" forward, "<"
  // back, "next" and "back" (announcements), "clear" and "release" (the
  // display clear), "night" and "day" (the late-night fare). Returns what
  // the board shows after each press.
  QStringList press(const QString &presses) {
    QStringList shown;
    for (const QString &p : presses.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
      if (p.startsWith(QLatin1String("reset:"))) {
        const QStringList entry = p.mid(6).split(QLatin1Char('/'));
        trip.reset(entry.value(0), entry.value(1));
      } else if (p == QLatin1String(">")) {
        trip.stepForward();
      } else if (p == QLatin1String("<")) {
        trip.stepBack();
      } else if (p == QLatin1String("next")) {
        trip.announceNext();
      } else if (p == QLatin1String("back")) {
        trip.announceBack();
      } else if (p == QLatin1String("clear")) {
        trip.setDisplayCleared(true);
      } else if (p == QLatin1String("release")) {
        trip.setDisplayCleared(false);
      } else if (p == QLatin1String("night")) {
        trip.setLateNight(true);
      } else if (p == QLatin1String("day")) {
        trip.setLateNight(false);
      } else {
        qFatal("unknown press %s", qPrintable(p));
      }
      shown << board.shown();
    }
    return shown;
  }

  QTemporaryDir dir;
  Options options;
  AnnouncementOptions chimes;
  RouteTable route;
  RecordingFareBoard board;
  RecordingTripPanel panel;
  RecordingSoundPlayer sound;
  RecordingMessageSink messages;
  ManualClock clock{QDateTime(QDate(2007, 12, 19), QTime(9, 0))};
  InstantWait wait{&clock};
  AnnouncementData announcementData;
  QStringList spoken;
  Announcements announcements{announcementData, sound, [this] { return chimes; },
                              [this] { return std::make_unique<RecordingSpeechEngine>(spoken); },
                              [] { return QStringLiteral("Linux"); }};
  TripController trip{
      {route, board, panel, options, wait, clock, messages, &sound, &announcements}};
};

// Stop i of these routes is "停留所i" with fares 10 i + k in cell k.
QList<RouteStop> numbered(int count) { return RouteFileWriter::numberedStops(count); }

const QString overflowText = QStringLiteral("オーバーフローしました。");

} // namespace

Q_DECLARE_METATYPE(soratobi::Options::Sounds::When)
Q_DECLARE_METATYPE(soratobi::Options::Sounds::Timing)
Q_DECLARE_METATYPE(soratobi::Options::TicketPreview::Date)

class tst_TripController : public QObject {
  Q_OBJECT
private slots:
  void init() { trip_ = std::make_unique<Trip>(); }
  void cleanup() { trip_.reset(); }

  void trips_data();
  void trips();
  void resetRunsTheLampTestFirst();
  void resetDuringTheLampTestIsDropped();
  void resetFailuresKeepTheTrip_data();
  void resetFailuresKeepTheTrip();
  void routeBeyondTheTableStepsOnlyThroughStoredEntries();
  void routeCutShortIsToldOnce();
  void folderEndings_data();
  void folderEndings();
  void stepSounds_data();
  void stepSounds();
  void announcementChimesAndVoice();
  void displayClearLocksThePanel();
  void lateNightOverflowIsToldAndTheTripGoesOn();
  void informationDigits();
  void ticketPreview_data();
  void ticketPreview();
  void entrySounds();
  void restartStopName();

private:
  std::unique_ptr<Trip> trip_;
};

void tst_TripController::trips_data() {
  QTest::addColumn<int>("stops");             // of route 120, numbered
  QTest::addColumn<QString>("announcements"); // 120tp.csv, empty: none
  QTest::addColumn<QString>("presses");
  QTest::addColumn<QStringList>("shown"); // after each press
  QTest::addColumn<QStringList>("sounds");
  QTest::addColumn<QStringList>("spoken");

  const QString none;
  QTest::newRow("reset and steps")
      << 5 << none << "reset:120/1 > > <"
      << QStringList{"停留所1 | 11 12 13 14", "停留所2 | 21 22 23 24", "停留所3 | 31 32 33 34",
                     "停留所2 | 21 22 23 24"}
      << QStringList{"S1 route-set.wav", "S2 step.wav", "S2 step.wav", "S2 step.wav"}
      << QStringList{};
  QTest::newRow("a section writes the fares from its own cell")
      << 5 << none << "reset:00120/003 >"
      << QStringList{"停留所3 | 0 0 33 34", "停留所4 | 0 0 43 44"}
      << QStringList{"S1 route-set.wav", "S2 step.wav"} << QStringList{};
  QTest::newRow("no step beyond either end, and no sound")
      << 3 << none << "reset:120/2 > > < < <"
      << QStringList{"停留所2 | 0 22 23 24", "停留所3 | 0 32 33 34", "停留所3 | 0 32 33 34",
                     "停留所2 | 0 22 23 24", "停留所1 | 0 12 13 14", "停留所1 | 0 12 13 14"}
      << QStringList{"S1 route-set.wav", "S2 step.wav", "S2 step.wav", "S2 step.wav"}
      << QStringList{};
  QTest::newRow("late-night fares from the next update on")
      << 3 << none << "reset:120/1 night > day <"
      << QStringList{"停留所1 | 11 12 13 14", "停留所1 | 11 12 13 14", "停留所2 | 42 44 46 48",
                     "停留所2 | 42 44 46 48", "停留所1 | 11 12 13 14"}
      << QStringList{"S1 route-set.wav", "S2 step.wav", "S2 step.wav"} << QStringList{};
  QTest::newRow("display clear and release")
      << 5 << none
      << "reset:120/2 > clear release"
      // Released, the stop comes back; the cells below the section stay blank.
      << QStringList{"停留所2 | 0 22 23 24", "停留所3 | 0 32 33 34", " |    ",
                     "停留所3 |  32 33 34"}
      << QStringList{"S1 route-set.wav", "S2 step.wav"} << QStringList{};
  QTest::newRow("linked announcements step the board")
      << 5 << "一,1,0\r\n二,0,0\r\n三,1,0\r\n"
      << "reset:120/1 next next next next back back"
      << QStringList{"停留所1 | 11 12 13 14", "停留所2 | 21 22 23 24", "停留所2 | 21 22 23 24",
                     "停留所3 | 31 32 33 34",
                     // Past the last announcement: no voice, but it is still linked.
                     "停留所4 | 41 42 43 44", "停留所4 | 41 42 43 44", "停留所3 | 31 32 33 34"}
      << QStringList{"S1 route-set.wav",  "S3 chime.wav wait", "S2 step.wav", "S3 chime.wav wait",
                     "S3 chime.wav wait", "S2 step.wav",       "S2 step.wav", "S2 step.wav"}
      << QStringList{"一", "二", "三", "二", "一"};
  QTest::newRow("announcements without a fare file step nothing")
      << 0 << "一,1,0\r\n"
      << "reset:120/1 next" << QStringList{" |    ", " |    "}
      << QStringList{"S1 route-set.wav", "S3 chime.wav wait"} << QStringList{"一"};
}

void tst_TripController::trips() {
  QFETCH(int, stops);
  QFETCH(QString, announcements);
  QFETCH(QString, presses);
  Trip &t = *trip_;
  if (stops > 0)
    t.writeRoute(QStringLiteral("120"), numbered(stops));
  if (!announcements.isEmpty())
    t.writeAnnouncements(QStringLiteral("120"), announcements);
  QTEST(t.press(presses), "shown");
  QTEST(t.sound.played, "sounds");
  QTEST(t.spoken, "spoken");
  if (stops > 0)
    QCOMPARE(t.messages.texts(), QStringList());
}

// Reset: the stop-name strip reads "系統選別中" and every segment lights
// for three seconds; then every cell goes to zero and the section's stop
// is shown, fares first, its name last.
void tst_TripController::resetRunsTheLampTestFirst() {
  Trip &t = *trip_;
  t.writeRoute(QStringLiteral("120"), numbered(20));
  bool buttonsDuringTheTest = true;
  QStringList during;
  t.wait.during = [&](int ms) {
    during = t.board.log;
    during << QStringLiteral("wait %1").arg(ms);
    buttonsDuringTheTest = t.panel.tripButtons;
    QCOMPARE(t.board.cells(), QStringList(40, RecordingFareBoard::Lit).join(u' '));
  };
  t.trip.reset(QStringLiteral("120"), QStringLiteral("15"));

  QCOMPARE(during, (QStringList{"name 系統選別中", "lamp test", "wait 3000"}));
  QCOMPARE(t.wait.calls, 1);
  QVERIFY(!buttonsDuringTheTest);
  QVERIFY(t.panel.tripButtons);
  QStringList after;
  for (int i = 1; i <= 40; ++i)
    after << QStringLiteral("cell %1 = 0").arg(i);
  for (int i = 15; i <= 40; ++i)
    after << QStringLiteral("cell %1 = %2").arg(i).arg(150 + i);
  after << QStringLiteral("name 停留所15");
  QCOMPARE(t.board.log.mid(2), after);
  QCOMPARE(t.route.currentStop, int16_t(14));
  // The date is taken when the lamp test is over.
  QCOMPARE(t.clock.now(), QDateTime(QDate(2007, 12, 19), QTime(9, 0, 3)));
  QCOMPARE(t.trip.routeSetDate(), QStringLiteral("12-19-2007"));
  QVERIFY(!t.trip.resetRunning());

  t.options.ticketPreview.date = Options::TicketPreview::Date::Fixed;
  t.trip.reset(QStringLiteral("120"), QStringLiteral("1"));
  QCOMPARE(t.trip.routeSetDate(), QStringLiteral("2008/01/14"));
}

void tst_TripController::resetDuringTheLampTestIsDropped() {
  Trip &t = *trip_;
  t.writeRoute(QStringLiteral("120"), numbered(5));
  t.writeRoute(QStringLiteral("7"), numbered(3));
  t.wait.during = [&](int) {
    t.trip.reset(QStringLiteral("7"), QStringLiteral("2"));
    QVERIFY(t.trip.resetRunning());
  };
  t.trip.reset(QStringLiteral("120"), QStringLiteral("1"));
  QCOMPARE(t.wait.calls, 1);
  QCOMPARE(t.route.routeNumber, QStringLiteral("120"));
  QCOMPARE(t.board.shown(), QStringLiteral("停留所1 | 11 12 13 14"));
  QCOMPARE(t.sound.played, QStringList{"S1 route-set.wav"});
}

void tst_TripController::resetFailuresKeepTheTrip_data() { ResetFailures::addRows(); }

// A failed Reset after a good one: its message, and the board, the date and
// the trip stay with the route the board shows.
void tst_TripController::resetFailuresKeepTheTrip() {
  QFETCH(QString, file);
  QFETCH(QByteArray, bytes);
  QFETCH(QString, section);
  QFETCH(bool, missingFolder);
  Trip &t = *trip_;
  t.writeRoute(QStringLiteral("120"), numbered(20));
  t.press(QStringLiteral("reset:120/1 > >"));
  const QStringList log = t.board.log;
  t.clock.setNow(QDateTime(QDate(2007, 12, 20), QTime(9, 0)));

  if (!file.isEmpty()) {
    QFile f(t.dir.filePath(file));
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
  }
  // The route's announcements are read whatever becomes of the fare file.
  t.writeAnnouncements(QStringLiteral("77"), QStringLiteral("一,0,0\r\n二,0,0\r\n"));
  if (missingFolder)
    t.options.folders.fares = t.dir.filePath(QStringLiteral("nowhere"));
  t.trip.reset(QStringLiteral("77"), section);

  QCOMPARE(t.messages.messages.size(), 1);
  const Message &m = t.messages.messages.first();
  QTEST(m.text, "text");
  QCOMPARE(m.title, QStringLiteral("ソラトビRod4"));
  QCOMPARE(m.buttons, Message::Buttons::Ok);
  QCOMPARE(m.icon, Message::Icon::None);
  QCOMPARE(t.announcementData.entryCount, 2);
  QCOMPARE(t.board.log, log); // no lamp test, nothing written
  QCOMPARE(t.wait.calls, 1);
  QCOMPARE(t.trip.routeSetDate(), QStringLiteral("12-19-2007"));
  QCOMPARE(t.route.routeNumber, QStringLiteral("120"));
  QCOMPARE(t.route.sectionNumber, int16_t(1));
  QCOMPARE(t.route.stopCount, int16_t(20));
  QCOMPARE(t.route.currentStop, int16_t(2));
  // The route-set sound played all the same.
  QCOMPARE(t.sound.played.last(), QStringLiteral("S1 route-set.wav"));

  // Stepping goes on along the route the board shows.
  QCOMPARE(
      t.press(QStringLiteral("> < <")),
      (QStringList{"停留所4 | 41 42 43 44", "停留所3 | 31 32 33 34", "停留所2 | 21 22 23 24"}));
}

// A route file that ends before the records its count claims loads as it
// is, the missing stops empty; one message names the file and both counts.
void tst_TripController::routeCutShortIsToldOnce() {
  Trip &t = *trip_;
  RouteFileWriter writer(5);
  QVERIFY(!writer.stops(3).write(t.dir.path(), QStringLiteral("120.hy3")).isEmpty());
  QCOMPARE(t.press(QStringLiteral("reset:120/3 > >")),
           (QStringList{"停留所3 | 0 0 33 34", " | 0 0 0 0", " | 0 0 0 0"}));
  QCOMPARE(t.messages.texts(),
           QStringList{QStringLiteral("運賃ファイル %1/120.hy3 は途中で切れています。\n"
                                      "停留所 5 件のうち、欠けずに読めたのは 3 件です。"
                                      "残りの停留所は名前が空、運賃が 0 になります。")
                           .arg(t.dir.path())});
  t.writeRoute(QStringLiteral("120"), numbered(5));
  t.press(QStringLiteral("reset:120/1"));
  QCOMPARE(t.messages.texts().size(), 1);
}

// The fare and announcement folders as typed, with or without a separator
// at the end: both files are found the same way.
void tst_TripController::folderEndings_data() {
  QTest::addColumn<QString>("ending");
  QTest::newRow("none") << "";
  QTest::newRow("slash") << "/";
  QTest::newRow("backslash") << "\\";
}

void tst_TripController::folderEndings() {
  QFETCH(QString, ending);
  Trip &t = *trip_;
  t.writeRoute(QStringLiteral("120"), numbered(3));
  t.writeAnnouncements(QStringLiteral("120"), QStringLiteral("一,0,0\r\n二,0,0\r\n"));
  t.options.folders.fares = t.dir.path() + ending;
  t.options.folders.announcements = t.dir.path() + ending;
  QCOMPARE(t.press(QStringLiteral("reset:120/1")), QStringList{"停留所1 | 11 12 13 14"});
  QCOMPARE(t.messages.texts(), QStringList());
  QCOMPARE(t.announcementData.entryCount, 2);
}

// A file of 302 records fills the table's 301 entries and fails at the
// 302nd; stepping then ends at entry 301.
void tst_TripController::routeBeyondTheTableStepsOnlyThroughStoredEntries() {
  Trip &t = *trip_;
  t.writeRoute(QStringLiteral("4"), RouteFileWriter::numberedStops(302, 0, QStringLiteral("S")));
  t.trip.reset(QStringLiteral("4"), QStringLiteral("299"));
  QCOMPARE(t.messages.messages.size(), 1);
  QCOMPARE(t.route.storedCount(), 301);
  QCOMPARE(t.route.currentStop, int16_t(298));
  t.press(QStringLiteral("> > > > >"));
  QCOMPARE(t.route.currentStop, int16_t(300));
  QCOMPARE(t.board.stopName, QStringLiteral("S301"));
  QCOMPARE(t.messages.messages.size(), 1);
}

void tst_TripController::stepSounds_data() {
  QTest::addColumn<Sounds::When>("when");
  QTest::addColumn<Sounds::Timing>("timing");
  QTest::addColumn<int>("column"); // the option's choice; the column is choice + 1
  QTest::addColumn<QStringList>("sounds");
  // Column 150 of the stops 2 to 5 holds 1, 2, 3 and 0.
  QTest::newRow("always the one sound")
      << Sounds::When::Always << Sounds::Timing::DoNotWait << 149
      << QStringList{"S2 step.wav", "S2 step.wav", "S2 step.wav", "S2 step.wav"};
  QTest::newRow("always, waited for") << Sounds::When::Always << Sounds::Timing::Wait << 149
                                      << QStringList{"S2 step.wav wait", "S2 step.wav wait",
                                                     "S2 step.wav wait", "S2 step.wav wait"};
  QTest::newRow("by the column's value")
      << Sounds::When::BySetting << Sounds::Timing::DoNotWait << 149
      << QStringList{"S2 one.wav", "S2 two.wav", "S2 three.wav"};
  QTest::newRow("no choice between the two is by the column")
      << Sounds::When::Unset << Sounds::Timing::Unset << 149
      << QStringList{"S2 one.wav", "S2 two.wav", "S2 three.wav"};
  QTest::newRow("no column chosen: no sound")
      << Sounds::When::BySetting << Sounds::Timing::DoNotWait << -1 << QStringList{};
  QTest::newRow("another column: its values")
      << Sounds::When::BySetting << Sounds::Timing::Wait << 0 << QStringList{};
}

void tst_TripController::stepSounds() {
  QFETCH(Sounds::When, when);
  QFETCH(Sounds::Timing, timing);
  QFETCH(int, column);
  Trip &t = *trip_;
  QList<RouteStop> stops = numbered(5);
  for (int i = 1; i <= 4; ++i)
    stops[i].setFare(150, int16_t(i % 4));
  t.writeRoute(QStringLiteral("9"), stops);
  t.options.sounds.stepWhen = when;
  t.options.sounds.stepTiming = timing;
  t.options.sounds.stepColumn = column;
  t.trip.reset(QStringLiteral("9"), QStringLiteral("1"));
  t.sound.played.clear();
  t.press(QStringLiteral("> > > >"));
  QTEST(t.sound.played, "sounds");
  QCOMPARE(t.board.shown(), QStringLiteral("停留所5 | 51 52 53 54"));
}

// 送り chimes as the announcement options say and speaks; 戻し chimes by
// the entry's flag on the step channel; ■ and 調整 reach the voice.
void tst_TripController::announcementChimesAndVoice() {
  Trip &t = *trip_;
  t.writeRoute(QStringLiteral("120"), numbered(5));
  t.writeAnnouncements(QStringLiteral("120"), QStringLiteral("一,0,2\r\n二,0,0\r\n"));
  t.chimes.chimeAlways = false;
  t.chimes.chimeSynchronous = false;
  t.press(QStringLiteral("reset:120/1 next next back"));
  QCOMPARE(t.sound.played, (QStringList{"S1 route-set.wav", "S3 flag2.wav", "S2 flag2.wav"}));
  QCOMPARE(t.spoken, (QStringList{"一", "二", "一"}));
  QCOMPARE(t.route.currentStop, int16_t(0));
  t.trip.stopAnnouncement();
  t.trip.adjustVoice();
  QCOMPARE(static_cast<RecordingSpeechEngine *>(t.announcements.engine())->settingsDialogs, 1);
}

void tst_TripController::displayClearLocksThePanel() {
  Trip &t = *trip_;
  t.writeRoute(QStringLiteral("120"), numbered(20));
  t.press(QStringLiteral("reset:120/15 >"));
  t.board.log.clear();

  t.trip.setDisplayCleared(true);
  QVERIFY(t.trip.displayCleared());
  QCOMPARE(t.board.log, (QStringList{"name ", "blank", "clock stopped"}));
  QCOMPARE(t.board.cells(), QStringList(40, QString()).join(u' '));
  QVERIFY(t.panel.locked);
  QVERIFY(!t.panel.announcementGroup);
  QCOMPARE(t.route.currentStop, int16_t(15)); // the stop stays where it is

  t.board.log.clear();
  t.trip.setDisplayCleared(false);
  QVERIFY(!t.panel.locked);
  QVERIFY(t.panel.announcementGroup); // speech is there
  QCOMPARE(t.board.log.first(), QStringLiteral("clock resumed"));
  QCOMPARE(t.board.log.last(), QStringLiteral("name 停留所16"));
  // Below the section the cells stay blank.
  QCOMPARE(t.board.cells(1, 16), QStringList(14, QString()).join(u' ') + " 175 176");

  // Without speech the announcement group stays off.
  t.announcements.releaseSpeech();
  t.announcementData.speechAvailable = false;
  t.trip.setDisplayCleared(true);
  t.trip.setDisplayCleared(false);
  QVERIFY(!t.panel.announcementGroup);
}

// An overflowing late-night fare ends the update with a message wherever it
// comes from; the cells before it are written, and the trip goes on.
void tst_TripController::lateNightOverflowIsToldAndTheTripGoesOn() {
  Trip &t = *trip_;
  QList<RouteStop> stops = numbered(4);
  stops[0].setFare(3, 16384);
  stops[2].setFare(3, 16384);
  t.writeRoute(QStringLiteral("5"), stops);
  t.trip.setLateNight(true);
  QCOMPARE(t.press(QStringLiteral("reset:5/1")), QStringList{"系統選別中 | 22 24 0 0"});
  QCOMPARE(t.messages.texts(), QStringList{overflowText});
  QCOMPARE(t.messages.messages.first().title, QStringLiteral("ソラトビRod4"));
  QVERIFY(t.panel.tripButtons);

  QCOMPARE(
      t.press(QStringLiteral("> > >")),
      (QStringList{"停留所2 | 42 44 46 48", "停留所2 | 62 64 46 48", "停留所4 | 82 84 86 88"}));
  QCOMPARE(t.messages.texts(), (QStringList{overflowText, overflowText}));
  QCOMPARE(t.route.currentStop, int16_t(3));

  // Releasing the display clear on an overflowing stop tells it too.
  t.press(QStringLiteral("< clear release"));
  QCOMPARE(t.messages.messages.size(), 4);
}

void tst_TripController::informationDigits() {
  Trip &t = *trip_;
  t.writeRoute(QStringLiteral("120"), numbered(5));
  Options::Digits &d = t.options.digits;
  d.showStopPosition = true; // in cell 5
  d.stopPositionCell = 4;
  d.showRouteNumber = true; // in cell 10
  d.routeNumberCell = 9;
  d.showDataColumn = true; // column 150 in cell 40
  d.dataColumnCell = 39;
  d.dataColumn = 149;
  t.trip.setLateNight(true);
  t.trip.reset(QStringLiteral("00120"), QStringLiteral("1"));
  QCOMPARE(t.board.cell(5), QStringLiteral("1"));
  QCOMPARE(t.board.cell(10), QStringLiteral("00120"));
  QCOMPARE(t.board.cell(40), QString::number(10 + 150)); // the data column is not doubled
  QCOMPARE(t.board.cell(39), QString::number(2 * (10 + 39)));

  d.stopPositionFromZero = true;
  d.showTicketNumber = true; // over the stop position
  d.ticketNumberCell = 4;
  t.trip.stepForward();
  QCOMPARE(t.board.cell(5), QStringLiteral("2"));
  d.showTicketNumber = false;
  t.trip.stepBack();
  QCOMPARE(t.board.cell(5), QStringLiteral("0"));
  QCOMPARE(t.messages.texts(), QStringList());

  // A cell list without a choice writes the hidden spare cell 0.
  d.showTicketNumber = true;
  d.ticketNumberCell = -1;
  t.trip.stepForward();
  QCOMPARE(t.board.cell(0), QStringLiteral("2"));
  // A column list without a choice is an index out of range.
  d.dataColumn = -1;
  t.trip.stepForward();
  QCOMPARE(t.messages.texts(), QStringList{"インデックスが有効範囲にありません。"});
}

void tst_TripController::ticketPreview_data() {
  using Date = Options::TicketPreview::Date;
  QTest::addColumn<Date>("date");
  QTest::addColumn<QByteArray>("printed"); // at the step, a day after the Reset
  QTest::newRow("the day's date") << Date::System << QByteArray("12-20-2007");
  QTest::newRow("the date of the Reset") << Date::KeptAtRouteSet << QByteArray("12-19-2007");
  QTest::newRow("the fixed date") << Date::Fixed << QByteArray("2008/01/14");
  QTest::newRow("none chosen: the fixed date") << Date::Unset << QByteArray("2008/01/14");
}

void tst_TripController::ticketPreview() {
  QFETCH(Options::TicketPreview::Date, date);
  Trip &t = *trip_;
  t.writeRoute(QStringLiteral("120"), numbered(5));
  t.options.ticketPreview.date = date;
  t.trip.reset(QStringLiteral("00120"), QStringLiteral("2"));
  QCOMPARE(t.panel.ticketClears, 1);
  QVERIFY(t.panel.allTickets.isEmpty()); // the preview is off

  t.options.ticketPreview.use = true;
  t.options.ticketPreview.pluginPath = QStringLiteral("/plugins/ticket.4SP");
  t.panel.company = 1;
  t.clock.setNow(QDateTime(QDate(2007, 12, 20), QTime(17, 5, 9)));
  t.trip.stepForward();
  QCOMPARE(t.panel.tickets.size(), 1);
  const TicketDrawing &d = t.panel.tickets.first();
  QCOMPARE(d.pluginPath, QStringLiteral("/plugins/ticket.4SP"));
  QCOMPARE(d.stopName, Cp932::encode(QStringLiteral("停留所3")));
  QTEST(d.date, "printed");
  QCOMPARE(d.time, QByteArray("17:05:09"));
  QCOMPARE(d.routeNo, 120);
  QCOMPARE(d.ticketNo, int16_t(3));
  QCOMPARE(d.stopNo, int16_t(3));
  QCOMPARE(d.companyIndex, int16_t(1));

  // Switched off, the preview is cleared and nothing is drawn.
  t.options.ticketPreview.use = false;
  t.trip.stepBack();
  QCOMPARE(t.panel.ticketClears, 3);
  QVERIFY(t.panel.tickets.isEmpty());
  QCOMPARE(t.panel.allTickets.size(), 1);
}

void tst_TripController::entrySounds() {
  Trip &t = *trip_;
  t.trip.playResetSound();
  t.trip.playRouteSetSound();
  QCOMPARE(t.sound.played, (QStringList{"S1 reset.wav", "S1 route-set.wav"}));
}

// After the options dialog the stop name starts afresh; a cleared display
// stays clear.
void tst_TripController::restartStopName() {
  Trip &t = *trip_;
  t.writeRoute(QStringLiteral("120"), numbered(5));
  t.press(QStringLiteral("reset:120/2"));
  t.board.log.clear();
  t.trip.restartStopName();
  QCOMPARE(t.board.log, (QStringList{"name ", "name 停留所2"}));
  t.trip.setDisplayCleared(true);
  t.board.log.clear();
  t.trip.restartStopName();
  QCOMPARE(t.board.log, QStringList{"name "});
}

QTEST_GUILESS_MAIN(tst_TripController)
#include "tst_TripController.moc"
