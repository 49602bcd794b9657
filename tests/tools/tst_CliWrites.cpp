// The files soratobi-cli writes: whole or not at all, never over something
// that is not a regular file.
#include "CliRun.h"
#include "common/FilesystemFixtures.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

using namespace soratobi;

using namespace Fixtures;

// Runs the command line tool against output paths where writing must fail and against one where it
// must succeed through a link. The commands under test are "settings write" and "route build", and
// command() turns a row's key into the arguments for either. initTestCase() has to run first,
// because it makes the two input files that command() names. Each test then prepares the output
// place, runs the tool and looks at the file system again, so that the exit code, the message and
// what is left on disk are checked together.
class tst_CliWrites : public QObject {
  Q_OBJECT
private slots:
  void initTestCase();
  void failedWriteKeepsWhatWasThere_data();
  void failedWriteKeepsWhatWasThere();
  void writesThroughALinkToAFile_data();
  void writesThroughALinkToAFile();

private:
  static CliRun cli(const QStringList &args) { return CliRun::run(args); }
  // Replaces the content of path and hands the path back, so that a call can stand inside an
  // argument list. The local QFile closes on return, so the bytes are written out before the tool
  // starts.
  QString put(const QString &path, const QByteArray &bytes);
  // The command that writes out: settings write or route build.
  QStringList command(const QString &which, const QString &out) const;

  // Lives as long as the test object, so the inputs stay there for every row of both tests.
  QTemporaryDir inputs_;
  QString settingsJson_;
  QString routeCsv_;
};

QString tst_CliWrites::put(const QString &path, const QByteArray &bytes) {
  QFile f(path);
  f.open(QIODevice::WriteOnly | QIODevice::Truncate);
  f.write(bytes);
  return path;
}

// Any key other than "settings" gives the route command. The output path comes last in both, after
// -o.
QStringList tst_CliWrites::command(const QString &which, const QString &out) const {
  if (which == QLatin1String("settings"))
    return {QStringLiteral("settings"), QStringLiteral("write"), settingsJson_,
            QStringLiteral("-o"), out};
  return {QStringLiteral("route"), QStringLiteral("build"), routeCsv_, QStringLiteral("-o"), out};
}

void tst_CliWrites::initTestCase() {
  // A settings file whose numbers are all 0 and strings all empty, as JSON.
  const CliRun dump =
      cli({QStringLiteral("settings"), QStringLiteral("dump"),
           put(inputs_.filePath(QStringLiteral("zero.in4")), QByteArray(478, '\0'))});
  // The dump's output becomes the settings input. If this check fails, Qt Test runs none of the
  // test functions.
  QCOMPARE(dump.exit, 0);
  settingsJson_ = put(inputs_.filePath(QStringLiteral("zero.json")), dump.out);
  routeCsv_ = put(inputs_.filePath(QStringLiteral("120.csv")), QByteArray("駅,1,170\n"));
}

void tst_CliWrites::failedWriteKeepsWhatWasThere_data() {
  QTest::addColumn<QString>("which");
  QTest::addColumn<QString>("place");
  const std::pair<const char *, const char *> commands[] = {{"settings", "settings write"},
                                                            {"route", "route build"}};
  // Two commands times four places give eight rows, named for example "route build, FIFO".
  for (const auto &[which, name] : commands)
    for (const char *place : {"full disk", "link to a device", "FIFO", "folder"})
      QTest::addRow("%s, %s", name, place)
          << QString::fromLatin1(which) << QString::fromLatin1(place);
}

void tst_CliWrites::failedWriteKeepsWhatWasThere() {
  QFETCH(QString, which);
  QFETCH(QString, place);
  SmallFilesystem fs;
  QTemporaryDir plain;
  const bool full = place == QLatin1String("full disk");
  // Only the full disk rows need the mount; the other places are made in a plain temporary folder
  // and run without it.
  if (full && !fs.mounted())
    QSKIP("mounting a small file system needs root");
  const QString out = (full ? fs.path() : plain.path()) + QStringLiteral("/out");
  const QByteArray old(600, 'o');
  if (full) {
    // The old file has to be written before the disk is filled, since afterwards there would be no
    // room for it.
    put(out, old);
    QVERIFY(fs.fill());
  } else if (place == QLatin1String("link to a device")) {
    QVERIFY(makeZeroDevice(plain.filePath(QStringLiteral("device"))));
    QVERIFY(QFile::link(plain.filePath(QStringLiteral("device")), out));
  } else if (place == QLatin1String("FIFO")) {
    QVERIFY(makeFifo(out));
  } else {
    QVERIFY(QDir().mkdir(out));
  }
  // kindOf() reports the link itself, not what it points to, so a link replaced by a regular file
  // shows up as a change.
  const mode_t kind = kindOf(out);
  // Only the device rows have something at this path. For the others the later comparison just
  // asks that the result is the same as before.
  const mode_t deviceKind = kindOf(plain.filePath(QStringLiteral("device")));
  // QDir::System adds FIFOs and device nodes to the listing. It is taken after the setup and
  // before the run, so an extra or vanished name makes the two lists differ.
  const QStringList before = QDir(QFileInfo(out).path()).entryList(QDir::AllEntries | QDir::System);

  const CliRun r = cli(command(which, out));
  QVERIFY2(r.exit != 0, r.err.constData());
  // The message has to name the output path, in the byte form the file system uses.
  QVERIFY2(r.err.contains(QFile::encodeName(out)), r.err.constData());
  QCOMPARE(kindOf(out), kind);
  QCOMPARE(kindOf(plain.filePath(QStringLiteral("device"))), deviceKind);
  QCOMPARE(QDir(QFileInfo(out).path()).entryList(QDir::AllEntries | QDir::System), before);
  // Only this place had old content to compare. Opening the FIFO here for reading would block, as
  // nobody writes to it.
  if (full) {
    QFile f(out);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), old);
  }
}

void tst_CliWrites::writesThroughALinkToAFile_data() {
  QTest::addColumn<QString>("which");
  QTest::newRow("settings write") << QStringLiteral("settings");
  QTest::newRow("route build") << QStringLiteral("route");
}

void tst_CliWrites::writesThroughALinkToAFile() {
  QFETCH(QString, which);
  QTemporaryDir dir;
  const QString target = put(dir.filePath(QStringLiteral("target")), "old");
  const QString out = dir.filePath(QStringLiteral("out"));
  QVERIFY(QFile::link(target, out));
  const CliRun r = cli(command(which, out));
  QCOMPARE(r.exit, 0);
  // The link must still be a link: a new file renamed over it would have replaced it and left the
  // target with its old bytes.
  QCOMPARE(kindOf(out), mode_t(S_IFLNK));
  QFile f(target);
  QVERIFY(f.open(QIODevice::ReadOnly));
  // The target held the 3 bytes of "old", so a larger size shows that the new content arrived
  // there.
  QVERIFY(f.size() > 3);
}

QTEST_GUILESS_MAIN(tst_CliWrites)
#include "tst_CliWrites.moc"
