/*
 * Checks how announcement bytes become entries of a text, a link flag and a sound flag. Table rows
 * feed bytes to AnnouncementFile::read and compare success, line count, records read and the
 * entries, which are flattened to strings first. The line count and the record count are separate
 * results: fields are read in sequence across line ends, while the list gets no more entries than
 * there are lines. A second table checks the line counting by itself.
 */
#include "common/Cp932.h"
#include "sound/AnnouncementFile.h"

#include <QTest>

using namespace soratobi;

// The reading rules of announcement files, on bytes made here.
class tst_AnnouncementFile : public QObject {
  Q_OBJECT
private slots:
  void read_data();
  void read();
  void countLines_data();
  void countLines();
};

namespace {

// The literals here are UTF-8, while the reader takes code page 932, so Japanese rows are encoded
// first.
QByteArray sj(const char *utf8) { return Cp932::encode(QString::fromUtf8(utf8)); }

// Gives "text|link|sound" for each entry, so that one list comparison covers all three fields and
// a mismatch is easy to read.
QStringList describe(const QList<AnnouncementEntry> &entries) {
  QStringList out;
  for (const AnnouncementEntry &e : entries)
    out << QStringLiteral("%1|%2|%3").arg(e.text).arg(e.linkFlag).arg(e.soundFlag);
  return out;
}

} // namespace

void tst_AnnouncementFile::read_data() {
  QTest::addColumn<QByteArray>("bytes");
  QTest::addColumn<bool>("ok");
  QTest::addColumn<int>("lineCount");
  QTest::addColumn<int>("recordsRead");
  QTest::addColumn<QStringList>("entries");

  QTest::newRow("typical line") << sj("次は、市役所前です。,0,1\r\n") << true << 1 << 1
                                << QStringList{"次は、市役所前です。|0|1"};
  QTest::newRow("quoted text keeps its commas")
      << sj("\"次は、駅前, 終点です。\",1,2\r\n") << true << 1 << 1
      << QStringList{"次は、駅前, 終点です。|1|2"};
  QTest::newRow("leading blanks skipped")
      << sj("   駅前,  1,\t2\r\n") << true << 1 << 1 << QStringList{"駅前|1|2"};
  QTest::newRow("text after the closing quote dropped")
      << QByteArray("\"abc\"xyz,1,1\r\n") << true << 1 << 1 << QStringList{"abc|1|1"};
  QTest::newRow("LF line ends") << QByteArray("a,1,2\nb,0,3\n") << true << 2 << 2
                                << QStringList{"a|1|2", "b|0|3"};
  QTest::newRow("CR line ends") << QByteArray("a,1,2\rb,0,3\r") << true << 2 << 2
                                << QStringList{"a|1|2", "b|0|3"};
  QTest::newRow("last line without line end")
      << QByteArray("a,1,2\r\nb,0,3") << true << 2 << 2 << QStringList{"a|1|2", "b|0|3"};
  // "a,1" lacks its third field and takes the 2 from the next line. Two records use up three
  // lines, and the third entry stays blank with flags 0.
  QTest::newRow("short line takes its fields from the next")
      << QByteArray("a,1\r\n2\r\nb,0,0\r\n") << true << 3 << 2
      << QStringList{"a|1|2", "b|0|0", "|0|0"};
  // The blank line supplies an empty text, and the next line's 1 and 2 become its flags, giving
  // "|1|2".
  QTest::newRow("blank line reads as one empty field")
      << QByteArray("a,0,0\r\n\r\n1,2\r\n") << true << 3 << 2
      << QStringList{"a|0|0", "|1|2", "|0|0"};
  QTest::newRow("empty flag fields")
      << QByteArray("a,,\r\n") << true << 1 << 1 << QStringList{"a|0|0"};
  // "1y" gives 0 and not 1, so digits before a letter do not count.
  QTest::newRow("letters read as 0")
      << QByteArray("a,x,1y\r\n") << true << 1 << 1 << QStringList{"a|0|0"};
  QTest::newRow("signs and blanks around numbers")
      << QByteArray("a, -1 ,+3 \r\n") << true << 1 << 1 << QStringList{"a|-1|3"};
  QTest::newRow("16-bit limits") << QByteArray("a,32767,-32768\r\n") << true << 1 << 1
                                 << QStringList{"a|32767|-32768"};
  QTest::newRow("quoted number") << QByteArray("a,\"1\",\"3\"\r\n") << true << 1 << 1
                                 << QStringList{"a|1|3"};

  // Failures keep what the read got so far.
  QTest::newRow("trailing empty line fails") << QByteArray("a,0,1\r\nb,0,2\r\n\r\n") << false << 3
                                             << 3 << QStringList{"a|0|1", "b|0|2", "|0|0"};
  // 32768 is one above the 16-bit maximum. The failing record is counted and keeps its text, but
  // its flags stay 0 and the 2 behind the bad field is not taken.
  QTest::newRow("above 16 bits fails")
      << QByteArray("a,0,1\r\nb,32768,2\r\n") << false << 2 << 2 << QStringList{"a|0|1", "b|0|0"};
  QTest::newRow("below 16 bits fails")
      << QByteArray("a,-32769,1\r\n") << false << 1 << 1 << QStringList{"a|0|0"};
  QTest::newRow("endless digits fail")
      << QByteArray("a,0,99999999999999999999999\r\n") << false << 1 << 1 << QStringList{"a|0|0"};
  // The data ends where the sound flag should come. The started record counts as read and keeps
  // its text.
  QTest::newRow("out of data inside a record")
      << QByteArray("a,0\r\n") << false << 1 << 1 << QStringList{"a|0|0"};
  // One line allows one entry. The second record, starting at b, is counted as read but finds no
  // place, hence 2 records and 1 entry.
  QTest::newRow("more records than lines")
      << QByteArray("a,0,1,b,1,1\r\n") << false << 1 << 2 << QStringList{"a|0|1"};
  QTest::newRow("empty file fails") << QByteArray() << false << 0 << 0 << QStringList{};
  // The blank line serves as the text field, then the data runs out before the link flag.
  QTest::newRow("only a blank line fails")
      << QByteArray("\r\n") << false << 1 << 1 << QStringList{"|0|0"};
}

