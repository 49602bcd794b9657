/*
 * Checks the rules that turn a set of Options into yes or no answers for the dialog and the board.
 * The rules are plain functions of Options, so each test fills a fresh one, calls the rule and
 * compares. No dialog is opened.
 */
#include "options/OptionRules.h"

#include <QtTest>

using namespace soratobi;

namespace {

using Labels = Options::LabelsAndPanels;
using Rule = bool (*)(const Options &);

} // namespace

// Lets a pointer to a rule travel through the QTest data table. The macro has to stand at global
// scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(Rule)

// Which controls of the options dialog are in use, and which picture a
// backlight mode shows, read from the options alone.
class tst_OptionRules : public QObject {
  Q_OBJECT
private slots:
  void enabledByTheirCheck_data() {
    QTest::addColumn<Rule>("rule");
    QTest::addColumn<int>("which");
    // The cast gives the cell exactly the type of its column, which QTest checks when the value is
    // streamed in. The second value is an index into checks[] in the test below, so both orders
    // must stay the same.
    QTest::newRow("ticket-number group") << Rule(&OptionRules::ticketNumberSettingsEnabled) << 0;
    QTest::newRow("stop position") << Rule(&OptionRules::stopPositionEnabled) << 1;
    QTest::newRow("ticket number cell") << Rule(&OptionRules::ticketNumberCellEnabled) << 2;
    QTest::newRow("route number cell") << Rule(&OptionRules::routeNumberCellEnabled) << 3;
    QTest::newRow("data column") << Rule(&OptionRules::dataColumnEnabled) << 4;
    QTest::newRow("ticket preview") << Rule(&OptionRules::ticketPreviewSettingsEnabled) << 5;
  }
  void enabledByTheirCheck() {
    QFETCH(Rule, rule);
    QFETCH(int, which);
    // Both values are tried, as a rule that returned a constant would pass with only one of them.
    for (bool on : {false, true}) {
      Options o;
      // Every other check the other way, to show each rule reads its own.
      o.labels.showTicketNumbers = !on;
      o.digits.showStopPosition = o.digits.showTicketNumber = o.digits.showRouteNumber =
          o.digits.showDataColumn = !on;
      o.ticketPreview.use = !on;
      // Same order as the "which" column. With which = 3 and on = true, the route number check is
      // true and the other five are false, so a rule reading one of those would answer false and
      // fail.
      bool *const checks[6] = {&o.labels.showTicketNumbers, &o.digits.showStopPosition,
                               &o.digits.showTicketNumber,  &o.digits.showRouteNumber,
                               &o.digits.showDataColumn,    &o.ticketPreview.use};
      *checks[which] = on;
      QCOMPARE(rule(o), on);
    }
  }

  void perModePictures_data() {
    QTest::addColumn<int>("placement");
    QTest::addColumn<bool>("shown");
    QTest::newRow("automatic") << int(Labels::Placement::Automatic) << false;
    QTest::newRow("per mode") << int(Labels::Placement::PerMode) << true;
    // Only Automatic hides the pictures per mode. Unset counts as shown here, although
    // usesUserPicture() answers no for it below.
    QTest::newRow("none chosen") << int(Labels::Placement::Unset) << true;
  }
  void perModePictures() {
    QFETCH(int, placement);
    QFETCH(bool, shown);
    Options o;
    o.labels.placement = Labels::Placement(placement);
    QCOMPARE(OptionRules::perModePicturesShown(o), shown);
  }

  // A user picture needs three things together: placement per mode, a user file chosen, and a mode
  // that exists. Each row after the first breaks one of them.
  void userPicture_data() {
    QTest::addColumn<int>("placement");
    QTest::addColumn<int>("picture");
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("user");
    const int automatic = int(Labels::Placement::Automatic);
    const int perMode = int(Labels::Placement::PerMode);
    const int none = int(Labels::Placement::Unset);
    const int file = int(Labels::Picture::UserFile);
    const int builtIn = int(Labels::Picture::BuiltIn);
    QTest::newRow("per mode, user file") << perMode << file << 1 << true;
    QTest::newRow("per mode, built in") << perMode << builtIn << 1 << false;
    QTest::newRow("automatic ignores the choice") << automatic << file << 2 << false;
    QTest::newRow("no placement chosen") << none << file << 0 << false;
    QTest::newRow("no such mode") << perMode << file << 3 << false;
  }
  void userPicture() {
    QFETCH(int, placement);
    QFETCH(int, picture);
    QFETCH(int, mode);
    QFETCH(bool, user);
    Options o;
    o.labels.placement = Labels::Placement(placement);
    // All modes get the same choice, so mode 3 is refused for its number and not for its picture.
    o.labels.picture.fill(Labels::Picture(picture));
    QCOMPARE(OptionRules::usesUserPicture(o, mode), user);
  }
};

QTEST_MAIN(tst_OptionRules)
#include "tst_OptionRules.moc"
