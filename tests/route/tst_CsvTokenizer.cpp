/*
 * Pins down how CSV bytes are split into records, where each field is placed and which fault is
 * reported. A row of the main table gives bytes, rule words and one line of expected text; rulesOf
 * turns the words into CsvRules, and tokens calls next() until the input ends or a fault comes,
 * writing what it saw in that same notation. Each row runs twice, over bytes held whole and over a
 * source that hands them out singly. The other tests cover a repeated fault, a source that fails
 * midway and the UTF-8 check on its own.
 */
#include "route/CsvTokenizer.h"

#include <QStringDecoder>
#include <QTest>

using namespace soratobi;

namespace {

// The rules of a case, as words: comments, blanks (a quote may follow
// blanks), single-line (no line breaks in quotes), cr-text, cr-dropped,
// no-utf8, max=N.
CsvRules rulesOf(const QString &words) {
  // Starts from the defaults of CsvRules, so a setting that no word names keeps its default. An
  // unknown word ends the run, since a misspelt one would otherwise test the defaults unnoticed.
  CsvRules rules;
  // Splitting an empty text gives one empty piece; unless skipped, it would reach qFatal as an
  // unknown rule.
  for (const QString &w : words.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
    if (w == QLatin1String("comments"))
      rules.comments = true;
    else if (w == QLatin1String("blanks"))
      rules.quoteAfterBlanks = true;
    else if (w == QLatin1String("single-line"))
      rules.quotedLineBreaks = false;
    else if (w == QLatin1String("cr-text"))
      rules.loneCr = CsvRules::LoneCr::Text;
    else if (w == QLatin1String("cr-dropped"))
      rules.loneCr = CsvRules::LoneCr::Dropped;
    else if (w == QLatin1String("no-utf8"))
      rules.checkUtf8 = false;
    else if (w.startsWith(QLatin1String("max=")))
      rules.maxRecordBytes = w.mid(4).toLongLong();
    else
      qFatal("unknown rule %s", qPrintable(w));
  }
  return rules;
}

// Makes line breaks and byte order marks visible, so that a CR kept in a field can be told from
// one that was dropped.
QString shown(QString s) {
  s.replace(QLatin1Char('\r'), QLatin1String("\\r"));
  s.replace(QLatin1Char('\n'), QLatin1String("\\n"));
  s.replace(QChar(0xFEFF), QLatin1String("<BOM>"));
  return s;
}

QString faultText(const CsvFault &f) {
  // Indexed by the number of the fault's kind, so the order here must follow CsvFault::Kind, and a
  // new kind needs its text at the same place.
  static const char *const kinds[] = {"open quote", "not UTF-8", "too long", "source failed"};
  return QStringLiteral("%1 at %2:%3 field %4")
      .arg(QLatin1String(kinds[int(f.kind)]))
      .arg(f.line)
      .arg(f.column)
      .arg(f.field);
}

// Every record as "text@line:column | …  ▸endColumn", quoted text in «»,
// records joined by " ; ", or the fault.
QString tokens(CsvTokenizer &tokenizer) {
  QStringList records;
  // Bound once, before the first next(), and read after each one: this relies on record() giving
  // the same object, refilled for each record.
  const CsvRecord &record = tokenizer.record();
  for (;;) {
    const Expected<bool, CsvFault> got = tokenizer.next();
    // A fault replaces the whole text: records read before it are not shown, so a row that expects
    // a fault says nothing about them.
    if (!got)
      return faultText(got.error());
    // A good result holding false is the end of the input, unlike the fault above.
    if (!*got)
      return records.join(QStringLiteral(" ; "));
    QStringList fields;
    for (qsizetype i = 0; i < record.size(); ++i) {
      const CsvField &f = record[i];
      // The bytes as they are, a byte order mark included.
      QStringDecoder decode(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom);
      // The decoder is new for each field, so a sequence cut short in one cannot spill into the
      // next. A byte that is not UTF-8 comes out as U+FFFD, which the row with no-utf8 expects.
      const QString text = shown(decode(f.text));
      // The marks tell an empty quoted field, «», from an empty plain one, which shows only its
      // position.
      fields << (f.quoted ? QStringLiteral("«%1»").arg(text) : text) +
                    QStringLiteral("@%1:%2").arg(f.line).arg(f.column);
    }
    // The end column is one past the record's last character, counted on the line where the record
    // ends: 4 for a,b.
    records << fields.join(QStringLiteral(" | ")) + QStringLiteral(" ▸%1").arg(record.endColumn);
  }
}

} // namespace

class tst_CsvTokenizer : public QObject {
  Q_OBJECT
private slots:
  void records_data();
  void records();
  void faultStays();
  void sourceThatFails();
  void firstInvalidUtf8_data();
  void firstInvalidUtf8();
};

