// Runs the built soratobi-cli on inputs a hostile environment hands it:
// devices, FIFOs, folders, endless standard input and a huge sparse file.
#include "CliRun.h"
#include "tests/support/RouteFileWriter.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

using namespace soratobi;

// Points the built tool at devices, a FIFO, a folder, endless zeros and a huge sparse file, and
// checks that it ends with the expected exit code and message. Rows made by the _data functions
// are fetched by the test of the same name, which starts the tool through CliRun::run under an
// address-space limit. The tests share one temporary folder: initTestCase must create the FIFO in
// it before the rows name it, and the path "never" in it must stay unused, since finding a file
// there means that a refused command wrote output.
class tst_CliInputs : public QObject {
  Q_OBJECT
private slots:
  void initTestCase();
  void refusesWhatIsNotAFile_data();
  void refusesWhatIsNotAFile();
  void endlessStandardInputIsCapped_data();
  void endlessStandardInputIsCapped();
  void hugeRouteFileIsReadOnlyAsFarAsTheTable();
  void unreadableInputInTheLocalesLanguage_data();
  void unreadableInputInTheLocalesLanguage();

private:
  // The limit is 1 GiB (1 << 30 = 1073741824 bytes), or 0 for none under a sanitizer. An empty
  // stdinFile leaves standard input unredirected, and the null language keeps the locale of the
  // test run.
  static CliRun::Options limited(const QString &stdinFile = {}) {
    // Far more than any of these commands needs, far less than reading an
    // endless input whole.
    return {stdinFile, underSanitizer() ? 0 : qint64(1) << 30, QString()};
  }
  // Deleted with its contents when the test object goes, so the FIFO and output paths stay valid
  // for the whole run.
  QTemporaryDir dir_;
  // Set in initTestCase, which Qt Test runs before the data functions; a row built earlier would
  // hold an empty path.
  QString fifo_;
};

void tst_CliInputs::initTestCase() {
  fifo_ = dir_.filePath(QStringLiteral("fifo"));
  // Nothing here opens the FIFO for writing, so a tool that opened it for reading in the usual way
  // would block until CliRun's guard time ends.
  QCOMPARE(mkfifo(QFile::encodeName(fifo_).constData(), 0600), 0);
}

// Crosses 8 commands with 3 inputs into 24 rows, named like "route dump FIFO". The "@" stays in
// the arguments until the test puts the input in its place.
void tst_CliInputs::refusesWhatIsNotAFile_data() {
  QTest::addColumn<QStringList>("args"); // "@" is the input
  QTest::addColumn<QString>("input");
  QTest::addColumn<int>("exit");
  // Given to -o by the two writing commands, and expected not to exist afterwards.
  const QString out = dir_.filePath(QStringLiteral("never"));
  const struct {
    const char *name;
    QStringList args;
    int exit;
  } commands[] = {
      {"route dump", {QStringLiteral("route"), QStringLiteral("dump"), QStringLiteral("@")}, 2},
      {"route csv", {QStringLiteral("route"), QStringLiteral("csv"), QStringLiteral("@")}, 2},
      {"route build",
       {QStringLiteral("route"), QStringLiteral("build"), QStringLiteral("@"), QStringLiteral("-o"),
        out},
       2},
      {"settings dump",
       {QStringLiteral("settings"), QStringLiteral("dump"), QStringLiteral("@")},
       2},
      {"settings write",
       {QStringLiteral("settings"), QStringLiteral("write"), QStringLiteral("@"),
        QStringLiteral("-o"), out},
       2},
      // These two load as the program does, but only what can be read.
      {"route load",
       {QStringLiteral("route"), QStringLiteral("load"), QStringLiteral("@"),
        QStringLiteral("--section"), QStringLiteral("1")},
       2},
      {"tape dump", {QStringLiteral("tape"), QStringLiteral("dump"), QStringLiteral("@")}, 2},
      {"announcement dump",
       {QStringLiteral("announcement"), QStringLiteral("dump"), QStringLiteral("@")},
       2},
  };
  // Three ways to go wrong: the device never ends, the FIFO never starts, and the folder exists
  // but has no bytes to read.
  const struct {
    const char *name;
    QString path;
  } inputs[] = {
      {"/dev/zero", QStringLiteral("/dev/zero")}, {"FIFO", fifo_}, {"folder", dir_.path()}};
  for (const auto &c : commands)
    for (const auto &i : inputs)
      QTest::addRow("%s %s", c.name, i.name) << c.args << i.path << c.exit;
}

