// The bundled sample feed: zone fares rising along route R1, a short
// working of R1 as a second pattern, the loop R2 that visits zones twice, a
// stop whose zone has no fare rule and readings in both translation forms.
#include "common/ProgramLanguage.h"
#include "gtfs/FeedSource.h"
#include "gtfs/GtfsFeed.h"
#include "gtfs/GtfsImport.h"
#include "gtfs/GtfsPattern.h"
#include "gtfs/GtfsRouteMaker.h"
#include "tests/gtfs/SampleFeed.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

using namespace soratobi;

// Takes the sample feed from its stored forms through loading, route making and writing, and
// compares the results byte for byte with the files in expected/. A deliberate change of an output
// format therefore means changing those files too.
class tst_GtfsSample : public QObject {
  Q_OBJECT
private slots:
  // The messages in Japanese, from the programs' catalogue, as the simulator
  // always shows them.
  void initTestCase() {
    QVERIFY(installLanguage(*QCoreApplication::instance(), ProgramLanguage::Japanese));
  }
  void importsTheExpectedFiles_data();
  void importsTheExpectedFiles();
  void patterns();
  void writesBothFiles();
  void recoversAHalfReplacedPair_data();
  void recoversAHalfReplacedPair();

private:
  static QString source(const QString &p) { return SampleFeed::source(p); }
  static QString built(const QString &p) { return SampleFeed::built(p); }
  static QByteArray bytes(const QString &path) { return SampleFeed::bytes(path); }
  // The feed goes out through a parameter because the QVERIFY2 macros return from the function
  // they stand in, which must then return nothing. When one of them fails, feed keeps the value it
  // had.
  static void load(const QString &path, GtfsFeed &feed) {
    GtfsError error;
    const FeedSource s = FeedSource::open(path, error);
    QVERIFY2(!error.isSet(), qPrintable(error.text()));
    Expected<GtfsFeed, GtfsError> loaded = GtfsFeed::load(s, GtfsFeed::Parts::All);
    // The message can be evaluated even when the check passes, so error() is asked for only when
    // loading failed.
    QVERIFY2(loaded, qPrintable(loaded ? QString() : loaded.error().text()));
    feed = std::move(*loaded);
  }
};

void tst_GtfsSample::importsTheExpectedFiles_data() {
  QTest::addColumn<QString>("feed");
  QTest::addColumn<QString>("pattern");
  QTest::addColumn<QString>("expected"); // base name in expected/
  QTest::addColumn<int>("missing");
  QTest::addColumn<int>("ambiguous");
  // The same feed in four wrappings: how it is packed, or which translation form it uses, must not
  // change a single byte of the results.
  const QString forms[][2] = {
      {"folder", source("feed")},
      {"folder holding the feed's folder", source(QString())},
      {"zip", built("sample-feed.zip")},
      {"zip, one folder, older translations", built("sample-feed-older.zip")}};
  // Each form gives two rows. Pattern R1#1 is compared with the files named 1 and lacks 5 fares;
  // R2#1 is compared with those named 2 and has 3 ambiguous fares.
  for (const auto &form : forms) {
    QTest::addRow("%s: rising zones", qPrintable(form[0])) << form[1] << "R1#1"
                                                           << "1" << 5 << 0;
    QTest::addRow("%s: loop", qPrintable(form[0])) << form[1] << "R2#1"
                                                   << "2" << 0 << 3;
  }
}

void tst_GtfsSample::importsTheExpectedFiles() {
  QFETCH(QString, feed);
  QFETCH(QString, pattern);
  QFETCH(QString, expected);
  QFETCH(int, missing);
  QFETCH(int, ambiguous);
  GtfsFeed f;
  load(feed, f);
  // The return after the first match makes the QFAIL below reachable only when no pattern has the
  // wanted id.
  for (const GtfsPattern &p : GtfsPattern::build(f)) {
    if (p.id != pattern)
      continue;
    const GtfsMadeRoute r = GtfsRouteMaker::make(f, p);
    QVERIFY2(r.ok(), qPrintable(r.error.text()));
    QCOMPARE(r.routeFile(), bytes(source("expected/" + expected + ".hy3")));
    QCOMPARE(r.announcementFile(), bytes(source("expected/" + expected + "tp.csv")));
    QCOMPARE(r.sideFile(), bytes(source("expected/" + expected + "lcd.csv")));
    QCOMPARE(r.missingFares, missing);
    QCOMPARE(r.ambiguousFares, ambiguous);
    QCOMPARE(r.ticketNumbers, 4);
    return;
  }
  QFAIL("no such pattern");
}

