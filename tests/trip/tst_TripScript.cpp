/*
 * Checks how trip scripts are read from JSON and written back. TripScript::parse returns either a
 * script or a TripScriptError: the reading tests compare the script with one built by the small
 * helpers below, and the refusing tests compare the whole error message. Those messages are
 * expected in Japanese, so initTestCase, which Qt Test runs first, has to install that language.
 * Round-trip tests feed toJson back into parse and demand the same text and an equal script. The
 * last tests call endMs, resolved and the name lookups directly.
 */
#include "common/ProgramLanguage.h"
#include "trip/TripScript.h"

#include <QTest>

using namespace soratobi;

// Lets whole scripts be table columns, as "expected" and "original" are below.
Q_DECLARE_METATYPE(soratobi::TripScript)

namespace {

using Kind = TripAction::Kind;

// Times here are in milliseconds, while the JSON gives seconds: at(6000, ...) matches "at": 6.
// Fields not set keep their defaults.
TripAction at(qint64 ms, Kind kind) {
  TripAction a;
  a.atMs = ms;
  a.kind = kind;
  return a;
}

// The modes 0, 1 and 2 are "off", "on1" and "on2" in the JSON.
TripAction backlight(qint64 ms, int mode) {
  TripAction a = at(ms, Kind::Backlight);
  a.backlight = mode;
  return a;
}

// A missing route and an empty one differ: without a value the Reset falls back to the script's
// route, while an empty QString is an entry of its own and is kept.
TripAction reset(qint64 ms, std::optional<QString> route = {}, std::optional<int> section = {}) {
  TripAction a = at(ms, Kind::Reset);
  a.route = std::move(route);
  a.section = section;
  return a;
}

// Section, fps, scale, board and the rest are left at the defaults of TripScript, so a row that
// sets nothing more also checks those defaults.
TripScript script(QString route, std::vector<TripAction> actions) {
  TripScript s;
  s.route = std::move(route);
  s.actions = std::move(actions);
  return s;
}

// A script of the actions given, on route 120.
QByteArray withActions(const char *actions) {
  // Starting with a QByteArray makes + join text; two plain literals would be pointers, which
  // can't be added. The argument is the inside of the list, so "" gives an empty one.
  return QByteArray(R"({"route": "120", "actions": [)") + actions + "]}";
}

// A script of route 120 with the header fields given.
QByteArray withFields(const char *fields) {
  // The argument is one or more members without a trailing comma. The valid action at the end
  // makes sure that a refusal is due to the field under test.
  return QByteArray(R"({"route": "120", )") + fields + R"(, "actions": [{"at": 0, "do": "end"}]})";
}

} // namespace

// Trip scripts: what a good script reads as, why a bad one is refused (the
// action and the reason), and that a written script reads back the same.
class tst_TripScript : public QObject {
  Q_OBJECT
private slots:
  // The messages in Japanese, from the programs' catalogue, as a Japanese
  // locale shows them.
  void initTestCase() {
    // If this fails, Qt Test runs none of the test functions, so a catalogue that can't be loaded
    // shows as one failure and not as a wrong message in each refusing row.
    QVERIFY(installLanguage(*QCoreApplication::instance(), ProgramLanguage::Japanese));
  }
  void reads_data();
  void reads();
  void refuses_data();
  void refuses();
  void writesInTheOrderItIsRead();
  void readsBackWhatItWrites_data();
  void readsBackWhatItWrites();
  void endAndResolvedReset();
  void kindNamesRoundTrip();
};