void tst_CliInputs::refusesWhatIsNotAFile() {
  QFETCH(QStringList, args);
  QFETCH(QString, input);
  QFETCH(int, exit);
  args.replaceInStrings(QStringLiteral("@"), input);
  const CliRun r = CliRun::run(args, limited());
  // Checked before the exit code, which is -1 for a tool that hung or crashed; this way the
  // failure shows what the tool printed on standard error.
  QVERIFY2(r.finished, r.err.constData());
  QCOMPARE(r.exit, exit);
  if (exit == 2) {
    QVERIFY2(r.err.contains("not a regular file"), r.err.constData());
    // A refused input must not leave half a dump for a script to take as a result.
    QVERIFY(r.out.isEmpty());
  } else {
    QVERIFY(QJsonDocument::fromJson(r.out).isObject());
  }
  QVERIFY(!QFile::exists(dir_.filePath(QStringLiteral("never"))));
}

// Zeros read as a binary route or settings file are accepted, with a warning about what follows
// the last record (exit 0); read as CSV or JSON they are refused for their size (exit 2).
void tst_CliInputs::endlessStandardInputIsCapped_data() {
  QTest::addColumn<QStringList>("args");
  QTest::addColumn<int>("exit");
  QTest::addColumn<QByteArray>("message");
  const QString out = dir_.filePath(QStringLiteral("never"));
  QTest::newRow("route dump")
      << QStringList{QStringLiteral("route"), QStringLiteral("dump"), QStringLiteral("-")} << 0
      << QByteArray("standard input: more than 1048576 bytes after the last record");
  QTest::newRow("route csv") << QStringList{QStringLiteral("route"), QStringLiteral("csv"),
                                            QStringLiteral("-")}
                             << 0 << QByteArray("more than 1048576 bytes after the last record");
  QTest::newRow("settings dump") << QStringList{QStringLiteral("settings"), QStringLiteral("dump"),
                                                QStringLiteral("-")}
                                 << 0 << QByteArray("bytes after its last record (ignored)");
  QTest::newRow("route build") << QStringList{QStringLiteral("route"), QStringLiteral("build"),
                                              QStringLiteral("-"), QStringLiteral("-o"), out}
                               << 2 << QByteArray("larger than any route CSV");
  QTest::newRow("settings write") << QStringList{QStringLiteral("settings"),
                                                 QStringLiteral("write"), QStringLiteral("-"),
                                                 QStringLiteral("-o"), out}
                                  << 2 << QByteArray("larger than any settings JSON");
}

void tst_CliInputs::endlessStandardInputIsCapped() {
  QFETCH(QStringList, args);
  QFETCH(int, exit);
  QFETCH(QByteArray, message);
  // Since /dev/zero never ends, finishing at all shows that the tool stops reading by itself; the
  // memory limit catches one that hoards the input first.
  const CliRun r = CliRun::run(args, limited(QStringLiteral("/dev/zero")));
  QVERIFY2(r.finished, r.err.constData());
  QCOMPARE(r.exit, exit);
  QVERIFY2(r.err.contains(message), r.err.constData());
  QVERIFY(!QFile::exists(dir_.filePath(QStringLiteral("never"))));
}

// A count of 32767 with records of the longest name after the first 301
// (2.1 GB, nearly all of it a hole): Reset's load ends at record 302 with
// the same result and table as if it had read everything, and needs no more
// than those records.
void tst_CliInputs::hugeRouteFileIsReadOnlyAsFarAsTheTable() {
  const QString path = dir_.filePath(QStringLiteral("32767.hy3"));
  {
    // The inner scope closes the file, and so flushes it, before the tool opens it.
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QVERIFY(f.write(RouteFileWriter(32767).stops(301).bytes()) > 0);
    // The length of a name, 65535. Both bytes are equal, so their order does not matter.
    const char longName[2] = {char(0xFF), char(0xFF)};
    qint64 at = f.pos();
    // Each step is one record: 2 bytes of length, 65535 of name and 302 more, 65839 in all. Only
    // the length is written, so the 32466 records from 302 to 32767 span about 2.14 GB but take
    // little disk space.
    for (int i = 302; i <= 32767; ++i, at += 2 + 0xFFFF + 302)
      QVERIFY(f.seek(at) && f.write(longName, 2) == 2);
    // The last write covered only the length of the last record; this extends the file to the
    // record's full end.
    if (!f.resize(at))
      QSKIP("this file system cannot hold a sparse file of 2.1 GB");
  }
  const CliRun r = CliRun::run({QStringLiteral("route"), QStringLiteral("load"), path,
                                QStringLiteral("--section"), QStringLiteral("5")},
                               {QString(), underSanitizer() ? 0 : qint64(1) << 30, QString()});
  // Removed before the checks, because a failing one returns from the function at once and would
  // leave the file until the folder goes.
  QFile::remove(path);
  QVERIFY2(r.finished, r.err.constData());
  // Unlike the 2 of an unreadable input, 1 tells that the file was read but the load failed; the
  // JSON is printed all the same.
  QCOMPARE(r.exit, 1);
  const QJsonObject o = QJsonDocument::fromJson(r.out).object();
  QCOMPARE(o.value("result").toString(), QStringLiteral("RouteReadError"));
  QCOMPARE(o.value("description").toString(),
           QStringLiteral("インデックスが有効範囲にありません。"));
  QCOMPARE(o.value("stopCount").toInt(), 32767);
  QCOMPARE(o.value("curStop").toInt(), 4);
  // Records stored before the load stopped, against the 32767 that the file claims in stopCount.
  QCOMPARE(o.value("storedCount").toInt(), 301);
  const QJsonArray table = o.value("table").toArray();
  QCOMPARE(table.size(), 301);
  // Index 300 is stop 301, the last one stored, so the table is right up to its end.
  QCOMPARE(table[300].toObject().value("name").toString(), QStringLiteral("停留所301"));
  QCOMPARE(table[300].toObject().value("fares").toArray()[0].toInt(), 3011);
}

