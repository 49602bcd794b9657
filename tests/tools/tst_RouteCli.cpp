// Runs the built soratobi-cli on route files made here byte by byte.
#include "tests/support/RouteFileWriter.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace soratobi;

class tst_RouteCli : public QObject {
  Q_OBJECT
private slots:
  void dumpReadsEveryRecord();
  void dumpKeepsEveryCharacterOfAName();
  void loadRunsTheTableLoader();
  void csvBuildRoundTrip();
  void buildRefusesBadRows_data();
  void buildRefusesBadRows();
  void loadExitsWithOneWhenTheLoadFails_data();
  void loadExitsWithOneWhenTheLoadFails();
  void filesNotWholeAreSaid_data();
  void filesNotWholeAreSaid();

private:
  // The streams are kept apart because the tests parse standard output as JSON or CSV and look for
  // messages on standard error.
  struct Run {
    int exit;
    QByteArray out, err;
  };
  // lang: the tool's LANG (LC_ALL and LC_MESSAGES unset); null: ours.
  Run cli(const QStringList &args, const QString &lang = {});
  QString write(const QString &name, const QByteArray &bytes);
  QTemporaryDir dir_;
};

// A null lang leaves the inherited environment as it is. Otherwise LC_ALL and LC_MESSAGES must go,
// since either would take precedence over LANG when the message language is chosen.
tst_RouteCli::Run tst_RouteCli::cli(const QStringList &args, const QString &lang) {
  QProcess p;
  if (!lang.isNull()) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("LC_ALL"));
    env.remove(QStringLiteral("LC_MESSAGES"));
    env.insert(QStringLiteral("LANG"), lang);
    p.setProcessEnvironment(env);
  }
  p.start(qEnvironmentVariable("SORATOBI_BUILD_DIR") + QStringLiteral("/soratobi-cli"), args);
  // QProcess buffers both streams while it waits, so a large dump can't stall the tool on a full
  // pipe.
  p.waitForFinished(30000);
  return {p.exitCode(), p.readAllStandardOutput(), p.readAllStandardError()};
}

// Truncating lets tests reuse a name without the tail of a longer earlier file remaining. The file
// is closed, and so flushed, when the function returns.
QString tst_RouteCli::write(const QString &name, const QByteArray &bytes) {
  QFile f(dir_.filePath(name));
  f.open(QIODevice::WriteOnly | QIODevice::Truncate);
  f.write(bytes);
  return f.fileName();
}

void tst_RouteCli::dumpReadsEveryRecord() {
  // 303 records, the last one cut short: all of them are listed.
  const QString path =
      write(QStringLiteral("big.hy3"), RouteFileWriter(303).stops(303).cut(100).bytes());
  const Run r = cli({QStringLiteral("route"), QStringLiteral("dump"), path});
  QCOMPARE(r.exit, 0);
  const QJsonObject o = QJsonDocument::fromJson(r.out).object();
  QCOMPARE(o.value("count").toInt(), 303);
  const QJsonArray stops = o.value("stops").toArray();
  QCOMPARE(stops.size(), 303);
  QCOMPARE(stops[302].toObject().value("name").toString(), QStringLiteral("停留所303"));
  QCOMPARE(stops[302].toObject().value("fares").toArray()[149].toInt(), 0);
  QCOMPARE(stops[0].toObject().value("fares").toArray().size(), 150);
}

void tst_RouteCli::dumpKeepsEveryCharacterOfAName() {
  // JSON needs escapes for the quote, the backslash and characters below 0x20. 0x01 and 0x1F have
  // no short escape, and the NUL is added as a QChar so that it counts as part of the name. A
  // badly escaped dump would fail to parse and give an empty name below.
  const QString name = QStringLiteral("\"北\\口\"\t\n\r\b\f") + QChar(0x01) + QChar(0x1F) +
                       QChar(0) + QStringLiteral("/ｶﾅ～");
  const QString path =
      write(QStringLiteral("odd-name.hy3"), RouteFileWriter(1).stop(name, 1).bytes());
  const Run r = cli({QStringLiteral("route"), QStringLiteral("dump"), path});
  QCOMPARE(r.exit, 0);
  const QJsonObject o = QJsonDocument::fromJson(r.out).object();
  QCOMPARE(o.value("stops").toArray()[0].toObject().value("name").toString(), name);
}

