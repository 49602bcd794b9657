/*
 * Checks trip rules that are free functions of plain values: RouteEntry for the typed section and
 * folder and for a failed load, StopStep for moving between stops, FareUpdate for what the board's
 * cells and the ticket show. A slot ending in _data fills a table, and Qt Test then runs the slot
 * of the same name once for each row. The plan tests build a stop with known fares, ask for a plan
 * and inspect its ordered list of writes and its optional failure, so order and count matter as
 * much as values. Tests share no state and can run alone.
 */
#include "trip/FareUpdate.h"
#include "trip/RouteEntry.h"
#include "trip/StopStep.h"

#include <QTest>

using namespace soratobi;

// A test table column needs a type known to Qt's meta-type system. The macro has to stand at
// global scope, hence the full name.
Q_DECLARE_METATYPE(soratobi::StopStep::Sound)

// The trip's rules that need no window: the section and folders of a Reset,
// stepping bounds and the step sound, the board update's cell writes and
// the ticket's date.
class tst_TripRules : public QObject {
  Q_OBJECT
private slots:
  void section_data();
  void section();
  void folder_data();
  void folder();
  void failedLoadKeepsPosition();
  void loadFailureText();
  void step_data();
  void step();
  void stepSound_data();
  void stepSound();
  void lateNight_data();
  void lateNight();
  void planFaresFromSection();
  void planLateNightOverflowStopsWrites();
  void planInfoDigitsOverwriteInOrder();
  void planIndexFailures();
  void ticketDate();
};

// Empty and zero both give 1, and numbers above 300 are cut to 300. "015" is read as decimal 15,
// not as octal 13.
void tst_TripRules::section_data() {
  QTest::addColumn<QString>("text");
  QTest::addColumn<int>("section");
  QTest::newRow("empty") << "" << 1;
  QTest::newRow("000") << "000" << 1;
  QTest::newRow("0") << "0" << 1;
  QTest::newRow("015") << "015" << 15;
  QTest::newRow("300") << "300" << 300;
  QTest::newRow("301") << "301" << 300;
  QTest::newRow("999") << "999" << 300;
}

void tst_TripRules::section() {
  QFETCH(QString, text);
  QTEST(int(RouteEntry::sectionFromText(text)), "section");
}

// Only the end of the text is normalised. Empty has to stay empty, because a separator added to it
// would name the root folder.
void tst_TripRules::folder_data() {
  QTest::addColumn<QString>("folder");
  QTest::addColumn<QString>("expected");
  QTest::newRow("empty stays empty") << ""
                                     << "";
  QTest::newRow("separator added") << "/data/fares"
                                   << "/data/fares/";
  QTest::newRow("slash kept") << "/data/fares/"
                              << "/data/fares/";
  QTest::newRow("backslash at the end made a slash") << "/data/fares\\"
                                                     << "/data/fares/";
  QTest::newRow("backslash inside kept") << "/data/a\\b"
                                         << "/data/a\\b/";
}

void tst_TripRules::folder() {
  QFETCH(QString, folder);
  QTEST(RouteEntry::folderWithSeparator(folder), "expected");
}

// A load that fails after reading the count leaves the route, section,
// count and position of the route the board still shows; one that replaced
// the table keeps the new values.
void tst_TripRules::failedLoadKeepsPosition() {
  RouteTable t;
  t.routeNumber = QStringLiteral("120");
  t.sectionNumber = 1;
  t.stopCount = 28;
  t.currentStop = 9;
  // Taken before the fields change, as it is the only copy of the values the restore goes back to.
  const RouteEntry::TripState before = RouteEntry::TripState::of(t);

  t.routeNumber = QStringLiteral("5"); // what a 5-record file with section 9 left behind
  t.sectionNumber = 9;
  t.stopCount = 5;
  RouteEntry::restoreAfterFailedLoad(t, RouteLoadCode::SectionBeyondData, before);
  QCOMPARE(t.routeNumber, QStringLiteral("120"));
  QCOMPARE(t.sectionNumber, int16_t(1));
  QCOMPARE(t.stopCount, int16_t(28));
  QCOMPARE(t.currentStop, int16_t(9));

  // The second failure code reuses the same snapshot: the count of 0 goes back to 28.
  t.stopCount = 0;
  RouteEntry::restoreAfterFailedLoad(t, RouteLoadCode::RouteEmpty, before);
  QCOMPARE(t.stopCount, int16_t(28));

  // With RouteLoaded the snapshot is ignored, so 7 and 2 stay instead of 28 and 9.
  t.stopCount = 7;
  t.currentStop = 2;
  RouteEntry::restoreAfterFailedLoad(t, RouteLoadCode::RouteLoaded, before);
  QCOMPARE(t.stopCount, int16_t(7));
  QCOMPARE(t.currentStop, int16_t(2));
}

