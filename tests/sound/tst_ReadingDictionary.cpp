/*
 * Checks how names get their readings: CSV text is parsed into a ReadingDictionary, whose entries
 * replace written forms in a text, held back by the word spans that SpeechAnalysis finds in the
 * engine's trace. The way back is covered too, from a corrected reading of a whole sentence to a
 * new dictionary entry. Nearly everything works on fixed strings and a stored trace; only the last
 * test runs Open JTalk, and it is skipped where that isn't installed.
 */
#include "sound/OpenJTalkVoice.h"
#include "sound/ReadingDictionary.h"
#include "sound/SpeechAnalysis.h"

#include <QTemporaryDir>
#include <QTest>

using namespace soratobi;

namespace {

// For CSV that has to be valid. QVERIFY can't be used in a function that returns a value, so a
// parse error ends the whole run through qFatal.
ReadingDictionary dictionaryOf(const char *csv) {
  auto d = ReadingDictionary::parse(QByteArray(csv), QStringLiteral("readings.csv"));
  if (!d)
    qFatal("%s", qPrintable(d.error().text()));
  return *d;
}

// What the engine's analysis gives for 東町田と東町駅前、母恋 (Debian's
// naist-jdic), as its trace file writes it.
const char TraceFixture[] = "[Text analysis result]\n"
                            "東,名詞,一般,*,*,*,*,東,ヒガシ,ヒガシ,3/3,C2,-1\n"
                            "町田,名詞,固有名詞,地域,一般,*,*,町田,マチダ,マチダ,0/3,C1,1\n"
                            "と,助詞,並立助詞,*,*,*,*,と,ト,ト,0/1,形容詞%F1/動詞%F1,1\n"
                            "東町,名詞,固有名詞,地域,一般,*,*,東町,ヒガシマチ,ヒガシマチ,8/5,C1,0\n"
                            "駅前,名詞,一般,*,*,*,*,駅前,エキマエ,エキマエ,3/4,C1,1\n"
                            "、,記号,読点,*,*,*,*,、,、,、,0/0,*,0\n"
                            "母,名詞,一般,*,*,*,*,母,ハハ,ハハ,2/2,C3,0\n"
                            "恋,名詞,一般,*,*,*,*,恋,コイ,コイ,1/2,C3,1\n"
                            "\n"
                            "[Output label]\n"
                            "0 3100000 xx^xx-sil+h=i/A:xx\n";

} // namespace

class tst_ReadingDictionary : public QObject {
  Q_OBJECT
private slots:
  // One file with the permitted oddities: a byte order mark, CRLF, a blank line, a quoted comma
  // and a missing accent. Hiragana readings are stored as katakana, and an empty accent stays
  // distinct from accent 0.
  void readsEntries() {
    const ReadingDictionary d = dictionaryOf("\xEF\xBB\xBFwritten,reading,accent\r\n"
                                             "東町,ひがしちょう,0\r\n"
                                             "\r\n"
                                             "\"母恋, 駅\",ボコイエキ,\r\n");
    QCOMPARE(d.entries().size(), 2);
    QCOMPARE(d.entries()[0],
             (ReadingEntry{QStringLiteral("東町"), QStringLiteral("ヒガシチョウ"), 0}));
    QCOMPARE(d.entries()[1], (ReadingEntry{QStringLiteral("母恋, 駅"), QStringLiteral("ボコイエキ"),
                                           std::nullopt}));
    // Written back and read again, the same.
    QCOMPARE(dictionaryOf(d.serialize().constData()).entries(), d.entries());
  }

