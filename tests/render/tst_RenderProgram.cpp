// soratobi-render as the user runs it: exit codes and messages of scripts
// and command lines it refuses, the PNG frames with their sound track, and
// the MP4 as ffprobe reads it (skipped without FFmpeg).
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace {

const QByteArray ShortTrip = R"({"route": "3", "section": 1, "fps": 10,
  "actions": [{"at": 0, "do": "reset"}, {"at": 4, "do": "step-forward"},
              {"at": 6, "do": "end"}]})";

struct Ran {
  int exitCode = -1;
  QString err;
};

Ran runRender(const QStringList &args, const QString &folder, const QString &ffmpeg = {}) {
  QProcess p;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  if (!ffmpeg.isNull())
    env.insert(QStringLiteral("SORATOBI_FFMPEG"), ffmpeg);
  p.setProcessEnvironment(env);
  p.setWorkingDirectory(folder);
  p.start(qEnvironmentVariable("SORATOBI_BUILD_DIR") + QStringLiteral("/soratobi-render"), args);
  if (!p.waitForFinished(120000))
    return {};
  return {p.exitCode(), QString::fromUtf8(p.readAllStandardError())};
}

bool write(const QString &path, const QByteArray &bytes) {
  QFile f(path);
  return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

QByteArray md5Of(const QString &path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly))
    return {};
  return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Md5).toHex();
}

} // namespace

