// Runs the built soratobi-cli's gtfs command on the sample feed and on
// feeds made here.
#include "CliRun.h"
#include "tests/gtfs/SampleFeed.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

using namespace soratobi;

// Runs the gtfs command's two verbs, list and import, and checks their exit codes, their JSON and
// the files they write. Most runs read the sample feed, and the imported files are compared byte
// for byte with the expected ones kept beside it. The importing tests share one temporary folder
// but use different subfolders of it, so they don't depend on the order they run in. The exit code
// table covers help, wrong arguments and feeds that can't be used.
class tst_GtfsCli : public QObject {
  Q_OBJECT
private slots:
  void listPrintsPatterns();
  void importWritesBothFiles();
  void importKeepsExistingFiles();
  void exitCodes_data();
  void exitCodes();

private:
  static CliRun cli(const QStringList &args) { return CliRun::run(args); }
  static QString sample(const QString &p) { return SampleFeed::source(p); }
  static QByteArray bytes(const QString &path) { return SampleFeed::bytes(path); }
  // Shared by the tests: "fare" and "tape" belong to one, "keep" to another. A new test needs a
  // name of its own, because import refuses to overwrite files.
  QTemporaryDir dir_;
};

void tst_GtfsCli::listPrintsPatterns() {
  const CliRun r = cli({"gtfs", "list", sample("feed")});
  QCOMPARE(r.exit, 0);
  const QJsonObject o = QJsonDocument::fromJson(r.out).object();
  // QJsonObject::keys() comes back sorted, so this checks which keys exist and that there are no
  // others, but not their order in the output.
  QCOMPARE(o.keys(), (QStringList{"agency", "patterns"}));
  QCOMPARE(o.value("agency").toString(), QStringLiteral("ソラトビ交通"));
  const QJsonArray patterns = o.value("patterns").toArray();
  QCOMPARE(patterns.size(), 3);
  const QJsonObject p = patterns[0].toObject();
  QCOMPARE(p.value("id").toString(), QStringLiteral("R1#1"));
  QCOMPARE(p.value("routeId").toString(), QStringLiteral("R1"));
  QCOMPARE(p.value("routeName").toString(), QStringLiteral("1"));
  QCOMPARE(p.value("headsign").toString(), QStringLiteral("ニュータウン"));
  QCOMPARE(p.value("directionId").toInt(), 0);
  QCOMPARE(p.value("trips").toInt(), 2);
  QCOMPARE(p.value("stops").toInt(), 7);
  QCOMPARE(p.value("first").toString(), QStringLiteral("駅前"));
  QCOMPARE(p.value("last").toString(), QStringLiteral("ニュータウン"));
  QCOMPARE(p.value("stopIds").toArray().size(), 7);
  // An explicit null is required. A key that is absent gives an undefined value, for which
  // isNull() is false.
  QVERIFY(patterns[2].toObject().value("directionId").isNull());
  // Keys in their documented order.
  const qsizetype id = r.out.indexOf("\"id\""), ids = r.out.indexOf("\"stopIds\"");
  // Parsing loses the order of the keys, so the raw output is searched for the first place of
  // each. The quotes belong to the search text: without them "id" could match inside another word.
  QVERIFY(r.out.indexOf("\"agency\"") < r.out.indexOf("\"patterns\""));
  QVERIFY(id < r.out.indexOf("\"routeId\"") && r.out.indexOf("\"last\"") < ids);
}

void tst_GtfsCli::importWritesBothFiles() {
  const QString fare = dir_.filePath("fare"), tape = dir_.filePath("tape");
  // Both folders are made before the run; the tool is given folders that exist.
  QDir().mkpath(fare);
  QDir().mkpath(tape);
  // The route number has leading zeros, and the file names below drop them: "00042" gives 42.hy3
  // and 42tp.csv.
  const CliRun r = cli({"gtfs", "import", sample("feed"), "--pattern", "R2#1", "--route-number",
                        "00042", "--fare-dir", fare, "--tape-dir", tape});
  QCOMPARE(r.exit, 0);
  const QJsonObject o = QJsonDocument::fromJson(r.out).object();
  QCOMPARE(o.value("stops").toInt(), 5);
  QCOMPARE(o.value("ticketNumbers").toInt(), 4);
  QCOMPARE(o.value("missingFares").toInt(), 0);
  // Ambiguous fares and a warning are reported in the JSON but don't make the import fail: the
  // exit code above is still 0.
  QCOMPARE(o.value("ambiguousFares").toInt(), 3);
  QCOMPARE(o.value("hy3").toString(), QDir(fare).filePath("42.hy3"));
  QCOMPARE(o.value("tape").toString(), QDir(tape).filePath("42tp.csv"));
  QCOMPARE(o.value("warnings").toArray().size(), 1);
  // The expected files are named for route 2 while the import used 42, so the number may show in
  // the file names only, not in the bytes.
  QCOMPARE(bytes(QDir(fare).filePath("42.hy3")), bytes(sample("expected/2.hy3")));
  QCOMPARE(bytes(QDir(tape).filePath("42tp.csv")), bytes(sample("expected/2tp.csv")));
}