void tst_AnnouncementFile::read() {
  QFETCH(QByteArray, bytes);
  QFETCH(bool, ok);
  QFETCH(int, lineCount);
  QFETCH(int, recordsRead);
  QFETCH(QStringList, entries);
  const AnnouncementReadResult r = AnnouncementFile::read(bytes);
  QCOMPARE(r.ok, ok);
  QCOMPARE(r.lineCount, lineCount);
  QCOMPARE(r.recordsRead, recordsRead);
  QCOMPARE(describe(r.entries), entries);
  // An error text is present exactly when the read failed.
  QCOMPARE(r.error.isEmpty(), ok);
}

void tst_AnnouncementFile::countLines_data() {
  QTest::addColumn<QByteArray>("bytes");
  QTest::addColumn<int>("lines");
  QTest::newRow("empty") << QByteArray() << 0;
  QTest::newRow("one line, no end") << QByteArray("a") << 1;
  QTest::newRow("one line") << QByteArray("a\r\n") << 1;
  QTest::newRow("blank lines count") << QByteArray("\r\n\r\n\n") << 3;
  // The ends are CR LF, LF and CR, which gives a, b, an empty line and c. The last line counts
  // without an end of its own.
  QTest::newRow("CR LF is one end, LF CR two") << QByteArray("a\r\nb\n\rc") << 4;
}

void tst_AnnouncementFile::countLines() {
  QFETCH(QByteArray, bytes);
  QFETCH(int, lines);
  QCOMPARE(AnnouncementFile::countLines(bytes), lines);
}

QTEST_GUILESS_MAIN(tst_AnnouncementFile)
#include "tst_AnnouncementFile.moc"