void tst_TripRules::loadFailureText() {
  QCOMPARE(RouteEntry::loadFailureText({RouteLoadCode::RouteFileMissing, {}}),
           QStringLiteral("指定した系統のデータがありません..."));
  // The message has two lines and is split to compare each. The list is in parentheses because the
  // preprocessor would otherwise take the commas inside its braces for macro argument separators.
  QCOMPARE(
      RouteEntry::loadFailureText({RouteLoadCode::SectionBeyondData, {}}).split(QLatin1Char('\n')),
      (QStringList{QStringLiteral("指定した区間はデータの数よりも多いです..."),
                   QStringLiteral("  解決法：正しい区間を入力して下さい.")}));
  // For a read error the detail text is passed through unchanged as the message.
  QCOMPARE(RouteEntry::loadFailureText(
               {RouteLoadCode::RouteReadError, QStringLiteral("パスが見つかりません。")}),
           QStringLiteral("パスが見つかりません。"));
}

// Positions count from 0, so entry 3 is cur 2. The smaller of stopCount and stored bounds a step
// forward: with 400 counted and 301 stored, 299 may go to 300, but 300 may not go on.
void tst_TripRules::step_data() {
  QTest::addColumn<int>("dir");
  QTest::addColumn<int>("cur");
  QTest::addColumn<int>("stopCount");
  QTest::addColumn<int>("stored");
  QTest::addColumn<int>("expected"); // -1: no step
  QTest::newRow("back from entry 3") << 0 << 2 << 10 << 10 << 1;
  QTest::newRow("back at entry 1") << 0 << 0 << 10 << 10 << -1;
  QTest::newRow("forward inside") << 1 << 8 << 10 << 10 << 9;
  QTest::newRow("forward at the last entry") << 1 << 9 << 10 << 10 << -1;
  QTest::newRow("count beyond what was stored") << 1 << 300 << 400 << 301 << -1;
  QTest::newRow("count beyond stored, inside") << 1 << 299 << 400 << 301 << 300;
  QTest::newRow("count left by a failed load") << 1 << 3 << 40 << 4 << -1;
  // From 29 with 10 entries stored, a step back lands on 9, the last stored entry, and not on 28,
  // which holds nothing.
  QTest::newRow("back from beyond stored") << 0 << 29 << 50 << 10 << 9;
  QTest::newRow("nothing stored, forward") << 1 << 0 << 0 << 0 << -1;
  QTest::newRow("nothing stored, back") << 0 << 4 << 0 << 0 << -1;
  QTest::newRow("negative count") << 1 << 0 << -5 << 10 << -1;
}

void tst_TripRules::step() {
  QFETCH(int, dir);
  QFETCH(int, cur);
  QFETCH(int, stopCount);
  QFETCH(int, stored);
  QFETCH(int, expected);
  // The target is an optional. Mapping "no step" to -1 is unambiguous because a real target is an
  // index from 0 up.
  const auto t =
      StopStep::target(StopStep::Direction(dir), int16_t(cur), int16_t(stopCount), stored);
  QCOMPARE(t.has_value() ? int(*t) : -1, expected);
}

void tst_TripRules::stepSound_data() {
  using S = StopStep::Sound;
  QTest::addColumn<bool>("always");
  QTest::addColumn<int>("value");
  QTest::addColumn<S>("sound");
  // The value 0 alone would give None, so this row shows that the flag wins over the value.
  QTest::newRow("always, any value") << true << 0 << S::Always;
  QTest::newRow("column 1") << false << 1 << S::Value1;
  QTest::newRow("column 2") << false << 2 << S::Value2;
  QTest::newRow("column 3") << false << 3 << S::Value3;
  QTest::newRow("column 0") << false << 0 << S::None;
  QTest::newRow("column 4") << false << 4 << S::None;
  QTest::newRow("column -1") << false << -1 << S::None;
}