void tst_TripScript::reads_data() {
  QTest::addColumn<QByteArray>("json");
  QTest::addColumn<TripScript>("expected");

  // The JSON also names section 1 and 30 fps. Those equal the defaults, so only settings and scale
  // are set on the expected script.
  TripScript full = script(QStringLiteral("120"),
                           {reset(0), at(6000, Kind::AnnounceNext), at(15000, Kind::AnnounceNext),
                            at(24000, Kind::StepForward), at(30000, Kind::End)});
  full.settings = QStringLiteral("472.in4");
  full.scale = 2;
  QTest::newRow("every header field") << QByteArray(R"({"settings": "472.in4", "route": "120",
      "section": 1, "fps": 30, "scale": 2, "actions": [{"at": 0, "do": "reset"},
      {"at": 6, "do": "announce-next"}, {"at": 15, "do": "announce-next"},
      {"at": 24, "do": "step-forward"}, {"at": 30, "do": "end"}]})")
                                      << full;

  TripScript lcd = script(QStringLiteral("120"), {reset(0)});
  lcd.board = TripScript::Board::Lcd;
  lcd.size = QSize(1920, 1080);
  QTest::newRow("the LCD board at a size")
      << QByteArray(R"({"route": "120", "board": "lcd", "size": "1920x1080",
      "actions": [{"at": 0, "do": "reset"}]})")
      << lcd;
  // The size is left unset here too: parse doesn't fill in a size the JSON doesn't name.
  TripScript lcdDefault = script(QStringLiteral("120"), {reset(0)});
  lcdDefault.board = TripScript::Board::Lcd;
  QTest::newRow("the LCD board at 1280x720")
      << QByteArray(R"({"route": "120", "board": "lcd", "actions": [{"at": 0, "do": "reset"}]})")
      << lcdDefault;
  // The values are childFares, notice, languageSeconds and pageSeconds. The board isn't named, so
  // these options are read and kept while the board stays the LED one.
  TripScript lcdOptions = script(QStringLiteral("120"), {reset(0)});
  lcdOptions.lcd = TripScript::LcdOptions{false, QStringLiteral("次の便は 10:15 発です"), 8, 3};
  QTest::newRow("the LCD board's options")
      << QByteArray(R"({"route": "120", "lcd": {"childFares": false,
      "notice": "次の便は 10:15 発です", "languageSeconds": 8, "pageSeconds": 3},
      "actions": [{"at": 0, "do": "reset"}]})")
      << lcdOptions;
  // An empty notice in the JSON equals the default, and the two fields not named come out as in a
  // default LcdOptions.
  TripScript someLcdOptions = script(QStringLiteral("120"), {reset(0)});
  someLcdOptions.lcd = TripScript::LcdOptions{};
  someLcdOptions.lcd->pageSeconds = 30;
  QTest::newRow("the LCD board's options, the others at their defaults")
      << QByteArray(R"({"route": "120", "lcd": {"pageSeconds": 30, "notice": ""},
      "actions": [{"at": 0, "do": "reset"}]})")
      << someLcdOptions;
  QTest::newRow("the LED board named")
      << QByteArray(R"({"route": "120", "board": "led", "actions": [{"at": 0, "do": "reset"}]})")
      << script(QStringLiteral("120"), {reset(0)});

  QTest::newRow("defaults: section 1, 30 fps, scale 1, no settings file")
      << withActions(R"({"at": 0, "do": "reset"})") << script(QStringLiteral("120"), {reset(0)});

  // Times are rounded to the nearest millisecond, not cut: 1.0004 s is 1000.4 ms and gives 1000,
  // while 1.0006 s is 1000.6 ms and gives 1001.
  QTest::newRow("fractions of a second, kept to the millisecond")
      << withActions(R"({"at": 0.25, "do": "step-back"}, {"at": 1.0004, "do": "step-back"},
                        {"at": 1.0006, "do": "step-back"})")
      << script(QStringLiteral("120"),
                {at(250, Kind::StepBack), at(1000, Kind::StepBack), at(1001, Kind::StepBack)});

  // Only a time before the previous one is refused. Actions at the same time are kept in list
  // order, not sorted by kind.
  QTest::newRow("equal times keep their order")
      << withActions(R"({"at": 2, "do": "late-night"}, {"at": 2, "do": "clear-display"},
                        {"at": 2, "do": "announce-stop"}, {"at": 2, "do": "announce-back"})")
      << script(QStringLiteral("120"),
                {at(2000, Kind::LateNight), at(2000, Kind::ClearDisplay),
                 at(2000, Kind::AnnounceStop), at(2000, Kind::AnnounceBack)});

  QTest::newRow("backlight modes")
      << withActions(R"({"at": 1, "do": "backlight", "mode": "on2"},
                        {"at": 2, "do": "backlight", "mode": "on1"},
                        {"at": 3, "do": "backlight", "mode": "off"})")
      << script(QStringLiteral("120"),
                {backlight(1000, 2), backlight(2000, 1), backlight(3000, 0)});

  // The second Reset names no section, and parse leaves it without one instead of copying the
  // script's 2; resolved does that later. The third shows that an action may have an empty route,
  // which the script's own "route" may not.
  TripScript twice =
      script(QString(), {reset(0, QStringLiteral("00120"), 15), reset(40000, QStringLiteral("3")),
                         reset(50000, QStringLiteral(""), 300)});
  twice.section = 2;
  QTest::newRow("resets with their own entries need no route of the script")
      << QByteArray(R"({"section": 2, "actions": [
             {"at": 0, "do": "reset", "route": "00120", "section": 15},
             {"at": 40, "do": "reset", "route": "3"},
             {"at": 50, "do": "reset", "route": "", "section": 300}]})")
      << twice;

  // 366 days of 86400 seconds are 31622400 s, or 31622400000 ms. That is beyond 32 bits, so times
  // need qint64.
  QTest::newRow("the latest time a script can name")
      << withActions(R"({"at": 31622400, "do": "end"})")
      << script(QStringLiteral("120"), {at(31622400000, Kind::End)});
  // A driven script has no action list, since "auto" and "actions" exclude each other.
  TripScript longest = script(QStringLiteral("3"), {});
  longest.autoDwellSeconds = 31622400;
  QTest::newRow("the longest dwell")
      << QByteArray(R"({"route": "3", "auto": {"dwell": 31622400}})") << longest;

  TripScript driven = script(QStringLiteral("3"), {});
  driven.autoDwellSeconds = 8.5;
  driven.fps = 60;
  driven.scale = 4;
  QTest::newRow("a driven route")
      << QByteArray(R"({"route": "3", "fps": 60, "scale": 4, "auto": {"dwell": 8.5}})") << driven;

  // The values are trip, speed, announce and delay. The JSON names only the first two, so true and
  // 10 are the defaults for the others.
  TripScript byTimetable = script(QStringLiteral("3"), {});
  byTimetable.autoTimetable = TripScript::AutoTimetable{QStringLiteral("t2"), 10, true, 10};
  QTest::newRow("a trip of the timetable")
      << QByteArray(R"({"route": "3", "auto": {"timetable": {"trip": "t2", "speed": 10}}})")
      << byTimetable;
  // Here speed is the one left out, and its default is 1.
  byTimetable.autoTimetable = TripScript::AutoTimetable{QStringLiteral("t2"), 1, false, 30};
  QTest::newRow("a trip of the timetable, without announcements")
      << QByteArray(R"({"route": "3", "auto": {"timetable": {"trip": "t2", "announce": false,
                                                              "delay": 30}}})")
      << byTimetable;
  // After the file and speed comes announce, which the JSON leaves out and which is then true.
  // Radius, distance and jump follow.
  TripScript byTrack = script(QStringLiteral("3"), {});
  byTrack.autoTrack = TripScript::AutoTrack{QStringLiteral("ride.gpx"), 1, true, 25, 200, 300};
  QTest::newRow("a recorded track")
      << QByteArray(R"({"route": "3", "auto": {"track": {"file": "ride.gpx", "speed": 1,
                       "radius": 25, "distance": 200, "jump": 300}}})")
      << byTrack;
}

