/*
 * Tests the data model behind the LCD board without a window. Each test function builds its own
 * ManualClock and LcdBoardModel, feeds the model cells, a name and details, and reads back fares,
 * language, page or screen. The model's answers depend on the clock as well as on the stored stop,
 * so the tests advance the clock by hand instead of waiting. Language turns and pages are counted
 * from the moment the stop was shown, not from the last setting.
 */
#include "lcd/LcdBoardModel.h"
#include "support/ManualClock.h"

#include <QSignalSpy>
#include <QtTest>

using namespace soratobi;

// addColumn and QFETCH carry table values in a QVariant, which needs the list to be a known
// meta-type.
Q_DECLARE_METATYPE(QList<soratobi::LcdFare>)

namespace {

LcdFare fare(int ticket, std::optional<int> adult, std::optional<int> child) {
  return {ticket, adult, child};
}

// A stop as the trip controller shows it: cells 1..40, then its name and
// its details.
void showStop(LcdBoardModel &m, const QList<int> &cells, const QString &name,
              const LcdStopDetails &details) {
  // Board cells count from 1, the list from 0. A list shorter than 40 leaves the later cells
  // unset.
  for (int i = 0; i < cells.size(); ++i)
    m.setCell(i + 1, QVariant(int16_t(cells[i])));
  m.setStopName(name);
  m.setStopDetails(details);
}

} // namespace

class TstLcdBoardModel : public QObject {
  Q_OBJECT
private slots:
  void faresOfAStop_data();
  void faresOfAStop();
  void lampTestShowsTheStartScreen();
  void displayClearHidesAndComesBack();
  void languagesTurnWithTheClock();
  void pagesTurnWithTheClock();
  void brightnessKeepsToItsLevels();
};

void TstLcdBoardModel::faresOfAStop_data() {
  QTest::addColumn<QList<int>>("cells");
  QTest::addColumn<LcdStopDetails>("details");
  QTest::addColumn<QList<LcdFare>>("fares");
  LcdStopDetails plain;
  plain.lastTicket = 3;
  // Half the adult fare, rounded up to ten: 210 gives 105, then 110. The fourth cell lies beyond
  // lastTicket 3 and gives no entry.
  QTest::newRow("children by the rule")
      << QList<int>{210, 170, 160, 0} << plain
      << QList<LcdFare>{fare(1, 210, 110), fare(2, 170, 90), fare(3, 160, 80)};
  LcdStopDetails section = plain;
  section.firstTicket = 2;
  QTest::newRow("from the section's ticket number")
      << QList<int>{210, 170, 160} << section << QList<LcdFare>{fare(2, 170, 90), fare(3, 160, 80)};
  LcdStopDetails given = plain;
  given.childFares = {{2, 70}};
  QTest::newRow("a child fare of the route")
      << QList<int>{210, 170, 160} << given
      << QList<LcdFare>{fare(1, 210, 110), fare(2, 170, 70), fare(3, 160, 80)};
  QTest::newRow("no fare and zero")
      << QList<int>{-1, 0, 160} << plain
      << QList<LcdFare>{fare(1, std::nullopt, std::nullopt), fare(2, 0, 0), fare(3, 160, 80)};
  LcdStopDetails above;
  above.lastTicket = 42;
  // The cells stop at 40, so these fares come with the details. Entry 43 is past lastTicket and
  // must stay out; 42 has its own child fare, while 41 takes half of 900.
  above.faresAbove40 = {{41, 900}, {42, 950}, {43, 990}};
  above.childFares = {{42, 400}};
  QList<int> forty(40, 100);
  QList<LcdFare> upTo42;
  for (int k = 1; k <= 40; ++k)
    upTo42 << fare(k, 100, 50);
  upTo42 << fare(41, 900, 450) << fare(42, 950, 400);
  QTest::newRow("ticket numbers above 40") << forty << above << upTo42;
  LcdStopDetails night = above;
  night.lateNight = true;
  night.faresAbove40[41] = 20000;   // doubled beyond the board's numbers
  QList<int> fortyDoubled(40, 340); // the cells get the doubled fare
  fortyDoubled[0] = -1;
  QList<LcdFare> nightFares{fare(1, std::nullopt, std::nullopt)};
  // The rule works on the day's fare of 170: half is 85, rounded up 90, doubled 180. Halving the
  // night fare of 340 instead would give 170.
  for (int k = 2; k <= 40; ++k)
    nightFares << fare(k, 340, 180); // twice the day's child fare 90
  nightFares << fare(41, std::nullopt, std::nullopt) << fare(42, 1900, 800);
  QTest::newRow("late night") << fortyDoubled << night << nightFares;
}

void TstLcdBoardModel::faresOfAStop() {
  QFETCH(QList<int>, cells);
  QFETCH(LcdStopDetails, details);
  QFETCH(QList<LcdFare>, fares);
  ManualClock clock;
  LcdBoardModel m(clock);
  showStop(m, cells, QStringLiteral("市役所前"), details);
  QCOMPARE(m.fares(), fares);
}

