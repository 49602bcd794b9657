/*
 * These tests check how a GTFS feed is found and read, whether it comes as a ZIP archive in memory
 * or as a path to a folder. Most of them start from FeedFixture::minimal(), change one thing, open
 * the result as a FeedSource and then look at the GtfsError passed along. Opening and reading are
 * checked apart: a bad entry name or too large a declared total is refused on opening, while a
 * missing or irregular file shows only when it is read. GtfsError objects are passed in and
 * filled, so a test that reuses one clears it first.
 */
#include "FeedFixture.h"
#include "common/ProgramLanguage.h"
#include "gtfs/FeedSource.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <vector>

#include <sys/stat.h>

using namespace soratobi;

// Qt Test runs the private slots in the order declared. A slot ending in _data fills a table, and
// the slot of the same name without that ending then runs once for each row.
class tst_FeedSource : public QObject {
  Q_OBJECT
private slots:
  // The messages in Japanese, from the programs' catalogue, as the simulator
  // always shows them.
  void initTestCase() {
    // Needed because later tests look for Japanese words in the messages, such as 書庫. If this
    // fails, Qt Test runs none of the other slots.
    QVERIFY(installLanguage(*QCoreApplication::instance(), ProgramLanguage::Japanese));
  }
  void findsTheFeedsFiles_data();
  void findsTheFeedsFiles();
  void codePage932EntryNames_data();
  void codePage932EntryNames();
  void refusesEntriesLeavingTheFolder_data();
  void refusesEntriesLeavingTheFolder();
  void refusesArchivesDeclaredTooBig();
  void refusesWhatIsNoArchive();
  void folderFeeds();
  void missingFileIsNamed();
  void saysWhereTheFeedIsNot_data();
  void saysWhereTheFeedIsNot();
  void entrySizeUnlikeItsHeader_data();
  void entrySizeUnlikeItsHeader();
  void refusesDevicesAndFifos_data();
  void refusesDevicesAndFifos();
  void sizeCountedAsRead();
};

void tst_FeedSource::findsTheFeedsFiles_data() {
  QTest::addColumn<QString>("prefix");
  QTest::newRow("top level") << QString();
  QTest::newRow("inside one folder") << QStringLiteral("feed_2026/");
  QTest::newRow("folder with Japanese name") << QStringLiteral("ソラトビ交通/");
  // Some Windows archivers write the folder with a backslash.
  QTest::newRow("folder after a backslash") << QStringLiteral("feed_2026\\");
}

void tst_FeedSource::findsTheFeedsFiles() {
  QFETCH(QString, prefix);
  FeedFixture f = FeedFixture::minimal();
  // Stored in mixed case but looked up below as translations.txt, so file names must match
  // regardless of case.
  f.set("Translations.TXT", "trans_id,lang,translation\n");
  QMap<QString, QByteArray> entries;
  for (auto it = f.files.cbegin(); it != f.files.cend(); ++it)
    entries[prefix + it.key()] = it.value();
  entries["README.md"] = "unrelated";
  // Read in place of the real stops.txt, this text would make the content comparison below fail.
  entries[prefix + "sub/stops.txt"] = "a file one folder deeper is not the feed's";
  GtfsError error;
  const FeedSource s = FeedSource::openZipData(FeedFixture::zipEntries(entries), error);
  QVERIFY2(!error.isSet(), qPrintable(error.text()));
  QVERIFY(s.has(QStringLiteral("stops.txt")));
  QVERIFY(s.has(QStringLiteral("translations.txt")));
  QCOMPARE(s.has(QStringLiteral("README.md")), prefix.isEmpty()); // only beside the feed's files
  QCOMPARE(s.read(QStringLiteral("stops.txt"), error), f.files["stops.txt"]);
  QVERIFY(!error.isSet());
}

void tst_FeedSource::codePage932EntryNames_data() {
  // The names are raw bytes rather than QString, since their encoding is what is being tested.
  QTest::addColumn<QByteArray>("folder");
  // ソラトビ: the second byte of ソ is a backslash's.
  QTest::newRow("trail byte 0x5C") << QByteArray("\x83\x5C\x83\x89\x83\x67\x83\x72/");
  QTest::newRow("plain") << QByteArray("\x89\x77\x91\x4F/");                  // 駅前
  // Split at the byte 0x5C, this name would fall apart into a lone 0x95 and an empty part, and the
  // feed's folder would be lost.
  QTest::newRow("one character, trail byte 0x5C") << QByteArray("\x95\x5C/"); // 表
}