// The JSON texts are compared first because a mismatch prints both of them, while a failed == only
// says false. The == then catches a difference that toJson wouldn't show. QFAIL returns from the
// test, so std::get isn't reached with an error in hand.
void tst_TripScript::reads() {
  QFETCH(QByteArray, json);
  QFETCH(TripScript, expected);
  const auto read = TripScript::parse(json);
  if (const auto *error = std::get_if<TripScriptError>(&read))
    QFAIL(qPrintable(error->text()));
  const TripScript &got = std::get<TripScript>(read);
  QCOMPARE(got.toJson(), expected.toJson());
  QVERIFY(got == expected);
}

// Messages are compared whole, so a change of wording in the catalogue has to be made here too.
// Rows with bounds mostly use the first value outside, such as 0 and 31 for a range that ends at 1
// and 30.
void tst_TripScript::refuses_data() {
  QTest::addColumn<QByteArray>("json");
  QTest::addColumn<QString>("text");

  // The video's frame.
  QTest::newRow("frame not an object")
      << withFields(R"("frame": "1920x1080")")
      << "\"frame\" は {\"size\": \"1920x1080\", \"background\": \"#000000\"} のオブジェクトです";
  QTest::newRow("frame with an unknown field")
      << withFields(R"("frame": {"width": 1920})") << "知らない項目 \"width\" があります";
  QTest::newRow("panel as a number")
      << withFields(R"("panel": 1)") << "\"panel\" は true か false です";
  // The LCD board's options.
  QTest::newRow("lcd not an object")
      << withFields(R"("lcd": true)") << "\"lcd\" はオブジェクト {...} です";
  QTest::newRow("lcd with an unknown field")
      << withFields(R"("lcd": {"childFares": true, "size": "1920x1080"})")
      << "知らない項目 \"size\" があります";
  QTest::newRow("childFares as a number") << withFields(R"("lcd": {"childFares": 0})")
                                          << "\"lcd\" の \"childFares\" が正しくありません";
  QTest::newRow("notice as a number")
      << withFields(R"("lcd": {"notice": 1})") << "\"lcd\" の \"notice\" が正しくありません";
  // Built at run time because of its length. The temporary behind qPrintable lives until the end
  // of the statement, by which time withFields has copied the text into its own array.
  QTest::newRow("notice of 32768 characters")
      << withFields(qPrintable(
             QStringLiteral("\"lcd\": {\"notice\": \"%1\"}").arg(QString(32768, QLatin1Char('x')))))
      << "\"lcd\" の \"notice\" が正しくありません";
  QTest::newRow("languageSeconds 0") << withFields(R"("lcd": {"languageSeconds": 0})")
                                     << "\"lcd\" の \"languageSeconds\" が正しくありません";
  QTest::newRow("languageSeconds 31") << withFields(R"("lcd": {"languageSeconds": 31})")
                                      << "\"lcd\" の \"languageSeconds\" が正しくありません";
  QTest::newRow("pageSeconds a fraction") << withFields(R"("lcd": {"pageSeconds": 2.5})")
                                          << "\"lcd\" の \"pageSeconds\" が正しくありません";
  // A number written as text isn't converted: "5" is refused although 5 would be in range.
  QTest::newRow("pageSeconds as a text") << withFields(R"("lcd": {"pageSeconds": "5"})")
                                         << "\"lcd\" の \"pageSeconds\" が正しくありません";
  QTest::newRow("subtitles of another kind")
      << withFields(R"("subtitles": "hard")") << "\"subtitles\" は \"track\" か \"burn\" です";

  // The script as a whole.
  QTest::newRow("not JSON") << QByteArray(R"({"route": "120",)")
                            << "1 行 17 列: オブジェクト {...} が閉じていません";
  // Columns count from 1. The first 17 characters end with the space after the comma, so column 18
  // is the opening quote of the second key. A repeated key is an error even though many JSON
  // readers would keep one of the two.
  QTest::newRow("a field twice")
      << QByteArray(R"({"route": "120", "route": "7", "actions": [{"at": 0, "do": "end"}]})")
      << "1 行 18 列 (route): キー \"route\" が二度あります";
  QTest::newRow("text after the script")
      << QByteArray("{\"route\": \"120\", \"actions\": [{\"at\": 0, \"do\": \"end\"}]}\n{}")
      << "2 行 1 列: JSON の後に余分なものがあります";
  QTest::newRow("not an object") << QByteArray("[]")
                                 << "全体が JSON のオブジェクト {...} ではありません";
  // The list of actions is empty as well, but the unknown field is the one reported, so that check
  // comes first.
  QTest::newRow("unknown field") << QByteArray(R"({"route": "120", "speed": 2, "actions": []})")
                                 << "知らない項目 \"speed\" があります";
  QTest::newRow("settings not a name")
      << QByteArray(R"({"settings": 472, "route": "120", "actions": [{"at": 0, "do": "end"}]})")
      << "\"settings\" は設定ファイル (.in4) の名前の文字列です";
  // Up to five ASCII digits are allowed. The last case has full-width digits, which Unicode also
  // counts as digits, and is refused all the same.
  for (const char *route : {"120.5", "123456", "\"\"", "\"12a\"", "\"123456\"", "\"１２０\""})
    QTest::newRow(qPrintable(QStringLiteral("route %1").arg(QString::fromUtf8(route))))
        << QByteArray(R"({"route": )") + route + R"(, "actions": [{"at": 0, "do": "end"}]})"
        << "\"route\" は 5 桁までの数字の文字列です (例: \"120\")";
  for (const char *section : {"0", "301", "1.5", "\"1\""})
    QTest::newRow(qPrintable(QStringLiteral("section %1").arg(QString::fromLatin1(section))))
        << QByteArray(R"({"route": "1", "section": )") + section + R"(, "auto": {"dwell": 1}})"
        << "\"section\" は 1 から 300 までの整数です";
  // Board names are matched exactly, case included.
  for (const char *board : {"\"oled\"", "\"LCD\"", "1"})
    QTest::newRow(qPrintable(QStringLiteral("board %1").arg(QString::fromLatin1(board))))
        << QByteArray(R"({"route": "1", "board": )") + board + R"(, "auto": {"dwell": 1}})"
        << "\"board\" は \"led\" か \"lcd\" です";
  // 159 and 7681 lie one pixel outside the width's limits. The x has to be a small letter, and a
  // bare number isn't a size.
  for (const char *size : {"\"1920\"", "\"159x90\"", "\"7681x4320\"", "\"1920X1080\"", "1920"})
    QTest::newRow(qPrintable(QStringLiteral("size %1").arg(QString::fromLatin1(size))))
        << QByteArray(R"({"route": "1", "size": )") + size + R"(, "auto": {"dwell": 1}})"
        << "\"size\" は \"1920x1080\" の形の大きさ (160x90 から 7680x4320) です";
  for (const char *fps : {"0", "61", "29.97"})
    QTest::newRow(qPrintable(QStringLiteral("fps %1").arg(QString::fromLatin1(fps))))
        << QByteArray(R"({"route": "1", "fps": )") + fps + R"(, "auto": {"dwell": 1}})"
        << "\"fps\" は 1 から 60 までの整数です";
  for (const char *scale : {"0", "5", "2.5"})
    QTest::newRow(qPrintable(QStringLiteral("scale %1").arg(QString::fromLatin1(scale))))
        << QByteArray(R"({"route": "1", "scale": )") + scale + R"(, "auto": {"dwell": 1}})"
        << "\"scale\" は 1 から 4 までの整数です";
  QTest::newRow("neither actions nor auto")
      << QByteArray(R"({"route": "120"})")
      << "\"actions\" (操作の一覧) か \"auto\" (自動運行) が必要です";
  // The empty list alone would be refused for having no actions; the clash with "auto" is reported
  // instead.
  QTest::newRow("both actions and auto")
      << QByteArray(R"({"route": "120", "auto": {"dwell": 8}, "actions": []})")
      << "\"actions\" と \"auto\" は一緒に書けません";
  QTest::newRow("actions not a list")
      << QByteArray(R"({"route": "120", "actions": {}})") << "\"actions\" は操作の配列 [...] です";
  QTest::newRow("no actions") << withActions("") << "\"actions\" に操作がありません";
  // Exactly one of dwell, timetable and track is wanted. None at all and two at once get the same
  // message.
  QTest::newRow("auto without dwell") << QByteArray(R"({"route": "120", "auto": {}})")
                                      << "\"auto\" は {\"dwell\": 秒数}、{\"timetable\": {...}} か "
                                         "{\"track\": {...}} のオブジェクトです";
  QTest::newRow("auto both by dwell and timetable")
      << QByteArray(R"({"route": "120", "auto": {"dwell": 8, "timetable": {"trip": "a"}}})")
      << "\"auto\" は {\"dwell\": 秒数}、{\"timetable\": {...}} か {\"track\": {...}} "
         "のオブジェクトです";
  QTest::newRow("timetable without a trip")
      << QByteArray(R"({"route": "120", "auto": {"timetable": {"speed": 2}}})")
      << "\"timetable\" に \"trip\" がありません";
  // The first speed past the limit; 60 is accepted in the round-trip rows.
  QTest::newRow("timetable at x61")
      << QByteArray(R"({"route": "120", "auto": {"timetable": {"trip": "a", "speed": 61}}})")
      << "\"timetable\" の \"speed\" が正しくありません";
  QTest::newRow("timetable with another field")
      << QByteArray(R"({"route": "120", "auto": {"timetable": {"trip": "a", "at": 1}}})")
      << "知らない項目 \"at\" があります";
  QTest::newRow("track without a file")
      << QByteArray(R"({"route": "120", "auto": {"track": {"speed": 1}}})")
      << "\"track\" に \"file\" がありません";
  QTest::newRow("track file empty")
      << QByteArray(R"({"route": "120", "auto": {"track": {"file": ""}}})")
      << "\"track\" の \"file\" が正しくありません";
  // An unknown field is refused even when the rest of "auto" is complete.
  QTest::newRow("auto with another field")
      << QByteArray(R"({"route": "120", "auto": {"dwell": 8, "wait": 1}})")
      << "知らない項目 \"wait\" があります";
  // Bounded as the actions' times are: a dwell beyond them never ends.
  for (const char *dwell : {"0", "-1", "\"8\"", "31622400.001", "5e15", "1e308"})
    QTest::newRow(qPrintable(QStringLiteral("dwell %1").arg(QString::fromLatin1(dwell))))
        << QByteArray(R"({"route": "120", "auto": {"dwell": )") + dwell + "}}"
        << "\"dwell\" は 0 より大きく 31622400 以下の秒数です (366 日)";
  // A driven script has no Reset of its own that could name a route, so the route has to come from
  // the script.
  QTest::newRow("auto without a route")
      << QByteArray(R"({"auto": {"dwell": 8}})") << "\"auto\" で走る系統 \"route\" がありません";

  // One action, numbered from 0 as in the list.
  QTest::newRow("times going backwards")
      << withActions(R"({"at": 0, "do": "reset"}, {"at": 6, "do": "announce-next"},
                        {"at": 15, "do": "announce-next"}, {"at": 12, "do": "step-forward"})")
      << "操作 3: 時刻が前の操作より前です (12.0 秒 < 15.0 秒)";
  // Times in the message have at least one decimal, as in 12.0 above, and up to three where
  // needed, as in 1.249. The difference would be lost if they were rounded to tenths.
  QTest::newRow("backwards by a millisecond")
      << withActions(R"({"at": 1.25, "do": "step-back"}, {"at": 1.249, "do": "step-back"})")
      << "操作 1: 時刻が前の操作より前です (1.249 秒 < 1.25 秒)";
  QTest::newRow("action not an object") << withActions(R"({"at": 0, "do": "reset"}, "end")")
                                        << "操作 1: 操作は {\"at\": 秒数, \"do\": 操作名} "
                                           "のオブジェクトです";
  // A missing "at" has its own message. In the rows below null counts as a wrong value instead and
  // gets the message with the limits.
  QTest::newRow("no time") << withActions(R"({"do": "reset"})")
                           << "操作 0: 時刻 \"at\" (秒数) がありません";
  // The refusal names the upper limit as well as the lower.
  for (const char *time : {"-1", "\"0\"", "null", "31622400.001", "1e9", "1e308"})
    QTest::newRow(qPrintable(QStringLiteral("time %1").arg(QString::fromLatin1(time))))
        << withActions((QByteArray(R"({"at": )") + time + R"(, "do": "reset"})").constData())
        << "操作 0: \"at\" は 0 から 31622400 までの秒数です (366 日)";
  QTest::newRow("no action name") << withActions(R"({"at": 0})")
                                  << "操作 0: 操作名 \"do\" がありません";
  QTest::newRow("unknown action") << withActions(
                                         R"({"at": 0, "do": "reset"}, {"at": 1, "do": "jump"})")
                                  << "操作 1: 知らない操作 \"jump\" です";
  // A value that isn't text is quoted in the message as it stands, and so is treated like an
  // unknown name.
  QTest::newRow("action name not a text")
      << withActions(R"({"at": 0, "do": 3})") << "操作 0: 知らない操作 \"3\" です";
  QTest::newRow("unknown field of an action")
      << withActions(R"({"at": 0, "do": "step-back", "times": 2})")
      << "操作 0: 知らない項目 \"times\" があります";
  // "mode" is a known field on the wrong kind of action, so the message names both, unlike the one
  // for the unknown "times" above.
  QTest::newRow("mode on another action")
      << withActions(R"({"at": 0, "do": "reset", "mode": "on1"})")
      << "操作 0: \"mode\" は \"reset\" の操作には書けません";
  QTest::newRow("route on a step")
      << withActions(R"({"at": 0, "do": "step-forward", "route": "3"})")
      << "操作 0: \"route\" は \"step-forward\" の操作には書けません";
  QTest::newRow("backlight without a mode") << withActions(R"({"at": 0, "do": "backlight"})")
                                            << "操作 0: バックライトの \"mode\" "
                                               "(\"off\"、\"on1\"、\"on2\") がありません";
  QTest::newRow("unknown backlight mode")
      << withActions(R"({"at": 0, "do": "backlight", "mode": "ON1"})")
      << "操作 0: \"mode\" は \"off\"、\"on1\"、\"on2\" のどれかです";
  // The rule and wording are those of the script's own route, with the number of the action put in
  // front.
  QTest::newRow("reset with a bad route")
      << withActions(R"({"at": 0, "do": "reset", "route": "1-2"})")
      << "操作 0: \"route\" は 5 桁までの数字の文字列です (例: \"120\")";
  QTest::newRow("reset with a bad section")
      << withActions(R"({"at": 0, "do": "reset", "section": 0})")
      << "操作 0: \"section\" は 1 から 300 までの整数です";
  // The first Reset has its own route and passes. The second names only a section and the script
  // has no route to fall back on, so the refusal points at action 1.
  QTest::newRow("reset without a route anywhere")
      << QByteArray(R"({"actions": [{"at": 0, "do": "reset", "route": "3"},
                                    {"at": 9, "do": "reset", "section": 2}]})")
      << "操作 1: 系統がありません (\"route\" をこの操作かスクリプト全体に書いてください)";
  // The number is that of the action after "end", not of "end" itself.
  QTest::newRow("an action after the end")
      << withActions(R"({"at": 0, "do": "reset"}, {"at": 5, "do": "end"},
                        {"at": 6, "do": "step-forward"})")
      << "操作 2: \"end\" の後に操作があります";
}

