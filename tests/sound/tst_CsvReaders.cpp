// The four CSV readers of the program over the same awkward files: the
// route CSV, the LCD side file, the readings dictionary and a GTFS-JP table.
// Each case is one file with its header line left as %H and its keys as %1,
// %2 …: every reader gets its own header and keys (a ticket number, an entry,
// a reading, a stop_id), so that the text around them, quotes, line ends,
// comments and bytes, is the same for all four. What each reader makes of it
// is written out whole: the values it read, or its message with the line
// and column it names.
#include "common/ProgramLanguage.h"
#include "gtfs/CsvTable.h"
#include "route/RouteCsv.h"
#include "route/RouteSideFile.h"
#include "sound/ReadingDictionary.h"

#include <QTest>

using namespace soratobi;

namespace {

// Line breaks, tabs and byte order marks made visible.
QString shown(QString s) {
  // A mark that a reader keeps by mistake then appears as text in the result and breaks the
  // comparison, where it would otherwise be invisible in the failure message.
  s.replace(QLatin1Char('\r'), QLatin1String("\\r"));
  s.replace(QLatin1Char('\n'), QLatin1String("\\n"));
  s.replace(QLatin1Char('\t'), QLatin1String("\\t"));
  s.replace(QChar(0xFEFF), QLatin1String("<BOM>"));
  return s;
}

// The name column comes first and the key second in all four headers, so one row pattern fits
// every reader.
struct Reader {
  QByteArray header;
  QList<QByteArray> keys;
};

QByteArray fileFor(QByteArray file, const Reader &reader) {
  file.replace("%H", reader.header);
  // Goes from the highest number down, so that with ten or more keys %1 would not replace the
  // start of %10.
  for (qsizetype k = reader.keys.size(); k >= 1; --k)
    file.replace("%" + QByteArray::number(k), reader.keys[k - 1]);
  return file;
}

// This header starts with a hash, so it has the form of a comment line. The keys must suit each
// reader: a 16-bit integer here, 1 to 301 for the side file, kana for the dictionary, free text
// for the feed.
const Reader RouteCsvReader{"# name,ticketNo", {"1", "2", "3"}};
const Reader SideFileReader{"name,entry", {"1", "2", "3"}};
const Reader DictionaryReader{"written,reading", {"イチ", "ニ", "サン"}};
const Reader GtfsReader{"stop_name,stop_id", {"s1", "s2", "s3"}};

// Gives either the stops as name|ticket or the error alone; stops read before a fault are not
// listed. The route CSV names a line but no column.
QString routeCsv(const QByteArray &file) {
  const RouteCsv::ParseResult r = RouteCsv::parseUtf8(fileFor(file, RouteCsvReader));
  if (!r.ok())
    return QStringLiteral("line %1: %2").arg(r.errorLine).arg(r.error);
  QStringList stops;
  for (const RouteStop &s : r.stops)
    stops << QStringLiteral("%1|%2").arg(shown(s.stopName)).arg(s.ticketNumber);
  return stops.join(QStringLiteral("; "));
}

QString sideFile(const QByteArray &file) {
  const Expected<RouteExtras, SideFileError> r =
      RouteSideFile::parse(fileFor(file, SideFileReader));
  if (!r)
    return r.error().text();
  QStringList stops;
  for (const auto &[entry, stop] : r->stops)
    stops << QStringLiteral("%1|%2").arg(shown(stop.name)).arg(entry);
  return stops.join(QStringLiteral("; "));
}

QString dictionary(const QByteArray &file) {
  // The file name is passed in only because the messages quote it; nothing is opened.
  const Expected<ReadingDictionary, DictionaryError> r =
      ReadingDictionary::parse(fileFor(file, DictionaryReader), QStringLiteral("readings.csv"));
  if (!r)
    return r.error().text();
  QStringList entries;
  for (const ReadingEntry &e : r->entries())
    entries << QStringLiteral("%1|%2").arg(shown(e.written), e.reading);
  return entries.join(QStringLiteral("; "));
}

// Columns are found by heading, and each row carries its line number, so that the cases also check
// the line count after blank lines and line breaks inside quotes.
QString gtfs(const QByteArray &file) {
  GtfsError error;
  const CsvTable t = CsvTable::parse(fileFor(file, GtfsReader), QStringLiteral("stops.txt"), error);
  if (error.isSet())
    return error.text();
  QStringList rows;
  for (int r = 0; r < t.rowCount(); ++r)
    rows << QStringLiteral("%1|%2 (line %3)")
                .arg(shown(t.field(r, t.column(QStringLiteral("stop_name")))),
                     t.field(r, t.column(QStringLiteral("stop_id"))))
                .arg(t.line(r));
  return rows.join(QStringLiteral("; "));
}

} // namespace

