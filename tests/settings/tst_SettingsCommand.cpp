/*
 * Starts the built soratobi-cli as a child process and checks its settings commands by exit code,
 * output and files. Test input is either made with SettingsFile::write and then patched byte by
 * byte, or is JSON text; the helpers put it in one temporary folder and pass its path to the tool.
 * The round trip dumps a settings file to JSON, writes that JSON back and compares the bytes,
 * while the refusal tests damage a valid dump and expect an error and no output file.
 */
#include "common/Cp932.h"
#include "settings/SettingsFile.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

using namespace soratobi;

// soratobi-cli settings dump and write, run as the user runs them.
class tst_SettingsCommand : public QObject {
  Q_OBJECT

  struct Run {
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
  };

  // Blocks until the tool ends or 30 seconds pass, and only then collects the exit code and both
  // streams. The tool is looked up under SORATOBI_BUILD_DIR, so that variable must be set before
  // the test runs.
  Run cli(const QStringList &args) {
    QProcess p;
    p.start(qEnvironmentVariable("SORATOBI_BUILD_DIR") + QStringLiteral("/soratobi-cli"), args);
    p.waitForFinished(30000);
    return {p.exitCode(), p.readAllStandardOutput(), p.readAllStandardError()};
  }

  // Truncates because data rows reuse names such as in.in4; a shorter file must not keep the tail
  // of a longer one.
  QString write(const QString &name, const QByteArray &bytes) {
    QString path = dir_.filePath(name);
    QFile f(path);
    f.open(QIODevice::WriteOnly | QIODevice::Truncate);
    f.write(bytes);
    return path;
  }

  // A file that cannot be opened reads as empty, so a missing output shows up as a failed
  // comparison in the caller.
  QByteArray read(const QString &path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }

  QTemporaryDir dir_;

private slots:
  void dumpThenWriteIsExact_data() {
    QTest::addColumn<QByteArray>("file");
    SettingsRecords empty;
    QTest::newRow("every string empty") << SettingsFile::write(empty).bytes;
    SettingsRecords r;
    r.option.dataDir.FareDir = QStringLiteral("D:\\Bus\\運賃データ");
    r.option.panel.SeiriNumColorOn2 = -1;
    r.option.chimei.FontMode = -1;
    r.option.sound.TapeSound2 = QStringLiteral("ﾁｬｲﾑ.wav");
    r.option.seiriPrev.FixedDate = QStringLiteral("2008/01/14");
    r.ctrlData.PanelLeft = 2147483647;
    // The smallest int32 is built by subtraction because 2147483648 does not fit an int before the
    // minus is applied.
    r.form.Top = -2147483647 - 1;
    r.CustomColors[3] = 0xFFFFFF;
    r.DegitInfo[39] = {-1, 3, 4};
    QTest::newRow("values at the edges") << SettingsFile::write(r).bytes;
    QByteArray odd = SettingsFile::write(r).bytes;
    // Bytes 0 and 1 hold the length of FareDir, so its text starts at byte 2. Two bytes (D and the
    // colon) give way to two others, which keeps the stored length of 17 right.
    odd.replace(2, 2, QByteArray("\xFA\x5C", 2)); // an IBM code inside the first string
    QTest::newRow("non-canonical code") << odd;
    QByteArray bad = SettingsFile::write(r).bytes;
    bad[2] = char(0x81); // a lead byte without a valid trail byte
    bad[3] = char(0x20);
    QTest::newRow("invalid code") << bad;
    QByteArray count = SettingsFile::write(r).bytes;
    // The file ends with 40 cells of three int16 values, 240 bytes, and the count is the two bytes
    // before them. Its low byte is patched here because SettingsFile::write stores 40 whatever
    // Count holds.
    count[count.size() - 242] = 7;
    QTest::newRow("count other than 40") << count;
  }
  void dumpThenWriteIsExact() {
    QFETCH(QByteArray, file);
    const QString in = write(QStringLiteral("in.in4"), file);
    const Run dump = cli({QStringLiteral("settings"), QStringLiteral("dump"), in});
    QCOMPARE(dump.exitCode, 0);
    const QJsonObject o = QJsonDocument::fromJson(dump.out).object();
    for (const char *key :
         {"DataDirInfo", "PanelInfo", "DegitColorInfo", "ChimeiInfo", "SoundInfo", "SeiriPrevInfo",
          "CtrlDataInfo", "FormInfo", "CustomColors", "Count", "DegitInfo"})
      QVERIFY2(o.contains(QLatin1String(key)), key);
    QCOMPARE(o.value(QLatin1String("CustomColors")).toArray().size(), 17);
    // Holds for the row with a count of 7 too: the dump lists 40 cells whatever the stored count
    // says.
    QCOMPARE(o.value(QLatin1String("DegitInfo")).toArray().size(), 40);
    const QString json = write(QStringLiteral("dump.json"), dump.out);
    const QString out = dir_.filePath(QStringLiteral("out.in4"));
    const Run w =
        cli({QStringLiteral("settings"), QStringLiteral("write"), json, QStringLiteral("-o"), out});
    QCOMPARE(w.exitCode, 0);
    // Each row writes to the same out.in4, but no two rows have equal bytes, so a file left by an
    // earlier row cannot pass.
    QCOMPARE(read(out), file);
  }