void tst_FeedSource::codePage932EntryNames() {
  QFETCH(QByteArray, folder);
  const FeedFixture f = FeedFixture::minimal();
  QMap<QByteArray, QByteArray> entries;
  for (auto it = f.files.cbegin(); it != f.files.cend(); ++it)
    entries[folder + it.key().toUtf8()] = it.value();
  // This backslash does separate a folder. With the folder 表 the name holds 0x5C twice: first as
  // half of a character, then as a separator, and only the second may split it.
  entries[folder + "sub\\stops.txt"] = "a file one folder deeper is not the feed's";
  GtfsError error;
  const FeedSource s = FeedSource::openZipData(FeedFixture::zipUnflaggedEntries(entries), error);
  QVERIFY2(!error.isSet(), qPrintable(error.text()));
  QCOMPARE(s.read(QStringLiteral("stops.txt"), error), f.files["stops.txt"]);
  QVERIFY2(!error.isSet(), qPrintable(error.text()));
}

void tst_FeedSource::refusesEntriesLeavingTheFolder_data() {
  QTest::addColumn<QString>("name");
  QTest::newRow("parent") << QStringLiteral("../stops.txt");
  // The first ".." only returns from feed to the top; the second one leaves it. Looking for a
  // leading ".." would not be enough.
  QTest::newRow("parent inside") << QStringLiteral("feed/../../x.txt");
  QTest::newRow("absolute") << QStringLiteral("/etc/stops.txt");
  // The same climb as above, written with backslashes, so these must count as separators before
  // the parts are checked.
  QTest::newRow("backslash parent") << QStringLiteral("feed\\..\\..\\x.txt");
  QTest::newRow("drive") << QStringLiteral("C:/x.txt");
}

void tst_FeedSource::refusesEntriesLeavingTheFolder() {
  QFETCH(QString, name);
  QMap<QString, QByteArray> entries = FeedFixture::minimal().files;
  // The rest of the feed is complete, so a single such name is enough to refuse the whole archive.
  entries[name] = "x";
  GtfsError error;
  const FeedSource s = FeedSource::openZipData(FeedFixture::zipEntries(entries), error);
  QVERIFY(error.isSet());
  QVERIFY(!s.isOpen());
  // The message must quote the name as the archive has it, backslashes included.
  QVERIFY2(error.text().contains(name), qPrintable(error.text()));
}

void tst_FeedSource::refusesArchivesDeclaredTooBig() {
  const QByteArray zip = FeedFixture::minimal().zip();
  GtfsError error;
  // Seven entries declaring 80 MiB each: 560 MiB in all.
  FeedSource::openZipData(FeedFixture::declareSize(zip, 80u << 20), error);
  QVERIFY(error.isSet());
  QVERIFY2(error.text().contains(QStringLiteral("512 MiB")), qPrintable(error.text()));
  // 70 MiB each, 490 MiB in all, passes the check.
  error = {};
  // Only opening is tested here. The entries do not really hold 70 MiB, and reading one would meet
  // the mismatch that entrySizeUnlikeItsHeader covers.
  FeedSource::openZipData(FeedFixture::declareSize(zip, 70u << 20), error);
  QVERIFY2(!error.isSet(), qPrintable(error.text()));
}

void tst_FeedSource::refusesWhatIsNoArchive() {
  GtfsError error;
  const FeedSource s = FeedSource::openZipData("stop_id,stop_name\n", error);
  QVERIFY(error.isSet());
  QVERIFY(!s.isOpen());
  // Cleared so that the check below cannot pass on the error left by the first attempt.
  error = {};
  FeedSource::open(QStringLiteral("/nonexistent/feed.zip"), error);
  QVERIFY(error.isSet());
}

void tst_FeedSource::folderFeeds() {
  QTemporaryDir dir;
  const FeedFixture f = FeedFixture::minimal();
  f.writeFolder(dir.filePath(QStringLiteral("top")));
  f.writeFolder(dir.filePath(QStringLiteral("outer/inner")));
  // "top" holds the files directly; "outer" holds only the folder "inner", which must be found
  // from its parent.
  for (const char *path : {"top", "outer"}) {
    GtfsError error;
    const FeedSource s = FeedSource::open(dir.filePath(QString::fromLatin1(path)), error);
    QVERIFY2(s.isOpen() && !error.isSet(), path);
    QCOMPARE(s.read(QStringLiteral("trips.txt"), error), f.files["trips.txt"]);
  }
}