// The type is checked first because std::get on the wrong alternative throws. The message then has
// to match completely, position or action number included.
void tst_TripScript::refuses() {
  QFETCH(QByteArray, json);
  QFETCH(QString, text);
  const auto read = TripScript::parse(json);
  QVERIFY(std::holds_alternative<TripScriptError>(read));
  QCOMPARE(std::get<TripScriptError>(read).text(), text);
}

// The fields in the order a reader expects them, one action a line.
void tst_TripScript::writesInTheOrderItIsRead() {
  // Section and fps are written although they have default values, while the board, size and LCD
  // options that weren't set are left out. A Reset without its own route or section gets neither
  // field.
  TripScript s =
      script(QStringLiteral("120"), {reset(0), at(6500, Kind::AnnounceNext), backlight(7000, 1),
                                     reset(20000, QStringLiteral("003"), 4), at(30001, Kind::End)});
  s.settings = QStringLiteral("記録 \"1\".in4");
  s.scale = 2;
  // In a raw literal the \" around the 1 are two characters each, as the JSON needs them. The
  // newline before the closing parenthesis is part of the expected text. Times are written without
  // needless digits: 6500 ms is 6.5, 7000 ms is 7 and 30001 ms is 30.001.
  const QByteArray written = R"({
  "settings": "記録 \"1\".in4",
  "route": "120",
  "section": 1,
  "fps": 30,
  "scale": 2,
  "actions": [
    {"at": 0, "do": "reset"},
    {"at": 6.5, "do": "announce-next"},
    {"at": 7, "do": "backlight", "mode": "on1"},
    {"at": 20, "do": "reset", "route": "003", "section": 4},
    {"at": 30.001, "do": "end"}
  ]
}
)";
  QCOMPARE(s.toJson(), written);
}