void tst_RouteCli::loadRunsTheTableLoader() {
  const QString path = write(QStringLiteral("10.hy3"), RouteFileWriter(10).stops(10).bytes());
  const Run r = cli({QStringLiteral("route"), QStringLiteral("load"), path,
                     QStringLiteral("--section"), QStringLiteral("10")});
  // With ten stops, section 10 is already beyond the data. The failed load still prints its JSON,
  // with a table of 301 places however few stops were read.
  QCOMPARE(r.exit, 1);
  const QJsonObject o = QJsonDocument::fromJson(r.out).object();
  QCOMPARE(o.value("result").toString(), QStringLiteral("SectionBeyondData"));
  QCOMPARE(o.value("stopCount").toInt(), 10);
  QCOMPARE(o.value("table").toArray().size(), 301);
}

void tst_RouteCli::csvBuildRoundTrip() {
  // The second name holds a comma and quotes, so it survives only if csv quotes it and build
  // undoes that. A fare of -1 and a stop given no fare must also come back, as the files are
  // compared byte for byte.
  const QByteArray original = RouteFileWriter(3)
                                  .stop(QStringLiteral("①番のりば"), 1, 170)
                                  .stop(QStringLiteral("ﾊﾞｽ停,\"北\""), 2, -1)
                                  .stop(QStringLiteral("～"), 3)
                                  .bytes();
  const Run csv = cli(
      {QStringLiteral("route"), QStringLiteral("csv"), write(QStringLiteral("a.hy3"), original)});
  QCOMPARE(csv.exit, 0);
  const QString out = dir_.filePath(QStringLiteral("b.hy3"));
  const Run build = cli({QStringLiteral("route"), QStringLiteral("build"),
                         write(QStringLiteral("a.csv"), csv.out), QStringLiteral("-o"), out});
  QCOMPARE(build.exit, 0);
  QFile f(out);
  QVERIFY(f.open(QIODevice::ReadOnly));
  QCOMPARE(f.readAll(), original);
}

void tst_RouteCli::buildRefusesBadRows_data() {
  QTest::addColumn<QByteArray>("csv");
  QTest::addColumn<QByteArray>("line");
  QTest::addColumn<QString>("lang");
  QTest::newRow("unmappable name")
      << QByteArray("駅,1,170\n한,2,170\n") << QByteArray(":2:") << QString();
  // The lowest signed 16-bit value is -32768, so this is one below it.
  QTest::newRow("value outside 16 bits")
      << QByteArray("# c\n駅,1,-32769\n") << QByteArray(":2:") << QString();
  QTest::newRow("more than 150 fares")
      << (QByteArray("駅,1") + QByteArray(",0").repeated(151)) << QByteArray(":1:") << QString();
  // The fault is reported at the line where the quote opens, not where the input ends.
  QTest::newRow("unterminated quote")
      << QByteArray("駅,1,150\n\"森,2,150\n") << QByteArray(":2: unterminated quote") << QString();
  QTest::newRow("unterminated quote on the last line")
      << QByteArray("駅,1,150\n\"") << QByteArray(":2: unterminated quote") << QString();
  QTest::newRow("saved as Shift_JIS")
      << QByteArray("# c\n\x89\x77,1,150\n")
      << QByteArray(":2: not UTF-8: save the sheet as CSV UTF-8") << QString();
  QTest::newRow("302 rows") << QByteArray("駅,1,150\n").repeated(302)
                            << QByteArray(":302: more than 301 stops") << QString();
  // The same faults in the language of a Japanese locale.
  QTest::newRow("value outside 16 bits, ja")
      << QByteArray("# c\n駅,1,-32769\n")
      << QByteArray(":2: 運賃 1 が 16 ビットの整数ではありません: -32769") << "ja_JP.UTF-8";
  QTest::newRow("saved as Shift_JIS, ja")
      << QByteArray("# c\n\x89\x77,1,150\n")
      << QByteArray(":2: UTF-8 ではありません: 表を CSV UTF-8 で保存してください") << "ja_JP.UTF-8";
}

void tst_RouteCli::buildRefusesBadRows() {
  QFETCH(QByteArray, csv);
  QFETCH(QByteArray, line);
  QFETCH(QString, lang);
  const QString out = dir_.filePath(QStringLiteral("refused.hy3"));
  // Rows without a language run under C, which keeps the expected English text independent of the
  // locale of whoever runs the tests.
  const Run r = cli({QStringLiteral("route"), QStringLiteral("build"),
                     write(QStringLiteral("bad.csv"), csv), QStringLiteral("-o"), out},
                    lang.isEmpty() ? QStringLiteral("C") : lang);
  // Bad rows make route build exit with 2, unlike lcd build, where a faulty sheet gives 1.
  QCOMPARE(r.exit, 2);
  QVERIFY2(r.err.contains(line), r.err.constData());
  // The rows share this output path, so a file left by one refused build would fail the later rows
  // too.
  QVERIFY(!QFile::exists(out));
}

