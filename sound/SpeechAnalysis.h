#pragma once

#include "sound/OpenJTalkVoice.h"
#include "sound/ReadingDictionary.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

namespace soratobi {

// One word of the speech engine's text analysis: as written in the text the
// engine was given (after its own normalisation, e.g. full-width digits) and
// how it says it, in katakana (the pronunciation field: 1丁目 gives
// イッチョーメ over two words).
struct AnalysedWord {
  QString surface;
  QString pronunciation;
  // The part of speech, as the dictionary names it: 名詞, 助詞, 記号 ...
  QString partOfSpeech;

  friend bool operator==(const AnalysedWord &, const AnalysedWord &) = default;
};

// Open JTalk's text analysis: what its trace file (-ot) says of a text, the
// words laid over the text they came from, and the pronunciation of the
// whole.
namespace SpeechAnalysis {

// The words of the "[Text analysis result]" block of a trace file.
QList<AnalysedWord> parseTrace(const QByteArray &trace);

// The spans of text that the words cover (compared after Unicode NFKC, as
// the engine widens digits and letters; spaces between words skipped). Empty
// when the words do not lie over the text.
QList<WordSpan> spansOver(const QString &text, const QList<AnalysedWord> &words);

// The words' pronunciations joined, kana only ("、" and other marks left out).
QString pronunciation(const QList<AnalysedWord> &words);

// Runs the engine on text (as the speech would be given it) and returns its
// analysis; nullopt when the engine is missing or fails.
std::optional<QList<AnalysedWord>> analyse(const OpenJTalkVoice &voice, const QString &text,
                                           int timeoutMs = 10000);

// The text as it is to be spoken: the dictionary applied over the engine's
// word spans of text (analysed only when some written form occurs in it).
QString withReadings(const OpenJTalkVoice &voice, const ReadingDictionary &dictionary,
                     const QString &text);

// The dictionary entry that makes the engine say newReading where it says
// the words' pronunciation: the words at the start and the end whose
// pronunciations newReading keeps are left out, the words between become the
// entry's written form (their surfaces) and the part of newReading between
// becomes its reading. A change inside a run of nouns takes the whole run (a
// name is not cut: 母恋 said ボコイ is one entry, not 母 said ボ). nullopt when newReading is not
// kana, says the same as the words, or changes nothing that lies over whole words.
std::optional<ReadingEntry> readingChange(const QList<AnalysedWord> &words,
                                          const QString &newReading);

} // namespace SpeechAnalysis

} // namespace soratobi
