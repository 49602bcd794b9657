// The program's command line as a user types it: help and version answer
// without a window system, a missing display is one line and exit code 1,
// anything unknown is refused with exit code 2.
#include <QProcess>
#include <QtTest>

class tst_ProgramCommandLine : public QObject {
  Q_OBJECT
private slots:
  void answers_data();
  void answers();
};

void tst_ProgramCommandLine::answers_data() {
  QTest::addColumn<QStringList>("args");
  QTest::addColumn<QString>("display"); // "" none at all, "offscreen", or an X display name
  QTest::addColumn<int>("exitCode");
  QTest::addColumn<QString>("out"); // what standard output contains
  QTest::addColumn<QString>("err"); // what the one line of standard error contains

  const QString none;
  const QString offscreen = QStringLiteral("offscreen");
  QTest::newRow("--help") << QStringList{"--help"} << offscreen << 0 << "--version" << none;
  QTest::newRow("-h, no display") << QStringList{"-h"} << none << 0 << "設定ファイル: " << none;
  QTest::newRow("--help in Japanese")
      << QStringList{"--help"} << none << 0 << "ヘルプを表示する。" << none;
  QTest::newRow("--help names --serve")
      << QStringList{"--help"} << none << 0 << "--serve <[ADDRESS:]PORT>" << none;
  QTest::newRow("--version") << QStringList{"--version"} << offscreen << 0 << "soratobi 4." << none;
  QTest::newRow("--version, no display")
      << QStringList{"--version"} << none << 0 << "soratobi 4." << none;
  QTest::newRow("Qt's option and -v")
      << QStringList{"-platform", "offscreen", "-v"} << none << 0 << "soratobi 4." << none;
  QTest::newRow("no display") << QStringList{} << none << 1 << none
                              << "画面に接続できないため起動できません";
  QTest::newRow("a display nobody serves")
      << QStringList{} << QStringLiteral(":9987") << 1 << none << "DISPLAY=:9987";
  // Bad usage is 2, each refusal named by the program as it was started.
  QTest::newRow("unknown option") << QStringList{"--bogus"} << offscreen << 2 << none
                                  << "472: 'bogus' は未知のオプションです";
  QTest::newRow("no help of Qt's options") << QStringList{"--help-all"} << offscreen << 2 << none
                                           << "472: 'help-all' は未知のオプションです";
  QTest::newRow("--serve without a port")
      << QStringList{"--serve", "127.0.0.1:http"} << offscreen << 2 << none
      << "472: --serve のポートは 0 から 65535 の数です: 127.0.0.1:http";
  QTest::newRow("--serve beyond the ports") << QStringList{"--serve", "70000"} << offscreen << 2
                                            << none << "472: --serve のポートは 0 から 65535";
  QTest::newRow("extra argument") << QStringList{"120"} << offscreen << 2 << none
                                  << "472: 余分な引数です: 120";
}

void tst_ProgramCommandLine::answers() {
  QFETCH(QStringList, args);
  QFETCH(QString, display);
  QFETCH(int, exitCode);
  QFETCH(QString, out);
  QFETCH(QString, err);

  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  // What the desktop running the test has set is removed, so that the row's display alone decides
  // what the program can connect to.
  for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "XDG_SESSION_TYPE"})
    env.remove(QLatin1String(name));
  // Qt warns about a missing runtime folder.
  QTemporaryDir runtime;
  env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
  // "offscreen" selects a Qt platform, another name such as ":9987" goes to DISPLAY, and an empty
  // one sets neither.
  if (display == QLatin1String("offscreen"))
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), display);
  else if (!display.isEmpty())
    env.insert(QStringLiteral("DISPLAY"), display);
  QProcess program;
  program.setProcessEnvironment(env);
  program.start(qEnvironmentVariable("SORATOBI_BUILD_DIR") + QStringLiteral("/472"), args);
  // Fails too when the program could not be started at all, before any output is judged.
  QVERIFY(program.waitForFinished(60000));
  const QString stdOut = QString::fromUtf8(program.readAllStandardOutput());
  const QString stdErr = QString::fromUtf8(program.readAllStandardError());
  // Checked before the exit code, which means nothing after a crash.
  QCOMPARE(program.exitStatus(), QProcess::NormalExit);
  // QVERIFY2 rather than QCOMPARE, so that a wrong code shows what the program wrote to standard
  // error.
  QVERIFY2(program.exitCode() == exitCode, qPrintable(stdErr));
  QVERIFY2(stdOut.contains(out), qPrintable(stdOut));
  if (err.isEmpty()) {
    QCOMPARE(stdErr, QString());
  } else {
    QVERIFY2(stdErr.contains(err), qPrintable(stdErr));
    // One newline means exactly one finished line: a further warning from Qt beside the message
    // would make it two and fail the row.
    QCOMPARE(stdErr.count(u'\n'), 1);
  }
}

QTEST_MAIN(tst_ProgramCommandLine)
#include "tst_ProgramCommandLine.moc"
