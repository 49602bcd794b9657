// Changes applied over the settings records from a JSON object.
#include "common/ProgramLanguage.h"
#include "settings/SettingsFile.h"
#include "settings/SettingsPatch.h"

#include <QtTest>

using namespace soratobi;

// Each row of apply_data() pairs a JSON text with either the file bytes it must lead to or the
// start of the message it must fail with. apply() patches fresh default records with that text and
// compares.
class tst_SettingsPatch : public QObject {
  Q_OBJECT
private slots:
  // The messages in Japanese, from the programs' catalogue, as the simulator
  // always shows them.
  void initTestCase() {
    // The failure rows compare Japanese text, so the catalogue has to be installed before the
    // first of them runs. QtTest calls initTestCase() ahead of the test functions.
    QVERIFY(installLanguage(*QCoreApplication::instance(), ProgramLanguage::Japanese));
  }
  void apply_data();
  void apply();
};

namespace {
// Comparing the bytes the file would hold checks the stored fields in one go, without naming them.
QByteArray bytesOf(const SettingsRecords &r) { return SettingsFile::write(r).bytes; }
} // namespace

void tst_SettingsPatch::apply_data() {
  QTest::addColumn<QByteArray>("json");
  QTest::addColumn<QByteArray>("expected"); // the records' file bytes after the patch
  QTest::addColumn<QString>("error");       // the start of the failure, empty on success

  // The same state apply() starts from. Expected records are copied from it again for each success
  // row, so the changes of one row do not leak into the next.
  const SettingsRecords base;
  QTest::newRow("empty object") << QByteArray("{}") << bytesOf(base) << QString();

  // @DATA@ stands for the folder that apply() passes in, so "@DATA@/sample" becomes
  // "/usr/share/soratobi/sample".
  SettingsRecords r = base;
  r.option.dataDir.FareDir = QStringLiteral("/usr/share/soratobi/sample");
  r.option.sound.ResetSound = QStringLiteral("/usr/share/soratobi/sample/sounds/チャイム.wav");
  r.ctrlData.ScrollWait = 1500;
  QTest::newRow("texts with the data folder, a number")
      << QByteArray(R"({"DataDirInfo": {"FareDir": "@DATA@/sample"},
                        "SoundInfo": {"ResetSound": "@DATA@/sample/sounds/チャイム.wav"},
                        "CtrlDataInfo": {"ScrollWait": 1500}})")
      << bytesOf(r) << QString();

  // Lists are given at full length, 17 colours and 40 cells. The 39 empty objects leave their
  // cells as they were, so only DegitInfo[39] differs.
  r = base;
  r.CustomColors[16] = 255;
  r.DegitInfo[39].ZeroMode = 2;
  r.Count = 12;
  QTest::newRow("colours, a cell format, the count")
      << QByteArray(R"({"CustomColors": [0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,255],
                        "DegitInfo": [)" +
                    QByteArray("{},").repeated(39) + R"({"ZeroMode": 2}], "Count": 12})")
      << bytesOf(r) << QString();

  r = base;
  // Written as a subtraction because 2147483648 does not fit a 32-bit int, and C++ would read
  // -2147483648 as the negation of that literal.
  r.ctrlData.PanelLeft = -2147483647 - 1;
  QTest::newRow("the lowest int32")
      << QByteArray(R"({"CtrlDataInfo": {"PanelLeft": -2147483648}})") << bytesOf(r) << QString();

  const QByteArray none;
  // The text is 14 characters long, so the missing brace is noticed at column 15, just past the
  // end. Lines and columns count from 1.
  QTest::newRow("not JSON") << QByteArray("{\"SoundInfo\": ") << none
                            << QStringLiteral("1 行 15 列: オブジェクト {...} が閉じていません");
  QTest::newRow("an array") << QByteArray("[]") << none
                            << QStringLiteral("全体が JSON のオブジェクト {...} ではありません");
  QTest::newRow("unknown record") << QByteArray(R"({"SoundInfos": {}})") << none
                                  << QStringLiteral(
                                         "SoundInfos: 知らない項目 \"SoundInfos\" があります");
  QTest::newRow("unknown field") << QByteArray(R"({"SoundInfo": {"ResetSond": ""}})") << none
                                 << QStringLiteral(
                                        "SoundInfo.ResetSond: 知らない項目 \"ResetSond\"");
  // One cell plus 39 empty ones makes the required 40, so the unknown key is what fails and not
  // the length. The index in the path counts from 0.
  QTest::newRow("unknown field of a cell")
      << QByteArray(R"({"DegitInfo": [{"Shift": 1, "Zero": 1})" + QByteArray(",{}").repeated(39) +
                    "]}")
      << none << QStringLiteral("DegitInfo[0].Zero: 知らない項目 \"Zero\"");
  QTest::newRow("record not an object")
      << QByteArray(R"({"SoundInfo": 3})") << none
      << QStringLiteral("SoundInfo: \"SoundInfo\" はオブジェクト {...} です");
  QTest::newRow("number as text") << QByteArray(R"({"CtrlDataInfo": {"ScrollWait": "1500"}})")
                                  << none
                                  << QStringLiteral("CtrlDataInfo.ScrollWait: \"ScrollWait\" は ");
  // One above the int16 maximum. Narrowed without a range check it would become -32768.
  QTest::newRow("int16 out of range")
      << QByteArray(R"({"CtrlDataInfo": {"EntryMode": 32768}})") << none
      << QStringLiteral(
             "CtrlDataInfo.EntryMode: \"EntryMode\" は -32768 から 32767 までの整数です");
  QTest::newRow("fraction") << QByteArray(R"({"FormInfo": {"Left": 1.5}})") << none
                            << QStringLiteral("FormInfo.Left: \"Left\" は ");
  QTest::newRow("text as number") << QByteArray(R"({"DataDirInfo": {"TapeDir": 1}})") << none
                                  << QStringLiteral(
                                         "DataDirInfo.TapeDir: \"TapeDir\" は文字列です");
  QTest::newRow("outside code page 932")
      << QByteArray(R"({"DataDirInfo": {"TapeDir": "@DATA@/😀"}})") << none
      << QStringLiteral("DataDirInfo.TapeDir: \"TapeDir\" にコードページ 932 で書けない文字");
  QTest::newRow("short colour list")
      << QByteArray(R"({"CustomColors": [1, 2]})") << none
      << QStringLiteral("CustomColors: \"CustomColors\" は 17 個の整数の配列です");
  QTest::newRow("a field twice") << QByteArray("{\"FormInfo\": {\"Left\": 1,\n \"Left\": 2}}")
                                 << none
                                 << QStringLiteral(
                                        "2 行 2 列 (FormInfo.Left): キー \"Left\" が二度あります");
  QTest::newRow("text after the object")
      << QByteArray("{\"FormInfo\": {}} {}") << none
      << QStringLiteral("1 行 18 列: JSON の後に余分なものがあります");
  // An empty object is a valid cell, so the only thing wrong here is the count, 1 instead of 40.
  QTest::newRow("short cell list")
      << QByteArray(R"({"DegitInfo": [{}]})") << none
      << QStringLiteral("DegitInfo: \"DegitInfo\" は 40 個のオブジェクトの配列です");
}

void tst_SettingsPatch::apply() {
  QFETCH(QByteArray, json);
  QFETCH(QByteArray, expected);
  QFETCH(QString, error);

  SettingsRecords records;
  const QByteArray before = bytesOf(records);
  const QString result = SettingsPatch::apply(json, QStringLiteral("/usr/share/soratobi"), records);
  // An empty error column marks a row that must succeed. Failure rows leave expected empty, and it
  // is not looked at.
  if (error.isEmpty()) {
    QCOMPARE(result, QString());
    QCOMPARE(bytesOf(records), expected);
  } else {
    // Only the start is compared, so a row may stop before the part of the message it does not
    // care about.
    QVERIFY2(result.startsWith(error), qPrintable(result));
    // A refused patch must leave the records as they were, including fields named ahead of the bad
    // one.
    QCOMPARE(bytesOf(records), before);
  }
}

QTEST_MAIN(tst_SettingsPatch)
#include "tst_SettingsPatch.moc"
