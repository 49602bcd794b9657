/*
 * Checks the byte layout of SettingsFile in both directions against bytes put together by hand.
 * everyField fills the records and everyFieldBytes spells out the same values through Bytes, so
 * writing and reading are each compared with a side that does not come from SettingsFile. The
 * other tests start from these two or from empty records and cover string lengths, files that are
 * cut short or run on, and character codes that only raw bytes can keep. The two functions must
 * change together when a field is added or moved.
 */
#include "common/Cp932.h"
#include "settings/SettingsFile.h"

#include <QtTest>

using namespace soratobi;

namespace {

// Builds expected file bytes by hand, field by field.
class Bytes {
public:
  // Low byte first; masking gives negative values their two's complement bytes, so -1 becomes FF
  // FF.
  Bytes &i16(int v) {
    b_.append(char(v & 0xFF)).append(char((v >> 8) & 0xFF));
    return *this;
  }
  Bytes &i32(qint64 v) {
    for (int k = 0; k < 4; ++k)
      b_.append(char((v >> (8 * k)) & 0xFF));
    return *this;
  }
  // Takes text that is already encoded, since the 16-bit length counts bytes. There is no
  // terminator: abc becomes 03 00 61 62 63.
  Bytes &str(const QByteArray &cp932) {
    i16(int(cp932.size()));
    b_.append(cp932);
    return *this;
  }
  Bytes &repeat(int count, int value16) {
    for (int k = 0; k < count; ++k)
      i16(value16);
    return *this;
  }
  QByteArray bytes() const { return b_; }

private:
  QByteArray b_;
};

// Every field set to a value of its own.
SettingsRecords everyField() {
  SettingsRecords r;
  OptionInfo &o = r.option;
  o.dataDir = {QStringLiteral("C:\\Bus\\運賃"), QStringLiteral("C:\\Bus\\tape")};
  o.panel = {1,
             0x0086D1CD,
             0x000000FF,
             0x00FF0000,
             11,
             1,
             0,
             -1,
             -1,
             0,
             0,
             -1,
             -1,
             0,
             QStringLiteral("off.bmp"),
             QStringLiteral("on1.gif"),
             QStringLiteral("パネル.jpg")};
  o.degitColor = {0x00808080, 0x00969696, 0x0072D2F8, 1, 39, 1, 1, 2, 1, 3, 1, 149, 4};
  o.chimei = {0x00808080, 0x0000FFFF, -1, 1};
  o.sound = {QStringLiteral("a.wav"),
             QStringLiteral("b.wav"),
             -1,
             0,
             0,
             -1,
             QStringLiteral("step.wav"),
             5,
             QStringLiteral("1.wav"),
             QStringLiteral("2.wav"),
             QStringLiteral("3.wav"),
             0,
             -1,
             -1,
             0,
             QStringLiteral("t.wav"),
             QStringLiteral("t1.mid"),
             QStringLiteral("t2.mid"),
             QStringLiteral("t3.mid")};
  o.seiriPrev = {1, QStringLiteral("/opt/plg/ticket.4SP"), 0, 0, -1, QStringLiteral("2008/01/14")};
  r.ctrlData = {1, 3, 250, 1, 0, 9600, 7200};
  r.form = {-150, 30};
  for (int i = 0; i < 17; ++i)
    r.CustomColors[size_t(i)] = 0x010101 * i;
  r.Count = 7; // written as 40 whatever it holds
  // The three values follow different patterns so that swapped members or shifted cells show up:
  // cell 7 is 1, 1, 0 and cell 39 is 0, 1, 1.
  for (int i = 0; i < 40; ++i)
    r.DegitInfo[size_t(i)] = {int16_t(i % 3), int16_t(i % 2), int16_t(i >= 20)};
  return r;
}

// Must follow the file order of the fields exactly. The tests for writing, reading, short and long
// files all rely on it, and shortFile_data also has offsets worked out from its first strings.
QByteArray everyFieldBytes() {
  Bytes b;
  b.str(Cp932::encode(QStringLiteral("C:\\Bus\\運賃"))).str("C:\\Bus\\tape");
  b.i16(1).i32(0x0086D1CD).i32(0xFF).i32(0xFF0000).i16(11).i16(1);
  b.i16(0).i16(-1).i16(-1).i16(0).i16(0).i16(-1).i16(-1).i16(0);
  b.str("off.bmp").str("on1.gif").str(Cp932::encode(QStringLiteral("パネル.jpg")));
  b.i32(0x808080)
      .i32(0x969696)
      .i32(0x72D2F8)
      .i16(1)
      .i16(39)
      .i16(1)
      .i16(1)
      .i16(2)
      .i16(1)
      .i16(3)
      .i16(1)
      .i16(149)
      .i16(4);
  b.i32(0x808080).i32(0xFFFF).i16(-1).i16(1);
  b.str("a.wav").str("b.wav").i16(-1).i16(0).i16(0).i16(-1).str("step.wav").i16(5);
  b.str("1.wav").str("2.wav").str("3.wav").i16(0).i16(-1).i16(-1).i16(0);
  b.str("t.wav").str("t1.mid").str("t2.mid").str("t3.mid");
  b.i16(1).str("/opt/plg/ticket.4SP").i16(0).i16(0).i16(-1).str("2008/01/14");
  b.i16(1).i32(3).i32(250).i16(1).i16(0).i32(9600).i32(7200);
  b.i32(-150).i32(30);
  for (int i = 0; i < 17; ++i)
    b.i32(0x010101 * i);
  b.i16(40);
  for (int i = 0; i < 40; ++i)
    b.i16(i % 3).i16(i % 2).i16(i >= 20);
  return b.bytes();
}

// Count cannot make a difference here, because it is written as 40 on both sides. A failed
// QCOMPARE returns only from this helper, so the calling test would go on.
void compareRecords(const SettingsRecords &a, const SettingsRecords &b) {
  // Written again, equal records give equal bytes.
  QCOMPARE(SettingsFile::write(a).bytes, SettingsFile::write(b).bytes);
}

} // namespace

