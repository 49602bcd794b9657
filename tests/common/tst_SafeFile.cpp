/*
 * Runs SafeFile::write and writeTo against real files, links, devices and a full file system, then
 * checks the Result and what is left on disk. The helpers put, readAll and entries use QFile and
 * QDir directly, so SafeFile does not vouch for itself. A test of a full disk or an unwritable
 * folder keeps a fixed order: make the files, fill the disk, take permissions away, write, give
 * them back, check.
 */
#include "common/FilesystemFixtures.h"
#include "common/SafeFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace soratobi;

using namespace Fixtures;

namespace {

// Gives a text that no test writes when the file cannot be opened, so a missing file does not
// compare equal to an empty one; the zero-byte case in writesAndReplaces depends on this.
QByteArray readAll(const QString &path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(unreadable)");
}

// Flushes before returning, because QFile buffers small writes and a full disk may only show when
// the buffer goes out. An empty array counts as success: 0 bytes written equals size 0.
bool put(const QString &path, const QByteArray &bytes) {
  QFile f(path);
  return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size() &&
         f.flush();
}

// Without Hidden and System, QDir would leave out dot files, FIFOs, devices and dangling links.
// Sorting by name makes two listings comparable.
QStringList entries(const QString &dir) {
  return QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                             QDir::Name);
}

} // namespace

class tst_SafeFile : public QObject {
  Q_OBJECT
private slots:
  void failedFlushIsReported_data() {
    QTest::addColumn<bool>("buffered");
    QTest::newRow("buffered: the error comes at the flush") << true;
    QTest::newRow("unbuffered: the error comes at the write") << false;
  }
  void failedFlushIsReported() {
    // /dev/full takes every write into the buffer and refuses it when the
    // buffer goes out.
    QFETCH(bool, buffered);
    QFile device(QStringLiteral("/dev/full"));
    if (!device.open(buffered ? QIODevice::WriteOnly
                              : QIODevice::WriteOnly | QIODevice::Unbuffered))
      QSKIP("no /dev/full here");
    // 500 bytes fit in QFile's buffer, so in the buffered row the write itself succeeds and only
    // the flush can report the full disk.
    const SafeFile::Result r = SafeFile::writeTo(device, QByteArray(500, 'x'));
    QVERIFY(!r.ok());
    QCOMPARE(r.failure, SafeFile::Failure::DiskFull);
    QVERIFY(!r.reason.isEmpty());
  }

