// The messages of the server's WebSocket: what a panel may ask, and the
// events told between two states.
#include "server/RemoteProtocol.h"

#include <QJsonArray>
#include <QTest>

using namespace soratobi;

// Both types are columns of the data tables, which hold them in a QVariant and so need them known
// as metatypes.
Q_DECLARE_METATYPE(TripAction)
Q_DECLARE_METATYPE(RemoteState)

class tst_RemoteProtocol : public QObject {
  Q_OBJECT
private slots:
  void readsPresses_data();
  void readsPresses();
  void refuses_data();
  void refuses();
  void tellsTheEvents_data();
  void tellsTheEvents();
};

namespace {

// Leaves the other members at their defaults. As whole actions are compared, a parser that filled
// in something the message never said would fail too.
TripAction action(TripAction::Kind kind) {
  TripAction a;
  a.kind = kind;
  return a;
}

} // namespace

void tst_RemoteProtocol::readsPresses_data() {
  QTest::addColumn<QByteArray>("text");
  QTest::addColumn<TripAction>("expected");
  using K = TripAction::Kind;
  QTest::newRow("step") << QByteArray(R"({"type":"press","action":"step-forward"})")
                        << action(K::StepForward);
  // The members come in the other order than in the row above; JSON gives their order no meaning,
  // so the result must not depend on it.
  QTest::newRow("announce stop") << QByteArray(R"({"action":"announce-stop","type":"press"})")
                                 << action(K::AnnounceStop);
  TripAction reset = action(K::Reset);
  // The route stays a text with its leading zeros, as the panel's entry has it, and is not turned
  // into 120 here.
  reset.route = QStringLiteral("00120");
  reset.section = 1;
  QTest::newRow("reset with its entry")
      << QByteArray(R"({"type":"press","action":"reset","route":"00120","section":1})") << reset;
  // Route and section may be left out together. They then keep their defaults, which sets this
  // press apart from one that brings its own entry.
  QTest::newRow("reset as entered")
      << QByteArray(R"({"type":"press","action":"reset"})") << action(K::Reset);
  TripAction on2 = action(K::Backlight);
  on2.backlight = TripAction::BacklightOn2;
  QTest::newRow("backlight") << QByteArray(R"({"type":"press","action":"backlight","mode":"on2"})")
                             << on2;
}

void tst_RemoteProtocol::readsPresses() {
  QFETCH(QByteArray, text);
  QFETCH(TripAction, expected);
  const Expected<TripAction, QString> read = RemoteProtocol::parseCommand(text);
  // error() is asked only when there is no value, since the two exclude each other.
  QVERIFY2(read.hasValue(), read ? "" : qPrintable(read.error()));
  QCOMPARE(*read, expected);
}

void tst_RemoteProtocol::refuses_data() {
  QTest::addColumn<QByteArray>("text");
  QTest::newRow("not JSON") << QByteArray("step-forward");
  QTest::newRow("an array") << QByteArray(R"(["press"])");
  // A QJsonObject keeps one value for a key, so a repeat no longer shows once the text has become
  // an object.
  QTest::newRow("a key twice") << QByteArray(
      R"({"type":"press","type":"press","action":"step-back"})");
  // The action would be valid on its own; the type alone has to be enough for a refusal.
  QTest::newRow("another type") << QByteArray(R"({"type":"settings","action":"step-back"})");
  QTest::newRow("no action") << QByteArray(R"({"type":"press"})");
  QTest::newRow("unknown action") << QByteArray(R"({"type":"press","action":"save-settings"})");
  QTest::newRow("the end") << QByteArray(R"({"type":"press","action":"end"})");
  // Members that an action does not know are refused, not ignored, even when the rest of the
  // message is right.
  QTest::newRow("extra member") << QByteArray(
      R"({"type":"press","action":"step-back","file":"x"})");
  QTest::newRow("route not digits")
      << QByteArray(R"({"type":"press","action":"reset","route":"12a"})");
  // Five digits are accepted in the 00120 row above, so six is the first length beyond the limit.
  QTest::newRow("route too long") << QByteArray(
      R"({"type":"press","action":"reset","route":"123456"})");
  // The type of a value counts: 1 is a section, the text "1" is not.
  QTest::newRow("section a text") << QByteArray(
      R"({"type":"press","action":"reset","section":"1"})");
  QTest::newRow("section too big")
      << QByteArray(R"({"type":"press","action":"reset","section":1000})");
  QTest::newRow("unknown backlight")
      << QByteArray(R"({"type":"press","action":"backlight","mode":"on3"})");
  // The filler alone is MaxCommandBytes long, so with the JSON around it the message is over the
  // limit whatever that limit is set to.
  QTest::newRow("too long") << QByteArray(R"({"type":"press","action":"step-back","x":")") +
                                   QByteArray(RemoteProtocol::MaxCommandBytes, 'x') +
                                   QByteArray(R"("})");
}

void tst_RemoteProtocol::refuses() {
  QFETCH(QByteArray, text);
  const Expected<TripAction, QString> read = RemoteProtocol::parseCommand(text);
  QVERIFY(!read.hasValue());
  // A refusal must carry a text, since that is what the sender can be told.
  QVERIFY(!read.error().isEmpty());
}

void tst_RemoteProtocol::tellsTheEvents_data() {
  QTest::addColumn<RemoteState>("after");
  QTest::addColumn<QStringList>("events");
  RemoteState lamp;
  lamp.lampTest = true;
  QTest::newRow("lamp test") << lamp << QStringList{QStringLiteral("lampTestStarted")};
  RemoteState stop;
  stop.route = QStringLiteral("120");
  stop.section = 1;
  stop.stop = 2;
  stop.stopName = QStringLiteral("駅前");
  // Section, stop and name change together here, yet just one stop event is expected for them,
  // between the route and the cells.
  stop.cells[0] = QStringLiteral("210");
  QTest::newRow("a Reset's stop") << stop
                                  << QStringList{QStringLiteral("route"), QStringLiteral("stop"),
                                                 QStringLiteral("cells")};
  // Several changes at once come out in a fixed order, which is not the order of these
  // assignments.
  RemoteState night;
  night.lateNight = true;
  night.backlight = TripAction::BacklightOn1;
  night.displayCleared = true;
  night.announcement = 3;
  QTest::newRow("the rest") << night
                            << QStringList{
                                   QStringLiteral("announcement"), QStringLiteral("backlight"),
                                   QStringLiteral("displayCleared"), QStringLiteral("lateNight")};
  // Two equal states must give no event at all.
  QTest::newRow("nothing") << RemoteState{} << QStringList{};
}

void tst_RemoteProtocol::tellsTheEvents() {
  QFETCH(RemoteState, after);
  QFETCH(QStringList, events);
  QStringList told;
  // Compared against a default state, so a member of after that differs from its default counts as
  // a change. The names are collected in the order told, and QCOMPARE on the lists checks that
  // order too.
  for (const QJsonObject &e : RemoteProtocol::eventsBetween(RemoteState{}, after))
    told << e.value(QStringLiteral("event")).toString();
  QCOMPARE(told, events);
  const QJsonObject state = RemoteProtocol::stateMessage(after);
  // The state message has all cells even when they are blank, so a reader can rely on the length
  // of the array.
  QCOMPARE(state.value(QStringLiteral("cells")).toArray().size(), RemoteState::Cells);
  QCOMPARE(state.value(QStringLiteral("stop")).toInt(), after.stop);
}

QTEST_GUILESS_MAIN(tst_RemoteProtocol)
#include "tst_RemoteProtocol.moc"
