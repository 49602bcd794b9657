// The program's windows belong to its launcher entry: the desktop file name
// the program announces names the installed entry, and the entry's
// StartupWMClass is the class of the program's windows (Qt gives X11
// windows the application name as their class).
#include "app/ApplicationIdentity.h"
#include "sound/SpeechSettings.h"

#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QSettings>
#include <QtTest>

using namespace soratobi;

class tst_ApplicationIdentity : public QObject {
  Q_OBJECT
private slots:
  void windowsBelongToTheLauncherEntry();
  void preferencesLieBesideTheSpeechSettings();
};

void tst_ApplicationIdentity::windowsBelongToTheLauncherEntry() {
  ApplicationIdentity::apply();
  ApplicationIdentity::applyToWindows();
  QFile entry(qEnvironmentVariable("SORATOBI_SOURCE_DIR") + QStringLiteral("/data/desktop/") +
              QGuiApplication::desktopFileName() + QStringLiteral(".desktop"));
  QVERIFY2(entry.open(QIODevice::ReadOnly | QIODevice::Text), qPrintable(entry.fileName()));
  QMap<QString, QString> keys;
  for (const QByteArray &line : entry.readAll().split('\n')) {
    const qsizetype eq = line.indexOf('=');
    if (eq > 0)
      keys.insert(QString::fromUtf8(line.left(eq)), QString::fromUtf8(line.mid(eq + 1)));
  }
  QCOMPARE(keys.value(QStringLiteral("StartupWMClass")), QCoreApplication::applicationName());
  QCOMPARE(keys.value(QStringLiteral("Exec")), QStringLiteral("472"));
  QVERIFY(!QCoreApplication::applicationVersion().isEmpty());
}

// The program's own preferences are in its configuration folder, the one
// the speech settings have always been read from.
void tst_ApplicationIdentity::preferencesLieBesideTheSpeechSettings() {
  ApplicationIdentity::apply();
  const std::unique_ptr<QSettings> preferences = ApplicationIdentity::preferences();
  QCOMPARE(preferences->format(), QSettings::NativeFormat);
  QCOMPARE(preferences->scope(), QSettings::UserScope);
  QCOMPARE(QFileInfo(preferences->fileName()).absolutePath(),
           QFileInfo(SpeechSettings::defaultFile()).absolutePath());
  QCOMPARE(QFileInfo(preferences->fileName()).fileName(), QStringLiteral("soratobi.conf"));
}

QTEST_MAIN(tst_ApplicationIdentity)
#include "tst_ApplicationIdentity.moc"
