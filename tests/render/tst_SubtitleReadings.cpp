// The readings a subtitle gives after the names in an announcement's text:
// from the dictionaries the speech applies, else the route's side file; the
// longest name at each place, each name once, none for a name in kana.
#include "render/SubtitleReadings.h"

#include <QTest>

using namespace soratobi;

namespace {

// Route "7": its fare file's names, its side file's readings (entry 5's
// name written otherwise in the side file), and the speech's dictionary.
SubtitleReadings routeReadings() {
  // Entry numbers below count from 1 and this list from 0, so entry 1's reading belongs to 駅 and
  // entry 6's to 市民病院. 駅 also stands inside ＪＲ駅北口, which lets a row tell the longest match from a
  // shorter one.
  const QStringList names{QStringLiteral("駅"),
                          QStringLiteral("ＪＲ駅北口"),
                          QStringLiteral("バスセンター（東口）"),
                          QStringLiteral("ニュータウン"),
                          QStringLiteral("東町"),
                          QStringLiteral("市民病院")};
  RouteExtras extras;
  auto reading = [&](int entry, const char *kana, const char *sideName = "") {
    extras.stops[entry].names.reading = QString::fromUtf8(kana);
    extras.stops[entry].name = QString::fromUtf8(sideName);
  };
  reading(1, "えき");
  reading(2, "じぇいあーるえききたぐち");
  reading(3, "ばすせんたー（ひがしぐち）");
  reading(4, "にゅーたうん");
  reading(5, "あずままち");
  reading(6, "しみんびょういんまえ", "市民病院前");
  ReadingDictionary dictionary;
  // Contradicts the あずままち given above for the same stop, so the result shows which source won.
  // Being in katakana, it must also pass through the hiragana conversion.
  dictionary.set({QStringLiteral("東町"), QStringLiteral("ヒガシチョウ"), 0});
  dictionary.set({QStringLiteral("県立図書館"), QStringLiteral("ケンリツトショカン"), {}});
  return SubtitleReadings::of(names, extras, dictionary);
}

} // namespace

class tst_SubtitleReadings : public QObject {
  Q_OBJECT
private slots:
  void annotated_data();
  void annotated();
  void hiragana_data();
  void hiragana();
};

void tst_SubtitleReadings::annotated_data() {
  QTest::addColumn<QString>("text");
  QTest::addColumn<QString>("expected");
  QTest::newRow("a stop's reading after its name") << "次は、駅です。"
                                                   << "次は、駅（えき）です。";
  QTest::newRow("the longest name, not one inside it")
      << "次は、ＪＲ駅北口です。"
      << "次は、ＪＲ駅北口（じぇいあーるえききたぐち）です。";
  QTest::newRow("each name once")
      << "次は、駅です。駅でお降りの方は、ＪＲ線にお乗り換えです。駅"
      << "次は、駅（えき）です。駅でお降りの方は、ＪＲ線にお乗り換えです。駅";
  // The reading's own parentheses would nest inside the added pair, so the opening one becomes a
  // space and the closing one is dropped: ばすせんたー（ひがしぐち） gives ばすせんたー ひがしぐち.
  QTest::newRow("a name with parentheses of its own")
      << "次は、バスセンター（東口）です。"
      << "次は、バスセンター（東口）（ばすせんたー ひがしぐち）です。";
  // The side file does hold にゅーたうん for this stop, so it is the kana name, not a lacking reading,
  // that keeps the text as it is.
  QTest::newRow("a name in kana alone gets none") << "次は、ニュータウンです。"
                                                  << "次は、ニュータウンです。";
  QTest::newRow("the dictionary's reading over the side file's, in hiragana")
      << "次は、東町です。"
      << "次は、東町（ひがしちょう）です。";
  QTest::newRow("a dictionary's name that is no stop")
      << "県立図書館へお越しの方は、こちらです。"
      << "県立図書館（けんりつとしょかん）へお越しの方は、こちらです。";
  // 市民病院 from the fare file matches at the same place; taking that shorter name would put the
  // reading in front of 前.
  QTest::newRow("the side file's own name of the stop")
      << "次は、市民病院前です。"
      << "次は、市民病院前（しみんびょういんまえ）です。";
  // Annotating regardless would give 駅（えき）（えき）.
  QTest::newRow("a reading the text gives itself") << "次は、駅（えき）です。"
                                                   << "次は、駅（えき）です。";
  QTest::newRow("two names, each its own") << "東町、駅の順に停まります。"
                                           << "東町（ひがしちょう）、駅（えき）の順に停まります。";
  QTest::newRow("no names") << "発車します。ご注意ください。"
                            << "発車します。ご注意ください。";
  QTest::newRow("empty") << ""
                         << "";
}

// The readings are built anew for each row, so a name annotated in one row cannot count as already
// used in the next.
void tst_SubtitleReadings::annotated() {
  QFETCH(QString, text);
  QFETCH(QString, expected);
  QCOMPARE(routeReadings().annotated(text), expected);
}

void tst_SubtitleReadings::hiragana_data() {
  QTest::addColumn<QString>("kana");
  QTest::addColumn<QString>("expected");
  QTest::newRow("katakana with a long vowel") << "トーキョー"
                                              << "とーきょー";
  // Katakana lie 0x60 above their hiragana in Unicode, up to these last ones: ヴ U+30F4 becomes ゔ
  // U+3094 and ヶ U+30F6 becomes ゖ U+3096. The long vowel mark ー has no such partner and stays.
  QTest::newRow("small kana, ヴ and ヶ") << "ヴァケーションヶ"
                                         << "ゔぁけーしょんゖ";
  QTest::newRow("hiragana stays") << "えきまえ"
                                  << "えきまえ";
  QTest::newRow("what is not kana stays") << "JR 3丁目"
                                          << "JR 3丁目";
}

void tst_SubtitleReadings::hiragana() {
  QFETCH(QString, kana);
  QFETCH(QString, expected);
  QCOMPARE(SubtitleReadings::hiragana(kana), expected);
}

QTEST_APPLESS_MAIN(tst_SubtitleReadings)
#include "tst_SubtitleReadings.moc"
