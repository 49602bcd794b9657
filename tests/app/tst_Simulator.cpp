// The whole program brought up and taken down as the user would see it:
// placement and title at a first start, the settings file written at the
// end, and the first-run settings that scripts/run writes.
#include "app/Simulator.h"
#include "board/Form1.h"
#include "companion/MessageSink.h"
#include "panel/frmCtl.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QScreen>
#include <QTest>

class tst_Simulator : public QObject {
  Q_OBJECT
private slots:
  void init();
  void cleanup();
  void firstStartPlacesTheWindows();
  void shutdownWritesTheStartValues();

private:
  QString settingsPath() const;
  static const QString baseName;
};

const QString tst_Simulator::baseName = QStringLiteral("tst_first_start");

QString tst_Simulator::settingsPath() const {
  return QDir(QCoreApplication::applicationDirPath()).filePath(baseName + QStringLiteral(".in4"));
}

void tst_Simulator::init() { QFile::remove(settingsPath()); }
void tst_Simulator::cleanup() { QFile::remove(settingsPath()); }

void tst_Simulator::firstStartPlacesTheWindows() {
  RecordingMessageSink messages;
  Simulator sim(baseName, messages);
  sim.start();
  QCOMPARE(sim.board().windowTitle(), QStringLiteral("ソラトビ - 型番:") + baseName);
  QCOMPARE(sim.board().size(), QSize(711, 227));
  QCOMPARE(sim.panel().size(), QSize(353, 173));
  const QRect screen = QGuiApplication::primaryScreen()->geometry();
  QTRY_COMPARE(sim.board().pos(), screen.topLeft());
  QTRY_COMPARE(sim.panel().frameGeometry().bottomRight(), screen.bottomRight());
  QVERIFY(messages.messages.isEmpty());
}

// The program's own start values, saved at the end of a first run, are the
// base of the first-run settings file data/first-run/defaults.json (set
// SORATOBI_UPDATE_FIRST_RUN=1 to rewrite it after a start value changed).
void tst_Simulator::shutdownWritesTheStartValues() {
  RecordingMessageSink messages;
  {
    Simulator sim(baseName, messages);
    sim.start();
    sim.shutdown();
  }
  QVERIFY2(messages.messages.isEmpty(), qPrintable(messages.texts().join('\n')));
  QVERIFY(QFile::exists(settingsPath()));

  QProcess cli;
  cli.start(qEnvironmentVariable("SORATOBI_BUILD_DIR") + QStringLiteral("/soratobi-cli"),
            {QStringLiteral("settings"), QStringLiteral("dump"), settingsPath()});
  QVERIFY(cli.waitForFinished(30000));
  QCOMPARE(cli.exitCode(), 0);
  QJsonObject saved = QJsonDocument::fromJson(cli.readAllStandardOutput()).object();
  // Window positions depend on the screen and the ticket date on the day:
  // they are zero and empty in the base.
  auto blank = [&saved](const QString &record, const QStringList &fields) {
    QJsonObject r = saved.value(record).toObject();
    for (const QString &f : fields)
      r.insert(f, r.value(f).isString() ? QJsonValue(QString()) : QJsonValue(0));
    saved.insert(record, r);
  };
  blank(QStringLiteral("FormInfo"), saved.value(QStringLiteral("FormInfo")).toObject().keys());
  blank(QStringLiteral("CtrlDataInfo"), {QStringLiteral("PanelLeft"), QStringLiteral("PanelTop")});
  blank(QStringLiteral("SeiriPrevInfo"), {QStringLiteral("FixedDate")});

  const QString defaults =
      qEnvironmentVariable("SORATOBI_SOURCE_DIR") + QStringLiteral("/data/first-run/defaults.json");
  QFile f(defaults);
  if (qEnvironmentVariableIntValue("SORATOBI_UPDATE_FIRST_RUN") == 1) {
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(QJsonDocument(saved).toJson(QJsonDocument::Indented));
    f.close();
  }
  QVERIFY(f.open(QIODevice::ReadOnly));
  QCOMPARE(QJsonDocument::fromJson(f.readAll()).object(), saved);
}

QTEST_MAIN(tst_Simulator)
#include "tst_Simulator.moc"