void tst_RouteCli::loadExitsWithOneWhenTheLoadFails_data() {
  QTest::addColumn<QByteArray>("file"); // empty: no file
  QTest::addColumn<QString>("result");
  QTest::addColumn<int>("exit");
  QTest::newRow("loaded") << RouteFileWriter(3).stops(3).bytes() << "RouteLoaded" << 0;
  // A route of no records still has its count, so the file exists and is reported as empty, not as
  // unreadable.
  QTest::newRow("empty") << RouteFileWriter(0).bytes() << "RouteEmpty" << 1;
  QTest::newRow("section beyond the data")
      << RouteFileWriter(1).stops(1).bytes() << "SectionBeyondData" << 1;
  // One stop more than the 301 places of the table fails the whole load; no shortened table is
  // accepted as loaded.
  QTest::newRow("more than the table holds")
      << RouteFileWriter(302).stops(302).bytes() << "RouteReadError" << 1;
}

void tst_RouteCli::loadExitsWithOneWhenTheLoadFails() {
  QFETCH(QByteArray, file);
  QFETCH(QString, result);
  QFETCH(int, exit);
  const QString path = dir_.filePath(QStringLiteral("load.hy3"));
  QFile::remove(path);
  if (!file.isEmpty())
    write(QStringLiteral("load.hy3"), file);
  const Run r = cli({QStringLiteral("route"), QStringLiteral("load"), path,
                     QStringLiteral("--section"), QStringLiteral("1")});
  QCOMPARE(r.exit, exit);
  QCOMPARE(QJsonDocument::fromJson(r.out).object().value("result").toString(), result);
  // A failed load is told by the exit code and the JSON result alone; standard error stays empty.
  QVERIFY2(r.err.isEmpty(), r.err.constData());
}

// The rows listed follow the count the file claims, not the records present; a negative count
// lists none.
void tst_RouteCli::filesNotWholeAreSaid_data() {
  QTest::addColumn<QByteArray>("file");
  QTest::addColumn<QByteArray>("message"); // empty: nothing to say
  QTest::addColumn<int>("records");        // rows listed
  QTest::newRow("whole") << RouteFileWriter(2).stops(2).bytes() << QByteArray() << 2;
  // One missing byte is enough for record 3 not to count as whole, though it is still listed.
  QTest::newRow("last record cut") << RouteFileWriter(3).stops(3).cut(1).bytes()
                                   << QByteArray("3 records claimed, 2 whole records present") << 3;
  QTest::newRow("count beyond the records")
      << RouteFileWriter(5).stops(2).bytes()
      << QByteArray("5 records claimed, 2 whole records present") << 5;
  // The count is the first two bytes, low byte first: "#" is 0x23 and the space 0x20, giving
  // 0x2023 = 8227. The six bytes left don't make up one record.
  QTest::newRow("a CSV read by mistake")
      << QByteArray("# name,x") << QByteArray("8227 records claimed, 0 whole records present")
      << 8227;
  QTest::newRow("bytes after the last record") << RouteFileWriter(2).stops(2).bytes() + "garbage"
                                               << QByteArray("7 bytes after the last record") << 2;
  // A count of -1 claims no record, so the one that is there, 311 bytes long, is all surplus.
  QTest::newRow("a negative count and data")
      << RouteFileWriter(-1).stops(1).bytes() << QByteArray("311 bytes after the last record") << 0;
}

void tst_RouteCli::filesNotWholeAreSaid() {
  QFETCH(QByteArray, file);
  QFETCH(QByteArray, message);
  QFETCH(int, records);
  const QString path = write(QStringLiteral("odd.hy3"), file);
  const Run dump = cli({QStringLiteral("route"), QStringLiteral("dump"), path});
  QCOMPARE(dump.exit, 0);
  QCOMPARE(QJsonDocument::fromJson(dump.out).object().value("stops").toArray().size(), records);
  const Run csv = cli({QStringLiteral("route"), QStringLiteral("csv"), path});
  QCOMPARE(csv.exit, 0);
  // One line more than the records, for the heading line that csv writes first.
  QCOMPARE(csv.out.count("\r\n"), records + 1);
  // Both verbs must give the same message, led by the file's path and on a single line; neither
  // treats a damaged file as a failure, as the exit codes above show.
  for (const Run &r : {dump, csv}) {
    if (message.isEmpty()) {
      QVERIFY2(r.err.isEmpty(), r.err.constData());
    } else {
      QVERIFY2(r.err.contains(path.toUtf8() + ": " + message), r.err.constData());
      QCOMPARE(r.err.count('\n'), 1);
    }
  }
}

// The .moc include below supplies the meta-object of the Q_OBJECT class; as the class is defined
// in a .cpp file, linking fails without it.
QTEST_GUILESS_MAIN(tst_RouteCli)
#include "tst_RouteCli.moc"