  // Lines and columns count from 1, and columns count characters, not bytes. In 東町,ひがし,3 the
  // reading starts at column 4 and the third value at 8.
  void refusesBadLines_data() {
    QTest::addColumn<QByteArray>("csv");
    QTest::addColumn<int>("line");
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("says");
    QTest::newRow("no header") << QByteArray("東町,ひがしまち\n") << 1 << 1 << "見出し";
    QTest::newRow("empty reading")
        << QByteArray("written,reading\n東町,\n") << 2 << 4 << "読みが空";
    QTest::newRow("not kana") << QByteArray("written,reading\n東町,Higashi\n") << 2 << 4
                              << "ひらがなかカタカナ";
    QTest::newRow("kanji reading")
        << QByteArray("written,reading\n東町,東まち\n") << 2 << 4 << "ひらがなかカタカナ";
    QTest::newRow("empty written")
        << QByteArray("written,reading\n,ひがし\n") << 2 << 1 << "表記が空";
    // The header names two columns, so a third value is refused even though it would do as an
    // accent.
    QTest::newRow("too many values")
        << QByteArray("written,reading\n東町,ひがし,3\n") << 2 << 8 << "見出しより多く";
    // ひがし has three morae, so 4 lies past its end.
    QTest::newRow("accent past the morae")
        << QByteArray("written,reading,accent\n東町,ひがし,4\n") << 2 << 8 << "アクセント";
    QTest::newRow("accent not a number")
        << QByteArray("written,reading,accent\n東町,ひがし,x\n") << 2 << 8 << "アクセント";
    QTest::newRow("twice") << QByteArray("written,reading\n東町,ひがし\n東町,あずま\n") << 3 << 1
                           << "2 行目にも";
    // The byte 0xFF can't occur in UTF-8. It follows 東町,ひ, four characters, so the error is at
    // column 5.
    QTest::newRow("bad UTF-8") << QByteArray("written,reading\n東町,ひ\xFF\n") << 2 << 5 << "UTF-8";
    // A replacement character in the file is text like any other.
    QTest::newRow("bad UTF-8 after U+FFFD")
        << QByteArray("written,reading\n東\xEF\xBF\xBD町,ひ\xFF\n") << 2 << 6 << "UTF-8";
    // The quote swallows the rest of the file, yet the error names the place where it was opened.
    QTest::newRow("open quote") << QByteArray("written,reading\n\"東町,ひがし\n") << 2 << 1
                                << "引用符";
  }
  void refusesBadLines() {
    QFETCH(QByteArray, csv);
    QFETCH(int, line);
    QFETCH(int, column);
    QFETCH(QString, says);
    const auto d = ReadingDictionary::parse(csv, QStringLiteral("readings.csv"));
    QVERIFY(!d);
    QCOMPARE(d.error().line, line);
    QCOMPARE(d.error().column, column);
    QVERIFY2(d.error().text().contains(says), qPrintable(d.error().text()));
    // The message begins with the file name given to parse, followed by the line.
    QVERIFY(d.error().text().startsWith(QStringLiteral("readings.csv %1行目").arg(line)));
  }