class tst_SettingsFile : public QObject {
  Q_OBJECT
private slots:
  void emptyFileIs478Bytes() {
    SettingsRecords r;
    const QByteArray bytes = SettingsFile::write(r).bytes;
    QCOMPARE(bytes.size(), SettingsFile::EmptyFileSize);
    // Everything zero except the count of 40 right before the cell formats.
    QByteArray expected(478, '\0');
    // Byte 236 is the low byte of the count; its high byte at 237 stays zero.
    expected[478 - 240 - 2] = 40;
    QCOMPARE(bytes, expected);
  }

  void everyFieldGolden() {
    const QByteArray bytes = SettingsFile::write(everyField()).bytes;
    QCOMPARE(bytes, everyFieldBytes());
  }

  void readsEveryField() {
    SettingsRecords r;
    const SettingsFile::ReadResult res = SettingsFile::read(everyFieldBytes(), r);
    QVERIFY(res.complete);
    QCOMPARE(res.extraBytes, 0);
    QCOMPARE(r.option.dataDir.FareDir, QStringLiteral("C:\\Bus\\運賃"));
    QCOMPARE(r.option.panel.PanelOn2File, QStringLiteral("パネル.jpg"));
    QCOMPARE(r.option.degitColor.DataColumn, int16_t(149));
    QCOMPARE(r.option.chimei.FontMode, int16_t(-1));
    QCOMPARE(r.option.sound.TapeSound3, QStringLiteral("t3.mid"));
    QCOMPARE(r.option.seiriPrev.FixedDate, QStringLiteral("2008/01/14"));
    QCOMPARE(r.ctrlData.PanelTop, 7200);
    QCOMPARE(r.form.Left, -150);
    QCOMPARE(r.CustomColors[16], 0x101010);
    QCOMPARE(r.Count, int16_t(40));
    QCOMPARE(r.DegitInfo[39].Shift, int16_t(0));
    QCOMPARE(r.DegitInfo[39].ZeroMode, int16_t(1));
    QCOMPARE(r.DegitInfo[39].FillZero, int16_t(1));
    SettingsRecords expected = everyField();
    expected.Count = 40;
    compareRecords(r, expected);
  }