class tst_CsvReaders : public QObject {
  Q_OBJECT
private slots:
  // The messages in Japanese, as the program shows them.
  void initTestCase() {
    // The expected messages below are Japanese literals, so without the translation every error
    // case would fail.
    QVERIFY(installLanguage(*QCoreApplication::instance(), ProgramLanguage::Japanese));
  }
  void sameFileEachReader_data();
  void sameFileEachReader();
};

// Each case: the file, then what the route CSV, the side file, the readings
// dictionary and the feed table make of it. Where they differ, their rules
// do: comments (route CSV and side file), a quote after blanks (feed), a
// lone CR (a line end for the route CSV and the feed, text in the
// dictionary, nothing in the side file), quoted line breaks (not in the
// dictionary), cells past the header (refused by the side file and the
// dictionary).
void tst_CsvReaders::sameFileEachReader_data() {
  QTest::addColumn<QByteArray>("file");
  QTest::addColumn<QString>("routeCsv");
  QTest::addColumn<QString>("sideFile");
  QTest::addColumn<QString>("dictionary");
  QTest::addColumn<QString>("gtfs");
  QTest::newRow("quoted comma") << QByteArray("%H\n\"駅,前\",%1\n") << "駅,前|1"
                                << "駅,前|1"
                                << "駅,前|イチ"
                                << "駅,前|s1 (line 2)";
  // Inside quotes two quotes make one: four in a row are a field holding a single quote, six are a
  // field holding two.
  QTest::newRow("doubled quotes")
      << QByteArray("%H\n\"say \"\"hi\"\"\",%1\n\"\"\"\",%2\n\"\"\"\"\"\",%3\n")
      << "say \"hi\"|1; \"|2; \"\"|3"
      << "say \"hi\"|1; \"|2; \"\"|3"
      << "say \"hi\"|イチ; \"|ニ; \"\"|サン"
      << "say \"hi\"|s1 (line 2); \"|s2 (line 3); \"\"|s3 (line 4)";
  // A quote opens a quoted field only as its first character; later ones are plain text and need
  // no partner.
  QTest::newRow("quote in the middle of a field")
      << QByteArray("%H\n駅\"前,%1\nab\"c\"d,%2\n") << "駅\"前|1; ab\"c\"d|2"
      << "駅\"前|1; ab\"c\"d|2"
      << "駅\"前|イチ; ab\"c\"d|ニ"
      << "駅\"前|s1 (line 2); ab\"c\"d|s2 (line 3)";
  // What follows the closing quote is appended as it stands, including the blank in the second
  // row.
  QTest::newRow("text after a closing quote")
      << QByteArray("%H\n\"駅\"前,%1\n\"a\" b,%2\n") << "駅前|1; a b|2"
      << "駅前|1; a b|2"
      << "駅前|イチ; a b|ニ"
      << "駅前|s1 (line 2); a b|s2 (line 3)";
  // An empty name is accepted by three readers; the dictionary needs a written form to look up.
  QTest::newRow("quoted empty field") << QByteArray("%H\n\"\",%1\n") << "|1"
                                      << "|1"
                                      << "readings.csv 2行目 1列: 表記が空です"
                                      << "|s1 (line 2)";
  QTest::newRow("CR LF") << QByteArray("%H\r\n駅,%1\r\n\"森\",%2\r\n") << "駅|1; 森|2"
                         << "駅|1; 森|2"
                         << "駅|イチ; 森|ニ"
                         << "駅|s1 (line 2); 森|s2 (line 3)";
  // The side file drops the CRs, so the heading runs into the first name and becomes the unknown
  // column "entry駅". For the dictionary the whole file is one line that is not a valid heading.
  QTest::newRow("lone CR line ends")
      << QByteArray("%H\r駅,%1\r森,%2\r") << "駅|1; 森|2"
      << "1 行 2 列: 知らない列「entry駅」です (entry, name, 言語, fare41 … fare150, child1 … "
         "child150 のいずれか)"
      << "readings.csv 1行目 1列: 1 行目は見出し \"written,reading\" または "
         "\"written,reading,accent\" でなければなりません"
      << "駅|s1 (line 2); 森|s2 (line 3)";
  // Where CR ends a line, the row is cut in two: the first half has no key, which the route CSV
  // reads as 0 and the feed as an empty text.
  QTest::newRow("CR in the middle of a line") << QByteArray("%H\n駅\r前,%1\n") << "駅|0; 前|1"
                                              << "駅前|1"
                                              << "駅\\r前|イチ"
                                              << "駅| (line 2); 前|s1 (line 3)";
  // Here the CR must not stick to the last value, whether it counts as a line end or not.
  QTest::newRow("CR at the end of the file") << QByteArray("%H\n駅,%1\r") << "駅|1"
                                             << "駅|1"
                                             << "駅|イチ"
                                             << "駅|s1 (line 2)";
  QTest::newRow("byte order mark") << QByteArray("\xEF\xBB\xBF%H\n駅,%1\n") << "駅|1"
                                   << "駅|1"
                                   << "駅|イチ"
                                   << "駅|s1 (line 2)";
  // All leading marks are dropped, not just the first; one left over would spoil the heading.
  QTest::newRow("byte order mark twice")
      << QByteArray("\xEF\xBB\xBF\xEF\xBB\xBF%H\n駅,%1\n") << "駅|1"
      << "駅|1"
      << "駅|イチ"
      << "駅|s1 (line 2)";
  // A mark can also stand inside the file, for instance after joining two files, and must not
  // become part of the name.
  QTest::newRow("byte order mark at the start of a later line")
      << QByteArray("%H\n\xEF\xBB\xBF駅,%1\n") << "駅|1"
      << "駅|1"
      << "駅|イチ"
      << "駅|s1 (line 2)";
  QTest::newRow("blank lines") << QByteArray("%H\n\n駅,%1\n\r\n   \n森,%2\n\n")
                               << "駅|1;    |0; 森|2"
                               << "駅|1; 森|2"
                               << "駅|イチ; 森|ニ"
                               << "駅|s1 (line 3); 森|s2 (line 6)";
  QTest::newRow("blank line before the header") << QByteArray("\n%H\n駅,%1\n") << "駅|1"
                                                << "駅|1"
                                                << "駅|イチ"
                                                << "駅|s1 (line 3)";
  // The unpaired quote in the second comment must not open a field. The feed takes "# note" as a
  // heading of one column, so the real heading with its two values is the row that fails.
  QTest::newRow("comments") << QByteArray("# note\n%H\n駅,%1\n# \"open, quote\n森,%2\n")
                            << "駅|1; 森|2"
                            << "駅|1; 森|2"
                            << "readings.csv 1行目 1列: 1 行目は見出し \"written,reading\" または "
                               "\"written,reading,accent\" でなければなりません"
                            << "stops.txt 2行目: 見出しの列は 1 ですが、この行には値が 2 "
                               "あります（列の数が見出しと合いません）";
  QTest::newRow("comment with CR LF")
      << QByteArray("# note\r\n%H\r\n駅,%1\r\n") << "駅|1"
      << "駅|1"
      << "readings.csv 1行目 1列: 1 行目は見出し \"written,reading\" または "
         "\"written,reading,accent\" でなければなりません"
      << "stops.txt 2行目: 見出しの列は 1 ですが、この行には値が 2 "
         "あります（列の数が見出しと合いません）";
  // A line inside a quoted field is never a comment. The dictionary ends its line at the LF before
  // it gets there, so it reports the open quote.
  QTest::newRow("hash at a line start inside quotes")
      << QByteArray("%H\n\"上\n#下\",%1\n") << "上\\n#下|1"
      << "上\\n#下|1"
      << "readings.csv 2行目 1列: 引用符が閉じていません"
      << "上\\n#下|s1 (line 2)";
  // Only a hash in the very first position starts a comment. The dictionary and the feed trim the
  // blank, but the hash stays part of the name.
  QTest::newRow("hash after blanks") << QByteArray("%H\n #駅,%1\n") << " #駅|1"
                                     << " #駅|1"
                                     << "#駅|イチ"
                                     << "#駅|s1 (line 2)";
  QTest::newRow("field over many lines")
      << QByteArray("%H\n\"上\n中\r\n下\",%1\n森,%2\n") << "上\\n中\\r\\n下|1; 森|2"
      << "上\\n中\\r\\n下|1; 森|2"
      << "readings.csv 2行目 1列: 引用符が閉じていません"
      << "上\\n中\\r\\n下|s1 (line 2); 森|s2 (line 5)";
  QTest::newRow("fault after a field over many lines")
      << QByteArray("%H\n\"上\n下\",%1\n森,x\n")
      << "line 4: 整理券番号が 16 ビットの整数ではありません: x"
      << "4 行 2 列: 項目「x」が 1 から 301 の整数ではありません"
      << "readings.csv 2行目 1列: 引用符が閉じていません"
      << "上\\n下|s1 (line 2); 森|x (line 4)";
  // The route CSV counts the quoted CR as a line too: heading 1, field 2 and 3, fault 4. In the
  // side file the quote no longer starts its field once the CRs are gone, so it becomes part of
  // the unknown heading.
  QTest::newRow("fault after a quoted lone CR")
      << QByteArray("%H\r\"上\r下\",%1\r森,x\r")
      << "line 4: 整理券番号が 16 ビットの整数ではありません: x"
      << "1 行 2 列: 知らない列「entry\"上下\"」です (entry, name, 言語, fare41 … fare150, child1 "
         "… child150 のいずれか)"
      << "readings.csv 1行目 1列: 1 行目は見出し \"written,reading\" または "
         "\"written,reading,accent\" でなければなりません"
      << "上\\r下|s1 (line 2); 森|x (line 4)";
  QTest::newRow("unterminated quote")
      << QByteArray("%H\n駅,%1\n\"森,%2\n町,%3\n")
      << "line 3: 引用符が閉じていません: ここで始まる引用符の欄が終わりません"
      << "3 行 1 列: 引用符が閉じていません: ここで始まる引用符の欄が終わりません"
      << "readings.csv 3行目 1列: 引用符が閉じていません"
      << "stops.txt 3行目: 引用符で始まる項目が閉じられていません";
  QTest::newRow("unterminated quote at the end")
      << QByteArray("%H\n駅,%1\n\"森")
      << "line 3: 引用符が閉じていません: ここで始まる引用符の欄が終わりません"
      << "3 行 1 列: 引用符が閉じていません: ここで始まる引用符の欄が終わりません"
      << "readings.csv 3行目 1列: 引用符が閉じていません"
      << "stops.txt 3行目: 引用符で始まる項目が閉じられていません";
  // Columns differ in meaning: the side file counts fields, giving 2, and the dictionary counts
  // characters, giving 3 for the quote after 駅 and the comma.
  QTest::newRow("unterminated quote in the second field")
      << QByteArray("%H\n駅,\"%1\n")
      << "line 2: 引用符が閉じていません: ここで始まる引用符の欄が終わりません"
      << "2 行 2 列: 引用符が閉じていません: ここで始まる引用符の欄が終わりません"
      << "readings.csv 2行目 3列: 引用符が閉じていません"
      << "stops.txt 2行目: 引用符で始まる項目が閉じられていません";
  QTest::newRow("unterminated quote after a closed one")
      << QByteArray("%H\n\"上\n下\",%1\n\"駅")
      << "line 4: 引用符が閉じていません: ここで始まる引用符の欄が終わりません"
      << "4 行 1 列: 引用符が閉じていません: ここで始まる引用符の欄が終わりません"
      << "readings.csv 2行目 1列: 引用符が閉じていません"
      << "stops.txt 4行目: 引用符で始まる項目が閉じられていません";
  // The extra field is empty, and the route CSV and the feed let it pass. The dictionary names
  // column 6: one character, a comma, two characters, a comma, then the extra value.
  QTest::newRow("trailing comma")
      << QByteArray("%H\n駅,%1,\n") << "駅|1"
      << "2 行 3 列: 見出しより多くの欄があります"
      << "readings.csv 2行目 6列: 見出しより多くの値があります (3 個、見出しは 2 個)"
      << "駅|s1 (line 2)";
  QTest::newRow("no final line end") << QByteArray("%H\n駅,%1") << "駅|1"
                                     << "駅|1"
                                     << "駅|イチ"
                                     << "駅|s1 (line 2)";
  // The route CSV and the side file keep the blanks as part of the name; the other two trim them.
  QTest::newRow("blanks around values") << QByteArray("%H\n 駅 ,%1\n") << " 駅 |1"
                                        << " 駅 |1"
                                        << "駅|イチ"
                                        << "駅|s1 (line 2)";
  // After a blank the quote is plain text for three readers, so the key fails their check with its
  // quotes still on. The feed skips the blank first and then reads a quoted field.
  QTest::newRow("blanks before an opening quote")
      << QByteArray("%H\n駅, \"%1\"\n")
      << "line 2: 整理券番号が 16 ビットの整数ではありません:  \"1\""
      << "2 行 2 列: 項目「 \"1\"」が 1 から 301 の整数ではありません"
      << "readings.csv 2行目 3列: 読みはひらがなかカタカナで書きます (\"イチ\")"
      << "駅|s1 (line 2)";
  // 0x89 can only continue a UTF-8 sequence, not begin one. The feed names the column by its
  // heading instead of a number.
  QTest::newRow("not UTF-8")
      << QByteArray("%H\n駅,%1\n\x89\x77,%2\n")
      << "line 3: UTF-8 ではありません: 表を CSV UTF-8 で保存してください"
      << "3 行 1 列: UTF-8 ではありません: 表を CSV UTF-8 で保存してください"
      << "readings.csv 3行目 1列: UTF-8 として読めない文字があります"
      << "stops.txt 3行目 stop_name列: UTF-8 として読めない文字があります（Shift_JIS "
         "などで保存されたファイルは UTF-8 にしてください）";
  // The dictionary's column 5 counts characters: 駅, comma, two kana, then the bad byte. Counted in
  // bytes it would be 11.
  QTest::newRow("not UTF-8 in the second field")
      << QByteArray("%H\n駅,%1\x89\n")
      << "line 2: UTF-8 ではありません: 表を CSV UTF-8 で保存してください"
      << "2 行 2 列: UTF-8 ではありません: 表を CSV UTF-8 で保存してください"
      << "readings.csv 2行目 5列: UTF-8 として読めない文字があります"
      << "stops.txt 2行目 stop_id列: UTF-8 として読めない文字があります（Shift_JIS "
         "などで保存されたファイルは UTF-8 にしてください）";
  QTest::newRow("not UTF-8 after a quoted line break")
      << QByteArray("%H\n\"上\n\xFF\",%1\n")
      << "line 3: UTF-8 ではありません: 表を CSV UTF-8 で保存してください"
      << "3 行 1 列: UTF-8 ではありません: 表を CSV UTF-8 で保存してください"
      << "readings.csv 2行目 1列: 引用符が閉じていません"
      << "stops.txt 3行目 stop_name列: UTF-8 として読めない文字があります（Shift_JIS "
         "などで保存されたファイルは UTF-8 にしてください）";
  // Comments are checked as well, although their text is not used. There is no field to name here,
  // so the side file and the feed give just the line.
  QTest::newRow("not UTF-8 in a comment")
      << QByteArray("# \xFF\n%H\n駅,%1\n")
      << "line 1: UTF-8 ではありません: 表を CSV UTF-8 で保存してください"
      << "1 行: UTF-8 ではありません: 表を CSV UTF-8 で保存してください"
      << "readings.csv 1行目 3列: UTF-8 として読めない文字があります"
      << "stops.txt 1行目: UTF-8 として読めない文字があります（Shift_JIS "
         "などで保存されたファイルは UTF-8 にしてください）";
  QTest::newRow("not UTF-8 after a lone CR")
      << QByteArray("%H\r駅,%1\r\xFF,%2\r")
      << "line 3: UTF-8 ではありません: 表を CSV UTF-8 で保存してください"
      << "1 行 3 列: UTF-8 ではありません: 表を CSV UTF-8 で保存してください"
      << "readings.csv 1行目 22列: UTF-8 として読めない文字があります"
      << "stops.txt 3行目 stop_name列: UTF-8 として読めない文字があります（Shift_JIS "
         "などで保存されたファイルは UTF-8 にしてください）";
  // With two faults in one row, three readers report the bad byte, which comes first. The feed
  // reports the open quote instead.
  QTest::newRow("not UTF-8 before an unterminated quote")
      << QByteArray("%H\n\xFF,\"%1\n")
      << "line 2: UTF-8 ではありません: 表を CSV UTF-8 で保存してください"
      << "2 行 1 列: UTF-8 ではありません: 表を CSV UTF-8 で保存してください"
      << "readings.csv 2行目 1列: UTF-8 として読めない文字があります"
      << "stops.txt 2行目: 引用符で始まる項目が閉じられていません";
  // The bytes would give U+D800, half of a surrogate pair, which UTF-8 does not allow.
  QTest::newRow("encoded surrogate")
      << QByteArray("%H\n\xED\xA0\x80,%1\n")
      << "line 2: UTF-8 ではありません: 表を CSV UTF-8 で保存してください"
      << "2 行 1 列: UTF-8 ではありません: 表を CSV UTF-8 で保存してください"
      << "readings.csv 2行目 1列: UTF-8 として読めない文字があります"
      << "stops.txt 2行目 stop_name列: UTF-8 として読めない文字があります（Shift_JIS "
         "などで保存されたファイルは UTF-8 にしてください）";
  // Two bytes for the slash, which fits in one; UTF-8 accepts only the shortest form.
  QTest::newRow("overlong encoding")
      << QByteArray("%H\n\xC0\xAF,%1\n")
      << "line 2: UTF-8 ではありません: 表を CSV UTF-8 で保存してください"
      << "2 行 1 列: UTF-8 ではありません: 表を CSV UTF-8 で保存してください"
      << "readings.csv 2行目 1列: UTF-8 として読めない文字があります"
      << "stops.txt 2行目 stop_name列: UTF-8 として読めない文字があります（Shift_JIS "
         "などで保存されたファイルは UTF-8 にしてください）";
  // The bytes would give U+110000, one past the last code point.
  QTest::newRow("beyond U+10FFFF")
      << QByteArray("%H\n\xF4\x90\x80\x80,%1\n")
      << "line 2: UTF-8 ではありません: 表を CSV UTF-8 で保存してください"
      << "2 行 1 列: UTF-8 ではありません: 表を CSV UTF-8 で保存してください"
      << "readings.csv 2行目 1列: UTF-8 として読めない文字があります"
      << "stops.txt 2行目 stop_name列: UTF-8 として読めない文字があります（Shift_JIS "
         "などで保存されたファイルは UTF-8 にしてください）";
  // Two bytes of a three-byte character, then the end of the file. The decoder has to report the
  // unfinished rest and not drop it silently.
  QTest::newRow("cut sequence at the end")
      << QByteArray("%H\n駅,%1\n\xE9\xA7")
      << "line 3: UTF-8 ではありません: 表を CSV UTF-8 で保存してください"
      << "3 行 1 列: UTF-8 ではありません: 表を CSV UTF-8 で保存してください"
      << "readings.csv 3行目 1列: UTF-8 として読めない文字があります"
      << "stops.txt 3行目 stop_name列: UTF-8 として読めない文字があります（Shift_JIS "
         "などで保存されたファイルは UTF-8 にしてください）";
  // Valid UTF-8 in spite of being a noncharacter. Only the route CSV refuses it, because its names
  // must fit code page 932, and not because of the encoding.
  QTest::newRow("noncharacter U+FFFE") << QByteArray("%H\n\xEF\xBF\xBE,%1\n")
                                       << "line 2: 名前にコードページ 932 で表せない文字があります"
                                       << "￾|1"
                                       << "￾|イチ"
                                       << "￾|s1 (line 2)";
  // U+FFFD is also what a decoder puts in place of bad bytes. Here the file holds a real one, so
  // the dictionary must name column 2, where the bad byte is, and not column 1.
  QTest::newRow("replacement character before a bad byte")
      << QByteArray("%H\n\xEF\xBF\xBD\xFF,%1\n")
      << "line 2: UTF-8 ではありません: 表を CSV UTF-8 で保存してください"
      << "2 行 1 列: UTF-8 ではありません: 表を CSV UTF-8 で保存してください"
      << "readings.csv 2行目 2列: UTF-8 として読めない文字があります"
      << "stops.txt 2行目 stop_name列: UTF-8 として読めない文字があります（Shift_JIS "
         "などで保存されたファイルは UTF-8 にしてください）";
  // Four bytes in UTF-8 and two units in a QString; the readers must keep both units together. The
  // route CSV again refuses it for its code page.
  QTest::newRow("character beyond the BMP")
      << QByteArray("%H\n\xF0\x9F\x9A\x8C,%1\n")
      << "line 2: 名前にコードページ 932 で表せない文字があります"
      << "🚌|1"
      << "🚌|イチ"
      << "🚌|s1 (line 2)";
  QTest::newRow("header only") << QByteArray("%H\n") << ""
                               << ""
                               << ""
                               << "";
  // No heading is demanded when there is nothing at all, not even by the dictionary, which
  // otherwise insists on one.
  QTest::newRow("empty file") << QByteArray("") << ""
                              << ""
                              << ""
                              << "";
}

void tst_CsvReaders::sameFileEachReader() {
  QFETCH(QByteArray, file);
  QFETCH(QString, routeCsv);
  QFETCH(QString, sideFile);
  QFETCH(QString, dictionary);
  QFETCH(QString, gtfs);
  // The fetched columns have the same names as the reader functions and hide them here, hence the
  // leading colons.
  QCOMPARE(::routeCsv(file), routeCsv);
  QCOMPARE(::sideFile(file), sideFile);
  QCOMPARE(::dictionary(file), dictionary);
  QCOMPARE(::gtfs(file), gtfs);
}

// Only strings and bytes are handled, so a QCoreApplication is enough; initTestCase() needs that
// instance for the translation.
QTEST_GUILESS_MAIN(tst_CsvReaders)
#include "tst_CsvReaders.moc"