void tst_GtfsSample::patterns() {
  GtfsFeed f;
  load(built("sample-feed.zip"), f);
  QCOMPARE(f.agency, QStringLiteral("ソラトビ交通"));
  const std::vector<GtfsPattern> patterns = GtfsPattern::build(f);
  QCOMPARE(patterns.size(), size_t(3));
  // Patterns are taken by position: index 1 is the short working of R1 and index 2 the loop R2, so
  // the order in which they are built matters here.
  const GtfsImport::PatternSummary s = GtfsImport::summarize(f, patterns[1]);
  QCOMPARE(s.id, QStringLiteral("R1#2"));
  QCOMPARE(s.routeName, QStringLiteral("1"));
  QCOMPARE(s.headsign, QStringLiteral("県立病院"));
  // A direction of 0 is a value of its own and must stay distinct from a direction the feed does
  // not give, checked for the loop below.
  QCOMPARE(s.directionId, std::optional<int>(0));
  QCOMPARE(s.trips, 1);
  QCOMPARE(s.stopIds, (QStringList{"st_1", "st_2", "st_3", "st_4"}));
  const GtfsImport::PatternSummary loop = GtfsImport::summarize(f, patterns[2]);
  // The quotes inside the name must survive the reading of the CSV field.
  QCOMPARE(loop.routeName, QStringLiteral("循環線 \"北まわり\"")); // no short name
  QCOMPARE(loop.directionId, std::nullopt);
  QCOMPARE(loop.trips, 2);
  QCOMPARE(loop.first, loop.last);
}

void tst_GtfsSample::writesBothFiles() {
  QTemporaryDir dir;
  GtfsFeed f;
  load(source("feed"), f);
  const GtfsMadeRoute r = GtfsRouteMaker::make(f, GtfsPattern::build(f).front());
  // Leading zeros are dropped from a route number. Six digits, or no digits at all, give an empty
  // key.
  QCOMPARE(GtfsImport::routeKey(QStringLiteral("00120")), QStringLiteral("120"));
  QCOMPARE(GtfsImport::routeKey(QStringLiteral("123456")), QString());
  QCOMPARE(GtfsImport::routeKey(QStringLiteral("")), QString());
  // The folder for the announcement file does not exist yet, while the one for the route file
  // does, so a write that did not treat them as a pair would leave the route file behind.
  const GtfsImport::Targets t =
      GtfsImport::targets(QStringLiteral("120"), dir.path(), dir.filePath(QStringLiteral("tape")));
  GtfsError error;
  Expected<void, GtfsError> written = GtfsImport::write(r, t); // no announcement folder
  QVERIFY(!written);
  QVERIFY(written.error().text().contains(QStringLiteral("tape")));
  QVERIFY(GtfsImport::existing(t).isEmpty());
  // With the announcement folder left empty, that file goes beside the route file.
  const GtfsImport::Targets same = GtfsImport::targets(QStringLiteral("120"), dir.path(), {});
  written = GtfsImport::write(r, same);
  QVERIFY2(written, qPrintable(written ? QString() : written.error().text()));
  QCOMPARE(same.tapeFile, dir.filePath(QStringLiteral("120tp.csv")));
  // The count is 2 although the side file has been written as well: only the route and
  // announcement files are reported.
  QCOMPARE(GtfsImport::existing(same).size(), 2);
  QCOMPARE(bytes(same.routeFile), bytes(source("expected/1.hy3")));
  // The side file beside the fare file, written with the pair.
  QCOMPARE(same.sideFile, dir.filePath(QStringLiteral("120lcd.csv")));
  QCOMPARE(bytes(same.sideFile), bytes(source("expected/1lcd.csv")));

  // A folder where the announcement file should go is left alone.
  QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("121tp.csv")));
  const GtfsImport::Targets blocked = GtfsImport::targets(QStringLiteral("121"), dir.path(), {});
  written = GtfsImport::write(r, blocked);
  QVERIFY(!written);
  QVERIFY2(written.error().text().contains(QStringLiteral("121tp.csv")),
           qPrintable(written.error().text()));
  QVERIFY(QFileInfo(blocked.tapeFile).isDir());
  QVERIFY(!QFile::exists(blocked.routeFile)); // neither file is written
}

