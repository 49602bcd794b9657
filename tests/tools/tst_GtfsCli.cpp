// Runs the built soratobi-cli's gtfs command on the sample feed and on
// feeds made here.
#include "CliRun.h"
#include "tests/gtfs/FeedFixture.h"
#include "tests/gtfs/SampleFeed.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <sys/stat.h>

using namespace soratobi;

class tst_GtfsCli : public QObject {
  Q_OBJECT
private slots:
  void listPrintsPatterns();
  void importWritesBothFiles();
  void importKeepsExistingFiles();
  void importWritesTheFeedsReadings_data();
  void importWritesTheFeedsReadings();
  void exitCodes_data();
  void exitCodes();
  void refusesDevicesAndFifosAtOnce_data();
  void refusesDevicesAndFifosAtOnce();
  void readsAFeedFromStandardInput();
  void refusedFeedsWriteNothing_data();
  void refusedFeedsWriteNothing();
  void messagesInOneLanguage_data();
  void messagesInOneLanguage();
  void memoryFollowsWhatIsKept();
  void twoImportsAtOnce();
  void killedImportLeavesAWholePair();

private:
  // The pattern whose files these are: 1 or 2 (R1#1, R2#1 of the sample), 0
  // when they are no pair of one import.
  static int pairOf(const QString &hy3, const QString &tape) {
    for (int p : {1, 2}) {
      const QString n = QString::number(p);
      if (QFile::exists(hy3) && QFile::exists(tape) &&
          bytes(hy3) == bytes(sample("expected/" + n + ".hy3")) &&
          bytes(tape) == bytes(sample("expected/" + n + "tp.csv")))
        return p;
    }
    return 0;
  }
  static QStringList importArgs(const QString &feed, const QString &pattern, const QString &dir) {
    return {"gtfs", "import", feed, "--pattern", pattern, "--route-number", "7", "--fare-dir", dir};
  }
  static CliRun cli(const QStringList &args) { return CliRun::run(args); }
  // The locale under which the tool speaks Japanese.
  static QString japanese() { return QStringLiteral("ja_JP.UTF-8"); }
  static QString sample(const QString &p) { return SampleFeed::source(p); }
  static QByteArray bytes(const QString &path) { return SampleFeed::bytes(path); }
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

// The readings of the stop names go into the announcement folder's
// dictionary: the import's replace entries of the same written form, the
// rest stay; a dictionary that does not read stops the import whole.
void tst_GtfsCli::importWritesTheFeedsReadings_data() {
  QTest::addColumn<QString>("pattern");
  QTest::addColumn<QByteArray>("before"); // null: no dictionary
  QTest::addColumn<int>("exit");
  QTest::addColumn<QByteArray>("after");
  QTest::newRow("new dictionary")
      << "R2#1" << QByteArray() << 0
      << QByteArray("written,reading\n駅前,エキマエ\n中町,ナカマチ\n北高校,キタコウコウ\n"
                    "中町西,ナカマチニシ\n");
  QTest::newRow("merged")
      << "R2#1"
      << QByteArray("written,reading,accent\n東町,ひがしちょう,0\n中町,ちゅうまち,1\n"
                    "駅前,エキマエ,2\n")
      << 0
      << QByteArray("written,reading,accent\n東町,ヒガシチョウ,0\n中町,ナカマチ,\n駅前,エキマエ,2\n"
                    "北高校,キタコウコウ,\n中町西,ナカマチニシ,\n");
  // The station's reading is the stop's; a name in kana needs no entry.
  QTest::newRow("station and kana names")
      << "R1#1" << QByteArray() << 0
      << QByteArray("written,reading\n駅前,エキマエ\n市役所前,シヤクショマエ\n中町,ナカマチ\n"
                    "県立病院,ケンリツビョウイン\n新町,シンマチ\n");
  QTest::newRow("unreadable dictionary") << "R2#1" << QByteArray("written,reading\n東町,higashi\n")
                                         << 1 << QByteArray("written,reading\n東町,higashi\n");
}

void tst_GtfsCli::importWritesTheFeedsReadings() {
  QFETCH(QString, pattern);
  QFETCH(QByteArray, before);
  QFETCH(int, exit);
  QFETCH(QByteArray, after);
  QTemporaryDir folder;
  const QString readings = folder.filePath("readings.csv");
  if (!before.isNull()) {
    QFile f(readings);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(before);
  }
  const CliRun r = cli(importArgs(sample("feed"), pattern, folder.path()));
  QCOMPARE(r.exit, exit);
  QCOMPARE(bytes(readings), after);
  if (exit == 0) {
    QCOMPARE(QJsonDocument::fromJson(r.out).object().value("readings").toString(), readings);
  } else {
    QVERIFY2(r.err.contains("readings.csv"), r.err.constData());
    QVERIFY(!QFile::exists(folder.filePath("7.hy3")));
    QVERIFY(!QFile::exists(folder.filePath("7tp.csv")));
  }
  QCOMPARE(QDir(folder.path()).entryList({"*.new", "*.pair"}, QDir::Files), QStringList());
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

// A device or a FIFO as the feed is refused at once (exit 2), by list and
// import alike: never read without end, never waited on, never taken for a
// folder.
void tst_GtfsCli::refusesDevicesAndFifosAtOnce_data() {
  QTest::addColumn<QString>("feed");
  QTest::addColumn<QString>("verb");
  const QString fifo = QDir::temp().filePath(
      QStringLiteral("soratobi-gtfs-fifo-%1").arg(QCoreApplication::applicationPid()));
  for (const QString &verb : {QStringLiteral("list"), QStringLiteral("import")}) {
    QTest::addRow("%s /dev/zero", qPrintable(verb)) << QStringLiteral("/dev/zero") << verb;
    QTest::addRow("%s /dev/null", qPrintable(verb)) << QStringLiteral("/dev/null") << verb;
    QTest::addRow("%s FIFO", qPrintable(verb)) << fifo << verb;
  }
}

void tst_GtfsCli::refusesDevicesAndFifosAtOnce() {
  QFETCH(QString, feed);
  QFETCH(QString, verb);
  if (!feed.startsWith(QLatin1String("/dev/"))) {
    QFile::remove(feed);
    QCOMPARE(::mkfifo(QFile::encodeName(feed).constData(), 0600), 0);
  }
  QStringList args{"gtfs", verb, feed};
  if (verb == QLatin1String("import"))
    args = importArgs(feed, "R1#1", dir_.path());
  const CliRun r =
      CliRun::run(args, {QString(), underSanitizer() ? 0 : qint64(1) << 30, japanese()});
  if (!feed.startsWith(QLatin1String("/dev/")))
    QFile::remove(feed);
  QVERIFY2(r.finished, r.err.constData());
  QCOMPARE(r.exit, 2);
  QVERIFY2(QString::fromUtf8(r.err).contains(QStringLiteral("通常のファイルではない")),
           r.err.constData());
}

// "-" reads a zip archive on standard input, as a file would read; an
// endless input stops at the documented limit.
void tst_GtfsCli::readsAFeedFromStandardInput() {
  const QString zip = SampleFeed::built(QStringLiteral("sample-feed.zip"));
  const CliRun fromFile = cli({"gtfs", "list", zip});
  QCOMPARE(fromFile.exit, 0);
  CliRun r = CliRun::run({"gtfs", "list", "-"}, {zip, 0, QString()});
  QCOMPARE(r.exit, 0);
  QCOMPARE(r.out, fromFile.out);
  const QString fare = dir_.filePath("stdin");
  QDir().mkpath(fare);
  r = CliRun::run(importArgs("-", "R1#1", fare), {zip, 0, QString()});
  QCOMPARE(r.exit, 0);
  QCOMPARE(pairOf(QDir(fare).filePath("7.hy3"), QDir(fare).filePath("7tp.csv")), 1);
  r = CliRun::run({"gtfs", "list", "-"},
                  {QStringLiteral("/dev/zero"), underSanitizer() ? 0 : qint64(1) << 30, QString()});
  QVERIFY2(r.finished, r.err.constData());
  QCOMPARE(r.exit, 2);
  QVERIFY2(r.err.contains("MiB"), r.err.constData());
}

// Feeds whose files are read but hold what no route can be made of: exit
// 1, the file and the line named, and nothing written.
void tst_GtfsCli::refusedFeedsWriteNothing_data() {
  QTest::addColumn<QString>("file");
  QTest::addColumn<QByteArray>("text");
  QTest::addColumn<QString>("says");
  // A published feed's header named two columns while its rows held four.
  QTest::newRow("rows wider than their header")
      << "fare_rules.txt" << QByteArray("fare_id,route_id\nf150,R,1,2\nf200,R,1,3\n")
      << "fare_rules.txt 2行目";
  QTest::newRow("NUL in a stop name")
      << "stops.txt" << QByteArrayLiteral("stop_id,stop_name,zone_id\nA,甲,1\nB,乙\0,2\nC,丙,3\n")
      << "stops.txt 3行目 stop_name列";
  QTest::newRow("no fares") << "fare_rules.txt" << QByteArray() << "運賃";
}

void tst_GtfsCli::refusedFeedsWriteNothing() {
  QFETCH(QString, file);
  QFETCH(QByteArray, text);
  QFETCH(QString, says);
  QTemporaryDir feed, out;
  FeedFixture f = FeedFixture::minimal();
  if (text.isEmpty())
    f.remove("fare_rules.txt").remove("fare_attributes.txt");
  else
    f.set(file, text);
  f.writeFolder(feed.path());
  const CliRun r = CliRun::run({"gtfs", "import", feed.path(), "--pattern", "R#1", "--route-number",
                                "3", "--fare-dir", out.path()},
                               {QString(), 0, japanese()});
  QCOMPARE(r.exit, 1);
  QVERIFY2(QString::fromUtf8(r.err).contains(says), r.err.constData());
  QVERIFY(QDir(out.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
}

// Each refusal wholly in the locale's language: in English under C, nothing
// Japanese but what it quotes of the feed or names of the disk; in Japanese
// under a Japanese locale, no English but names of files and options.
void tst_GtfsCli::messagesInOneLanguage_data() {
  QTest::addColumn<QString>("feed"); // what FEED is: missing, bad zip, wide row, no Shift_JIS
  QTest::addColumn<bool>("twice");   // imported once before, so the files are there
  QTest::addColumn<QString>("lang");
  QTest::addColumn<int>("exit");
  QTest::addColumn<QString>("message"); // @ is the folder of the test's files
  const QString c = QStringLiteral("C"), ja = japanese();
  QTest::newRow("missing feed, C")
      << "missing" << false << c << 2 << R"(gtfs: "@/missing.zip" is not found)";
  QTest::newRow("missing feed, ja")
      << "missing" << false << ja << 2 << "gtfs: 「@/missing.zip」が見つかりません";
  QTest::newRow("bad zip, C") << "bad zip" << false << c << 2
                              << "gtfs: cannot read it as a ZIP archive: not a ZIP archive";
  QTest::newRow("bad zip, ja") << "bad zip" << false << ja << 2
                               << "gtfs: ZIP 書庫として読めません: ZIP 書庫ではありません";
  QTest::newRow("refused row, C")
      << "wide row" << false << c << 1
      << "gtfs: fare_rules.txt line 2: the header has 2 columns but this line has 4 values "
         "(the number of columns does not match the header)";
  QTest::newRow("refused row, ja")
      << "wide row" << false << ja << 1
      << "gtfs: fare_rules.txt 2行目: 見出しの列は 2 ですが、この行には値が 4 あります"
         "（列の数が見出しと合いません）";
  QTest::newRow("stop name, C")
      << "no Shift_JIS" << false << c << 1
      << "gtfs: the name of stop 3, \"丙\u2603\" has a character that Shift_JIS (code page 932) "
         "cannot hold: \"\u2603\"";
  QTest::newRow("stop name, ja")
      << "no Shift_JIS" << false << ja << 1
      << "gtfs: 3 番目の停留所「丙\u2603」の名前に Shift_JIS（コードページ 932）で表せない文字"
         "「\u2603」があります";
  QTest::newRow("will not overwrite, C")
      << "sample" << true << c << 1
      << R"(gtfs: nothing was written, for these are there already: "@/out/7.hy3", )"
         R"("@/out/7tp.csv" (--force overwrites them))";
  QTest::newRow("will not overwrite, ja")
      << "sample" << true << ja << 1
      << "gtfs: 「@/out/7.hy3」「@/out/7tp.csv」がすでにあるため書き込みませんでした"
         "（上書きするには --force）";
}

void tst_GtfsCli::messagesInOneLanguage() {
  QFETCH(QString, feed);
  QFETCH(bool, twice);
  QFETCH(QString, lang);
  QFETCH(int, exit);
  QFETCH(QString, message);
  QTemporaryDir dir;
  const QString out = dir.filePath("out");
  QDir().mkpath(out);
  QString path = dir.filePath("feed");
  FeedFixture f = FeedFixture::minimal();
  if (feed == QLatin1String("missing")) {
    path = dir.filePath("missing.zip");
  } else if (feed == QLatin1String("bad zip")) {
    path = dir.filePath("bad.zip");
    QFile z(path);
    QVERIFY(z.open(QIODevice::WriteOnly));
    z.write("no archive at all, only text\n");
  } else if (feed == QLatin1String("sample")) {
    path = sample("feed");
  } else {
    if (feed == QLatin1String("wide row"))
      f.set("fare_rules.txt", "fare_id,route_id\nf150,R,1,2\n");
    else
      f.set("stops.txt", "stop_id,stop_name,zone_id\nA,甲,1\nB,乙,2\nC,丙\u2603,3\n");
    f.writeFolder(path);
  }
  const QString pattern = feed == QLatin1String("sample") ? "R1#1" : "R#1";
  if (twice)
    QCOMPARE(cli(importArgs(path, pattern, out)).exit, 0);
  const CliRun r = CliRun::run(importArgs(path, pattern, out), {QString(), 0, lang});
  QCOMPARE(r.exit, exit);
  const QString err = QString::fromUtf8(r.err);
  QCOMPARE(err, "soratobi-cli: " + message.replace('@', dir.path()) + '\n');
  // What the message says itself, without what it quotes or the paths.
  QString own = err;
  own.remove(QRegularExpression(QStringLiteral("\"[^\"]*\"|「[^」]*」|/\\S*")));
  static const QRegularExpression japaneseText(QStringLiteral("[\u3040-\u30ff\u4e00-\u9fff]"));
  static const QRegularExpression englishWords(QStringLiteral("\\b[A-Za-z]{2,} [a-z]{2,}\\b"));
  if (lang == QLatin1String("C"))
    QVERIFY2(!own.contains(japaneseText), qPrintable(err));
  else
    QVERIFY2(own.contains(japaneseText) && !own.contains(englishWords), qPrintable(err));
}

// A small zip whose stop_times.txt unpacks to 64 MiB, its rows of trips
// trips.txt does not list or repeating the row before: read row by row, the
// import keeps only the rows it needs and stays within 160 MiB of address
// space, less than the file and its text would take read whole.
void tst_GtfsCli::memoryFollowsWhatIsKept() {
  // A sanitizer's shadow memory leaves no limit to hold the tool to, and
  // makes reading 64 MiB slower than the tool's guard time.
  if (underSanitizer())
    QSKIP("the memory limit cannot be held under a sanitizer");
  FeedFixture f = FeedFixture::minimal();
  QByteArray times = f.files["stop_times.txt"];
  const QByteArray unknown = "t9,A,1\n", repeated = "t1,C,3\n";
  times.reserve(64 << 20);
  while (times.size() < (64 << 20))
    times += (times.size() & 1) ? unknown : repeated;
  f.set("stop_times.txt", times);
  const QString zip = dir_.filePath("big.zip");
  QFile z(zip);
  QVERIFY(z.open(QIODevice::WriteOnly));
  z.write(f.zip());
  z.close();
  QVERIFY(QFileInfo(zip).size() < (1 << 20));
  times = {};
  f = {};
  const QString fare = dir_.filePath("big");
  QDir().mkpath(fare);
  const CliRun r = CliRun::run(
      {"gtfs", "import", zip, "--pattern", "R#1", "--route-number", "5", "--fare-dir", fare},
      {QString(), qint64(160) << 20, QString()});
  QVERIFY2(r.finished, r.err.constData());
  QCOMPARE(r.exit, 0);
  QCOMPARE(QJsonDocument::fromJson(r.out).object().value("stops").toInt(), 3);
}

// Two imports into one empty folder at once, without --force: one writes
// its pair, the other finds it there and refuses, as it would once the first
// had finished.
void tst_GtfsCli::twoImportsAtOnce() {
  const QString feed = sample("feed");
  for (int round = 0; round < 6; ++round) {
    const QString fare = dir_.filePath(QStringLiteral("race%1").arg(round));
    QDir().mkpath(fare);
    const QString program = qEnvironmentVariable("SORATOBI_BUILD_DIR") + "/soratobi-cli";
    QProcess a, b;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("LC_ALL"));
    env.remove(QStringLiteral("LC_MESSAGES"));
    env.insert(QStringLiteral("LANG"), japanese());
    a.setProcessEnvironment(env);
    b.setProcessEnvironment(env);
    a.start(program, importArgs(feed, "R1#1", fare));
    b.start(program, importArgs(feed, "R2#1", fare));
    QVERIFY(a.waitForFinished(20000) && b.waitForFinished(20000));
    QCOMPARE(QList<int>({a.exitCode(), b.exitCode()}).count(0), 1);
    const QByteArray loserErr =
        a.exitCode() == 0 ? b.readAllStandardError() : a.readAllStandardError();
    QVERIFY2(QString::fromUtf8(loserErr).contains(QStringLiteral("すでにある")),
             loserErr.constData());
    QCOMPARE(pairOf(QDir(fare).filePath("7.hy3"), QDir(fare).filePath("7tp.csv")),
             a.exitCode() == 0 ? 1 : 2);
  }
}

// An import killed at any moment of its run leaves, once the next import
// into the folder has looked, the pair of one import whole: never a route
// file of one pattern beside the announcements of another.
void tst_GtfsCli::killedImportLeavesAWholePair() {
  const QString feed = sample("feed");
  const QString fare = dir_.filePath("killed");
  QDir().mkpath(fare);
  const QString hy3 = QDir(fare).filePath("7.hy3"), tape = QDir(fare).filePath("7tp.csv");
  QVERIFY(cli(importArgs(feed, "R1#1", fare)).exit == 0);
  const QString program = qEnvironmentVariable("SORATOBI_BUILD_DIR") + "/soratobi-cli";
  for (int round = 0; round < 40; ++round) {
    const QString pattern = round % 2 ? "R1#1" : "R2#1";
    QProcess p;
    p.start(program, importArgs(feed, pattern, fare) << "--force");
    QVERIFY(p.waitForStarted());
    // At a moment anywhere in the run; what is checked holds whatever it is.
    QTest::qSleep(int(QRandomGenerator::global()->bounded(60)));
    ::kill(pid_t(p.processId()), SIGKILL);
    p.waitForFinished();
    // The next import takes over the lock the killed one may hold, recovers
    // the pair, then finds it and refuses.
    const CliRun look = CliRun::run(importArgs(feed, "R1#1", fare), {QString(), 0, japanese()});
    QCOMPARE(look.exit, 1);
    QVERIFY2(QString::fromUtf8(look.err).contains(QStringLiteral("すでにある")),
             look.err.constData());
    QVERIFY2(pairOf(hy3, tape) != 0, qPrintable(QStringLiteral("round %1").arg(round)));
    QVERIFY(!QFile::exists(hy3 + ".pair"));
  }
}

QTEST_GUILESS_MAIN(tst_GtfsCli)
#include "tst_GtfsCli.moc"