void tst_TripScript::readsBackWhatItWrites_data() {
  QTest::addColumn<TripScript>("original");
  std::vector<TripAction> every;
  qint64 t = 0;
  // Steps of 1333 ms give times such as 1.333 and 2.666, so the milliseconds have to survive being
  // written as fractions of a second. The times also only grow, as parse demands.
  for (Kind k : {Kind::Reset, Kind::StepForward, Kind::StepBack, Kind::AnnounceNext,
                 Kind::AnnounceBack, Kind::AnnounceStop, Kind::ClearDisplay, Kind::LateNight})
    every.push_back(at(t += 1333, k));
  every.push_back(backlight(t += 1, 2));
  // The route is present but empty and has to come back that way, not as a missing one, which
  // would take the script's route.
  every.push_back(reset(t += 1, QString(), 7));
  // Has to be the last one added, since parse refuses an action after "end".
  every.push_back(at(t += 999, Kind::End));
  TripScript all = script(QStringLiteral("99999"), every);
  all.settings = QStringLiteral("../settings/旅 1.in4");
  all.section = 300;
  all.fps = 1;
  all.scale = 3;
  QTest::newRow("every kind of action") << all;
  TripScript framed = script(QStringLiteral("120"), {reset(0), at(5000, Kind::End)});
  framed.frameSize = QStringLiteral("1920x1080");
  framed.frameBackground = QStringLiteral("夕方の道.png");
  framed.panel = true;
  framed.subtitles = QStringLiteral("burn");
  QTest::newRow("the video's frame, panel and subtitles") << framed;
  TripScript lcdBoard = script(QStringLiteral("3"), {reset(0), at(9000, Kind::End)});
  lcdBoard.board = TripScript::Board::Lcd;
  // The quotes, the tab and the backslash need escapes in JSON. 30 and 1 are values at the edge of
  // what the options allow, and the next row swaps them.
  lcdBoard.lcd = TripScript::LcdOptions{false, QStringLiteral("\"お知らせ\"\t\\ 運休"), 30, 1};
  QTest::newRow("the LCD board's options") << lcdBoard;
  // Options for the LCD board have to be written even when the script's board is the LED one, or
  // they would be lost on saving.
  TripScript lcdEmpty = script(QStringLiteral("3"), {reset(0)});
  lcdEmpty.lcd = TripScript::LcdOptions{true, QChar(0xFEFF) + QStringLiteral("空"), 1, 30};
  QTest::newRow("the LCD board's options on the LED board's script") << lcdEmpty;
  QTest::newRow("no route of its own")
      << script(QString(), {reset(0, QStringLiteral("5"), 2), at(100, Kind::StepForward)});
  // 0.1 has no exact binary form, so it must be written with digits that read back as the very
  // same double.
  TripScript driven = script(QStringLiteral("3"), {});
  driven.autoDwellSeconds = 0.1;
  QTest::newRow("a driven route with a fraction") << driven;
  // The delay of 0 and the announcements switched off both differ from their defaults of 10 and
  // true. A writer that took them for unset and left them out would fail here.
  TripScript byTimetable = script(QStringLiteral("3"), {});
  byTimetable.autoTimetable = TripScript::AutoTimetable{QStringLiteral("t \"2\""), 60, false, 0};
  QTest::newRow("a trip of the timetable") << byTimetable;
  // A distance of 0 has to be kept as well, and the path has a folder and a space in it.
  TripScript byTrack = script(QStringLiteral("3"), {});
  byTrack.autoTrack =
      TripScript::AutoTrack{QStringLiteral("rides/ride 1.nmea"), 5, false, 40, 0, 20};
  QTest::newRow("a recorded track") << byTrack;
  // A text that begins with U+FEFF keeps it: a reader of UTF-8 takes it for
  // a byte order mark and drops it unless it is written as an escape.
  TripScript marked = script(QStringLiteral("02"), {reset(200)});
  marked.settings = QChar(0xFEFF) + QStringLiteral("あi4n");
  marked.frameBackground = QChar(0xFEFF) + QStringLiteral("空.png");
  QTest::newRow("texts that begin with U+FEFF") << marked;
}