void tst_GtfsCli::importKeepsExistingFiles() {
  const QString fare = dir_.filePath("keep");
  QDir().mkpath(fare);
  QFile f(QDir(fare).filePath("1tp.csv"));
  f.open(QIODevice::WriteOnly);
  f.write("mine");
  // Closing writes out the buffered bytes; without it the tool could find an empty file.
  f.close();
  // No --tape-dir is given, so the announcement file goes to the fare folder too, where 1tp.csv is
  // already waiting.
  const QStringList args{"gtfs",           "import", sample("feed"), "--pattern", "R1#1",
                         "--route-number", "1",      "--fare-dir",   fare};
  CliRun r = cli(args);
  QCOMPARE(r.exit, 1);
  QVERIFY(r.err.contains("1tp.csv"));
  QCOMPARE(bytes(QDir(fare).filePath("1tp.csv")), QByteArray("mine"));
  // One existing file stops both: 1.hy3 was free to be written, yet it must not appear without its
  // partner.
  QVERIFY(!QFile::exists(QDir(fare).filePath("1.hy3")));
  // The same arguments with --force now replace the file that was kept.
  r = cli(args + QStringList{"--force"});
  QCOMPARE(r.exit, 0);
  QCOMPARE(bytes(QDir(fare).filePath("1tp.csv")), bytes(sample("expected/1tp.csv")));
}

void tst_GtfsCli::exitCodes_data() {
  QTest::addColumn<QStringList>("args");
  QTest::addColumn<int>("exit");
  const QString feed = sample("feed");
  // An existing folder, so that the rows using it fail for the reason they name and not for a
  // missing fare folder. These runs are all expected to stop with an error.
  const QString out = QDir::tempPath();
  QTest::newRow("help") << QStringList{"gtfs", "--help"} << 0;
  QTest::newRow("import help") << QStringList{"gtfs", "import", "--help"} << 0;
  QTest::newRow("no verb") << QStringList{"gtfs"} << 2;
  QTest::newRow("unknown verb") << QStringList{"gtfs", "show", feed} << 2;
  QTest::newRow("unknown option") << QStringList{"gtfs", "list", feed, "--all"} << 2;
  QTest::newRow("no pattern") << QStringList{"gtfs", "import",     feed, "--route-number",
                                             "1",    "--fare-dir", out}
                              << 2;
  // Five digits are accepted, as "00042" is in the import test; the sixth makes it a usage error.
  QTest::newRow("six-digit route")
      << QStringList{"gtfs",           "import", feed,         "--pattern", "R1#1",
                     "--route-number", "123456", "--fare-dir", out}
      << 2;
  QTest::newRow("no fare folder") << QStringList{"gtfs", "import",         feed, "--pattern",
                                                 "R1#1", "--route-number", "1"}
                                  << 2;
  // A path that doesn't exist counts as a wrong argument and gives 2, while a folder that exists
  // but holds no feed gives 1 in the next row.
  QTest::newRow("feed missing") << QStringList{"gtfs", "list", "/nonexistent/feed.zip"} << 2;
  QTest::newRow("not a feed") << QStringList{"gtfs", "list", sample("expected")} << 1;
  QTest::newRow("unknown pattern")
      << QStringList{"gtfs",           "import", feed,         "--pattern", "R9#1",
                     "--route-number", "1",      "--fare-dir", out}
      << 1;
}

void tst_GtfsCli::exitCodes() {
  QFETCH(QStringList, args);
  QFETCH(int, exit);
  const CliRun r = cli(args);
  QCOMPARE(r.exit, exit);
  // The rows with exit code 0 all ask for help, hence the search for "usage" on standard output. A
  // successful row of another kind would need its own check.
  if (exit == 0)
    QVERIFY(r.out.contains("usage"));
  else
    QVERIFY(!r.err.isEmpty());
}

QTEST_GUILESS_MAIN(tst_GtfsCli)
#include "tst_GtfsCli.moc"