void TstLcdBoardModel::lampTestShowsTheStartScreen() {
  ManualClock clock;
  LcdBoardModel m(clock);
  QSignalSpy changed(&m, &LcdBoardModel::changed);
  // The controller's Reset: the strip's text, every segment, then zeros.
  m.setStopName(QStringLiteral("系統選別中"));
  // Lighting the segments turns the name set before into the start text; the zeros written below
  // end that screen.
  m.lightAllSegments();
  QCOMPARE(m.screen(), LcdBoardModel::Screen::Start);
  QCOMPARE(m.startText(), QStringLiteral("系統選別中"));
  QVERIFY(m.fares().isEmpty());
  for (int i = 0; i <= 40; ++i)
    m.setCell(i, QVariant(int16_t(0)));
  QCOMPARE(m.screen(), LcdBoardModel::Screen::Trip);
  QVERIFY(changed.count() > 2);
}

void TstLcdBoardModel::displayClearHidesAndComesBack() {
  ManualClock clock(QDateTime(QDate(2026, 4, 1), QTime(9, 41, 30)));
  LcdBoardModel m(clock);
  m.setRoute(QStringLiteral("3"), QStringLiteral("動物園前"));
  showStop(m, {150, 200}, QStringLiteral("市役所前"), {});
  QCOMPARE(m.clockTime()->time(), QTime(9, 41, 30));
  QCOMPARE(m.fares().size(), 2);
  // 表示消去 as the controller makes it.
  m.setStopName(QString());
  m.blankCells();
  m.stopClock();
  QCOMPARE(m.screen(), LcdBoardModel::Screen::Cleared);
  QVERIFY(m.fares().isEmpty());
  QVERIFY(!m.clockTime());
  QVERIFY(m.names().japanese.isEmpty());
  m.resumeClock();
  showStop(m, {150, 200}, QStringLiteral("市役所前"), {});
  QCOMPARE(m.screen(), LcdBoardModel::Screen::Trip);
  QCOMPARE(m.fares().size(), 2);
  QVERIFY(m.clockTime());
  // The route is not set again after the clear, so the destination has to survive it.
  QCOMPARE(m.destination(), QStringLiteral("動物園前"));
}

void TstLcdBoardModel::languagesTurnWithTheClock() {
  ManualClock clock;
  LcdBoardModel m(clock);
  LcdStopDetails d;
  d.names.reading = QStringLiteral("しやくしょまえ");
  d.names.english = QStringLiteral("City Hall");
  d.names.traditional = QStringLiteral("市役所");
  showStop(m, {150}, QStringLiteral("市役所前"), d);
  QCOMPARE(m.names().chinese, QStringLiteral("市役所"));
  QCOMPARE(m.language(), LcdLanguage::Japanese);
  clock.advance(5000);
  QCOMPARE(m.language(), LcdLanguage::English);
  clock.advance(5000);
  QCOMPARE(m.language(), LcdLanguage::Chinese);
  clock.advance(5000); // no Korean name: Japanese again
  QCOMPARE(m.language(), LcdLanguage::Japanese);
  // Turns of 2 s from the stop's start: 15 s is the eighth turn.
  m.setLanguageDwellMs(2000);
  // Index 7 among three languages is 7 % 3 = 1, English. The new dwell applies to the whole time
  // since the stop began.
  QCOMPARE(m.language(), LcdLanguage::English);
  // The next stop starts with Japanese.
  clock.advance(1);
  showStop(m, {150}, QStringLiteral("県庁前"), d);
  QCOMPARE(m.language(), LcdLanguage::Japanese);
  // The argument is the page size. One fare needs no second page, so the next change is the
  // language turn 2 s after this stop began.
  QCOMPARE(m.nextChange(56), clock.elapsedMs() + 2000);
}

void TstLcdBoardModel::pagesTurnWithTheClock() {
  ManualClock clock(QDateTime(QDate(2026, 4, 1), QTime(9, 0, 0)));
  LcdBoardModel m(clock);
  LcdStopDetails d;
  for (int k = 41; k <= 100; ++k)
    d.faresAbove40[k] = 1000;
  showStop(m, QList<int>(40, 500), QStringLiteral("終点"), d);
  QCOMPARE(m.fares().size(), 100);
  QCOMPARE(m.pageAt(40), 0);
  // The stop has no translations, so this change is a page turn: 100 fares at 40 a page make three
  // pages.
  QCOMPARE(m.nextChange(40), 5000);
  clock.advance(5000);
  QCOMPARE(m.pageAt(40), 1);
  clock.advance(5000);
  QCOMPARE(m.pageAt(40), 2);
  clock.advance(5000);
  QCOMPARE(m.pageAt(40), 0);
  QCOMPARE(m.pageAt(100), 0);
  m.setPageDwellMs(1000);
  QCOMPARE(m.pageAt(40), 0); // 15 s at 1 s a page: page 15 % 3
  clock.advance(1000);
  QCOMPARE(m.pageAt(40), 1);
}

void TstLcdBoardModel::brightnessKeepsToItsLevels() {
  ManualClock clock;
  LcdBoardModel m(clock);
  QCOMPARE(m.brightness(), 2);
  m.setBrightness(0);
  QCOMPARE(m.brightness(), 0);
  // Values outside 0 to 2 are pulled to the nearer end.
  m.setBrightness(7);
  QCOMPARE(m.brightness(), 2);
  m.setBrightness(-3);
  QCOMPARE(m.brightness(), 0);
}

QTEST_GUILESS_MAIN(TstLcdBoardModel)
#include "tst_LcdBoardModel.moc"
