// The one reader of the programs' inputs, on real devices, FIFOs, folders,
// pipes on standard input and a sparse file far beyond any limit.
#include "common/InputFile.h"
#include "common/ProgramLanguage.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTranslator>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace soratobi;

// Lets the two enums travel as QVariant values, which is how addColumn, newRow and QFETCH carry
// them from a _data() slot to its test.
Q_DECLARE_METATYPE(soratobi::InputFault)
Q_DECLARE_METATYPE(soratobi::ProgramLanguage)

namespace {

// Standard input taken from fd for the life of the object.
class StandardInputFrom {
public:
  // Takes over fd: the original input is duplicated first, because dup2 then closes descriptor 0
  // and puts fd's file in its place. After that fd itself is surplus and is closed, so the caller
  // must not close it again. fd must be a descriptor other than STDIN_FILENO, or this close would
  // shut standard input itself.
  explicit StandardInputFrom(int fd) : saved_(::dup(STDIN_FILENO)) {
    ::dup2(fd, STDIN_FILENO);
    ::close(fd);
  }
  // Runs as well when a failed QCOMPARE returns early from the test, so the next row starts with
  // the real standard input. dup2 also closes the borrowed input that sat on descriptor 0.
  ~StandardInputFrom() {
    ::dup2(saved_, STDIN_FILENO);
    ::close(saved_);
  }
  // A copy would restore and close the same saved_ a second time, by when that number may belong
  // to another file.
  StandardInputFrom(const StandardInputFrom &) = delete;
  StandardInputFrom &operator=(const StandardInputFrom &) = delete;

private:
  // Duplicate of the original standard input, owned by the object and closed once it is put back.
  int saved_;
};

} // namespace

// QTest calls each X_data() before X() and runs X() once for every row it added. The tests share
// only the temporary folder and the FIFO in it; the files they write have names of their own.
class tst_InputFile : public QObject {
  Q_OBJECT
private slots:
  void initTestCase();
  void refusesWhatIsNotARegularFile_data();
  void refusesWhatIsNotARegularFile();
  void readsWithinTheLimit_data();
  void readsWithinTheLimit();
  void refusesALargeFileByItsSize();
  void readsOnlyTheHeadOfALargeFile();
  void standardInput_data();
  void standardInput();
  void systemErrorsInTheProgramsLanguage_data();
  void systemErrorsInTheProgramsLanguage();
  void qtFileErrorsInTheProgramsLanguage_data();
  void qtFileErrorsInTheProgramsLanguage();
  void languageFromTheEnvironment_data();
  void languageFromTheEnvironment();

private:
  // Leaves a file in dir_ with exactly these bytes and returns its path. Truncating lets the rows
  // of one test reuse a name without a longer earlier content showing through. f is closed on
  // return, so the bytes are flushed before the caller reads them back.
  QString write(const QString &name, const QByteArray &bytes) {
    QString path = dir_.filePath(name);
    QFile f(path);
    // A short write counts as a failure too. qFatal ends the program because QVERIFY, which leaves
    // with a plain return, cannot be used in a function that returns a QString.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
      qFatal("cannot write %s", qPrintable(path));
    return path;
  }
  // Created with the test object and removed with all it holds at the end, including files left
  // behind by a test that stops early.
  QTemporaryDir dir_;
  // Path of the FIFO, set in initTestCase() and read when the rows of refusesWhatIsNotARegularFile
  // are built.
  QString fifo_;
};

// Runs once before every _data() slot, so the FIFO exists and fifo_ is filled in when a row uses
// it. If a check fails here, QTest skips the remaining tests.
void tst_InputFile::initTestCase() {
  QVERIFY(dir_.isValid());
  fifo_ = dir_.filePath(QStringLiteral("fifo"));
  QCOMPARE(mkfifo(QFile::encodeName(fifo_).constData(), 0600), 0);
}

// Each row names a path, the fault it must give and words that the message must contain.
void tst_InputFile::refusesWhatIsNotARegularFile_data() {
  QTest::addColumn<QString>("path");
  QTest::addColumn<InputFault>("fault");
  QTest::addColumn<QString>("message");
  QTest::newRow("missing") << dir_.filePath(QStringLiteral("none.json")) << InputFault::Missing
                           << QStringLiteral("No such file or directory");
  // A folder missing halfway gives the same fault and words as a missing file.
  QTest::newRow("missing folder on the way")
      << dir_.filePath(QStringLiteral("none/a.json")) << InputFault::Missing
      << QStringLiteral("No such file or directory");
  QTest::newRow("folder") << dir_.path() << InputFault::Folder
                          << QStringLiteral("it is a folder, not a regular file");
  QTest::newRow("/dev/zero") << QStringLiteral("/dev/zero") << InputFault::Device
                             << QStringLiteral("it is a device, not a regular file");
  // Opened without a writer: refused at once instead of waiting for one.
  QTest::newRow("FIFO") << fifo_ << InputFault::Fifo
                        << QStringLiteral("it is a FIFO or a socket, not a regular file");
}