void tst_CsvTokenizer::records_data() {
  QTest::addColumn<QByteArray>("csv");
  QTest::addColumn<QString>("rules");
  QTest::addColumn<QString>("records");

  QTest::newRow("fields and records") << QByteArray("a,b\ncc,d\n") << ""
                                      << "a@1:1 | b@1:3 ▸4 ; cc@2:1 | d@2:4 ▸5";
  QTest::newRow("no final line end") << QByteArray("a\nb") << ""
                                     << "a@1:1 ▸2 ; b@2:1 ▸2";
  QTest::newRow("empty file") << QByteArray() << ""
                              << "";
  // Two bare line ends make two records, and the line end after a opens no fourth one. An empty
  // file, by contrast, has no record at all.
  QTest::newRow("empty lines are records of one empty field") << QByteArray("\n\na\n") << ""
                                                              << "@1:1 ▸1 ; @2:1 ▸1 ; a@3:1 ▸2";
  QTest::newRow("trailing comma") << QByteArray("a,\n") << ""
                                  << "a@1:1 | @1:3 ▸3";
  // Columns count the source, quotes included: the first field takes columns 1 to 6 and the comma
  // 7, so the second starts at 8 although the text before it is only three characters.
  QTest::newRow("doubled quotes") << QByteArray("\"a\"\"b\",\"\"\"\",\"\"\n") << ""
                                  << "«a\"b»@1:1 | «\"»@1:8 | «»@1:13 ▸15";
  QTest::newRow("a quote in the middle of a field is a character") << QByteArray("a\"b,c\"\n") << ""
                                                                   << "a\"b@1:1 | c\"@1:5 ▸7";
  // Once the quote has closed, the rest is plain text: the next quote is a character and the comma
  // at column 7 ends the field.
  QTest::newRow("text after a closing quote belongs to the field")
      << QByteArray("\"a\"b\"c,d\n") << ""
      << "«ab\"c»@1:1 | d@1:8 ▸9";
  // Line breaks inside quotes count as lines. The third line holds d, the quote and a comma, so e
  // stands at 3:4.
  QTest::newRow("commas and line breaks in quotes") << QByteArray("\"a,b\nc\r\nd\",e\nf") << ""
                                                    << "«a,b\\nc\\r\\nd»@1:1 | e@3:4 ▸5 ; f@4:1 ▸2";
  // The kanji takes one unit and the bus, beyond the BMP, two; the comma is then at 4 and x at 5.
  QTest::newRow("columns count UTF-16 units") << QByteArray("駅\xF0\x9F\x9A\x8C,x") << ""
                                              << "駅\xF0\x9F\x9A\x8C@1:1 | x@1:5 ▸6";
  QTest::newRow("CR LF") << QByteArray("a,b\r\nc\r\n") << ""
                         << "a@1:1 | b@1:3 ▸4 ; c@2:1 ▸2";
  QTest::newRow("lone CR ends a line") << QByteArray("a\rb\r\"c\rd\"\re") << ""
                                       << "a@1:1 ▸2 ; b@2:1 ▸2 ; «c\\rd»@3:1 ▸3 ; e@5:1 ▸2";
  // A CR kept as text takes a column, so the quote opens at 5. The CR that ends the input is not
  // kept in e.
  QTest::newRow("lone CR as text") << QByteArray("a\rb,\"c\rd\"\r\ne\r") << "cr-text"
                                   << "a\\rb@1:1 | «c\\rd»@1:5 ▸10 ; e@2:1 ▸2";
  // A dropped CR takes no column, so the quote opens at 4 here; the CR inside quotes is kept and
  // counted.
  QTest::newRow("lone CR dropped outside quotes")
      << QByteArray("a\rb,\"c\rd\"\r\ne\r") << "cr-dropped"
      << "ab@1:1 | «c\\rd»@1:4 ▸9 ; e@2:1 ▸2";
  QTest::newRow("byte order mark skipped") << QByteArray("\xEF\xBB\xBF"
                                                         "a,b")
                                           << ""
                                           << "a@1:1 | b@1:3 ▸4";
  // The mark before the hash must go first, or the hash would not stand at the line start and the
  // comment would become a record. Marks within the last line are text and take a column each.
  QTest::newRow("byte order marks at line starts skipped, others kept")
      << QByteArray("\xEF\xBB\xBF\xEF\xBB\xBF"
                    "a\n\xEF\xBB\xBF#c\nb,\xEF\xBB\xBF"
                    "c\xEF\xBB\xBF")
      << "comments"
      << "a@1:1 ▸2 ; b@3:1 | <BOM>c<BOM>@3:3 ▸6";
  QTest::newRow("comments skipped whole") << QByteArray("#x,\"y\n a\r\n#z") << "comments"
                                          << " a@2:1 ▸3";
  QTest::newRow("no comments: a quote in one opens a field") << QByteArray("#x,\"y\n a\n#z") << ""
                                                             << "open quote at 1:4 field 2";
  QTest::newRow("a hash inside quotes at a line start") << QByteArray("\"a\n#b\"") << "comments"
                                                        << "«a\\n#b»@1:1 ▸4";
  QTest::newRow("a comment ends at a lone CR") << QByteArray("#x\ra") << "comments"
                                               << "a@2:1 ▸2";
  // With the blank in front, the quote is an ordinary character, so the comma after a splits the
  // field.
  QTest::newRow("a quote only at the start of a field") << QByteArray(" \"a,b\" ,c") << ""
                                                        << " \"a@1:1 | b\" @1:5 | c@1:9 ▸10";
  // The blank before the quote is dropped, the one after the closing quote is kept, and the
  // field's column is still that of the leading blank. Blanks with no quote after them stay in the
  // text.
  QTest::newRow("a quote after blanks") << QByteArray(" \"a,b\" ,c\n \t x") << "blanks"
                                        << "«a,b »@1:1 | c@1:9 ▸10 ;  \t x@2:1 ▸5";
  // The fault points at the quote that was opened, not at the end of the input where it was
  // noticed.
  QTest::newRow("quote left open at the end") << QByteArray("a\nb,\"c\nd") << ""
                                              << "open quote at 2:3 field 2";
  QTest::newRow("quote left open at its line's end")
      << QByteArray("a,\"b\r\nc\"") << "single-line cr-text"
      << "open quote at 1:3 field 2";
  QTest::newRow("one line: a CR in quotes stays")
      << QByteArray("\"a\rb\"\n") << "single-line cr-text"
      << "«a\\rb»@1:1 ▸6";
  QTest::newRow("not UTF-8") << QByteArray("a,b\xFF") << ""
                             << "not UTF-8 at 1:4 field 2";
  QTest::newRow("not UTF-8 after a quoted line break") << QByteArray("\"a\nb\xFF\"") << ""
                                                       << "not UTF-8 at 2:2 field 1";
  // Comments are checked for UTF-8 too; field 0 says that the bad byte lies in no field.
  QTest::newRow("not UTF-8 in a comment") << QByteArray("#a\xFF\nb") << "comments"
                                          << "not UTF-8 at 1:3 field 0";
  // Both faults are present, and the one that comes first in the bytes is reported.
  QTest::newRow("not UTF-8 before a quote left open") << QByteArray("\xFF,\"a") << ""
                                                      << "not UTF-8 at 1:1 field 1";
  QTest::newRow("UTF-8 not checked") << QByteArray("a\xFF,b") << "no-utf8"
                                     << "a\xEF\xBF\xBD@1:1 | b@1:4 ▸5";
  QTest::newRow("overlong form") << QByteArray("\xC0\xAF") << ""
                                 << "not UTF-8 at 1:1 field 1";
  QTest::newRow("surrogate") << QByteArray("x\xED\xA0\x80") << ""
                             << "not UTF-8 at 1:2 field 1";
  QTest::newRow("past U+10FFFF") << QByteArray("\xF4\x90\x80\x80") << ""
                                 << "not UTF-8 at 1:1 field 1";
  // The position is that of the sequence's first byte, not the end where the missing byte was
  // noticed.
  QTest::newRow("sequence cut by the end") << QByteArray("駅\xE9\xA7") << ""
                                           << "not UTF-8 at 1:2 field 1";
  QTest::newRow("sequence cut by a comma") << QByteArray("\xE9\xA7,") << ""
                                           << "not UTF-8 at 1:1 field 1";
  // A record that is too long is reported with column 0. The quote is also left open here, but the
  // limit is passed before the end shows that.
  QTest::newRow("too long in doubled quotes") << QByteArray("\"\"\"\"\"\"\"\"\"\"\"") << "max=4"
                                              << "too long at 1:0 field 1";
  // Commas count towards the limit: the fifth goes past 4, and by then the sixth field has begun.
  QTest::newRow("too long in commas") << QByteArray("a\n,,,,,,") << "max=4"
                                      << "too long at 2:0 field 6";
  QTest::newRow("too long before a byte that is not UTF-8") << QByteArray("aaaaa\xFF") << "max=4"
                                                            << "too long at 1:0 field 1";
  QTest::newRow("record too long") << QByteArray("ab,cd\n\"abc\ndef\",e") << "max=5"
                                   << "too long at 2:0 field 1";
}

