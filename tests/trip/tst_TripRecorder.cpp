/*
 * Drives a TripRecorder with scripted presses under a hand-advanced clock, so the expected times
 * are exact and need no real waiting. Text steps pass through press() to become TripAction values,
 * which reach the recorder by record() between start() and stop(). The table-driven test compares
 * the finished script with hand-written JSON, then parses the output again. The other two tests
 * cover calls outside a recording and a second start() without a stop().
 */
#include "tests/support/ManualClock.h"
#include "trip/TripRecorder.h"

#include <QTest>

using namespace soratobi;

namespace {

// A press as the panel tells it: "reset 120 15", "backlight 2", "step-forward".
TripAction press(const QString &text) {
  // The first word must be a name that kindNamed() knows, because its result is dereferenced
  // unchecked. A number left out reads as 0, since value() past the end gives an empty string.
  const QStringList words = text.split(QLatin1Char(' '));
  TripAction a;
  a.kind = *TripAction::kindNamed(words[0]);
  if (a.kind == TripAction::Kind::Reset) {
    a.route = words.value(1) == QLatin1String("-") ? QString() : words.value(1);
    a.section = words.value(2).toInt();
  }
  if (a.kind == TripAction::Kind::Backlight)
    a.backlight = words.value(1).toInt();
  return a;
}

} // namespace

// Recording a trip: the presses at their times from the start, the header
// from the first Reset, an "end" at the stop; what is written reads back.
class tst_TripRecorder : public QObject {
  Q_OBJECT
private slots:
  void records_data();
  void records();
  void nothingOutsideARecording();
  void aNewRecordingStartsAfresh();
};

void tst_TripRecorder::records_data() {
  // Each step: milliseconds the clock moves on, then the press ("stop" to
  // stop there).
  QTest::addColumn<QStringList>("steps");
  QTest::addColumn<QByteArray>("expected");

  QTest::newRow("times from the start, the end at the stop")
      << QStringList{"1000 reset 120 1", "6000 announce-next", "500 announce-next",
                     "3000 step-forward", "2500 stop"}
      << QByteArray(R"({"route": "120", "section": 1, "actions": [
             {"at": 1, "do": "reset"}, {"at": 7, "do": "announce-next"},
             {"at": 7.5, "do": "announce-next"}, {"at": 10.5, "do": "step-forward"},
             {"at": 13, "do": "end"}]})");
  // A later reset writes only the fields that differ from the header: after 120/1, "120 5" writes
  // just the section and "3 1" just the route. Routes compare as text, so 00120 counts as
  // different from 120.
  QTest::newRow("later resets keep what differs from the first")
      << QStringList{"0 reset 120 1", "10 reset 120 5",   "10 reset 3 5",
                     "10 reset 3 1",  "10 reset 00120 1", "10 stop"}
      << QByteArray(R"({"route": "120", "section": 1, "actions": [
             {"at": 0, "do": "reset"}, {"at": 0.01, "do": "reset", "section": 5},
             {"at": 0.02, "do": "reset", "route": "3", "section": 5},
             {"at": 0.03, "do": "reset", "route": "3"},
             {"at": 0.04, "do": "reset", "route": "00120"},
             {"at": 0.05, "do": "end"}]})");
  // The header comes from the first reset even though three presses precede it, and those presses
  // keep their places and times. The reset lands at 200 + 300 = 500 ms, written as 0.5.
  QTest::newRow("presses before the first reset")
      << QStringList{"0 late-night",  "0 backlight 2", "200 clear-display",
                     "300 reset 3 4", "0 backlight 0", "0 stop"}
      << QByteArray(R"({"route": "3", "section": 4, "actions": [
             {"at": 0, "do": "late-night"}, {"at": 0, "do": "backlight", "mode": "on2"},
             {"at": 0.2, "do": "clear-display"}, {"at": 0.5, "do": "reset"},
             {"at": 0.5, "do": "backlight", "mode": "off"}, {"at": 0.5, "do": "end"}]})");
  // An empty route is written out in the resets, which tells it apart from a route left out
  // because it equals the header's.
  QTest::newRow("a reset with nothing entered keeps its empty route")
      << QStringList{"0 reset - 1", "1000 reset - 2", "1000 stop"} << QByteArray(R"({"actions": [
             {"at": 0, "do": "reset", "route": ""},
             {"at": 1, "do": "reset", "route": "", "section": 2},
             {"at": 2, "do": "end"}]})");
  QTest::newRow("no reset: no route")
      << QStringList{"100 step-back", "100 announce-back", "100 announce-stop", "0 stop"}
      << QByteArray(R"({"actions": [
             {"at": 0.1, "do": "step-back"}, {"at": 0.2, "do": "announce-back"},
             {"at": 0.3, "do": "announce-stop"}, {"at": 0.3, "do": "end"}]})");
  // The pressed end at 100 ms leaves no action; the single end carries the time of the stop, 200
  // ms.
  QTest::newRow("an end pressed is the stop's alone")
      << QStringList{"100 end", "100 stop"} << QByteArray(R"({"actions": [
             {"at": 0.2, "do": "end"}]})");
}