// Puts each path through both open() and readAll(), which must agree on the fault.
void tst_InputFile::refusesWhatIsNotARegularFile() {
  QFETCH(QString, path);
  QFETCH(InputFault, fault);
  QFETCH(QString, message);
  const Expected<InputFile, InputError> in = InputFile::open(path);
  QVERIFY(!in);
  QCOMPARE(in.error().fault, fault);
  // The start and the reason are checked apart, which leaves the wording between and after them
  // free.
  QVERIFY2(in.error().text().startsWith(QStringLiteral("cannot read %1: ").arg(path)),
           qPrintable(in.error().text()));
  QVERIFY2(in.error().text().contains(message), qPrintable(in.error().text()));
  // With a limit of 1 MiB, /dev/zero must still come back as Device and not as TooLarge: what the
  // path is gets judged before how much it would give.
  const Expected<QByteArray, InputError> all = InputFile::readAll(path, 1 << 20, QString());
  QVERIFY(!all);
  QCOMPARE(all.error().fault, fault);
}

// The limit is inclusive: with a limit of 10, ten bytes are taken and eleven refused. The last row
// has 300000 bytes at a limit of the same number, so a long content must come back whole and in
// order.
void tst_InputFile::readsWithinTheLimit_data() {
  QTest::addColumn<QByteArray>("bytes");
  QTest::addColumn<qint64>("limit");
  QTest::addColumn<bool>("taken");
  QTest::newRow("empty") << QByteArray() << qint64(10) << true;
  QTest::newRow("below") << QByteArray("123456789") << qint64(10) << true;
  QTest::newRow("at the limit") << QByteArray("1234567890") << qint64(10) << true;
  QTest::newRow("one byte over") << QByteArray("12345678901") << qint64(10) << false;
  QTest::newRow("many chunks") << QByteArray(300000, 'x') << qint64(300000) << true;
}

void tst_InputFile::readsWithinTheLimit() {
  QFETCH(QByteArray, bytes);
  QFETCH(qint64, limit);
  QFETCH(bool, taken);
  QString path = write(QStringLiteral("input"), bytes);
  const Expected<QByteArray, InputError> read =
      InputFile::readAll(path, limit, QStringLiteral("trip script"));
  QCOMPARE(bool(read), taken);
  if (taken) {
    QCOMPARE(*read, bytes);
  } else {
    QCOMPARE(read.error().fault, InputFault::TooLarge);
    // The third argument of readAll() names the kind of input in this sentence. For a limit of 10
    // it ends "larger than any trip script (10 bytes at most)", without the "cannot read" start of
    // the other faults.
    QCOMPARE(read.error().text(),
             QStringLiteral("%1 is larger than any trip script (%2 bytes at most)")
                 .arg(path)
                 .arg(limit));
  }
}

// A sparse file of 4 GB: refused by its size, before a byte of it is read
// (reading it whole would take the test's memory and minutes).
void tst_InputFile::refusesALargeFileByItsSize() {
  QString path = dir_.filePath(QStringLiteral("sparse"));
  QFile f(path);
  QVERIFY(f.open(QIODevice::WriteOnly));
  // resize() sets the length without writing data. The cast comes before the shift because 4 << 30
  // is 4294967296, more than an int holds.
  if (!f.resize(qint64(4) << 30))
    QSKIP("this file system cannot hold a sparse file of 4 GB");
  f.close();
  // The limit is 16 MiB, a 256th of the file's size.
  const Expected<QByteArray, InputError> read =
      InputFile::readAll(path, 16 << 20, QStringLiteral("trip script"));
  QVERIFY(!read);
  QCOMPARE(read.error().fault, InputFault::TooLarge);
  QFile::remove(path);
}

// Unlike readAll(), readHead() does not treat a file longer than the number asked for as a fault:
// it returns just the first bytes.
void tst_InputFile::readsOnlyTheHeadOfALargeFile() {
  QString path = dir_.filePath(QStringLiteral("sparse-head"));
  QFile f(path);
  QVERIFY(f.open(QIODevice::WriteOnly));
  QCOMPARE(f.write("head"), 4);
  // The part past the four written bytes is a hole, which reads as zeros.
  if (!f.resize(qint64(3) << 30))
    QSKIP("this file system cannot hold a sparse file of 3 GB");
  f.close();
  const Expected<QByteArray, InputError> read = InputFile::readHead(path, 6);
  QVERIFY(read);
  // Six bytes asked for give the four written and two zeros from the hole. The length is passed
  // because QByteArray would otherwise stop at the first NUL.
  QCOMPARE(*read, QByteArray("head\0\0", 6));
  QFile::remove(path);
}