// The same records whether the bytes are held whole or come a byte at a
// time (a sequence, a CR LF and a doubled quote cut between two pieces).
void tst_CsvTokenizer::records() {
  QFETCH(QByteArray, csv);
  QFETCH(QString, rules);
  QFETCH(QString, records);
  CsvTokenizer whole(csv, rulesOf(rules));
  QCOMPARE(tokens(whole), records);
  qsizetype at = 0;
  CsvTokenizer bytewise(
      [&csv, &at](char *buffer, qint64 size) -> std::optional<qint64> {
        // Zero tells the tokenizer that the input has ended; a failed read is std::nullopt
        // instead, as in sourceThatFails.
        if (size < 1 || at >= csv.size())
          return 0;
        *buffer = csv[at++];
        return 1;
      },
      rulesOf(rules));
  QCOMPARE(tokens(bytewise), records);
}

// A fault is final: the second call gives the same one again instead of going on to the good line
// after it.
void tst_CsvTokenizer::faultStays() {
  CsvTokenizer t(QByteArray("a\n\xFF\nb\n"), CsvRules{});
  QCOMPARE(t.next().value(), true);
  for (int i = 0; i < 2; ++i) {
    const Expected<bool, CsvFault> got = t.next();
    QVERIFY(!got);
    QCOMPARE(got.error(), (CsvFault{CsvFault::Kind::NotUtf8, 2, 1, 1}));
  }
}

