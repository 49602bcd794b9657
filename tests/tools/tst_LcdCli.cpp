/*
 * Runs the tool's lcd build and lcd check verbs through CliRun::run and compares exit code,
 * standard output and standard error with exact expectations. initTestCase comes first, as Qt Test
 * calls it before the other slots: it makes a three-stop fare file with route build and leaves its
 * path in route_, which later tests hand to --route. The sheets are written into one temporary
 * directory shared by the tests. The sample test instead reads files below SORATOBI_BUILD_DIR,
 * which must be set.
 */
#include "tools/CliRun.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace soratobi;

class TstLcdCli : public QObject {
  Q_OBJECT
private slots:
  void initTestCase();
  void buildWritesTheColumnsInUse();
  void faults_data();
  void faults();
  void checkSaysWhatTheFileHolds();
  void sampleSideFilesMatchTheirRoutes_data();
  void sampleSideFilesMatchTheirRoutes();

private:
  QString write(const QString &name, const QByteArray &bytes);
  QTemporaryDir dir_;
  QString route_;
};

// Ends the run with qFatal because QVERIFY returns no value and so can't be used in a function
// returning QString. The file closes on return, so the bytes are on disk before the tool opens it.
QString TstLcdCli::write(const QString &name, const QByteArray &bytes) {
  QString path = dir_.filePath(name);
  QFile f(path);
  if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
    qFatal("cannot write %s", qPrintable(path));
  return path;
}

void TstLcdCli::initTestCase() {
  QVERIFY(dir_.isValid());
  // A fare file of three stops, made by the tool itself.
  const QString csv = write(QStringLiteral("3.csv"), "駅前,1,150\n市役所前,2,160,150\n"
                                                     "県庁前,3,160,160,150\n");
  route_ = dir_.filePath(QStringLiteral("3.hy3"));
  const CliRun r = CliRun::run({"route", "build", csv, "-o", route_});
  QCOMPARE(r.exit, 0);
}

void TstLcdCli::buildWritesTheColumnsInUse() {
  // A spreadsheet's CSV: a byte order mark, the columns in its own order,
  // an unused column left empty.
  const QString sheet = write(QStringLiteral("sheet.csv"), "\xEF\xBB\xBF"
                                                           "ko,entry,en,zh-Hant,child2\r\n"
                                                           "시청 앞,2,City Hall,,70\r\n"
                                                           "역 앞,1,Station,,\r\n");
  const QString out = dir_.filePath(QStringLiteral("3lcd.csv"));
  const CliRun r = CliRun::run({"lcd", "build", sheet, "-o", out, "--route", route_});
  QCOMPARE(r.exit, 0);
  QVERIFY2(r.err.isEmpty(), r.err.constData());
  QFile f(out);
  QVERIFY(f.open(QIODevice::ReadOnly));
  QCOMPARE(f.readAll(), QByteArray("# soratobi: the stops' readings and translations, fares above "
                                   "ticket number 40 and child fares\r\n"
                                   "entry,en,ko,child2\r\n"
                                   "1,Station,역 앞,\r\n"
                                   "2,City Hall,시청 앞,70\r\n"));
}

void TstLcdCli::faults_data() {
  QTest::addColumn<QStringList>("verb");
  QTest::addColumn<QByteArray>("sheet");
  QTest::addColumn<int>("exit");
  QTest::addColumn<QByteArray>("message");
  const QStringList build{"build", "-o", "-"};
  const QStringList check{"check"};
  // 0x89 is a continuation byte, so it can't begin a UTF-8 character.
  QTest::newRow("bad UTF-8") << build << QByteArray("entry,name\n1,\x89\x77\n") << 1
                             << QByteArray("line 2, column 2: not UTF-8");
  QTest::newRow("unknown language") << check << QByteArray("entry,en,de\n") << 1
                                    << QByteArray("line 1, column 3: unknown language column");
  QTest::newRow("fare out of range") << build << QByteArray("entry,fare41\n1,40000\n") << 1
                                     << QByteArray("line 2, column 2: fare \"40000\"");
  QTest::newRow("entry beyond the fare file")
      << QStringList{"check", "--route", "ROUTE"} << QByteArray("entry,en\n4,Zoo\n") << 1
      << QByteArray("entry 4: the fare file has only 3 entries");
  // A differing name is only a notice: the message goes to standard error while the exit code
  // stays 0.
  QTest::newRow("name differs: said, not refused")
      << QStringList{"check", "--route", "ROUTE"} << QByteArray("entry,name\n2,県庁前\n") << 0
      << QByteArray("entry 2: the sheet names it \"県庁前\", the fare file \"市役所前\"");
  // The empty sheet makes faults() pass a path it never writes; an unreadable file exits with 2, a
  // faulty one with 1.
  QTest::newRow("missing sheet") << check << QByteArray() << 2 << QByteArray("cannot read");
}

void TstLcdCli::faults() {
  QFETCH(QStringList, verb);
  QFETCH(QByteArray, sheet);
  QFETCH(int, exit);
  QFETCH(QByteArray, message);
  const QString path = sheet.isEmpty() ? dir_.filePath(QStringLiteral("none.csv"))
                                       : write(QStringLiteral("fault.csv"), sheet);
  // takeFirst leaves only the options in verb, so {"check", "--route", "ROUTE"} becomes lcd check
  // <path> --route <route_>.
  QStringList args{"lcd", verb.takeFirst(), path};
  for (QString &a : verb)
    args << (a == QLatin1String("ROUTE") ? route_ : a);
  const CliRun r = CliRun::run(args);
  QCOMPARE(r.exit, exit);
  QVERIFY2(r.err.contains(message), r.err.constData());
  if (exit != 0)
    QVERIFY(r.out.isEmpty());
}

void TstLcdCli::checkSaysWhatTheFileHolds() {
  // Entry 2 has no values: it counts among the 2 entries but adds to none of the other totals.
  const QString file = write(QStringLiteral("held.csv"), "entry,ja-Hrkt,en,fare41,child1\n"
                                                         "1,えきまえ,Station,500,80\n"
                                                         "2,,,,\n");
  const CliRun r = CliRun::run({"lcd", "check", file});
  QCOMPARE(r.exit, 0);
  QCOMPARE(r.out, QByteArray("2 entries: 1 with a reading, 1 translated, 1 fares above ticket "
                             "number 40, 1 child fares\n"));
}

void TstLcdCli::sampleSideFilesMatchTheirRoutes_data() {
  QTest::addColumn<QString>("route");
  QTest::newRow("3") << "3";
  QTest::newRow("120") << "120";
  QTest::newRow("52, past ticket number 40") << "52";
}

void TstLcdCli::sampleSideFilesMatchTheirRoutes() {
  QFETCH(QString, route);
  const QString sample =
      qEnvironmentVariable("SORATOBI_BUILD_DIR") + QStringLiteral("/data/sample/");
  const CliRun r = CliRun::run({"lcd", "check", sample + route + QStringLiteral("lcd.csv"),
                                "--route", sample + route + QStringLiteral(".hy3")});
  QCOMPARE(r.exit, 0);
  QVERIFY2(r.err.isEmpty(), r.err.constData());
  // Every stop of the samples has its reading and its translations.
  const QList<QByteArray> words = r.out.split(' ');
  QCOMPARE(words.value(2), words.value(0));
  QCOMPARE(words.value(6), words.value(0));
}

QTEST_GUILESS_MAIN(TstLcdCli)
#include "tst_LcdCli.moc"
