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

} // namespace SpeechAnalysis

} // namespace soratobi