  void stringCountsBytesNotCharacters_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("bytes");
    QTest::newRow("empty") << QString() << 0;
    QTest::newRow("abc") << QStringLiteral("abc") << 3;
    QTest::newRow("double-byte") << QStringLiteral("運賃データ放送用停留所") << 22;
    QTest::newRow("half-width kana") << QStringLiteral("ｿﾗﾄﾋﾞ") << 5;
    QTest::newRow("many double-byte") << QString(3000, QChar(0x3042)) << 6000;
  }
  void stringCountsBytesNotCharacters() {
    QFETCH(QString, text);
    QFETCH(int, bytes);
    SettingsRecords r;
    r.option.dataDir.FareDir = text;
    const QByteArray file = SettingsFile::write(r).bytes;
    // The 478 bytes already include the two length bytes of the empty FareDir, so only the text
    // itself adds to the size.
    QCOMPARE(file.size(), 478 + bytes);
    QCOMPARE(quint8(file[0]) | (quint8(file[1]) << 8), bytes);
    SettingsRecords back;
    QVERIFY(SettingsFile::read(file, back).complete);
    QCOMPARE(back.option.dataDir.FareDir, text);
  }

  void tooLongStringFailsTheWrite() {
    SettingsRecords r;
    // Two bytes a character make 65536, one more than a 16-bit length can hold. The 65535
    // single-byte characters below just fit.
    r.option.sound.StepSound = QString(32768, QChar(0x3042)); // 65536 bytes
    const SettingsFile::WriteResult res = SettingsFile::write(r);
    QVERIFY(!res.ok());
    QCOMPARE(res.tooLongField, QStringLiteral("StepSound"));
    QVERIFY(res.bytes.isEmpty());
    r.option.sound.StepSound = QString(65535, QLatin1Char('x'));
    QVERIFY(SettingsFile::write(r).ok());
  }

  // A file cut anywhere reads as far as it goes; every field from the cut
  // on is zero or empty. Rewritten, the whole fields before the cut come
  // back unchanged and everything after them is zero (but the fixed count).
  void shortFile_data() {
    QTest::addColumn<int>("length");
    QTest::addColumn<int>("intact");
    const int full = int(everyFieldBytes().size());
    QTest::newRow("nothing") << 0 << 0;
    QTest::newRow("inside the first count") << 1 << 0;
    // The first string announces 11 bytes but only three follow its length. It must come back
    // empty, not as a partial text, so nothing is intact.
    QTest::newRow("inside the first string") << 5 << 0;
    // Each folder takes 13 bytes: two for the length and 11 of text, as the two kanji in the first
    // count double.
    QTest::newRow("after the folders") << 26 << 26;
    // UseSeiriNum ends at byte 28 and the colour needs bytes 28 to 31, of which only two are left.
    QTest::newRow("inside the first colour") << 30 << 28;
    QTest::newRow("before the cell formats") << full - 240 << full - 240;
    // The cut leaves the first byte of the last FillZero, which holds the 1. Half a field does not
    // count, so the value must still read as zero.
    QTest::newRow("one byte short") << full - 1 << full - 2;
  }
  void shortFile() {
    QFETCH(int, length);
    QFETCH(int, intact);
    const QByteArray full = everyFieldBytes();
    SettingsRecords r = everyField(); // every field must be overwritten
    QVERIFY(!SettingsFile::read(full.left(length), r).complete);
    const QByteArray rewritten = SettingsFile::write(r).bytes;
    QCOMPARE(rewritten.left(intact), full.left(intact));
    // Counted from the end, because strings lost to the cut are rewritten empty and make the file
    // shorter than the full one.
    const int countAt = int(rewritten.size()) - 242;
    for (int k = intact; k < rewritten.size(); ++k) {
      if (k == countAt)
        continue;
      QVERIFY2(rewritten[k] == 0, qPrintable(QStringLiteral("byte %1").arg(k)));
    }
    QCOMPARE(r.DegitInfo[39].FillZero, int16_t(0));
  }

  void longFileIgnoresTheRest() {
    QByteArray bytes = everyFieldBytes() + QByteArray("trailing data of another build");
    SettingsRecords r;
    const SettingsFile::ReadResult res = SettingsFile::read(bytes, r);
    QVERIFY(res.complete);
    QCOMPARE(res.extraBytes, 30);
    QCOMPARE(SettingsFile::write(r).bytes, everyFieldBytes());
  }

  void stringCountPastTheEnd() {
    // A byte count larger than what is left: the string and all after it
    // are empty, nothing is read out of bounds.
    QByteArray bytes = Bytes().i16(0xFFFF).bytes() + "abc";
    // Starts from filled records so that the empty and zero values below prove that read overwrote
    // them; Top was 30.
    SettingsRecords r = everyField();
    QVERIFY(!SettingsFile::read(bytes, r).complete);
    QCOMPARE(r.option.dataDir.FareDir, QString());
    QCOMPARE(r.option.dataDir.TapeDir, QString());
    QCOMPARE(r.form.Top, 0);
  }

  void rawStringsRewriteExactly() {
    // 0xED 0x40 and 0xFA 0x5C are two codes of one character (NEC selected
    // IBM extension and IBM extension); the raw bytes keep which one it was.
    SettingsRecords r;
    r.option.dataDir.FareDir = QStringLiteral("x");
    QByteArray file = SettingsFile::write(r).bytes;
    // Three bytes, the length 1 and the x, give way to four: the length 2 and one double-byte
    // code. The rest of the file moves up by one and stays readable because the length matches.
    file.replace(0, 3, QByteArray("\x02\x00\xED\x40", 4));
    SettingsRecords back;
    const SettingsFile::ReadResult res = SettingsFile::read(file, back);
    // One entry for each string field, empty ones included, in file order; index 0 is FareDir.
    QCOMPARE(res.rawStrings.size(), 17);
    QCOMPARE(res.rawStrings[0], QByteArray("\xED\x40"));
    // The key is the index of the string in that order. Only the first string needs an entry, as
    // the other 16 are empty and come out the same from their text.
    QMap<int, QByteArray> raw;
    raw.insert(0, res.rawStrings[0]);
    QCOMPARE(SettingsFile::write(back, raw).bytes, file);
  }
};

QTEST_GUILESS_MAIN(tst_SettingsFile)
#include "tst_SettingsFile.moc"
