// soratobi-render as the user runs it: exit codes and messages of scripts
// and command lines it refuses, the PNG frames with their sound track, and
// the MP4 as ffprobe reads it (skipped without FFmpeg).
#include "sound/OpenJTalkVoice.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <memory>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// Runs the built soratobi-render as a child process in temporary folders and judges it from
// outside: by its exit code, its messages and the files it leaves. runRender waits for the end,
// while startRender returns with the program still running, so that the signal tests can poll
// writing() and then interrupt it. Tests that match messages fix the language through LANG, and
// those that need an encoder or a voice skip without it. Many expected numbers rest on ShortTrip:
// 6 s at 10 frames a second make 60 frames. The build's place comes from SORATOBI_BUILD_DIR, which
// has to be set.
const QByteArray ShortTrip = R"({"route": "3", "section": 1, "fps": 10,
  "actions": [{"at": 0, "do": "reset"}, {"at": 4, "do": "step-forward"},
              {"at": 6, "do": "end"}]})";

// Long enough that a signal finds it rendering.
const QByteArray LongTrip = R"({"route": "3", "section": 1, "fps": 30,
  "actions": [{"at": 0, "do": "reset"}, {"at": 4, "do": "step-forward"},
              {"at": 600, "do": "end"}]})";

// The result of a finished run. The -1 is what a run that timed out keeps; no test expects it, so
// a hang fails the comparison of exit codes.
struct Ran {
  int exitCode = -1;
  QString err;
};

// lang: the program's LANG (LC_ALL and LC_MESSAGES unset); null: ours.
Ran runRender(const QStringList &args, const QString &folder, const QString &ffmpeg = {},
              const QString &lang = {}) {
  QProcess p;
  // Starts from the test's own environment, so that PATH still leads to the installed ffmpeg where
  // a test names no other.
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  // isNull, not isEmpty: a null string means "leave the variable alone", which is what the table
  // rows with QString() rely on.
  if (!ffmpeg.isNull())
    env.insert(QStringLiteral("SORATOBI_FFMPEG"), ffmpeg);
  // LC_ALL and LC_MESSAGES take precedence over LANG, so with either still set the machine's own
  // locale would decide the language of the messages.
  if (!lang.isNull()) {
    env.remove(QStringLiteral("LC_ALL"));
    env.remove(QStringLiteral("LC_MESSAGES"));
    env.insert(QStringLiteral("LANG"), lang);
  }
  p.setProcessEnvironment(env);
  p.setWorkingDirectory(folder);
  p.start(qEnvironmentVariable("SORATOBI_BUILD_DIR") + QStringLiteral("/soratobi-render"), args);
  // On a timeout the default Ran goes back, with exit code -1, and the destructor of QProcess
  // kills the program that is still running.
  if (!p.waitForFinished(120000))
    return {};
  return {p.exitCode(), QString::fromUtf8(p.readAllStandardError())};
}

// The program started with its temporary files in tmp, its messages in
// Japanese.
std::unique_ptr<QProcess> startRender(const QStringList &args, const QString &folder,
                                      const QString &tmp, const QProcessEnvironment &more = {}) {
  // Held by pointer, since a QProcess can be neither copied nor moved and the caller needs it
  // while it runs. Dropping the pointer kills a program still running, so a failed check leaves
  // none behind.
  auto p = std::make_unique<QProcess>();
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.remove(QStringLiteral("LC_ALL"));
  env.remove(QStringLiteral("LC_MESSAGES"));
  env.insert(QStringLiteral("LANG"), QStringLiteral("ja_JP.UTF-8"));
  // The order matters: more may override the system's variables and LANG, but not TMPDIR and the
  // runtime folder, which are put in after it.
  env.insert(more);
  // Sends the program's temporary folder into tmp, so that a listing of tmp shows what a run has
  // left there.
  env.insert(QStringLiteral("TMPDIR"), tmp);
  // Qt's runtime folder, which it would otherwise make in tmp, lasts
  // beyond one run: it is kept out of the way.
  env.insert(QStringLiteral("XDG_RUNTIME_DIR"), QDir(tmp).filePath(QStringLiteral("../runtime")));
  QDir().mkpath(QDir(tmp).filePath(QStringLiteral("../runtime")));
  // Qt accepts a runtime folder only with access for its owner alone and would warn about another
  // on standard error.
  QFile::setPermissions(QDir(tmp).filePath(QStringLiteral("../runtime")),
                        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
  p->setProcessEnvironment(env);
  p->setWorkingDirectory(folder);
  p->start(qEnvironmentVariable("SORATOBI_BUILD_DIR") + QStringLiteral("/soratobi-render"), args);
  return p;
}

// Whether the render has begun writing: its first frame is in the folder,
// or its video's temporary file beside the output and the encoder's folder
// in its run folder.
bool writing(const QString &folder, const QString &tmp, bool video) {
  // Frames are numbered from 1, so this is the first to appear. The folder name out must match the
  // --frames argument of the callers.
  if (!video)
    return QFileInfo::exists(folder + QStringLiteral("/out/frame000001.png"));
  // The temporary file's name begins with a dot, hence QDir::Hidden. The pattern holds for an
  // output called trip.mp4, which the callers have to use.
  const QStringList parts =
      QDir(folder).entryList({QStringLiteral(".trip.mp4.*.part")}, QDir::Files | QDir::Hidden);
  const QStringList runs = QDir(tmp).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
  // The order of the conditions counts: first() is evaluated only once exactly one run folder is
  // known to be there. Waiting for both the part file and the encoder's folder makes sure the
  // interrupted render has something to clean up.
  return !parts.isEmpty() && runs.size() == 1 &&
         !QDir(tmp + QLatin1Char('/') + runs.first())
              .entryList(QDir::Dirs | QDir::NoDotAndDotDot)
              .isEmpty();
}

// Hidden entries are listed too, so that a half-written dot file counts as left behind, while .
// and .. are not, so that an empty folder gives an empty list.
QStringList entriesOf(const QString &folder) {
  return QDir(folder).entryList(QDir::Files | QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot);
}

// Looks along the PATH alone; an encoder named through SORATOBI_FFMPEG plays no part here.
bool haveFfmpeg() { return !QStandardPaths::findExecutable(QStringLiteral("ffmpeg")).isEmpty(); }

// True only if all the bytes were taken. The file is closed when f goes out of scope, so a program
// started afterwards reads it whole.
bool write(const QString &path, const QByteArray &bytes) {
  QFile f(path);
  return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// A digest in hex, so that a failed comparison prints two short strings instead of two videos.
QByteArray md5Of(const QString &path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly))
    return {};
  return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Md5).toHex();
}

} // namespace

