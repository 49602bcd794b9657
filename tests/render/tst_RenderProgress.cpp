// The progress line of a render: what it reads, and when it is written on a
// terminal and into a log.
#include "common/ProgramLanguage.h"
#include "render/RenderProgress.h"

#include <QCoreApplication>
#include <QTest>

using namespace soratobi;

class TestRenderProgress : public QObject {
  Q_OBJECT
private slots:
  // As a user of a Japanese locale sees it (tst_RenderProgram runs both
  // languages).
  void initTestCase() {
    QVERIFY(installLanguage(*QCoreApplication::instance(), ProgramLanguage::Japanese));
  }
  void line_data() {
    QTest::addColumn<qint64>("done");
    QTest::addColumn<qint64>("total");
    QTest::addColumn<qint64>("elapsedMs");
    QTest::addColumn<QString>("expected");
    QTest::newRow("start: no estimate yet")
        << qint64(0) << qint64(300) << qint64(0)
        << QStringLiteral("[------------------------------]   0 %  0/300 フレーム  残り --:--");
    QTest::newRow("half, 10 s so far")
        << qint64(150) << qint64(300) << qint64(10000)
        << QStringLiteral("[###############---------------]  50 %  150/300 フレーム  残り 0:10");
    QTest::newRow("a third, rounded up seconds")
        << qint64(1) << qint64(3) << qint64(1500)
        << QStringLiteral("[##########--------------------]  33 %  1/3 フレーム  残り 0:03");
    QTest::newRow("hours")
        << qint64(1) << qint64(100) << qint64(60000)
        << QStringLiteral("[------------------------------]   1 %  1/100 フレーム  残り 1:39:00");
    QTest::newRow("done")
        << qint64(300) << qint64(300) << qint64(12345)
        << QStringLiteral("[##############################] 100 %  300/300 フレーム  残り 0:00");
  }
  void line() {
    QFETCH(qint64, done);
    QFETCH(qint64, total);
    QFETCH(qint64, elapsedMs);
    QFETCH(QString, expected);
    QCOMPARE(RenderProgress::line(done, total, elapsedMs), expected);
  }

  // The whole work: a tenth preparing, the frames, a tenth finishing. The
  // bar and the time left count all of it, and only the finishing's end is
  // 100 % and ends the line.
  void stages_data() {
    QTest::addColumn<int>("stage");
    QTest::addColumn<qint64>("done");
    QTest::addColumn<qint64>("total");
    QTest::addColumn<qint64>("elapsedMs");
    QTest::addColumn<QString>("expected");
    const int preparing = int(RenderProgress::Stage::Preparing);
    const int frames = int(RenderProgress::Stage::Frames);
    const int finishing = int(RenderProgress::Stage::Finishing);
    QTest::newRow("at once, before anything is done")
        << preparing << qint64(0) << qint64(1) << qint64(0)
        << QStringLiteral(
               "[------------------------------]   0 %  0/100 フレーム  準備中  残り --:--");
    QTest::newRow("prepared")
        << preparing << qint64(7) << qint64(7) << qint64(1000)
        << QStringLiteral(
               "[###---------------------------]  10 %  0/100 フレーム  準備中  残り 0:09");
    QTest::newRow("half the frames")
        << frames << qint64(50) << qint64(100) << qint64(5000)
        << QStringLiteral("[###############---------------]  50 %  50/100 フレーム  残り 0:05");
    QTest::newRow("every frame, the finishing to come")
        << frames << qint64(100) << qint64(100) << qint64(9000)
        << QStringLiteral("[###########################---]  90 %  100/100 フレーム  残り 0:01");
    QTest::newRow("finishing")
        << finishing << qint64(2) << qint64(4) << qint64(9500)
        << QStringLiteral(
               "[############################--]  95 %  100/100 フレーム  仕上げ中  残り 0:01");
    QTest::newRow("complete")
        << finishing << qint64(4) << qint64(4) << qint64(10000)
        << QStringLiteral(
               "[##############################] 100 %  100/100 フレーム  仕上げ中  残り 0:00\n");
  }
  void stages() {
    QFETCH(int, stage);
    QFETCH(qint64, done);
    QFETCH(qint64, total);
    QFETCH(qint64, elapsedMs);
    QFETCH(QString, expected);
    RenderProgress p(100, true, RenderProgress::Shares{0.1, 0.8, 0.1});
    QString text = p.update(RenderProgress::Stage(stage), done, total, elapsedMs);
    QVERIFY(text.startsWith(QLatin1Char('\r')));
    text.remove(0, 1).remove(QStringLiteral("\x1b[K"));
    QCOMPARE(text, expected);
  }

  // Before the frames are counted (an "auto" trip is still being played
  // through), the line tells the preparation alone.
  void preparingBeforeTheFramesAreKnown() {
    RenderProgress p(0, true, RenderProgress::Shares{0.2, 0.7, 0.1});
    QString text = p.update(RenderProgress::Stage::Preparing, 1, 2, 2000);
    text.remove(0, 1).remove(QStringLiteral("\x1b[K"));
    QCOMPARE(text, QStringLiteral("[###---------------------------]  10 %  準備中  残り 0:18"));
  }

  // Into a log: one whole line at each further tenth, none in between, the
  // last one always.
  void logLinesEveryTenth() {
    RenderProgress p(95, false);
    QStringList written;
    for (qint64 done = 1; done <= 95; ++done) {
      const QString text = p.update(done, done * 10);
      if (!text.isEmpty()) {
        QVERIFY(text.endsWith(QLatin1Char('\n')));
        QVERIFY(!text.contains(QLatin1Char('\r')));
        QVERIFY(!text.contains(QLatin1Char('\x1b')));
        written << text.section(QLatin1Char('%'), 0, 0).section(QLatin1Char(']'), 1).trimmed();
      }
    }
    QCOMPARE(written, (QStringList{"10", "20", "30", "40", "50", "60", "70", "80", "90", "100"}));
  }

  // On a terminal: redrawn in place when the percentage or the time left
  // changes, the last one ends the line.
  void terminalRedraws() {
    RenderProgress p(1000, true);
    int drawn = 0;
    QString last;
    for (qint64 done = 1; done <= 1000; ++done) {
      const QString text = p.update(done, 1000);
      if (text.isEmpty())
        continue;
      ++drawn;
      QVERIFY(text.startsWith(QLatin1Char('\r')));
      QVERIFY(text.contains(QStringLiteral("\x1b[K")));
      last = text;
    }
    // A hundred percentages and a few changes of the time left, not a
    // thousand lines.
    QVERIFY2(drawn >= 100 && drawn < 200, qPrintable(QString::number(drawn)));
    QVERIFY(last.endsWith(QLatin1Char('\n')));
    QVERIFY(last.contains(QStringLiteral("100 %  1000/1000")));
  }
};

QTEST_GUILESS_MAIN(TestRenderProgress)
#include "tst_RenderProgress.moc"