class TestRenderProgram : public QObject {
  Q_OBJECT
private slots:
  void refused_data() {
    QTest::addColumn<QByteArray>("script"); // empty: no script file
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("ffmpeg"); // null: the one on the PATH
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("says");
    const QStringList toFrames{"trip.json", "--frames", "out"};
    const QStringList toVideo{"trip.json", "-o", "trip.mp4"};
    QTest::newRow("no such script")
        << QByteArray() << toFrames << QString() << 1 << QStringLiteral("trip.json を読めません");
    QTest::newRow("not JSON") << QByteArray("{\"route\": ") << toFrames << QString() << 1
                              << QStringLiteral("trip.json: ");
    QTest::newRow("unknown action")
        << QByteArray(R"({"route": "3", "actions": [{"at": 0, "do": "reset"},
             {"at": 1, "do": "fly"}, {"at": 2, "do": "end"}]})")
        << toFrames << QString() << 1 << QStringLiteral("操作 1");
    QTest::newRow("route that does not load")
        << QByteArray(R"({"route": "999", "actions": [{"at": 0, "do": "reset"},
             {"at": 2, "do": "end"}]})")
        << toFrames << QString() << 1 << QStringLiteral("操作 0: 系統 999 区間 1 を読めません");
    QTest::newRow("bad --scale") << ShortTrip
                                 << QStringList{"trip.json", "-o", "t.mp4", "--scale", "9"}
                                 << QString() << 1 << QStringLiteral("--scale は 1 から 4");
    QTest::newRow("no output named") << ShortTrip << QStringList{"trip.json"} << QString() << 1
                                     << QStringLiteral("どちらか一つ");
    QTest::newRow("no ffmpeg") << ShortTrip << toVideo << QStringLiteral("/nonexistent/ffmpeg") << 2
                               << QStringLiteral("Debian パッケージ ffmpeg");
    QTest::newRow("ffmpeg fails") << ShortTrip << toVideo << QStringLiteral("/bin/false") << 2
                                  << QStringLiteral("/bin/false が");
  }
  void refused() {
    QFETCH(QByteArray, script);
    QFETCH(QStringList, args);
    QFETCH(QString, ffmpeg);
    QFETCH(int, exitCode);
    QFETCH(QString, says);
    QTemporaryDir dir;
    if (!script.isEmpty())
      QVERIFY(write(dir.filePath(QStringLiteral("trip.json")), script));
    const Ran ran = runRender(args, dir.path(), ffmpeg);
    QCOMPARE(ran.exitCode, exitCode);
    QVERIFY2(ran.err.contains(QStringLiteral("soratobi-render: ")), qPrintable(ran.err));
    QVERIFY2(ran.err.contains(says), qPrintable(ran.err));
    // Nothing is left behind: no video, no half file, no frames.
    QStringList left =
        QDir(dir.path()).entryList(QDir::Files | QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot);
    left.removeAll(QStringLiteral("trip.json"));
    QVERIFY2(left.isEmpty(), qPrintable(left.join(u' ')));
  }

  // PNG frames and the sound track; a second render into the same folder
  // replaces the first one's frames, even where it has fewer.
  void frames() {
    QTemporaryDir dir;
    QVERIFY(write(dir.filePath(QStringLiteral("trip.json")), ShortTrip));
    QDir().mkpath(dir.filePath(QStringLiteral("out")));
    QVERIFY(write(dir.filePath(QStringLiteral("out/frame000099.png")), "old"));
    QVERIFY(write(dir.filePath(QStringLiteral("out/notes.txt")), "mine"));
    const Ran ran = runRender({"trip.json", "--frames", "out", "--quiet"}, dir.path());
    QCOMPARE(ran.exitCode, 0);
    QVERIFY2(!ran.err.contains(QStringLiteral("フレーム")), qPrintable(ran.err));
    const QDir out(dir.filePath(QStringLiteral("out")));
    const QStringList pngs = out.entryList({QStringLiteral("*.png")}, QDir::Files, QDir::Name);
    QCOMPARE(pngs.size(), 60);
    QCOMPARE(pngs.first(), QStringLiteral("frame000001.png"));
    QCOMPARE(pngs.last(), QStringLiteral("frame000060.png"));
    QVERIFY(out.exists(QStringLiteral("trip.wav")));
    QVERIFY(out.exists(QStringLiteral("notes.txt")));
    // Not a terminal: a progress line at every further tenth of the whole
    // work; 100 % only once everything is written, as the last line.
    const Ran loud = runRender({"trip.json", "--frames", "out", "--fps", "5"}, dir.path());
    QCOMPARE(loud.exitCode, 0);
    const QStringList lines = loud.err.split(QLatin1Char('\n')).filter(QRegularExpression("^\\["));
    QVERIFY2(lines.size() >= 5 && lines.size() <= 10, qPrintable(loud.err));
    int before = 0;
    for (const QString &l : lines) {
      QVERIFY2(l.contains(QStringLiteral(" フレーム")) && l.contains(QStringLiteral("残り ")),
               qPrintable(l));
      const int percent = l.section(QLatin1Char(']'), 1).section(QLatin1Char('%'), 0, 0).toInt();
      QVERIFY2(percent / 10 > before / 10, qPrintable(loud.err));
      before = percent;
    }
    QVERIFY2(lines.last().contains(QStringLiteral("100 %  30/30 フレーム")), qPrintable(loud.err));
    QCOMPARE(loud.err.count(QStringLiteral("100 %")), 1);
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
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 2);

    QProcess probe;
    const QString entries = QStringLiteral(
        "stream=codec_type,codec_name,pix_fmt,width,height,avg_frame_rate:format=duration");
    probe.start(ffprobe, {"-v", "error", "-show_entries", entries, "-of", "json",
                          dir.filePath(QStringLiteral("trip.mp4"))});
    QVERIFY(probe.waitForFinished(30000));
    const QJsonObject info = QJsonDocument::fromJson(probe.readAllStandardOutput()).object();
    const QJsonArray streams = info.value(QStringLiteral("streams")).toArray();
    QCOMPARE(streams.size(), 2);
    const QJsonObject v = streams.at(0).toObject();
    const QJsonObject a = streams.at(1).toObject();
    QCOMPARE(v.value(QStringLiteral("codec_name")).toString(), QStringLiteral("h264"));
    QCOMPARE(v.value(QStringLiteral("pix_fmt")).toString(), QStringLiteral("yuv420p"));
    QCOMPARE(v.value(QStringLiteral("width")).toInt(), 712);
    QCOMPARE(v.value(QStringLiteral("height")).toInt(), 228);
    QCOMPARE(v.value(QStringLiteral("avg_frame_rate")).toString(), QStringLiteral("10/1"));
    QCOMPARE(a.value(QStringLiteral("codec_name")).toString(), QStringLiteral("aac"));
    const double seconds = info.value(QStringLiteral("format"))
                               .toObject()
                               .value(QStringLiteral("duration"))
                               .toString()
                               .toDouble();
    QVERIFY2(qAbs(seconds - 6.0) < 0.05, qPrintable(QString::number(seconds)));

    // The same script gives the same file.
    const Ran again = runRender({"trip.json", "-o", "again.mp4", "-q"}, dir.path());
    QCOMPARE(again.exitCode, 0);
    QCOMPARE(md5Of(dir.filePath(QStringLiteral("again.mp4"))),
             md5Of(dir.filePath(QStringLiteral("trip.mp4"))));
  }
};

QTEST_GUILESS_MAIN(TestRenderProgram)
#include "tst_RenderProgram.moc"