  // A WordSpan is a start and an end in characters, the end not included: {1, 3} covers the second
  // and third. An empty list sets no word limits.
  void appliesLongestFirstAndNotInsideWords_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QList<WordSpan>>("words");
    QTest::addColumn<QString>("spoken");
    const QList<WordSpan> none;
    QTest::newRow("one name") << "次は東町です" << none << "次はヒガシチョウです";
    // 東町 is an entry as well, but taking it first would leave 一丁目 unread.
    QTest::newRow("longest first") << "東町一丁目" << none << "ヒガシマチイッチョウメ";
    QTest::newRow("two names") << "母恋と東町" << none << "ボコイとヒガシチョウ";
    QTest::newRow("hiragana reading given as katakana") << "御崎" << none << "ミサキ";
    // 東町田 is analysed as 東 + 町田: 東町 would cut into 町田.
    QTest::newRow("inside a longer word")
        << "東町田" << QList<WordSpan>{{0, 1}, {1, 3}} << "東町田";
    // 東町 over the words 東 + 町: a name made of two words is read.
    QTest::newRow("over two words")
        << "東町駅" << QList<WordSpan>{{0, 1}, {1, 2}, {2, 3}} << "ヒガシチョウ駅";
    // Overlapping forms: the longer one at the earlier place wins.
    QTest::newRow("overlapping") << "母恋東町" << none << "ボコイヒガシチョウ";
  }
  void appliesLongestFirstAndNotInsideWords() {
    QFETCH(QString, text);
    QFETCH(QList<WordSpan>, words);
    QFETCH(QString, spoken);
    // 恋東 is here for the overlapping row. In 母恋東町 it would match at 1, but 母恋 at 0 has already
    // used up 恋, and 東町 follows at 2.
    const ReadingDictionary d = dictionaryOf("written,reading\n"
                                             "東町,ひがしちょう\n"
                                             "東町一丁目,ヒガシマチイッチョウメ\n"
                                             "母恋,ぼこい\n"
                                             "恋東,コイヒガシ\n"
                                             "御崎,みさき\n");
    QCOMPARE(d.apply(text, words), spoken);
  }

  // On a clash the dictionary passed to overlay wins: 東町 changes from アズママチ to ヒガシチョウ. 御崎 is only
  // in the user's dictionary and keeps its reading.
  void theRoutesEntryWins() {
    ReadingDictionary user = dictionaryOf("written,reading\n東町,あずままち\n御崎,おんざき\n");
    user.overlay(dictionaryOf("written,reading\n東町,ひがしちょう\n"));
    QCOMPARE(user.apply(QStringLiteral("東町と御崎")), QStringLiteral("ヒガシチョウとオンザキ"));
  }

  // Two spellings count as the same when they sound alike. ウ lengthens the o sound in トウ and キョウ,
  // and イ the e sound in セイ, but after an a sound ウ is heard as itself, so カウ differs from カー.
  void comparesAsHeard_data() {
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<bool>("same");
    QTest::newRow("u as long vowel") << "トウキョウ"
                                     << "トーキョー" << true;
    QTest::newRow("hiragana") << "とうきょう"
                              << "トーキョー" << true;
    QTest::newRow("ei") << "センセイ"
                        << "センセー" << true;
    QTest::newRow("different") << "ハハコイ"
                               << "ボコイ" << false;
    QTest::newRow("u after a") << "カウ"
                               << "カー" << false;
  }
  void comparesAsHeard() {
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(bool, same);
    QCOMPARE(ReadingDictionary::asHeard(a) == ReadingDictionary::asHeard(b), same);
  }

  void readsTheEnginesAnalysis() {
    const QList<AnalysedWord> words = SpeechAnalysis::parseTrace(QByteArray(TraceFixture));
    // One word for each line of the text analysis, the comma included; headings and the label
    // section add none.
    QCOMPARE(words.size(), 8);
    QCOMPARE(words[3], (AnalysedWord{QStringLiteral("東町"), QStringLiteral("ヒガシマチ"),
                                     QStringLiteral("名詞")}));
    // The comma is a word of the analysis but has no sound, so it is left out.
    QCOMPARE(SpeechAnalysis::pronunciation(words),
             QStringLiteral("ヒガシマチダトヒガシマチエキマエハハコイ"));
    const QString text = QStringLiteral("東町田と東町駅前、母恋");
    // The words are laid end to end over the text: 東 at 0 to 1, 町田 at 1 to 3, and so on up to 恋 at
    // 10 to 11.
    const QList<WordSpan> spans = SpeechAnalysis::spansOver(text, words);
    QCOMPARE(spans.size(), 8);
    QCOMPARE(spans[1], (WordSpan{1, 3}));
    QCOMPARE(spans[7], (WordSpan{10, 11}));
    // Widened digits lie over the digits of the text; other text does not.
    QCOMPARE(SpeechAnalysis::spansOver(QStringLiteral("1丁目"),
                                       {{QStringLiteral("１"), QStringLiteral("イッ"), {}},
                                        {QStringLiteral("丁目"), QStringLiteral("チョーメ"), {}}}),
             (QList<WordSpan>{{0, 1}, {1, 3}}));
    // Words that don't fit the text give no spans at all, not a partial list.
    QVERIFY(SpeechAnalysis::spansOver(QStringLiteral("西町"), words).isEmpty());
  }

  // The changed part is widened to the whole run of nouns around it. A new reading for 東町 brings
  // in 駅前, while the particle と before it and the comma after it end the run. An empty written
  // form marks a row that must give no entry.
  void aChangedReadingBecomesAnEntry_data() {
    QTest::addColumn<QString>("reading");
    QTest::addColumn<QString>("written");
    QTest::addColumn<QString>("entryReading");
    // 東町田と東町駅前、母恋 as the engine says it:
    // ヒガシ|マチダ|ト|ヒガシマチ|エキマエ|、|ハハ|コイ
    QTest::newRow("a run of nouns") << "ヒガシマチダトヒガシチョウエキマエハハコイ"
                                    << "東町駅前"
                                    << "ヒガシチョウエキマエ";
    // Both words of 母恋 change, and the hiragana typed here comes back as katakana.
    QTest::newRow("two words") << "ヒガシマチダトヒガシマチエキマエぼこい"
                               << "母恋"
                               << "ボコイ";
    QTest::newRow("the first word") << "アズママチダトヒガシマチエキマエハハコイ"
                                    << "東町田"
                                    << "アズママチダ";
    QTest::newRow("unchanged") << "ヒガシマチダトヒガシマチエキマエハハコイ"
                               << ""
                               << "";
    // A reading that isn't kana is turned down without an entry, like an unchanged one.
    QTest::newRow("not kana") << "higashi"
                              << ""
                              << "";
  }
  void aChangedReadingBecomesAnEntry() {
    QFETCH(QString, reading);
    QFETCH(QString, written);
    QFETCH(QString, entryReading);
    const auto entry = SpeechAnalysis::readingChange(
        SpeechAnalysis::parseTrace(QByteArray(TraceFixture)), reading);
    if (written.isEmpty()) {
      QVERIFY(!entry);
      return;
    }
    QVERIFY(entry);
    QCOMPARE(entry->written, written);
    QCOMPARE(entry->reading, entryReading);
  }

  // The engine itself: a name it misreads is said right with the dictionary.
  void theEngineSaysTheDictionarysReading() {
    const OpenJTalkVoice voice;
    if (!voice.installed())
      QSKIP("Open JTalk with its dictionary and voice is not installed");
    const QString text = QStringLiteral("次は母恋です");
    const auto before = SpeechAnalysis::analyse(voice, text);
    QVERIFY(before);
    // Makes sure that the engine does misread the name by itself; otherwise the check after the
    // dictionary would prove nothing.
    QVERIFY(SpeechAnalysis::pronunciation(*before).contains(QStringLiteral("ハハコイ")));
    // The entry for 町 is there for the last check of this test.
    const ReadingDictionary d = dictionaryOf("written,reading\n母恋,ぼこい\n町,ちょう\n");
    const QString spoken = SpeechAnalysis::withReadings(voice, d, text);
    QCOMPARE(spoken, QStringLiteral("次はボコイです"));
    const auto after = SpeechAnalysis::analyse(voice, spoken);
    QVERIFY(after);
    // The particle は is spoken ワ, hence ツギワ. Both sides go through asHeard, so a different
    // spelling of a long vowel doesn't count.
    QCOMPARE(ReadingDictionary::asHeard(SpeechAnalysis::pronunciation(*after)),
             ReadingDictionary::asHeard(QStringLiteral("ツギワボコイデス")));
    // 町 alone is in the dictionary, but not inside the engine's word 町田.
    QCOMPARE(SpeechAnalysis::withReadings(voice, d, QStringLiteral("町田")),
             QStringLiteral("町田"));
  }
};

// Nothing here needs a window, so the program runs without a GUI application object.
QTEST_GUILESS_MAIN(tst_ReadingDictionary)
#include "tst_ReadingDictionary.moc"