// The tests do not build on one another: those that need files make a QTemporaryDir of their own,
// which is removed when the test returns, also after a failed check.
class TestRenderProgram : public QObject {
  Q_OBJECT
private slots:
  void refused_data() {
    // Exit 2: bad usage or a script that cannot be read; 1: a script read
    // that does not make the video. Messages as a Japanese locale has them.
    QTest::addColumn<QByteArray>("script"); // empty: no script file
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("ffmpeg"); // null: the one on the PATH
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("says");
    const QStringList toFrames{"trip.json", "--frames", "out"};
    const QStringList toVideo{"trip.json", "-o", "trip.mp4"};
    QTest::newRow("no such script")
        << QByteArray() << toFrames << QString() << 2
        << QStringLiteral("trip.json を読めません: そのようなファイルやフォルダーはありません");
    // Reading /dev/zero would never come to an end, so the script has to be refused for what it
    // is, before its content is read.
    QTest::newRow("a device as the script")
        << QByteArray() << QStringList{"/dev/zero", "--frames", "out"} << QString() << 2
        << QStringLiteral("/dev/zero を読めません: デバイスで、通常のファイルではありません");
    QTest::newRow("a folder as the script")
        << QByteArray() << QStringList{".", "--frames", "out"} << QString() << 2
        << QStringLiteral(". を読めません: フォルダーで");
    // The file itself can be read, so the code is 1, not 2; the message starts with the script's
    // name to say where the fault is.
    QTest::newRow("not JSON") << QByteArray("{\"route\": ") << toFrames << QString() << 1
                              << QStringLiteral("trip.json: ");
    // Actions are counted from 0: fly is the second in the list and is reported as action 1.
    QTest::newRow("unknown action")
        << QByteArray(R"({"route": "3", "actions": [{"at": 0, "do": "reset"},
             {"at": 1, "do": "fly"}, {"at": 2, "do": "end"}]})")
        << toFrames << QString() << 1 << QStringLiteral("操作 1");
    // The script is well formed and fails when its first action, the reset, wants the route. It
    // gives no section, and the message shows that 1 was taken.
    QTest::newRow("route that does not load")
        << QByteArray(R"({"route": "999", "actions": [{"at": 0, "do": "reset"},
             {"at": 2, "do": "end"}]})")
        << toFrames << QString() << 1 << QStringLiteral("操作 0: 系統 999 区間 1 を読めません");
    QTest::newRow("bad --scale") << ShortTrip
                                 << QStringList{"trip.json", "-o", "t.mp4", "--scale", "9"}
                                 << QString() << 2 << QStringLiteral("--scale は 1 から 4");
    QTest::newRow("no output named") << ShortTrip << QStringList{"trip.json"} << QString() << 2
                                     << QStringLiteral("どちらか一つ");
    // A path that does not exist, passed through SORATOBI_FFMPEG, gives "no ffmpeg" also on a
    // machine that has one. The message must name the package to install.
    QTest::newRow("no ffmpeg") << ShortTrip << toVideo << QStringLiteral("/nonexistent/ffmpeg") << 1
                               << QStringLiteral("Debian パッケージ ffmpeg");
    QTest::newRow("container it cannot write")
        << ShortTrip << QStringList{"trip.json", "-o", "trip.avi"} << QString() << 2
        << QStringLiteral("trip.avi: 動画の拡張子は .mp4、.m4v、.mov、.webm、.mkv のどれかです");
    // /bin/false starts and fails at once: a different case from a missing encoder, and the
    // message has to name the command that failed.
    QTest::newRow("ffmpeg fails") << ShortTrip << toVideo << QStringLiteral("/bin/false") << 1
                                  << QStringLiteral("/bin/false が");
  }
  void refused() {
    QFETCH(QByteArray, script);
    QFETCH(QStringList, args);
    QFETCH(QString, ffmpeg);
    QFETCH(int, exitCode);
    QFETCH(QString, says);
    QTemporaryDir dir;
    // An empty script column means that trip.json is not written at all, which is the case "no
    // such script".
    if (!script.isEmpty())
      QVERIFY(write(dir.filePath(QStringLiteral("trip.json")), script));
    const Ran ran = runRender(args, dir.path(), ffmpeg, QStringLiteral("ja_JP.UTF-8"));
    QCOMPARE(ran.exitCode, exitCode);
    QVERIFY2(ran.err.contains(QStringLiteral("soratobi-render: ")), qPrintable(ran.err));
    QVERIFY2(ran.err.contains(says), qPrintable(ran.err));
    // Nothing is left behind: no video, no half file, no frames.
    QStringList left =
        QDir(dir.path()).entryList(QDir::Files | QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot);
    // Only the script put there by the test is excused. The out folder is not, so a refused render
    // must not leave even an empty one.
    left.removeAll(QStringLiteral("trip.json"));
    QVERIFY2(left.isEmpty(), qPrintable(left.join(u' ')));
  }

  // A video file already there is replaced only when that is asked for.
  void existingVideo_data() {
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<bool>("kept");
    QTest::newRow("not asked") << QStringList{"trip.json", "-o", "trip.mp4", "-q"} << 1 << true;
    QTest::newRow("-y") << QStringList{"trip.json", "-o", "trip.mp4", "-q", "-y"} << 0 << false;
    QTest::newRow("--overwrite") << QStringList{"trip.json", "--overwrite", "-o", "trip.mp4"} << 0
                                 << false;
  }
  void existingVideo() {
    QFETCH(QStringList, args);
    QFETCH(int, exitCode);
    QFETCH(bool, kept);
    // The refused case is expected to end before an encoder is needed, so it runs on machines
    // without ffmpeg as well.
    if (!kept && !haveFfmpeg())
      QSKIP("no ffmpeg");
    QTemporaryDir dir;
    QVERIFY(write(dir.filePath(QStringLiteral("trip.json")), ShortTrip));
    // Four bytes that no encoder would write, so that the content afterwards tells whether the
    // file was replaced.
    QVERIFY(write(dir.filePath(QStringLiteral("trip.mp4")), "mine"));
    const Ran ran = runRender(args, dir.path(), QString(), QStringLiteral("ja_JP.UTF-8"));
    QCOMPARE(ran.exitCode, exitCode);
    QFile video(dir.filePath(QStringLiteral("trip.mp4")));
    QVERIFY(video.open(QIODevice::ReadOnly));
    QCOMPARE(video.readAll() == "mine", kept);
    if (kept)
      QVERIFY2(ran.err.contains(QStringLiteral("trip.mp4 はもうあります。置き換えるには "
                                               "--overwrite (-y) を付けてください")),
               qPrintable(ran.err));
  }

  // The container is the extension's, as its first box names it.
  void containers_data() {
    // The brand is a code of four characters, filled up with spaces: the blanks in "M4V " and "qt
    // " belong to it.
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("brand");
    QTest::newRow("MP4") << QStringLiteral("trip.mp4") << QByteArray("isom");
    QTest::newRow("iPod M4V") << QStringLiteral("trip.m4v") << QByteArray("M4V ");
    QTest::newRow("QuickTime") << QStringLiteral("TRIP.MOV") << QByteArray("qt  ");
  }
  void containers() {
    QFETCH(QString, name);
    QFETCH(QByteArray, brand);
    if (!haveFfmpeg())
      QSKIP("no ffmpeg");
    QTemporaryDir dir;
    QVERIFY(write(dir.filePath(QStringLiteral("trip.json")), ShortTrip));
    const Ran ran = runRender({"trip.json", "-o", name, "-q"}, dir.path());
    QCOMPARE(ran.exitCode, 0);
    QFile video(dir.filePath(name));
    QVERIFY(video.open(QIODevice::ReadOnly));
    // The file begins with a box: bytes 0 to 3 are its size, 4 to 7 its type ftyp, and 8 to 11 the
    // major brand, so twelve bytes are enough.
    const QByteArray head = video.read(12);
    QCOMPARE(head.mid(4, 4), QByteArray("ftyp"));
    QCOMPARE(head.mid(8, 4), brand);
  }

  // A render stopped by a signal removes its temporary folder, its video's
  // temporary file and leaves no video, and ends by that signal.
  void signalCleansUp_data() {
    // Three signals with two kinds of output make six rows; the two kinds leave different things
    // to clean up.
    QTest::addColumn<int>("signal");
    QTest::addColumn<bool>("video");
    for (const auto &[name, number] : {std::pair{"SIGINT", SIGINT}, std::pair{"SIGTERM", SIGTERM},
                                       std::pair{"SIGHUP", SIGHUP}}) {
      QTest::newRow(qPrintable(QStringLiteral("%1, frames").arg(QLatin1String(name))))
          << number << false;
      QTest::newRow(qPrintable(QStringLiteral("%1, video").arg(QLatin1String(name))))
          << number << true;
    }
  }
  void signalCleansUp() {
    QFETCH(int, signal);
    QFETCH(bool, video);
    if (video && !haveFfmpeg())
      QSKIP("no ffmpeg");
    QTemporaryDir dir;
    QTemporaryDir scratch;
    // A folder inside scratch rather than scratch itself, because startRender puts the runtime
    // folder beside it, at ../runtime, where it is removed along with scratch.
    const QString tmpPath = scratch.filePath(QStringLiteral("tmp"));
    QVERIFY(QDir().mkpath(tmpPath));
    // 600 s at 30 frames a second are 18000 frames, so the render is far from done when writing()
    // first turns true.
    QVERIFY(write(dir.filePath(QStringLiteral("trip.json")), LongTrip));
    const QStringList output =
        video ? QStringList{"-o", "trip.mp4"} : QStringList{"--frames", "out"};
    auto p = startRender(QStringList{"trip.json", "-q"} + output, dir.path(), tmpPath);
    // The wait also ends when the program has exited, so an early failure shows at the next line
    // at once instead of after a minute.
    QTRY_VERIFY_WITH_TIMEOUT(
        writing(dir.path(), tmpPath, video) || p->state() == QProcess::NotRunning, 60000);
    QCOMPARE(p->state(), QProcess::Running);
    // kill is called directly because QProcess can send only SIGTERM and SIGKILL, and the rows
    // also need SIGINT and SIGHUP.
    QCOMPARE(::kill(pid_t(p->processId()), signal), 0);
    QVERIFY(p->waitForFinished(60000));
    // QProcess calls it a CrashExit when a signal ended the process. A program that caught the
    // signal, cleaned up and returned a code would give NormalExit and fail here.
    QCOMPARE(p->exitStatus(), QProcess::CrashExit);
    QVERIFY(QString::fromUtf8(p->readAllStandardError()).contains(QStringLiteral("中断しました")));
    QCOMPARE(entriesOf(tmpPath), QStringList());
    QStringList left = entriesOf(dir.path());
    left.removeAll(QStringLiteral("trip.json"));
    // The folder of frames may stay, since what was already rendered into it is the user's; a part
    // file or a video may not.
    left.removeAll(QStringLiteral("out"));
    QCOMPARE(left, QStringList());
  }

  // A render stuck in one long piece of work (here the muxing, which
  // never ends) still ends by the signal soon, removing what it had begun.
  void signalEndsAStuckRender() {
    QTemporaryDir dir;
    QTemporaryDir scratch;
    const QString tmpPath = scratch.filePath(QStringLiteral("tmp"));
    QVERIFY(QDir().mkpath(tmpPath));
    const QString fake = scratch.filePath(QStringLiteral("ffmpeg"));
    QVERIFY(write(fake, "#!/bin/sh\nfor a; do last=$a; done\n"
                        "case \"$*\" in\n"
                        "*rawvideo*) cat >/dev/null; : > \"$last\";;\n"
                        "*) : > \"$last\"; echo $$ > \"$MUXING\"; exec sleep 600;;\n"
                        "esac\n"));
    // A shell script has to be readable as well as executable, since the shell opens it to read
    // its lines.
    QVERIFY(QFile::setPermissions(fake, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    QVERIFY(write(dir.filePath(QStringLiteral("trip.json")), ShortTrip));
    // Starts out empty and holds just the additions; startRender lays them over the system's
    // environment.
    QProcessEnvironment env;
    env.insert(QStringLiteral("SORATOBI_FFMPEG"), fake);
    const QString muxing = scratch.filePath(QStringLiteral("muxing"));
    env.insert(QStringLiteral("MUXING"), muxing);
    auto p = startRender({"trip.json", "-q", "-o", "trip.mp4"}, dir.path(), tmpPath, env);
    // Waits for content, not for the file: the shell creates it before echo writes the number, and
    // reading in between would find it empty.
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(muxing).size() > 0 || p->state() == QProcess::NotRunning,
                             60000);
    QFile pidFile(muxing);
    QVERIFY(pidFile.open(QIODevice::ReadOnly));
    const pid_t muxer = pid_t(pidFile.readAll().trimmed().toInt());
    // Should a check below fail, the function returns early and the sleep could live on for ten
    // minutes; the guard ends it on each way out from here.
    const auto stopMuxer = qScopeGuard([&] { ::kill(muxer, SIGKILL); });
    QCOMPARE(p->state(), QProcess::Running);
    QCOMPARE(::kill(pid_t(p->processId()), SIGTERM), 0);
    // The limit of 60 s is well below the 600 s the muxer sleeps, so getting past this line shows
    // that the program did not wait for it.
    QVERIFY(p->waitForFinished(60000));
    QCOMPARE(p->exitStatus(), QProcess::CrashExit);
    QCOMPARE(entriesOf(tmpPath), QStringList());
    // Compared as an exact list: besides the script neither a video nor a hidden part file may be
    // there.
    QCOMPARE(entriesOf(dir.path()), QStringList{QStringLiteral("trip.json")});
  }

  // What a killed render left is removed by the next render; the folder of
  // a render still running is not.
  void nextRunRemovesWhatAKillLeft_data() {
    QTest::addColumn<bool>("video");
    QTest::newRow("frames") << false;
    QTest::newRow("video") << true;
  }
  void nextRunRemovesWhatAKillLeft() {
    QFETCH(bool, video);
    if (video && !haveFfmpeg())
      QSKIP("no ffmpeg");
    QTemporaryDir dir;
    QTemporaryDir scratch;
    const QString tmpPath = scratch.filePath(QStringLiteral("tmp"));
    QVERIFY(QDir().mkpath(tmpPath));
    QVERIFY(write(dir.filePath(QStringLiteral("trip.json")), LongTrip));
    // Two scripts: the long one is killed halfway, the short one runs to its end and does the
    // clearing up.
    QVERIFY(write(dir.filePath(QStringLiteral("short.json")), ShortTrip));
    const QStringList output =
        video ? QStringList{"-o", "trip.mp4"} : QStringList{"--frames", "out"};
    auto p = startRender(QStringList{"trip.json", "-q"} + output, dir.path(), tmpPath);
    QTRY_VERIFY_WITH_TIMEOUT(
        writing(dir.path(), tmpPath, video) || p->state() == QProcess::NotRunning, 60000);
    QCOMPARE(p->state(), QProcess::Running);
    // This sends SIGKILL, which a process cannot catch, so the render has no chance to clean up
    // after itself.
    p->kill();
    QVERIFY(p->waitForFinished(60000));
    // A condition of the test rather than a result: exactly one run folder must have been left, or
    // the next run would have nothing to remove.
    QCOMPARE(entriesOf(tmpPath).size(), 1);
    // A folder named like that of a run, with the number of a process that is certainly alive: the
    // test itself. The next render has to take it for one in use and leave it.
    const QString running =
        QStringLiteral("soratobi-render-%1-running").arg(QCoreApplication::applicationPid());
    QVERIFY(QDir(tmpPath).mkdir(running));

    // The output has the same name as that of the killed run, so its part file lies beside the
    // video now being written.
    auto again = startRender(QStringList{"short.json", "-q", "-y"} + output, dir.path(), tmpPath);
    QVERIFY(again->waitForFinished(120000));
    QCOMPARE(again->exitCode(), 0);
    // Both the killed render's folder and that of the render just finished must be gone; the one
    // with the living process's number is all that stays.
    QCOMPARE(entriesOf(tmpPath), QStringList{running});
    QStringList left = entriesOf(dir.path());
    // These names are expected; whatever else is found, such as a .trip.mp4.*.part of the killed
    // run, fails the comparison.
    for (const char *mine : {"trip.json", "short.json", "out", "trip.mp4"})
      left.removeAll(QLatin1String(mine));
    QCOMPARE(left, QStringList());
  }

  // A full disk while frames are written: told as such, and every frame in
  // the folder is whole.
  void fullDisk() {
    if (::geteuid() != 0)
      QSKIP("mounting a small tmpfs needs root");
    QTemporaryDir dir;
    QVERIFY(write(dir.filePath(QStringLiteral("trip.json")), ShortTrip));
    const QString out = dir.filePath(QStringLiteral("out"));
    QVERIFY(QDir().mkpath(out));
    // The small file system is mounted over out, so the frames run out of space while the script
    // and the program's temporary files still have theirs.
    if (QProcess::execute(QStringLiteral("mount"),
                          {"-t", "tmpfs", "-o", "size=96k", "tmpfs", out}) != 0)
      QSKIP("no tmpfs");
    // Declared after dir, so it runs before dir is destroyed: the folder could not be removed
    // while something is mounted in it.
    const auto unmount = qScopeGuard([&] { QProcess::execute(QStringLiteral("umount"), {out}); });
    const Ran ran = runRender({"trip.json", "--frames", "out", "-q"}, dir.path(), QString(),
                              QStringLiteral("ja_JP.UTF-8"));
    QCOMPARE(ran.exitCode, 1);
    QVERIFY2(ran.err.contains(QStringLiteral("に書けません: ディスクがいっぱいです")),
             qPrintable(ran.err));
    // The cause has to be told by itself, without the general "unknown error" text beside it.
    QVERIFY2(!ran.err.contains(QStringLiteral("未知のエラー")), qPrintable(ran.err));
    const QStringList frames = QDir(out).entryList({QStringLiteral("*.png")}, QDir::Files);
    QVERIFY(!frames.isEmpty());
    // A full render has 60 frames. Some but fewer than that shows that the disk filled up midway,
    // not before the first frame.
    QVERIFY(frames.size() < 60);
    for (const QString &name : frames) {
      QFile f(QDir(out).filePath(name));
      QVERIFY(f.open(QIODevice::ReadOnly));
      // A complete PNG ends with its IEND chunk, which has no data and therefore the same twelve
      // bytes in each file; a frame cut short would lack them.
      QVERIFY2(f.readAll().endsWith(QByteArray::fromHex("0000000049454e44ae426082")),
               qPrintable(name));
    }
  }

  // A script that cannot be read is refused at once, without reading past
  // the limit or waiting for a FIFO's writer, in the locale's language.
  void unreadableScript_data() {
    QTest::addColumn<QString>("script"); // in the test's folder; "-" reads stdin
    QTest::addColumn<QString>("stdinFile");
    QTest::addColumn<QString>("lang");
    QTest::addColumn<QString>("says");
    QTest::newRow("FIFO, C") << "fifo.json" << QString() << "C"
                             << "soratobi-render: cannot read fifo.json: it is a FIFO or a socket, "
                                "not a regular file";
    QTest::newRow("FIFO, ja") << "fifo.json" << QString() << "ja_JP.UTF-8"
                              << "soratobi-render: fifo.json を読めません: FIFO かソケットで";
    // The file is 2147483648 bytes long against a limit of 16777216, 128 times as much. Its size
    // alone is enough to refuse it.
    QTest::newRow("sparse 2 GB, C")
        << "huge.json" << QString() << "C"
        << "soratobi-render: huge.json is larger than any trip script (16777216 bytes at most)";
    // A device on standard input has no size to look up beforehand, so the limit has to take
    // effect while reading.
    QTest::newRow("endless standard input, C")
        << "-"
        << "/dev/zero"
        << "C"
        << "soratobi-render: standard input is larger than any trip script";
    QTest::newRow("endless standard input, ja")
        << "-"
        << "/dev/zero"
        << "ja_JP.UTF-8"
        << "soratobi-render: 標準入力 はどの旅程スクリプトよりも大きすぎます";
    // POSIX is another name for the C locale, so the text is the English one.
    QTest::newRow("missing, POSIX") << "none.json" << QString() << "POSIX"
                                    << "soratobi-render: cannot read none.json: No such file or "
                                       "directory";
  }
  void unreadableScript() {
    QFETCH(QString, script);
    QFETCH(QString, stdinFile);
    QFETCH(QString, lang);
    QFETCH(QString, says);
    QTemporaryDir dir;
    // Nobody opens the FIFO for writing, so a plain open for reading would block for good; the
    // program has to look at the kind of file first.
    QVERIFY(mkfifo(QFile::encodeName(dir.filePath("fifo.json")).constData(), 0600) == 0);
    {
      // Growing the file with resize writes no data, so on a file system with sparse files it
      // takes up next to no space. The braces close it before the program starts.
      QFile huge(dir.filePath(QStringLiteral("huge.json")));
      QVERIFY(huge.open(QIODevice::WriteOnly));
      if (!huge.resize(qint64(2) << 30))
        QSKIP("this file system cannot hold a sparse file of 2 GB");
    }
    // Started here rather than with runRender, because this test redirects standard input and
    // needs a runtime folder.
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("LC_ALL"));
    env.remove(QStringLiteral("LC_MESSAGES"));
    env.insert(QStringLiteral("LANG"), lang);
    // Qt warns about a missing runtime folder.
    QTemporaryDir runtime;
    // Such a warning would be a further line on standard error, where exactly one is allowed
    // below.
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
    p.setProcessEnvironment(env);
    p.setWorkingDirectory(dir.path());
    if (!stdinFile.isEmpty())
      p.setStandardInputFile(stdinFile);
    p.start(qEnvironmentVariable("SORATOBI_BUILD_DIR") + QStringLiteral("/soratobi-render"),
            {script, QStringLiteral("--frames"), QStringLiteral("out")});
    // A guard against a program that hangs, not a measure of speed.
    QVERIFY(p.waitForFinished(60000));
    QCOMPARE(p.exitCode(), 2);
    const QString err = QString::fromUtf8(p.readAllStandardError());
    QVERIFY2(err.startsWith(says), qPrintable(err));
    // One line break means one message: neither usage text nor a warning follows the refusal.
    QCOMPARE(err.count(u'\n'), 1);
    // The script is judged before the output is touched, so the folder must not have been made.
    QVERIFY(!QFileInfo::exists(dir.filePath(QStringLiteral("out"))));
  }

  // The render's own messages in a locale that is not Japanese.
  void englishMessages_data() {
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("says");
    QTest::newRow("container") << QStringList{"trip.json", "-o", "trip.avi"} << 2
                               << "soratobi-render: trip.avi: a video's extension is one of "
                                  ".mp4, .m4v, .mov, .webm, .mkv";
    QTest::newRow("video already there")
        << QStringList{"trip.json", "-o", "old.mp4"} << 1
        << "soratobi-render: old.mp4 is already there; add --overwrite (-y) to replace it";
    // Run without -q, so the progress is shown; 60/60 is ShortTrip's 6 s at 10 frames a second.
    QTest::newRow("progress") << QStringList{"trip.json", "--frames", "out"} << 0
                              << "100 %  60/60 frames  finishing  0:00 left";
    // The only action in fly.json is the unknown one, so it is reported with the index 0.
    QTest::newRow("script fault") << QStringList{"fly.json", "--frames", "out"} << 1
                                  << "soratobi-render: fly.json: action 0: unknown action \"fly\"";
  }
  void englishMessages() {
    QFETCH(QStringList, args);
    QFETCH(int, exitCode);
    QFETCH(QString, says);
    QTemporaryDir dir;
    QVERIFY(write(dir.filePath(QStringLiteral("trip.json")), ShortTrip));
    // All three files are written for each row, whichever of them it uses; old.mp4 is the video
    // already there and must not be mistaken for a result.
    QVERIFY(write(dir.filePath(QStringLiteral("old.mp4")), "mine"));
    QVERIFY(write(dir.filePath(QStringLiteral("fly.json")),
                  R"({"route": "3", "actions": [{"at": 0, "do": "fly"}]})"));
    const Ran ran = runRender(args, dir.path(), QString(), QStringLiteral("C"));
    QCOMPARE(ran.exitCode, exitCode);
    QVERIFY2(ran.err.contains(says), qPrintable(ran.err));
  }

  // The help's usage line names the program, not the path it was started by.
  void helpNamesTheProgram_data() {
    QTest::addColumn<QString>("lang");
    QTest::addColumn<QString>("usage");
    QTest::newRow("C") << "C"
                       << "Usage: soratobi-render [options] SCRIPT.json\n";
    QTest::newRow("ja") << "ja_JP.UTF-8"
                        << "使い方: soratobi-render [オプション] SCRIPT.json\n";
  }
  void helpNamesTheProgram() {
    QFETCH(QString, lang);
    QFETCH(QString, usage);
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("LC_ALL"));
    env.remove(QStringLiteral("LC_MESSAGES"));
    env.insert(QStringLiteral("LANG"), lang);
    p.setProcessEnvironment(env);
    // The program is started by its full path, yet the usage line has to begin with the bare name.
    p.start(qEnvironmentVariable("SORATOBI_BUILD_DIR") + QStringLiteral("/soratobi-render"),
            {QStringLiteral("--help")});
    QVERIFY(p.waitForFinished(60000));
    QCOMPARE(p.exitCode(), 0);
    // Help that was asked for goes to standard output, unlike the refusals, which the other tests
    // read from standard error.
    QVERIFY2(QString::fromUtf8(p.readAllStandardOutput()).startsWith(usage), qPrintable(usage));
  }

  // Beside PNG frames, the subtitles as trip.srt and trip.vtt, with the
  // readings of the names; a render that burns them in leaves none there
  // from the earlier one.
  void framesWithSubtitles() {
    // The subtitles follow what is spoken, so without the voice there would be none to check.
    if (!soratobi::OpenJTalkVoice().installed())
      QSKIP("open_jtalk, naist-jdic and the m001 voice are not installed");
    QTemporaryDir dir;
    QVERIFY(write(dir.filePath(QStringLiteral("trip.json")),
                  R"({"route": "120", "fps": 5, "actions": [{"at": 0, "do": "reset"},
                      {"at": 4, "do": "announce-next"}, {"at": 12, "do": "announce-next"},
                      {"at": 18, "do": "end"}]})"));
    const Ran ran = runRender({"trip.json", "--frames", "out", "-q"}, dir.path());
    QVERIFY2(ran.exitCode == 0, qPrintable(ran.err));
    const QDir out(dir.filePath(QStringLiteral("out")));
    QVERIFY(out.exists(QStringLiteral("trip.wav")));
    QFile srt(out.filePath(QStringLiteral("trip.srt")));
    QVERIFY(srt.open(QIODevice::ReadOnly));
    const QString subRip = QString::fromUtf8(srt.readAll());
    QVERIFY2(subRip.startsWith(QStringLiteral("1\n00:00:")), qPrintable(subRip));
    // The stop's reading stands in brackets after its name, as kana, where the announcement itself
    // just says the name.
    QVERIFY2(subRip.contains(QStringLiteral("次は、ＪＲ駅北口（じぇいあーるえききたぐち）です。")),
             qPrintable(subRip));
    QFile vtt(out.filePath(QStringLiteral("trip.vtt")));
    QVERIFY(vtt.open(QIODevice::ReadOnly));
    const QString webVtt = QString::fromUtf8(vtt.readAll());
    QVERIFY2(webVtt.startsWith(QStringLiteral("WEBVTT\n\n")), qPrintable(webVtt));
    QVERIFY(webVtt.contains(QStringLiteral("次は、ＪＲ駅北口（じぇいあーるえききたぐち）です。")));

    // Renders into the same folder again, now with the subtitles drawn into the frames. Files from
    // the first run would be out of date, so both must be gone while the sound track stays.
    const Ran burnt = runRender(
        {"trip.json", "--frames", "out", "-q", "--subtitles", "burn", "--size", "640x360"},
        dir.path());
    QVERIFY2(burnt.exitCode == 0, qPrintable(burnt.err));
    QVERIFY(out.exists(QStringLiteral("trip.wav")));
    QVERIFY(!out.exists(QStringLiteral("trip.srt")));
    QVERIFY(!out.exists(QStringLiteral("trip.vtt")));
  }

  // PNG frames and the sound track; a second render into the same folder
  // replaces the first one's frames, even where it has fewer.
  void frames() {
    QTemporaryDir dir;
    QVERIFY(write(dir.filePath(QStringLiteral("trip.json")), ShortTrip));
    QDir().mkpath(dir.filePath(QStringLiteral("out")));
    // Number 99 lies beyond the 60 new frames, so writing them would not overwrite it; it has to
    // be removed on purpose. The notes below are not the program's and must survive.
    QVERIFY(write(dir.filePath(QStringLiteral("out/frame000099.png")), "old"));
    QVERIFY(write(dir.filePath(QStringLiteral("out/notes.txt")), "mine"));
    const QString ja = QStringLiteral("ja_JP.UTF-8");
    const Ran ran =
        runRender({"trip.json", "--frames", "out", "--quiet"}, dir.path(), QString(), ja);
    QCOMPARE(ran.exitCode, 0);
    // With --quiet no progress line appears; such a line would contain the word for frames.
    QVERIFY2(!ran.err.contains(QStringLiteral("フレーム")), qPrintable(ran.err));
    const QDir out(dir.filePath(QStringLiteral("out")));
    const QStringList pngs = out.entryList({QStringLiteral("*.png")}, QDir::Files, QDir::Name);
    // 6 s at 10 frames a second, numbered from 1 to 60 in six digits, so that sorting by name is
    // the order of time.
    QCOMPARE(pngs.size(), 60);
    QCOMPARE(pngs.first(), QStringLiteral("frame000001.png"));
    QCOMPARE(pngs.last(), QStringLiteral("frame000060.png"));
    QVERIFY(out.exists(QStringLiteral("trip.wav")));
    QVERIFY(out.exists(QStringLiteral("notes.txt")));
    // Not a terminal: a progress line at every further tenth of the whole
    // work; 100 % only once everything is written, as the last line.
    const Ran loud =
        runRender({"trip.json", "--frames", "out", "--fps", "5"}, dir.path(), QString(), ja);
    // --fps 5 overrides the script's 10, so this run has 6 x 5 = 30 frames and must also clear
    // away the 30 surplus ones of the run before.
    QCOMPARE(loud.exitCode, 0);
    // Progress lines are those that open with the bracket of the bar; other output is left out of
    // the count.
    const QStringList lines = loud.err.split(QLatin1Char('\n')).filter(QRegularExpression("^\\["));
    // With one line for each new tenth there can be ten at most, from 10 to 100 %. A fast render
    // may skip some tenths, hence the looser lower end.
    QVERIFY2(lines.size() >= 5 && lines.size() <= 10, qPrintable(loud.err));
    int before = 0;
    for (const QString &l : lines) {
      QVERIFY2((l.contains(QStringLiteral(" フレーム")) || l.contains(QStringLiteral("準備中"))) &&
                   l.contains(QStringLiteral("残り ")),
               qPrintable(l));
      // The number stands between the closing bracket and the percent sign; toInt does not mind
      // the blanks around it.
      const int percent = l.section(QLatin1Char(']'), 1).section(QLatin1Char('%'), 0, 0).toInt();
      // Whole tenths are compared: after 39 a line at 41 is right (4 > 3), but after 41 one at 47
      // would be too many. As before starts at 0, the first line has to show at least 10 %.
      QVERIFY2(percent / 10 > before / 10, qPrintable(loud.err));
      before = percent;
    }
    QVERIFY2(lines.last().contains(QStringLiteral("100 %  30/30 フレーム")), qPrintable(loud.err));
    // 100 % must not appear early: rounding up while files are still being written would give it a
    // second time.
    QCOMPARE(loud.err.count(QStringLiteral("100 %")), 1);
    // A carriage return redraws the line on a terminal; in a pipe, as here, it would only clutter
    // the text.
    QVERIFY(!loud.err.contains(QLatin1Char('\r')));
    QCOMPARE(out.entryList({QStringLiteral("*.png")}, QDir::Files).size(), 30);
  }

  void video() {
    const QString ffprobe = QStandardPaths::findExecutable(QStringLiteral("ffprobe"));
    if (QStandardPaths::findExecutable(QStringLiteral("ffmpeg")).isEmpty() || ffprobe.isEmpty())
      QSKIP("no ffmpeg and ffprobe");
    QTemporaryDir dir;
    QVERIFY(write(dir.filePath(QStringLiteral("trip.json")), ShortTrip));
    const Ran ran = runRender({"trip.json", "-o", "trip.mp4", "-q"}, dir.path());
    QCOMPARE(ran.exitCode, 0);
    // The script and the video. Hidden files are counted as well, so a part file left behind would
    // make three.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 2);

    QProcess probe;
    const QString entries = QStringLiteral(
        "stream=codec_type,codec_name,pix_fmt,width,height,avg_frame_rate:format=duration");
    probe.start(ffprobe, {"-v", "error", "-show_entries", entries, "-of", "json",
                          dir.filePath(QStringLiteral("trip.mp4"))});
    QVERIFY(probe.waitForFinished(30000));
    const QJsonObject info = QJsonDocument::fromJson(probe.readAllStandardOutput()).object();
    const QJsonArray streams = info.value(QStringLiteral("streams")).toArray();
    // The video, the sound, and the track of the chapters (its two stops).
    QCOMPARE(streams.size(), 3);
    const QJsonObject v = streams.at(0).toObject();
    const QJsonObject a = streams.at(1).toObject();
    QCOMPARE(v.value(QStringLiteral("codec_name")).toString(), QStringLiteral("h264"));
    QCOMPARE(v.value(QStringLiteral("pix_fmt")).toString(), QStringLiteral("yuv420p"));
    // The board is 711 x 227 at scale 1, and yuv420p halves the colour in both directions, so the
    // frame is padded to the even 712 x 228.
    QCOMPARE(v.value(QStringLiteral("width")).toInt(), 712);
    QCOMPARE(v.value(QStringLiteral("height")).toInt(), 228);
    QCOMPARE(v.value(QStringLiteral("avg_frame_rate")).toString(), QStringLiteral("10/1"));
    QCOMPARE(a.value(QStringLiteral("codec_name")).toString(), QStringLiteral("aac"));
    const double seconds = info.value(QStringLiteral("format"))
                               .toObject()
                               .value(QStringLiteral("duration"))
                               .toString()
                               .toDouble();
    // The tolerance is half a frame, 0.05 s at 10 a second, so a frame too many or too few is
    // noticed.
    QVERIFY2(qAbs(seconds - 6.0) < 0.05, qPrintable(QString::number(seconds)));

    // The same script gives the same file.
    const Ran again = runRender({"trip.json", "-o", "again.mp4", "-q"}, dir.path());
    QCOMPARE(again.exitCode, 0);
    // Equal digests mean that neither the time of the run nor the output's name finds its way into
    // the file.
    QCOMPARE(md5Of(dir.filePath(QStringLiteral("again.mp4"))),
             md5Of(dir.filePath(QStringLiteral("trip.mp4"))));
  }

  // Each container as ffprobe reads it: its codecs, the alpha channel of
  // those that keep it, the MP4's subtitles and chapters.
  void codecs_data() {
    // The options column is added to the command line; the others are what ffprobe must report.
    // alphaMode is for a container that marks its alpha channel with a tag instead of in the pixel
    // format.
    QTest::addColumn<QString>("output");
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QString>("video");
    QTest::addColumn<QString>("pixels");
    QTest::addColumn<QString>("sound");
    QTest::addColumn<QString>("alphaMode");
    QTest::newRow("MP4 4:4:4") << "trip.mp4" << QStringList{"--chroma", "444", "--quality", "10"}
                               << "h264"
                               << "yuv444p"
                               << "aac"
                               << "";
    // ProRes carries the alpha within the picture, so it shows in the pixel format: yuva444p12le
    // here, yuv444p12le for the opaque row at the end.
    QTest::newRow("QuickTime ProRes")
        << "trip.mov" << QStringList{"--background", "transparent"} << "prores"
        << "yuva444p12le"
        << "pcm_s16le"
        << "";
    // VP9 in WebM keeps the alpha as a separate stream of data beside the picture, so the pixel
    // format is plain yuv420p and the tag alone tells of it.
    QTest::newRow("WebM with alpha")
        << "trip.webm" << QStringList{"--background", "transparent"} << "vp9"
        << "yuv420p"
        << "opus"
        << "1";
    // Lossless RGB: bgr0 has an unused fourth byte, where the transparent row below has bgra.
    QTest::newRow("Matroska lossless") << "trip.mkv" << QStringList{"--size", "1280x720"} << "ffv1"
                                       << "bgr0"
                                       << "flac"
                                       << "";
    QTest::newRow("Matroska lossless, transparent")
        << "trip.mkv" << QStringList{"--background", "transparent"} << "ffv1"
        << "bgra"
        << "flac"
        << "";
    QTest::newRow("QuickTime ProRes, opaque") << "trip.mov" << QStringList{} << "prores"
                                              << "yuv444p12le"
                                              << "pcm_s16le"
                                              << "";
  }
  void codecs() {
    QFETCH(QString, output);
    QFETCH(QStringList, options);
    QFETCH(QString, video);
    QFETCH(QString, pixels);
    QFETCH(QString, sound);
    QFETCH(QString, alphaMode);
    const QString ffprobe = QStandardPaths::findExecutable(QStringLiteral("ffprobe"));
    if (QStandardPaths::findExecutable(QStringLiteral("ffmpeg")).isEmpty() || ffprobe.isEmpty())
      QSKIP("no ffmpeg and ffprobe");
    QTemporaryDir dir;
    QVERIFY(write(dir.filePath(QStringLiteral("trip.json")), ShortTrip));
    const Ran ran = runRender(QStringList{"trip.json", "-o", output, "-q"} + options, dir.path());
    QVERIFY2(ran.exitCode == 0, qPrintable(ran.err));
    QProcess probe;
    probe.start(ffprobe, {"-v", "error", "-show_entries",
                          "stream=codec_type,codec_name,pix_fmt:stream_tags=alpha_mode", "-of",
                          "json", dir.filePath(output)});
    QVERIFY(probe.waitForFinished(30000));
    const QJsonArray streams = QJsonDocument::fromJson(probe.readAllStandardOutput())
                                   .object()
                                   .value(QStringLiteral("streams"))
                                   .toArray();
    // Further streams may follow, so just the first two are fixed: the picture, then the sound.
    QVERIFY(streams.size() >= 2);
    const QJsonObject v = streams.at(0).toObject();
    QCOMPARE(v.value(QStringLiteral("codec_name")).toString(), video);
    QCOMPARE(v.value(QStringLiteral("pix_fmt")).toString(), pixels);
    // Matroska's tags are in capitals.
    const QJsonObject tags = v.value(QStringLiteral("tags")).toObject();
    // A missing tag reads as an empty string, so joining the two spellings gives the value of the
    // one that is there, or nothing when there is neither.
    QCOMPARE(tags.value(QStringLiteral("ALPHA_MODE")).toString() +
                 tags.value(QStringLiteral("alpha_mode")).toString(),
             alphaMode);
    QCOMPARE(streams.at(1).toObject().value(QStringLiteral("codec_name")).toString(), sound);
  }

  // A trip with an announcement: its speech as a subtitle in the MP4 and
  // beside it, and its stops as chapters.
  void subtitlesAndChapters() {
    const QString ffprobe = QStandardPaths::findExecutable(QStringLiteral("ffprobe"));
    if (QStandardPaths::findExecutable(QStringLiteral("ffmpeg")).isEmpty() || ffprobe.isEmpty())
      QSKIP("no ffmpeg and ffprobe");
    QTemporaryDir dir;
    QVERIFY(write(dir.filePath(QStringLiteral("trip.json")),
                  R"({"route": "120", "fps": 10, "actions": [{"at": 0, "do": "reset"},
                      {"at": 4, "do": "announce-next"}, {"at": 12, "do": "announce-next"},
                      {"at": 18, "do": "end"}]})"));
    const Ran ran = runRender({"trip.json", "-o", "trip.mp4", "-q"}, dir.path());
    QVERIFY2(ran.exitCode == 0, qPrintable(ran.err));
    QProcess probe;
    probe.start(ffprobe,
                {"-v", "error", "-show_entries", "stream=codec_type,codec_name:chapter_tags=title",
                 "-of", "json", dir.filePath(QStringLiteral("trip.mp4"))});
    QVERIFY(probe.waitForFinished(30000));
    const QJsonObject info = QJsonDocument::fromJson(probe.readAllStandardOutput()).object();
    QStringList titles;
    // Gathered in the order of the file, which is that of the trip, so the comparison below also
    // checks the order of the stops.
    for (const QJsonValue c : info.value(QStringLiteral("chapters")).toArray())
      titles << c.toObject()
                    .value(QStringLiteral("tags"))
                    .toObject()
                    .value(QStringLiteral("title"))
                    .toString();
    // Checked before the voice is asked for: the chapters come from the stops and must be there
    // even on a machine that speaks nothing.
    QCOMPARE(titles, QStringList({QStringLiteral("駅"), QStringLiteral("ＪＲ駅北口")}));
    QFile srt(dir.filePath(QStringLiteral("trip.srt")));
    QFile vtt(dir.filePath(QStringLiteral("trip.vtt")));
    // The .srt is written beside the video only if something was spoken, so its absence is taken
    // as a missing voice and the rest is skipped.
    if (!srt.open(QIODevice::ReadOnly))
      QSKIP("no Open JTalk voice: nothing is spoken");
    QVERIFY(vtt.open(QIODevice::ReadOnly));
    QVERIFY(vtt.readAll().startsWith("WEBVTT"));
    const QString subtitles = QString::fromUtf8(srt.readAll());
    QVERIFY2(
        subtitles.contains(QStringLiteral("次は、ＪＲ駅北口（じぇいあーるえききたぐち）です。")),
        qPrintable(subtitles));
    bool timedText = false;
    // The place of the subtitles among the streams is not fixed, so one stream with the codec
    // mov_text, the timed text of MP4, anywhere in the list is enough.
    for (const QJsonValue s : info.value(QStringLiteral("streams")).toArray())
      timedText |=
          s.toObject().value(QStringLiteral("codec_name")).toString() == QLatin1String("mov_text");
    QVERIFY(timedText);
  }
};

// The test draws nothing itself and just starts processes, so it gets by with a QCoreApplication.
QTEST_GUILESS_MAIN(TestRenderProgram)
#include "tst_RenderProgram.moc"