void tst_FeedSource::missingFileIsNamed() {
  GtfsError error;
  const FeedSource s =
      FeedSource::openZipData(FeedFixture::minimal().remove("trips.txt").zip(), error);
  // A missing file does not stop the feed from opening; it is reported by the read that asks for
  // it.
  QVERIFY(s.isOpen());
  QCOMPARE(s.read(QStringLiteral("trips.txt"), error), QByteArray());
  QCOMPARE(error.file, QStringLiteral("trips.txt"));
}

void tst_FeedSource::saysWhereTheFeedIsNot_data() {
  QTest::addColumn<QStringList>("prefixes"); // where copies of the feed lie; "x.zip" zipped
  QTest::addColumn<QStringList>("named");
  QTest::newRow("an archive inside the archive")
      << QStringList{"GTFS-JP_2026.zip"} << QStringList{"GTFS-JP_2026.zip"};
  QTest::newRow("two feeds side by side")
      << QStringList{"平日/", "土休日/"} << QStringList{"平日", "土休日"};
}

void tst_FeedSource::saysWhereTheFeedIsNot() {
  QFETCH(QStringList, prefixes);
  QFETCH(QStringList, named);
  const FeedFixture f = FeedFixture::minimal();
  QMap<QString, QByteArray> entries{{"利用規約.pdf", "%PDF"}};
  for (const QString &prefix : prefixes) {
    // A prefix ending in .zip becomes one entry holding a whole packed feed; any other becomes a
    // folder of loose files.
    if (prefix.endsWith(QLatin1String(".zip"))) {
      entries[prefix] = f.zip();
      continue;
    }
    for (auto it = f.files.cbegin(); it != f.files.cend(); ++it)
      entries[prefix + it.key()] = it.value();
  }
  QTemporaryDir dir;
  for (auto it = entries.cbegin(); it != entries.cend(); ++it) {
    const QFileInfo file(dir.filePath(it.key()));
    // Each entry is written by a fixture of its own with a single file. "平日/stops.txt" becomes
    // stops.txt in the folder 平日 under dir.
    FeedFixture().set(file.fileName(), it.value()).writeFolder(file.absolutePath());
  }
  const QByteArray zip = FeedFixture::zipEntries(entries);
  // The first pass opens the archive, the second the folder with the same contents; both must give
  // the same hints.
  for (int asFolder = 0; asFolder < 2; ++asFolder) {
    GtfsError error;
    const FeedSource s =
        asFolder ? FeedSource::open(dir.path(), error) : FeedSource::openZipData(zip, error);
    QVERIFY2(s.isOpen(), qPrintable(error.text()));
    // The bytes returned do not matter, only the error, which must name the file sought and the
    // places where feeds were seen.
    s.read(QStringLiteral("agency.txt"), error);
    QCOMPARE(error.file, QStringLiteral("agency.txt"));
    for (const QString &n : named)
      QVERIFY2(error.text().contains(n), qPrintable(error.text()));
  }
}

// An entry whose data is longer or shorter than its headers declare is
// refused, saying so, never with a library's "No error".
void tst_FeedSource::entrySizeUnlikeItsHeader_data() {
  QTest::addColumn<quint32>("declared");
  const quint32 real = quint32(FeedFixture::minimal().files["agency.txt"].size());
  // The subtraction is unsigned, so agency.txt in the minimal feed must stay at least five bytes
  // long.
  QTest::newRow("declared shorter") << real - 5;
  QTest::newRow("declared longer") << real + 100;
}

void tst_FeedSource::entrySizeUnlikeItsHeader() {
  QFETCH(quint32, declared);
  FeedFixture f;
  f.set("agency.txt", FeedFixture::minimal().files["agency.txt"]);
  f.set("stops.txt", "stop_id,stop_name\n");
  // Every entry declared at that size: agency.txt's, which is read, lies.
  GtfsError error;
  const FeedSource s = FeedSource::openZipData(FeedFixture::declareSize(f.zip(), declared), error);
  // Opening does not notice the mismatch; it comes out when the entry is unpacked.
  QVERIFY2(!error.isSet(), qPrintable(error.text()));
  const QByteArray bytes = s.read(QStringLiteral("agency.txt"), error);
  QVERIFY(error.isSet());
  QCOMPARE(error.kind, GtfsError::Kind::Input);
  QCOMPARE(error.file, QStringLiteral("agency.txt"));
  QVERIFY2(error.text().contains(QStringLiteral("書庫")) &&
               !error.text().contains(QStringLiteral("No error")),
           qPrintable(error.text()));
  // Bytes unpacked before the mismatch was noticed must not be handed out as if they were the
  // file.
  QVERIFY(bytes.isEmpty());
}