// The pipe holds the 11 bytes of "from a pipe", so a limit of 100 takes them and a limit of 4 does
// not. Rows that are refused leave expected empty, and it is not compared.
void tst_InputFile::standardInput_data() {
  QTest::addColumn<QString>("source"); // "pipe" or a path
  QTest::addColumn<qint64>("limit");
  QTest::addColumn<QByteArray>("expected");
  QTest::addColumn<bool>("taken");
  QTest::newRow("pipe within the limit")
      << QStringLiteral("pipe") << qint64(100) << QByteArray("from a pipe") << true;
  QTest::newRow("pipe over the limit")
      << QStringLiteral("pipe") << qint64(4) << QByteArray() << false;
  // A device on standard input is read like a pipe, and never past the limit.
  QTest::newRow("endless /dev/zero")
      << QStringLiteral("/dev/zero") << qint64(1 << 20) << QByteArray() << false;
}

void tst_InputFile::standardInput() {
  QFETCH(QString, source);
  QFETCH(qint64, limit);
  QFETCH(QByteArray, expected);
  QFETCH(bool, taken);
  int fd = -1;
  if (source == QLatin1String("pipe")) {
    int ends[2];
    QCOMPARE(::pipe(ends), 0);
    const QByteArray bytes("from a pipe");
    // Nobody reads yet, but a text this short fits in the pipe's buffer, so the write does not
    // block. Closing the write end afterwards is what lets the reader meet the end of input; with
    // it open, readAll() would wait for more.
    QCOMPARE(::write(ends[1], bytes.constData(), size_t(bytes.size())), ssize_t(bytes.size()));
    ::close(ends[1]);
    fd = ends[0];
  } else {
    fd = ::open(QFile::encodeName(source).constData(), O_RDONLY);
  }
  // Checked before the descriptor is handed over: with -1, dup2 would fail and the test would read
  // the real standard input.
  QVERIFY(fd >= 0);
  StandardInputFrom in(fd);
  // The path "-" stands for standard input.
  const Expected<QByteArray, InputError> read =
      InputFile::readAll(QStringLiteral("-"), limit, QStringLiteral("route CSV"));
  QCOMPARE(bool(read), taken);
  if (taken) {
    QCOMPARE(*read, expected);
  } else {
    QCOMPARE(read.error().fault, InputFault::TooLarge);
    // The message says "standard input" where a file's would show the path, not the bare "-".
    QVERIFY(read.error().text().startsWith(QStringLiteral("standard input is larger")));
  }
}

void tst_InputFile::systemErrorsInTheProgramsLanguage_data() {
  QTest::addColumn<int>("error");
  QTest::addColumn<QString>("english");
  QTest::addColumn<QString>("japanese");
  QTest::newRow("ENOENT") << ENOENT << QStringLiteral("No such file or directory")
                          << QStringLiteral("そのようなファイルやフォルダーはありません");
  QTest::newRow("EISDIR") << EISDIR << QStringLiteral("Is a folder")
                          << QStringLiteral("フォルダーです");
  QTest::newRow("EROFS") << EROFS << QStringLiteral("Read-only file system")
                         << QStringLiteral("読み出し専用のファイルシステムです");
  QTest::newRow("ENOSPC") << ENOSPC << QStringLiteral("No space left on device")
                          << QStringLiteral("デバイスに空き領域がありません");
  // EDOM stands for the errors without words of their own: the text falls back to number and
  // symbol. The number comes from the macro, as its value belongs to the platform.
  QTest::newRow("unnamed") << EDOM << QStringLiteral("system error %1 (EDOM)").arg(EDOM)
                           << QStringLiteral("システムエラー %1 (EDOM)").arg(EDOM);
}

// The English text is taken first, while no catalogue is installed, then the same error is asked
// for again with the Japanese one.
void tst_InputFile::systemErrorsInTheProgramsLanguage() {
  QFETCH(int, error);
  QFETCH(QString, english);
  QFETCH(QString, japanese);
  QCOMPARE(systemErrorText(error), english);
  QTranslator catalogue;
  QVERIFY(catalogue.load(QStringLiteral(":/translations/soratobi_ja.qm")));
  QCoreApplication::installTranslator(&catalogue);
  // Kept in a variable so that the catalogue is removed before the comparison, which returns from
  // the test when it fails.
  const QString translated = systemErrorText(error);
  QCoreApplication::removeTranslator(&catalogue);
  QCOMPARE(translated, japanese);
}