// The same refusal in English under LANG=C and in Japanese under a Japanese
// locale, system texts included: exit 2, nothing on standard output, one
// message naming the tool.
void tst_CliInputs::unreadableInputInTheLocalesLanguage_data() {
  QTest::addColumn<QStringList>("args"); // "@" is the input
  QTest::addColumn<QString>("input");
  QTest::addColumn<QString>("lang");
  QTest::addColumn<QString>("message");
  const QString missing = dir_.filePath(QStringLiteral("missing.hy3"));
  const QStringList load{QStringLiteral("route"), QStringLiteral("load"), QStringLiteral("@"),
                         QStringLiteral("--section"), QStringLiteral("1")};
  const QStringList dump{QStringLiteral("route"), QStringLiteral("dump"), QStringLiteral("@")};
  const QStringList tape{QStringLiteral("tape"), QStringLiteral("dump"), QStringLiteral("@")};
  const QStringList build{QStringLiteral("route"), QStringLiteral("build"), QStringLiteral("@"),
                          QStringLiteral("-o"), dir_.filePath(QStringLiteral("never"))};
  QTest::newRow("route load, missing, C")
      << load << missing << QStringLiteral("C")
      << QStringLiteral("cannot read %1: No such file or directory").arg(missing);
  QTest::newRow("route load, missing, ja")
      << load << missing << QStringLiteral("ja_JP.UTF-8")
      << QStringLiteral("%1 を読めません: そのようなファイルやフォルダーはありません").arg(missing);
  QTest::newRow("tape dump, folder, C")
      << tape << dir_.path() << QStringLiteral("C")
      << QStringLiteral("cannot read %1: it is a folder, not a regular file").arg(dir_.path());
  QTest::newRow("tape dump, folder, ja")
      << tape << dir_.path() << QStringLiteral("ja_JP.UTF-8")
      << QStringLiteral("%1 を読めません: フォルダーで、通常のファイルではありません")
             .arg(dir_.path());
  // POSIX is another name of the C locale, so English is expected.
  QTest::newRow("route dump, device, POSIX")
      << dump << QStringLiteral("/dev/zero") << QStringLiteral("POSIX")
      << QStringLiteral("cannot read /dev/zero: it is a device, not a regular file");
  // The locale names another encoding, but the test decodes the message as UTF-8: the locale
  // chooses the language, not the bytes.
  QTest::newRow("route dump, device, ja")
      << dump << QStringLiteral("/dev/zero") << QStringLiteral("ja_JP.eucJP")
      << QStringLiteral("/dev/zero を読めません: デバイスで、通常のファイルではありません");
  // The message names the input although -o is given too.
  QTest::newRow("route build, missing, ja")
      << build << missing << QStringLiteral("ja_JP.UTF-8")
      << QStringLiteral("%1 を読めません: そのようなファイルやフォルダーはありません").arg(missing);
}

void tst_CliInputs::unreadableInputInTheLocalesLanguage() {
  QFETCH(QStringList, args);
  QFETCH(QString, input);
  QFETCH(QString, lang);
  QFETCH(QString, message);
  args.replaceInStrings(QStringLiteral("@"), input);
  CliRun::Options options = limited();
  // Makes CliRun drop LC_ALL and LC_MESSAGES, which would otherwise outrank LANG and decide the
  // language.
  options.lang = lang;
  const CliRun r = CliRun::run(args, options);
  QVERIFY2(r.finished, r.err.constData());
  QCOMPARE(r.exit, 2);
  QVERIFY(r.out.isEmpty());
  // Compares the whole of standard error, so a second message or a stray warning fails the row as
  // well.
  QCOMPARE(QString::fromUtf8(r.err), QStringLiteral("soratobi-cli: ") + message + u'\n');
}

// Runs on QCoreApplication, so no display is needed. The moc output is included below because the
// Q_OBJECT class is defined in a source file.
QTEST_GUILESS_MAIN(tst_CliInputs)
#include "tst_CliInputs.moc"