// Comparing the second text with the first shows that writing is stable; comparing the scripts
// shows that no field is lost in both texts alike. On a refusal the JSON is printed with the
// reason, since a position in it means little without the text.
void tst_TripScript::readsBackWhatItWrites() {
  QFETCH(TripScript, original);
  const QByteArray json = original.toJson();
  const auto read = TripScript::parse(json);
  if (const auto *error = std::get_if<TripScriptError>(&read))
    QFAIL(qPrintable(error->text() + QLatin1Char('\n') + QString::fromUtf8(json)));
  QCOMPARE(std::get<TripScript>(read).toJson(), json);
  QVERIFY(std::get<TripScript>(read) == original);
}

// The end is the time of the last action, whether or not it is an End: 4000, then 9000 once the
// End is added. No actions give 0, and a driven script gives -1, as its length isn't known from
// the script alone.
void tst_TripScript::endAndResolvedReset() {
  TripScript s = script(QStringLiteral("120"), {reset(0), at(4000, Kind::StepForward)});
  s.section = 3;
  QCOMPARE(s.endMs(), 4000);
  s.actions.push_back(at(9000, Kind::End));
  QCOMPARE(s.endMs(), 9000);
  s.actions.clear();
  QCOMPARE(s.endMs(), 0);
  s.autoDwellSeconds = 8;
  QCOMPARE(s.endMs(), -1);
  // The dwell is cleared before the track is set, so that the -1 below is due to the track alone.
  s.autoDwellSeconds.reset();
  s.autoTrack = TripScript::AutoTrack{};
  QCOMPARE(s.endMs(), -1);
  s.autoTrack.reset();

  // A Reset takes the script's route and section where it has none.
  QVERIFY(s.resolved(reset(5)) == reset(5, QStringLiteral("120"), 3));
  QVERIFY(s.resolved(reset(5, QStringLiteral("7"))) == reset(5, QStringLiteral("7"), 3));
  QVERIFY(s.resolved(reset(5, {}, 9)) == reset(5, QStringLiteral("120"), 9));
  // An empty route counts as given, so the script's 120 doesn't replace it.
  QVERIFY(s.resolved(reset(5, QString(), 1)) == reset(5, QString(), 1));
  // Other kinds of action come back unchanged; only a Reset takes a route and section.
  QVERIFY(s.resolved(at(5, Kind::StepBack)) == at(5, Kind::StepBack));
}

void tst_TripScript::kindNamesRoundTrip() {
  // The loop relies on the kinds being numbered from 0 without gaps and on End being the last. A
  // kind added after End wouldn't be tested here.
  for (int k = 0; k <= int(Kind::End); ++k) {
    const QString name = TripAction::nameOf(Kind(k));
    QVERIFY(!name.isEmpty());
    QCOMPARE(TripAction::kindNamed(name), std::optional<Kind>(Kind(k)));
  }
  // Lookups match case, and a name that isn't known gives no value instead of a default kind.
  QCOMPARE(TripAction::kindNamed(u"Reset"), std::nullopt);
  QCOMPARE(TripAction::backlightNamed(u"on2"), std::optional<int>(2));
  // 3 is one past the last mode and gives an empty name.
  QCOMPARE(TripAction::backlightName(3), QString());
}

// This main creates a QCoreApplication without needing a display. initTestCase dereferences that
// instance, so a main without an application object wouldn't do here.
QTEST_GUILESS_MAIN(tst_TripScript)
#include "tst_TripScript.moc"