// Qt's own text of a failed open (the C library's words) comes out in the
// program's language too, as the simulator's messages put it in a Japanese
// sentence.
void tst_InputFile::qtFileErrorsInTheProgramsLanguage_data() {
  QTest::addColumn<QString>("path");
  QTest::addColumn<int>("mode");
  QTest::addColumn<QString>("english");
  QTest::addColumn<QString>("japanese");
  QTest::newRow("missing") << dir_.filePath(QStringLiteral("none")) << int(QIODevice::ReadOnly)
                           << QStringLiteral("No such file or directory")
                           << QStringLiteral("そのようなファイルやフォルダーはありません");
  // The C library says "Is a directory" here, so this row shows that the words are replaced in
  // English too, not just passed on.
  QTest::newRow("folder written") << dir_.path() << int(QIODevice::WriteOnly)
                                  << QStringLiteral("Is a folder")
                                  << QStringLiteral("フォルダーです");
}

// The file is opened once and its error asked for twice. The second answer must be Japanese, so
// the language is that of the moment of asking, not of the failure.
void tst_InputFile::qtFileErrorsInTheProgramsLanguage() {
  QFETCH(QString, path);
  QFETCH(int, mode);
  QFETCH(QString, english);
  QFETCH(QString, japanese);
  QFile file(path);
  QVERIFY(!file.open(QIODevice::OpenMode(mode)));
  QCOMPARE(fileErrorText(file), english);
  QTranslator catalogue;
  QVERIFY(catalogue.load(QStringLiteral(":/translations/soratobi_ja.qm")));
  QCoreApplication::installTranslator(&catalogue);
  const QString translated = fileErrorText(file);
  QCoreApplication::removeTranslator(&catalogue);
  QCOMPARE(translated, japanese);
}

// LC_ALL goes before LC_MESSAGES, and that before LANG; the first one that is set and not empty
// decides. A null QByteArray means the variable is absent, while QByteArray("") sets it to an
// empty text.
void tst_InputFile::languageFromTheEnvironment_data() {
  QTest::addColumn<QByteArray>("lcAll");
  QTest::addColumn<QByteArray>("lcMessages");
  QTest::addColumn<QByteArray>("lang");
  QTest::addColumn<ProgramLanguage>("language");
  QTest::newRow("nothing set") << QByteArray() << QByteArray() << QByteArray()
                               << ProgramLanguage::English;
  QTest::newRow("LANG=C") << QByteArray() << QByteArray() << QByteArray("C")
                          << ProgramLanguage::English;
  QTest::newRow("LANG=ja_JP.UTF-8")
      << QByteArray() << QByteArray() << QByteArray("ja_JP.UTF-8") << ProgramLanguage::Japanese;
  // POSIX means English here, and being set it keeps the Japanese LANG from being looked at.
  QTest::newRow("LC_MESSAGES over LANG") << QByteArray() << QByteArray("POSIX")
                                         << QByteArray("ja_JP.UTF-8") << ProgramLanguage::English;
  QTest::newRow("LC_ALL over both") << QByteArray("ja_JP.UTF-8") << QByteArray("en_US.UTF-8")
                                    << QByteArray("C") << ProgramLanguage::Japanese;
  // The empty LC_ALL is passed over and LC_MESSAGES decides. Its eucJP ending shows that the
  // encoding does not matter for the language.
  QTest::newRow("empty LC_ALL is not set") << QByteArray("") << QByteArray("ja_JP.eucJP")
                                           << QByteArray("C") << ProgramLanguage::Japanese;
}

void tst_InputFile::languageFromTheEnvironment() {
  QFETCH(QByteArray, lcAll);
  QFETCH(QByteArray, lcMessages);
  QFETCH(QByteArray, lang);
  QFETCH(ProgramLanguage, language);
  const struct {
    const char *name;
    QByteArray value;
  } vars[] = {{"LC_ALL", lcAll}, {"LC_MESSAGES", lcMessages}, {"LANG", lang}};
  // Every row sets or removes all three variables, so nothing from the shell or an earlier row
  // takes part.
  for (const auto &v : vars)
    v.value.isNull() ? qunsetenv(v.name) : qputenv(v.name, v.value);
  QCOMPARE(languageFromEnvironment(), language);
}

QTEST_GUILESS_MAIN(tst_InputFile)
#include "tst_InputFile.moc"
