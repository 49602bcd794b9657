// Where the settings file of a program lives, from what lies beside it.
#include "settings/SettingsLocation.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace soratobi;

// Each row sets up a program folder and a configuration folder, both temporary, asks
// SettingsLocation::find for the file of program 472 and compares the returned path.
class tst_SettingsLocation : public QObject {
  Q_OBJECT
private slots:
  void place_data();
  void place();
};

void tst_SettingsLocation::place_data() {
  QTest::addColumn<QString>("beside"); // what lies beside the program: "", "file", "link", "folder"
  QTest::addColumn<bool>("buildTree");
  QTest::addColumn<bool>("readOnly");
  QTest::addColumn<bool>("withConfig");
  QTest::addColumn<bool>("expectBeside");

  QTest::newRow("installed, nothing beside") << "" << false << true << true << false;
  QTest::newRow("writable folder, nothing beside") << "" << false << false << true << false;
  QTest::newRow("settings file beside") << "file" << false << true << true << true;
  QTest::newRow("settings file beside, writable") << "file" << false << false << true << true;
  QTest::newRow("link beside") << "link" << false << false << true << true;
  QTest::newRow("build tree") << "" << true << false << true << true;
  QTest::newRow("build tree with a file") << "file" << true << false << true << true;
  QTest::newRow("no configuration folder") << "" << false << false << false << true;
}

void tst_SettingsLocation::place() {
  QFETCH(QString, beside);
  QFETCH(bool, buildTree);
  QFETCH(bool, readOnly);
  QFETCH(bool, withConfig);
  QFETCH(bool, expectBeside);

  QTemporaryDir program;
  QTemporaryDir config;
  const QString besidePath = program.filePath(QStringLiteral("472.in4"));
  if (beside == QLatin1String("file")) {
    QFile f(besidePath);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(478, '\0'));
  } else if (beside == QLatin1String("link")) {
    // The link points to a file that is never created, so it dangles. The row expects a link
    // beside the program to count by itself, whether or not its target exists.
    QVERIFY(QFile::link(config.filePath(QStringLiteral("elsewhere.in4")), besidePath));
  }
  if (buildTree) {
    // Opening for writing is enough to create the file. It stays empty, so its presence alone must
    // mark a build tree.
    QFile cache(program.filePath(QStringLiteral("CMakeCache.txt")));
    QVERIFY(cache.open(QIODevice::WriteOnly));
  }
  if (readOnly)
    QVERIFY(QFile::setPermissions(program.path(), QFile::ReadOwner | QFile::ExeOwner));

  const QString found = SettingsLocation::find(program.path(), QStringLiteral("472"),
                                               withConfig ? config.path() : QString());
  // Write access comes back before the comparison, because QCOMPARE leaves the function on failure
  // and QTemporaryDir could not empty a folder without it.
  QFile::setPermissions(program.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  // Nothing creates the soratobi folder under config, so find has to name a path that does not
  // exist yet.
  QCOMPARE(found, expectBeside ? besidePath : config.filePath(QStringLiteral("soratobi/472.in4")));
}

QTEST_MAIN(tst_SettingsLocation)
#include "tst_SettingsLocation.moc"
