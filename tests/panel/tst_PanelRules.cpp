/*
 * Checks the keypad's typing rules and the version text on plain objects. Each data row spells a
 * key sequence as a string, which is replayed on a new KeypadEntry; then the route, the section
 * and the number that takes the next digit are compared. The version text is built from fixed
 * arguments and taken apart line by line.
 */
#include "panel/KeypadEntry.h"
#include "panel/VersionText.h"

#include <QTest>

using namespace soratobi;

// The control panel's rules that need no window: keypad entry and the
// version box's text.
class tst_PanelRules : public QObject {
  Q_OBJECT
private slots:
  void keypad_data();
  void keypad();
  void versionText();
};

// Keys: "0".."9" by digit, R = "系統" (10), S = "区間" (11), B = Backspace.
void tst_PanelRules::keypad_data() {
  QTest::addColumn<QString>("keys");
  QTest::addColumn<QString>("route");
  QTest::addColumn<QString>("section");
  QTest::addColumn<bool>("routeTyped"); // else the section
  // No selecting key is pressed here, so the row also shows that a new entry starts with the
  // section as its target.
  QTest::newRow("digits before 系統 go to the section") << "12"
                                                        << ""
                                                        << "12" << false;
  QTest::newRow("route then section") << "R120S1"
                                      << "120"
                                      << "1" << false;
  // The route holds five digits and the section three. Further digits are dropped and do not push
  // out earlier ones.
  QTest::newRow("sixth route digit ignored") << "R123456"
                                             << "12345"
                                             << "" << true;
  QTest::newRow("fourth section digit ignored") << "S9876"
                                                << ""
                                                << "987" << false;
  QTest::newRow("系統 again starts anew") << "R12R3"
                                          << "3"
                                          << "" << true;
  QTest::newRow("区間 again keeps the route") << "R7S12S4"
                                              << "7"
                                              << "4" << false;
  QTest::newRow("leading zeros kept") << "R00120"
                                      << "00120"
                                      << "" << true;
  // Backspace follows the number selected last, not the one entered first: 120 becomes 12 and
  // section 3 stays.
  QTest::newRow("Backspace takes back the route's last digit") << "S3R120B"
                                                               << "12"
                                                               << "3" << true;
  QTest::newRow("Backspace takes back the section's last digit") << "R12S45B"
                                                                 << "12"
                                                                 << "4" << false;
  // Both Backspaces meet an empty section. They must not move on to the route, which keeps its 7.
  QTest::newRow("Backspace on an empty number leaves the other") << "R7SBB"
                                                                 << "7"
                                                                 << "" << false;
  // Deleting makes room again: 12345 becomes 1234, and the 9 is then accepted as the fifth digit.
  QTest::newRow("a digit after Backspace on a full number") << "R12345B9"
                                                            << "12349"
                                                            << "" << true;
}

void tst_PanelRules::keypad() {
  QFETCH(QString, keys);
  KeypadEntry k;
  for (QChar c : keys)
    if (c == u'B')
      k.deleteDigit();
    else
      k.press(c == u'R'   ? KeypadEntry::RouteKey
              : c == u'S' ? KeypadEntry::SectionKey
                          : c.digitValue());
  // Keys run from 0 to 11, so these are the values just outside. Pressed after the sequence, they
  // must change neither the numbers nor the target checked below.
  k.press(12); // not a key
  k.press(-1);
  QTEST(k.routeText(), "route");
  QTEST(k.sectionText(), "section");
  QTEST(k.target() == KeypadEntry::Target::Route, "routeTyped");
}

void tst_PanelRules::versionText() {
  const QString t = VersionText::build(QStringLiteral("472"), QStringLiteral("4.0.0"), 2026);
  const QStringList lines = t.split(QStringLiteral("\r\n"));
  // Splitting at five line ends gives six pieces, the last one empty. A missing final CR LF would
  // give five.
  QCOMPARE(lines.size(), 6); // five lines, each ending in CR LF
  QCOMPARE(lines[0], QStringLiteral("型番：472"));
  QCOMPARE(lines[1], QStringLiteral("バージョン：4.0.0"));
  QCOMPARE(lines[2], QString());
  QVERIFY(lines[4].endsWith(QStringLiteral("2026")));
  QCOMPARE(lines[5], QString());
}

// Without an application object, which is enough because no widget is created.
QTEST_APPLESS_MAIN(tst_PanelRules)
#include "tst_PanelRules.moc"