// A source that fails after some records: those read are good, then the
// fault, even in the middle of a record.
void tst_CsvTokenizer::sourceThatFails() {
  const QByteArray csv("a,b\nc,");
  bool given = false;
  CsvTokenizer t(
      [&](char *buffer, qint64 size) -> std::optional<qint64> {
        // The first call hands over all the bytes and the second fails, at a point where the
        // second record has only its first field and a comma.
        if (given)
          return std::nullopt;
        given = true;
        std::copy_n(csv.constData(), std::min<qint64>(size, csv.size()), buffer);
        return csv.size();
      },
      CsvRules{});
  QCOMPARE(t.next().value(), true);
  QCOMPARE(t.record().string(1), QStringLiteral("b"));
  // The half record is not given out as if the input had simply ended there.
  const Expected<bool, CsvFault> got = t.next();
  QVERIFY(!got);
  QCOMPARE(got.error().kind, CsvFault::Kind::SourceFailed);
}

// Offsets count bytes from 0 and point at the first byte of the bad sequence; -1 means that all of
// it is valid.
void tst_CsvTokenizer::firstInvalidUtf8_data() {
  QTest::addColumn<QByteArray>("bytes");
  QTest::addColumn<int>("offset");
  QTest::newRow("ASCII") << QByteArray("abc") << -1;
  QTest::newRow("kana, kanji and beyond the BMP") << QByteArray("かな駅\xF0\x9F\x9A\x8C") << -1;
  // Both are validly encoded characters, so a replacement character already in the input is no
  // fault.
  QTest::newRow("replacement character and U+FFFE") << QByteArray("\xEF\xBF\xBD\xEF\xBF\xBE") << -1;
  QTest::newRow("Shift_JIS") << QByteArray("a\x89\x77") << 1;
  QTest::newRow("lone continuation byte") << QByteArray("ab\x80") << 2;
  QTest::newRow("overlong slash") << QByteArray("\xC0\xAF") << 0;
  QTest::newRow("overlong three bytes") << QByteArray("x\xE0\x80\xAF") << 1;
  QTest::newRow("surrogate") << QByteArray("\xED\xA0\x80") << 0;
  // This is U+D7FF; the next code point, ED A0 80, is the first surrogate and is refused in the
  // row above.
  QTest::newRow("last before surrogates") << QByteArray("\xED\x9F\xBF") << -1;
  QTest::newRow("past U+10FFFF") << QByteArray("\xF4\x90\x80\x80") << 0;
  QTest::newRow("U+10FFFF") << QByteArray("\xF4\x8F\xBF\xBF") << -1;
  QTest::newRow("F5 lead") << QByteArray("\xF5\x80\x80\x80") << 0;
  // The kanji takes bytes 0 to 2, so the cut sequence begins at 3.
  QTest::newRow("cut at the end") << QByteArray("駅\xE9\xA7") << 3;
}

void tst_CsvTokenizer::firstInvalidUtf8() {
  QFETCH(QByteArray, bytes);
  QFETCH(int, offset);
  QCOMPARE(CsvUtf8::firstInvalid(bytes), qsizetype(offset));
}

QTEST_APPLESS_MAIN(tst_CsvTokenizer)
#include "tst_CsvTokenizer.moc"