void tst_TripRules::stepSound() {
  QFETCH(bool, always);
  QFETCH(int, value);
  QTEST(StopStep::sound(always, int16_t(value)), "sound");
}

// Fares are doubled within int16_t. 16383 gives 32766 and fits, 16384 would give 32768 and does
// not; on the negative side -16384 gives exactly -32768. The value -1 is kept rather than becoming
// -2. 99999 lies outside int16_t, so it can't be confused with a real result.
void tst_TripRules::lateNight_data() {
  QTest::addColumn<int>("fare");
  QTest::addColumn<int>("doubled"); // 99999: overflow
  QTest::newRow("230") << 230 << 460;
  QTest::newRow("-1 kept") << -1 << -1;
  QTest::newRow("0") << 0 << 0;
  QTest::newRow("-2") << -2 << -4;
  QTest::newRow("16383 fits") << 16383 << 32766;
  QTest::newRow("16384 overflows") << 16384 << 99999;
  QTest::newRow("-16384 fits") << -16384 << -32768;
  QTest::newRow("-16385 overflows") << -16385 << 99999;
}

void tst_TripRules::lateNight() {
  QFETCH(int, fare);
  const auto d = FareUpdate::lateNightFare(int16_t(fare));
  QTEST(d ? int(*d) : 99999, "doubled");
}

namespace {

// Fare k is base + k, so a written value tells which column it came from: with base 100, column 40
// holds 140. Columns count from 1 to FareCount inclusive.
RouteStop stopWithFares(int16_t base) {
  RouteStop s;
  s.stopName = QStringLiteral("市役所前");
  s.ticketNumber = 7;
  for (int k = 1; k <= RouteStop::FareCount; ++k)
    s.setFare(k, int16_t(base + k));
  return s;
}

// Cell numbers in the order of the writes, repeats included.
QList<int> cellsOf(const FareUpdate::Plan &p) {
  QList<int> out;
  for (const auto &w : p.writes)
    out << w.cell;
  return out;
}

} // namespace

// Fares go to the cells from the section up to 40.
void tst_TripRules::planFaresFromSection() {
  const RouteStop s = stopWithFares(100);
  const FareUpdate::Plan one = FareUpdate::plan(s, 1, 1, QStringLiteral("120"), false, {});
  QCOMPARE(one.writes.size(), 40);
  QCOMPARE(one.writes.first(), (FareUpdate::CellWrite{1, QVariant(int16_t(101))}));
  QCOMPARE(one.writes.last(), (FareUpdate::CellWrite{40, QVariant(int16_t(140))}));
  QVERIFY(!one.failure);

  const FareUpdate::Plan fifteen = FareUpdate::plan(s, 15, 15, QString(), false, {});
  // Cells 15 to 40 are 40 - 15 + 1 = 26 writes. Section 41 below leaves none, and that isn't a
  // failure.
  QCOMPARE(fifteen.writes.size(), 26);
  QCOMPARE(fifteen.writes.first().cell, 15);

  QVERIFY(FareUpdate::plan(s, 41, 41, QString(), false, {}).writes.isEmpty());
}

void tst_TripRules::planLateNightOverflowStopsWrites() {
  RouteStop s = stopWithFares(0);
  s.setFare(1, 230);
  s.setFare(2, -1);
  s.setFare(3, 0);
  // Doubled, this is 40000, beyond the 32767 of int16_t, so the plan stops at cell 10 and keeps
  // the nine writes before it.
  s.setFare(10, 20000);
  FareUpdate::InfoDigits info;
  // Switched on to show that an overflow also leaves out the info digits that would follow the
  // fares.
  info.showTicketNo = true;
  const FareUpdate::Plan p = FareUpdate::plan(s, 1, 1, QString(), true, info);
  QCOMPARE(p.failure, std::optional<QString>(FareUpdate::overflowText()));
  QCOMPARE(cellsOf(p), (QList<int>{1, 2, 3, 4, 5, 6, 7, 8, 9}));
  QCOMPARE(p.writes[0].value, QVariant(int16_t(460)));
  QCOMPARE(p.writes[1].value, QVariant(int16_t(-1)));
  QCOMPARE(p.writes[2].value, QVariant(int16_t(0)));
}