// A folder's file that is a FIFO nobody writes or a device is refused at
// once, by name; so is a feed path that is one.
void tst_FeedSource::refusesDevicesAndFifos_data() {
  QTest::addColumn<QString>("what");
  // Opening a FIFO for reading normally blocks until a writer comes, so without the check this row
  // would hang rather than fail.
  QTest::newRow("FIFO") << QStringLiteral("fifo");
  QTest::newRow("endless device") << QStringLiteral("/dev/zero");
  // Reading it ends at once, so it could pass for an empty stops.txt if only the read were
  // watched.
  QTest::newRow("empty device") << QStringLiteral("/dev/null");
}

void tst_FeedSource::refusesDevicesAndFifos() {
  QFETCH(QString, what);
  QTemporaryDir dir;
  // The name must be free, as neither mkfifo nor QFile::link replaces an existing file.
  FeedFixture::minimal().remove("stops.txt").writeFolder(dir.path());
  const QString stops = dir.filePath(QStringLiteral("stops.txt"));
  if (what == QLatin1String("fifo"))
    QCOMPARE(::mkfifo(QFile::encodeName(stops).constData(), 0600), 0);
  else
    QVERIFY(QFile::link(what, stops));
  GtfsError error;
  const FeedSource s = FeedSource::open(dir.path(), error);
  QVERIFY2(s.isOpen() && !error.isSet(), qPrintable(error.text()));
  s.read(QStringLiteral("stops.txt"), error);
  QCOMPARE(error.kind, GtfsError::Kind::Input);
  QCOMPARE(error.file, QStringLiteral("stops.txt"));
  QVERIFY2(error.text().contains(QStringLiteral("通常のファイルではない")),
           qPrintable(error.text()));
  // The feed itself.
  error = {};
  // For the device rows this path is a symbolic link, so the check has to look at what the link
  // leads to.
  FeedSource::open(stops, error);
  QCOMPARE(error.kind, GtfsError::Kind::Input);
  QVERIFY2(error.text().contains(QStringLiteral("通常のファイルではない")),
           qPrintable(error.text()));
}

// A folder's file is bounded by what is read, not by the size it claims: a
// sparse file past the limit is cut off there, costing no memory.
void tst_FeedSource::sizeCountedAsRead() {
  QTemporaryDir dir;
  FeedFixture::minimal().writeFolder(dir.path());
  QFile big(dir.filePath(QStringLiteral("stop_times.txt")));
  // ReadWrite keeps the rows the fixture wrote; WriteOnly would truncate them. The resize then
  // only extends the file.
  QVERIFY(big.open(QIODevice::ReadWrite));
  // One byte past the limit, the smallest size that must be refused.
  QVERIFY(big.resize(FeedSource::MaxUnpackedBytes + 1));
  big.close();
  GtfsError error;
  const FeedSource s = FeedSource::open(dir.path(), error);
  Expected<ByteSource, GtfsError> stream = s.stream(QStringLiteral("stop_times.txt"));
  QVERIFY(stream);
  // A buffer of 1 MiB, reused for each call, so the test never holds the file whole either.
  std::vector<char> buffer(1 << 20);
  qint64 total = 0;
  for (;;) {
    const Expected<qint64, GtfsError> got = (*stream)(buffer.data(), qint64(buffer.size()));
    if (!got) {
      QCOMPARE(got.error().kind, GtfsError::Kind::Input);
      QVERIFY(got.error().text().contains(QStringLiteral("512 MiB")));
      break;
    }
    // Zero would mean the end of the file, reached without a refusal. Stopping here also keeps the
    // loop from running for ever.
    QVERIFY2(*got > 0, "the file ended before the limit");
    total += *got;
  }
  // The refusal may come up to one buffer late, but no later.
  QVERIFY(total <= FeedSource::MaxUnpackedBytes + qint64(buffer.size()));
}

QTEST_GUILESS_MAIN(tst_FeedSource)
#include "tst_FeedSource.moc"