  void writesAndReplaces() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("a.bin"));
    QVERIFY(SafeFile::write(path, "first").ok());
    QCOMPARE(readAll(path), QByteArray("first"));
    QVERIFY(SafeFile::write(path, "second, longer").ok());
    QCOMPARE(readAll(path), QByteArray("second, longer"));
    QVERIFY(SafeFile::write(path, QByteArray()).ok());
    QCOMPARE(readAll(path), QByteArray());
    QCOMPARE(entries(dir.path()), QStringList{QStringLiteral("a.bin")});
  }

  void fullFilesystemKeepsTheOldFile_data() {
    QTest::addColumn<QByteArray>("old");
    QTest::newRow("no file before") << QByteArray();
    QTest::newRow("a file before") << QByteArray(488, 'o');
  }
  void fullFilesystemKeepsTheOldFile() {
    QFETCH(QByteArray, old);
    SmallFilesystem fs;
    if (!fs.mounted())
      QSKIP("mounting a small file system needs root");
    const QString path = fs.filePath(QStringLiteral("472.in4"));
    if (!old.isEmpty())
      QVERIFY(put(path, old));
    // Filling comes after put, or the old file would find no room. The listing is taken
    // afterwards, so whatever fill leaves counts as present before the write.
    QVERIFY(fs.fill());
    const QStringList before = entries(fs.path());

    const SafeFile::Result r = SafeFile::write(path, QByteArray(600, 'n'));
    QCOMPARE(r.failure, SafeFile::Failure::DiskFull);
    QCOMPARE(r.path, path);
    QCOMPARE(entries(fs.path()), before);
    if (!old.isEmpty())
      QCOMPARE(readAll(path), old);
  }

  void readOnlyFolderIsRewrittenInPlace_data() {
    QTest::addColumn<QByteArray>("bytes");
    // 3 bytes over 488: without cutting the file, 485 old bytes would remain after them.
    QTest::newRow("shorter") << QByteArray("new");
    QTest::newRow("longer") << QByteArray(9000, 'n');
  }
  void readOnlyFolderIsRewrittenInPlace() {
    QFETCH(QByteArray, bytes);
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("program"));
    const QString path = folder + QStringLiteral("/472.in4");
    QVERIFY(QDir().mkdir(folder));
    QVERIFY(put(path, QByteArray(488, 'o')));
    handOver(dir.path());
    handOver(folder);
    handOver(path);
    // Without the write bit no entry can be created, renamed or removed in the folder, yet the
    // file itself can still be opened and overwritten. Root is not held back by these bits, hence
    // the write under Unprivileged below.
    QVERIFY(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner));
    SafeFile::Result r;
    {
      Unprivileged user;
      r = SafeFile::write(path, bytes);
    }
    // Done before the checks, since a failing check returns at once and an ordinary user's
    // QTemporaryDir could not empty a folder that lacks the write bit.
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QVERIFY2(r.ok(), qPrintable(r.reason));
    QCOMPARE(readAll(path), bytes);
    QCOMPARE(entries(folder), QStringList{QStringLiteral("472.in4")});
  }

  void failedRewriteInPlacePutsTheOldBytesBack() {
    // A folder that takes no new file, on a file system with no room left:
    // the new bytes need more blocks than the old file has.
    SmallFilesystem fs;
    if (!fs.mounted())
      QSKIP("mounting a small file system needs root");
    const QString folder = fs.filePath(QStringLiteral("program"));
    const QString path = folder + QStringLiteral("/472.in4");
    QVERIFY(QDir().mkdir(folder));
    QByteArray old(488, 'o');
    // One differing byte at the start: in a run of equal letters, bytes put back at the wrong
    // offset would still compare equal.
    old[0] = 'O';
    QVERIFY(put(path, old));
    handOver(fs.path());
    handOver(folder);
    handOver(path);
    QVERIFY(fs.fill());
    QVERIFY(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner));
    SafeFile::Result r;
    {
      Unprivileged user;
      r = SafeFile::write(path, QByteArray(20000, 'n'));
    }
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QCOMPARE(r.failure, SafeFile::Failure::DiskFull);
    QCOMPARE(readAll(path), old);
  }

  void leavesWhatIsNotARegularFileAlone_data() {
    QTest::addColumn<QString>("kind");
    QTest::newRow("device") << QStringLiteral("device");
    QTest::newRow("link to a device") << QStringLiteral("link to device");
    QTest::newRow("FIFO") << QStringLiteral("fifo");
    QTest::newRow("link to a FIFO") << QStringLiteral("link to fifo");
    QTest::newRow("folder") << QStringLiteral("folder");
    QTest::newRow("link to a folder") << QStringLiteral("link to folder");
    QTest::newRow("link to nothing") << QStringLiteral("link to nothing");
  }
  void leavesWhatIsNotARegularFileAlone() {
    QFETCH(QString, kind);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("472.in4"));
    const QString other = dir.filePath(QStringLiteral("other"));
    const bool link = kind.startsWith(QLatin1String("link to "));
    // For a link the object is made at other and path points to it. "link to fifo" makes a FIFO at
    // other, while "link to nothing" matches no branch below and leaves the link dangling.
    const QString made = link ? other : path;
    if (kind.endsWith(QLatin1String("device")))
      QVERIFY(makeZeroDevice(made));
    else if (kind.endsWith(QLatin1String("fifo")))
      QVERIFY(makeFifo(made));
    else if (kind.endsWith(QLatin1String("folder")))
      QVERIFY(QDir().mkdir(made));
    if (link)
      QVERIFY(QFile::link(other, path));
    const mode_t pathKind = kindOf(path);
    const mode_t otherKind = kindOf(other);
    const QStringList before = entries(dir.path());

    // An ordinary open of a FIFO for writing waits for a reader, and none exists here, so the
    // refusal has to come before such an open.
    const SafeFile::Result r = SafeFile::write(path, QByteArray(488, 'n'));
    QCOMPARE(r.failure, SafeFile::Failure::NotRegularFile);
    QCOMPARE(r.path, path);
    QCOMPARE(kindOf(path), pathKind);
    QCOMPARE(kindOf(other), otherKind);
    QCOMPARE(entries(dir.path()), before);
  }

  void linkToARegularFileIsFollowed() {
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("settings/472.in4"));
    const QString path = dir.filePath(QStringLiteral("472.in4"));
    QVERIFY(QDir().mkdir(dir.filePath(QStringLiteral("settings"))));
    QVERIFY(put(target, "old"));
    QVERIFY(QFile::link(target, path));
    QVERIFY(SafeFile::write(path, "new").ok());
    // Renaming a new file over path would turn the link into a regular file and leave the target
    // at "old".
    QCOMPARE(kindOf(path), mode_t(S_IFLNK));
    QCOMPARE(readAll(target), QByteArray("new"));
  }

  void missingFolderIsReported() {
    QTemporaryDir dir;
    const SafeFile::Result r =
        SafeFile::write(dir.filePath(QStringLiteral("no/such/folder/a.bin")), "x");
    QCOMPARE(r.failure, SafeFile::Failure::WriteFailed);
    QVERIFY(!r.reason.isEmpty());
  }
};

QTEST_GUILESS_MAIN(tst_SafeFile)
#include "tst_SafeFile.moc"