// The 40 fares come first at indexes 0 to 39, then stop position, ticket number, route number and
// data column at 40 to 43. Two writes to one cell both stay in the list, so they have to be
// applied in order for the later one to show.
void tst_TripRules::planInfoDigitsOverwriteInOrder() {
  const RouteStop s = stopWithFares(100);
  FareUpdate::InfoDigits info;
  info.showStopPos = true;
  info.stopPosCell = 4; // cell 5
  info.showTicketNo = true;
  info.ticketNoCell = 4; // the same cell: the ticket number wins
  info.showRouteNo = true;
  info.routeNoCell = 0;
  info.showDataColumn = true;
  info.dataColumnCell = 39;
  info.dataColumn = 149; // value 150
  const FareUpdate::Plan p = FareUpdate::plan(s, 3, 1, QStringLiteral("00120"), true, info);
  QVERIFY(!p.failure);
  QCOMPARE(p.writes.size(), 44);
  QCOMPARE(p.writes[40], (FareUpdate::CellWrite{5, QVariant(int16_t(3))}));
  QCOMPARE(p.writes[41], (FareUpdate::CellWrite{5, QVariant(int16_t(7))}));
  // The route number is written as text, which keeps its leading zeros. Its cell choice 0 means
  // cell 1, as choices count from 0 and cells from 1.
  QCOMPARE(p.writes[42], (FareUpdate::CellWrite{1, QVariant(QStringLiteral("00120"))}));
  // The data column is not doubled for the late-night fare.
  QCOMPARE(p.writes[43], (FareUpdate::CellWrite{40, QVariant(int16_t(250))}));

  // Clearing the options first makes the stop position the last write. Counted from zero, position
  // 1 is written as 0.
  info = {};
  info.showStopPos = true;
  info.stopPosFromZero = true;
  info.stopPosCell = 4;
  QCOMPARE(FareUpdate::plan(s, 1, 1, QString(), false, info).writes.last(),
           (FareUpdate::CellWrite{5, QVariant(int16_t(0))}));
}

void tst_TripRules::planIndexFailures() {
  const RouteStop s = stopWithFares(0);
  QCOMPARE(FareUpdate::plan(s, 0, 1, QString(), false, {}).failure, FareUpdate::indexText());
  QCOMPARE(FareUpdate::plan(s, 302, 1, QString(), false, {}).failure, FareUpdate::indexText());

  FareUpdate::InfoDigits info;
  info.showDataColumn = true;
  // Choice -1 means column 0, which doesn't exist. The failure comes after the fares, so their 40
  // writes remain.
  info.dataColumn = -1; // a column list without a choice
  const FareUpdate::Plan p = FareUpdate::plan(s, 1, 1, QString(), false, info);
  QCOMPARE(p.failure, FareUpdate::indexText());
  QCOMPARE(p.writes.size(), 40);

  // A cell list without a choice writes the hidden spare cell 0.
  info = {};
  info.showTicketNo = true;
  info.ticketNoCell = -1;
  QCOMPARE(FareUpdate::plan(s, 1, 1, QString(), false, info).writes.last().cell, 0);
}

// The three modes pick the given day, the kept text or the fixed text. Each call passes differing
// texts, so a mix-up would show. The fixed text keeps its own format and isn't rewritten as
// month-day-year.
void tst_TripRules::ticketDate() {
  using M = FareUpdate::DateMode;
  const QDate d(2007, 12, 19);
  QCOMPARE(FareUpdate::ticketDate(M::System, d, QStringLiteral("01-02-2007"),
                                  QStringLiteral("2008/01/14")),
           QStringLiteral("12-19-2007"));
  QCOMPARE(FareUpdate::ticketDate(M::KeptAtRouteSet, d, QStringLiteral("01-02-2007"), QString()),
           QStringLiteral("01-02-2007"));
  QCOMPARE(FareUpdate::ticketDate(M::Fixed, d, QString(), QStringLiteral("2008/01/14")),
           QStringLiteral("2008/01/14"));
  QCOMPARE(FareUpdate::ticketTime(QTime(9, 5, 7)), QStringLiteral("09:05:07"));
}

// These tests need no application object, so this main creates none. The moc file is included
// below because a class with Q_OBJECT is defined in this .cpp.
QTEST_APPLESS_MAIN(tst_TripRules)
#include "tst_TripRules.moc"