// The states an import stopped at any point leaves of a pair that held
// pattern 1, while it wrote pattern 2: after recovery the targets hold one
// pattern's pair whole, and nothing of the import is left beside them.
void tst_GtfsSample::recoversAHalfReplacedPair_data() {
  QTest::addColumn<QStringList>("present"); // new files there, "journal" when committed
  QTest::addColumn<QStringList>("renamed"); // targets already replaced
  QTest::addColumn<int>("expected");        // the pattern the pair then holds
  // The journal decides the outcome. Without it the new files are thrown away and pattern 1 stays,
  // even when both are already complete; once it is there, the replacement is carried through to
  // pattern 2.
  QTest::newRow("route file being written") << QStringList{"hy3"} << QStringList{} << 1;
  QTest::newRow("both written, no journal") << QStringList{"hy3", "tape"} << QStringList{} << 1;
  QTest::newRow("journal written") << QStringList{"hy3", "tape", "journal"} << QStringList{} << 2;
  // The new route file is gone because it has already been renamed, so recovery has to accept a
  // journal line whose source no longer exists.
  QTest::newRow("route file renamed") << QStringList{"tape", "journal"} << QStringList{"hy3"} << 2;
  QTest::newRow("both renamed") << QStringList{"journal"} << QStringList{"hy3", "tape"} << 2;
}

void tst_GtfsSample::recoversAHalfReplacedPair() {
  QFETCH(QStringList, present);
  QFETCH(QStringList, renamed);
  QFETCH(int, expected);
  QTemporaryDir dir;
  const GtfsImport::Targets t = GtfsImport::targets(QStringLiteral("7"), dir.path(), {});
  // The file is closed when the lambda returns, so its bytes are on disk before recovery reads
  // them. A failed check inside leaves the lambda only.
  const auto put = [](const QString &path, const QByteArray &bytes) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
  };
  const QString pattern1 = source("expected/1"), pattern2 = source("expected/2");
  // A target already renamed holds pattern 2, the others still hold pattern 1.
  put(t.routeFile, bytes(renamed.contains("hy3") ? pattern2 + ".hy3" : pattern1 + ".hy3"));
  put(t.tapeFile, bytes(renamed.contains("tape") ? pattern2 + "tp.csv" : pattern1 + "tp.csv"));
  if (present.contains("hy3"))
    put(t.routeFile + ".new", bytes(pattern2 + ".hy3"));
  if (present.contains("tape"))
    put(t.tapeFile + ".new", bytes(pattern2 + "tp.csv"));
  // The journal has one line for each file, the new name and the target separated by a tab, with
  // the route file first: 7.hy3.new, then 7.hy3.
  if (present.contains("journal"))
    put(t.routeFile + ".pair", QFile::encodeName(t.routeFile + ".new\t" + t.routeFile + "\n" +
                                                 t.tapeFile + ".new\t" + t.tapeFile + "\n"));
  const Expected<void, GtfsError> r = GtfsImport::recover(t);
  QVERIFY2(r, qPrintable(r ? QString() : r.error().text()));
  const QString n = QString::number(expected);
  QCOMPARE(bytes(t.routeFile), bytes(source("expected/" + n + ".hy3")));
  QCOMPARE(bytes(t.tapeFile), bytes(source("expected/" + n + "tp.csv")));
  // Hidden files are listed too, so a leftover new file or journal fails the test whatever its
  // attributes.
  QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
           (QStringList{"7.hy3", "7tp.csv"}));
}

QTEST_GUILESS_MAIN(tst_GtfsSample)
#include "tst_GtfsSample.moc"