void tst_TripRecorder::records() {
  QFETCH(QStringList, steps);
  QFETCH(QByteArray, expected);
  ManualClock clock;
  // A recorder that stored raw clock readings would put the first row's reset at 13.345 instead of
  // 1.
  clock.advance(12345); // the recording starts at its own zero
  TripRecorder recorder;
  recorder.start(clock);
  TripScript got;
  for (const QString &step : steps) {
    // Only the first space separates the delay from the press, so "1000 reset 120 1" leaves "reset
    // 120 1" for press().
    const qsizetype space = step.indexOf(QLatin1Char(' '));
    // Delays add up and come before the press: 1000, then 6000, then 500 give 1, 7 and 7.5
    // seconds.
    clock.advance(step.left(space).toLongLong());
    const QString what = step.mid(space + 1);
    if (what == QLatin1String("stop")) {
      got = recorder.stop();
      break;
    }
    recorder.record(press(what));
  }
  QVERIFY(!recorder.recording());
  const auto want = TripScript::parse(expected);
  if (const auto *error = std::get_if<TripScriptError>(&want))
    QFAIL(qPrintable(error->text()));
  // Both sides go through toJson(), so the spacing and key order of the expected text do not
  // matter.
  QCOMPARE(got.toJson(), std::get<TripScript>(want).toJson());
  // What is written reads back as recorded.
  const auto back = TripScript::parse(got.toJson());
  QVERIFY(std::holds_alternative<TripScript>(back));
  // Comparing the scripts themselves would catch a difference that toJson() leaves out of its
  // text.
  QVERIFY(std::get<TripScript>(back) == got);
}

void tst_TripRecorder::nothingOutsideARecording() {
  ManualClock clock;
  TripRecorder recorder;
  // Without a start() the press is dropped, and stop() returns an empty script instead of one
  // holding a lone end.
  recorder.record(press(QStringLiteral("step-forward")));
  QVERIFY(recorder.stop() == TripScript());
  recorder.start(clock);
  clock.advance(40);
  recorder.record(press(QStringLiteral("reset 120 1")));
  // The script so far does not stop the recording.
  QCOMPARE(recorder.script().actions.size(), size_t(2));
  // The two actions counted are the reset and an end added for the script so far.
  QVERIFY(recorder.recording());
  clock.advance(60);
  recorder.record(press(QStringLiteral("step-forward")));
  const TripScript done = recorder.stop();
  // Reset, step-forward and one end: the end seen in the earlier script() was not kept in the
  // recording.
  QCOMPARE(done.actions.size(), size_t(3));
  QCOMPARE(done.endMs(), 100);
  // After stop() a press is ignored again, and script() no longer gives the finished trip, so the
  // caller has to keep what stop() returned.
  recorder.record(press(QStringLiteral("step-back")));
  QVERIFY(recorder.script() == TripScript());
}

void tst_TripRecorder::aNewRecordingStartsAfresh() {
  ManualClock clock;
  TripRecorder recorder;
  recorder.start(clock);
  recorder.record(press(QStringLiteral("reset 120 1")));
  clock.advance(5000);
  // Starting again without a stop drops the earlier reset and moves the zero point, so the next
  // press is at 250 ms, not 5250, and the route is empty.
  recorder.start(clock);
  clock.advance(250);
  recorder.record(press(QStringLiteral("step-forward")));
  const TripScript s = recorder.stop();
  QCOMPARE(s.route, QString());
  QCOMPARE(s.actions.size(), size_t(2));
  QCOMPARE(s.actions.front().atMs, 250);
}

QTEST_GUILESS_MAIN(tst_TripRecorder)
#include "tst_TripRecorder.moc"
