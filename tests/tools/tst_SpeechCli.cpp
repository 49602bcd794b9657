/*
 * Exercises the speech commands of the command-line program through CliRun and judges them by exit
 * code and printed text. The reading tests pass one text with and without a dictionary file; the
 * check tests point the command at a folder that holds announcements and a readings.csv. The
 * expected readings are those of Open JTalk, so the tests are skipped where it or its voice is
 * missing. The dictionary shared by the reading rows is written once, before the first test.
 */
#include "CliRun.h"

#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace soratobi;

namespace {

// The program is looked up on PATH but the voice at one fixed path, so a voice installed elsewhere
// counts as missing.
bool engineInstalled() {
  return !QStandardPaths::findExecutable(QStringLiteral("open_jtalk")).isEmpty() &&
         QFile::exists(QStringLiteral("/usr/share/hts-voice/nitech-jp-atr503-m001/"
                                      "nitech_jp_atr503_m001.htsvoice"));
}

CliRun::Options lang(const char *name) {
  CliRun::Options o;
  o.lang = QString::fromLatin1(name);
  return o;
}

// Replaces any old content. The bytes are flushed when f is destroyed on return, before the caller
// starts the program that reads them. A failed open marks the test as failed but leaves only this
// helper, not the caller.
void write(const QString &path, const QByteArray &bytes) {
  QFile f(path);
  QVERIFY(f.open(QIODevice::WriteOnly));
  f.write(bytes);
}

} // namespace

class tst_SpeechCli : public QObject {
  Q_OBJECT
  QTemporaryDir dir_;

private slots:
  void initTestCase() {
    // A skip here, in initTestCase, skips every test of the class.
    if (!engineInstalled())
      QSKIP("Open JTalk with its voice is not installed");
    write(dir_.filePath(QStringLiteral("names.csv")),
          "written,reading\n母恋,ぼこい\n東町,ひがしちょう\n御崎,みさき\n");
  }

  // Names the engine misreads, said right with the dictionary.
  void readingWithAndWithoutTheDictionary_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("without");
    QTest::addColumn<QString>("with");
    QTest::newRow("母恋") << "母恋"
                          << "ハハコイ"
                          << "ボコイ";
    QTest::newRow("東町") << "次は東町です"
                          << "ツギワアズママチデス"
                          << "ツギワヒガシチョーデス";
    QTest::newRow("御崎") << "御崎"
                          << "オンザキ"
                          << "ミサキ";
    // No dictionary entry matches this text, so both readings must agree: entries may not disturb
    // other words.
    QTest::newRow("as spoken") << "1丁目"
                               << "イッチョーメ"
                               << "イッチョーメ";
  }
  void readingWithAndWithoutTheDictionary() {
    QFETCH(QString, text);
    QFETCH(QString, without);
    QFETCH(QString, with);
    const CliRun plain = CliRun::run({QStringLiteral("speech"), QStringLiteral("reading"), text});
    QCOMPARE(plain.exit, 0);
    // The whole output is compared, so even one extra line beside the reading fails the row.
    QCOMPARE(QString::fromUtf8(plain.out), without + u'\n');
    const CliRun fixed =
        CliRun::run({QStringLiteral("speech"), QStringLiteral("reading"), text,
                     QStringLiteral("--dictionary"), dir_.filePath(QStringLiteral("names.csv"))});
    QCOMPARE(fixed.exit, 0);
    QCOMPARE(QString::fromUtf8(fixed.out), with + u'\n');
  }

  void aBadDictionaryIsNamedWithItsLine() {
    write(dir_.filePath(QStringLiteral("bad.csv")), "written,reading\n東町,higashi\n");
    const CliRun r =
        CliRun::run({QStringLiteral("speech"), QStringLiteral("reading"), QStringLiteral("東町"),
                     QStringLiteral("--dictionary"), dir_.filePath(QStringLiteral("bad.csv"))},
                    lang("ja_JP.UTF-8"));
    QCOMPARE(r.exit, 2);
    QVERIFY2(r.err.contains("bad.csv 2行目 4列"), r.err.constData());
  }

  // A folder whose dictionary names a form that the engine's words cut
  // across (庁前 inside 県庁 + 前) is read otherwise: listed, exit 1; one
  // whose forms all apply passes.
  void checkListsWhatIsReadOtherwise_data() {
    QTest::addColumn<QByteArray>("dictionary");
    QTest::addColumn<int>("exit");
    QTest::addColumn<QByteArray>("listed");
    QTest::newRow("all applied") << QByteArray("written,reading\n市役所前,しやくしょまえ\n") << 0
                                 << QByteArray();
    QTest::newRow("cut across") << QByteArray("written,reading\n庁前,ちょうぜん\n") << 1
                                << QByteArray("route 3 announcement 3: 次は、県庁前です。");
  }
  void checkListsWhatIsReadOtherwise() {
    QFETCH(QByteArray, dictionary);
    QFETCH(int, exit);
    QFETCH(QByteArray, listed);
    QTemporaryDir folder;
    QVERIFY(QFile::copy(qEnvironmentVariable("SORATOBI_SOURCE_DIR") +
                            QStringLiteral("/data/sample/3tp.csv"),
                        folder.filePath(QStringLiteral("3tp.csv"))));
    // The command is given the folder alone, so the dictionary has to lie there under this name.
    write(folder.filePath(QStringLiteral("readings.csv")), dictionary);
    const CliRun r =
        CliRun::run({QStringLiteral("speech"), QStringLiteral("check"), folder.path()}, lang("C"));
    QCOMPARE(r.exit, exit);
    if (!listed.isEmpty())
      QVERIFY2(r.out.contains(listed), r.out.constData());
    // The exit code doubles as the expected count, since the folder holds one text: 1 goes with "1
    // of 1", 0 with "0 of 1".
    QVERIFY2(r.out.contains(exit ? "1 of 1 texts" : "0 of 1 texts"), r.out.constData());
  }

  // After importing the sample feed's patterns, every stop name is said as
  // the feed reads it.
  void checkPassesAfterAnImport() {
    QTemporaryDir folder;
    const QString feed =
        qEnvironmentVariable("SORATOBI_SOURCE_DIR") + QStringLiteral("/data/sample/gtfs/feed");
    int route = 0;
    for (const char *pattern : {"R1#1", "R1#2", "R2#1"}) {
      // The imports share one folder, so each pattern gets a route number of its own, 1 to 3.
      const CliRun import = CliRun::run({QStringLiteral("gtfs"), QStringLiteral("import"), feed,
                                         QStringLiteral("--pattern"), QString::fromLatin1(pattern),
                                         QStringLiteral("--route-number"), QString::number(++route),
                                         QStringLiteral("--fare-dir"), folder.path()});
      QCOMPARE(import.exit, 0);
    }
    QVERIFY(QFile::exists(folder.filePath(QStringLiteral("readings.csv"))));
    const CliRun r =
        CliRun::run({QStringLiteral("speech"), QStringLiteral("check"), folder.path()}, lang("C"));
    QCOMPARE(r.exit, 0);
    QVERIFY2(r.out.contains("0 of 14 texts"), r.out.constData());
  }
};

QTEST_GUILESS_MAIN(tst_SpeechCli)
#include "tst_SpeechCli.moc"