  void dumpShowsTextAndNumbersAsStored() {
    SettingsRecords r;
    r.option.dataDir.TapeDir = QStringLiteral("放送");
    r.option.panel.PanelAuto = -1;
    r.option.degitColor.DegitForeColor = 0x0072D2F8;
    const Run dump = cli({QStringLiteral("settings"), QStringLiteral("dump"),
                          write(QStringLiteral("a.in4"), SettingsFile::write(r).bytes)});
    const QJsonObject o = QJsonDocument::fromJson(dump.out).object();
    QCOMPARE(o[QLatin1String("DataDirInfo")][QLatin1String("TapeDir")].toString(),
             QStringLiteral("放送"));
    QCOMPARE(o[QLatin1String("PanelInfo")][QLatin1String("PanelAuto")].toInt(), -1);
    QCOMPARE(o[QLatin1String("DegitColorInfo")][QLatin1String("DegitForeColor")].toInt(),
             0x0072D2F8);
    QCOMPARE(o[QLatin1String("Count")].toInt(), 40);
  }

  void shortFileIsDumpedWithAWarning() {
    // A length of 3 and the text abc, then nothing. The literal is split because a, b and c are
    // hex digits and would join the \x00 escape; the size 5 is given because of the zero byte
    // inside.
    const Run dump = cli({QStringLiteral("settings"), QStringLiteral("dump"),
                          write(QStringLiteral("short.in4"), QByteArray("\x03\x00"
                                                                        "abc",
                                                                        5))});
    QCOMPARE(dump.exitCode, 0);
    QVERIFY(dump.err.contains("ends before its last record"));
    QCOMPARE(QJsonDocument::fromJson(dump.out)
                 .object()[QLatin1String("DataDirInfo")][QLatin1String("FareDir")]
                 .toString(),
             QStringLiteral("abc"));
  }

  void badJsonIsRefused_data() {
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QByteArray>("message");
    QTest::newRow("not json") << QByteArray("[1,2") << QByteArray("not a JSON object");
    QTest::newRow("missing record")
        << QByteArray("{}") << QByteArray("DataDirInfo must be an object");
    // 40000 is above the int16 maximum of 32767.
    QTest::newRow("int16 out of range")
        << QByteArray("PanelInfo.UseSeiriNum=40000") << QByteArray("UseSeiriNum");
    QTest::newRow("fraction") << QByteArray("FormInfo.Left=1.5") << QByteArray("FormInfo.Left");
    QTest::newRow("text outside code page 932")
        << QByteArray("DataDirInfo.FareDir=\"\xF0\x9F\x9A\x8C\"") << QByteArray("code page 932");
  }
  void badJsonIsRefused() {
    QFETCH(QByteArray, json);
    QFETCH(QByteArray, message);
    // "Record.Field=value" edits a valid dump.
    QByteArray text = json;
    if (json.contains('=')) {
      const Run dump =
          cli({QStringLiteral("settings"), QStringLiteral("dump"),
               write(QStringLiteral("e.in4"), SettingsFile::write(SettingsRecords()).bytes)});
      QJsonObject o = QJsonDocument::fromJson(dump.out).object();
      const QList<QByteArray> parts = json.split('=');
      const QList<QByteArray> path = parts[0].split('.');
      QJsonObject rec = o[QString::fromLatin1(path[0])].toObject();
      // A JSON document has an array or object at its root, so the bare value is wrapped in an
      // array and taken out again. Only the part before the equals sign is split at dots, so 1.5
      // stays whole.
      rec[QString::fromLatin1(path[1])] =
          QJsonDocument::fromJson("[" + parts[1] + "]").array().at(0);
      // rec is a copy, so the edit reaches the dump only when it is put back.
      o[QString::fromLatin1(path[0])] = rec;
      text = QJsonDocument(o).toJson();
    }
    const QString out = dir_.filePath(QStringLiteral("never.in4"));
    const Run w = cli({QStringLiteral("settings"), QStringLiteral("write"),
                       write(QStringLiteral("bad.json"), text), QStringLiteral("-o"), out});
    QVERIFY(w.exitCode != 0);
    QVERIFY2(w.err.contains(message), w.err.constData());
    // No row may create this file, as the name is shared by them all.
    QVERIFY(!QFile::exists(out));
  }
};

QTEST_GUILESS_MAIN(tst_SettingsCommand)
#include "tst_SettingsCommand.moc"
