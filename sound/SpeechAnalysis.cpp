/*
 * Runs the speech engine on a text, reads the words out of its trace file and uses them to place
 * or derive dictionary readings. withReadings goes from text to analyse, which calls parseTrace,
 * then to spansOver, whose spans tell the dictionary where words begin and end. readingChange
 * works the other way, from analysed words and a corrected reading to a new dictionary entry. The
 * functions share no state; each analysis starts its own process and temporary folder.
 */
#include "sound/SpeechAnalysis.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>

namespace soratobi {

namespace SpeechAnalysis {

namespace {

// A trace line holds the surface and twelve fields after it (part of speech
// ×6, conjugation ×2, base form, reading, pronunciation, accent/morae, chain
// rule, chain flag); the surface itself may hold a comma.
constexpr int FieldsAfterSurface = 12;
// Counted from the end, because commas in the surface shift the positions from the front: of 13
// fields this is index 9, of 14 it is index 10.
constexpr int PronunciationFromEnd = 4;

bool isKana(QChar c) {
  return (c >= u'ァ' && c <= u'ヺ') || c == u'ー' || (c >= u'ぁ' && c <= u'ゖ');
}

} // namespace

QList<AnalysedWord> parseTrace(const QByteArray &trace) {
  QList<AnalysedWord> words;
  bool inBlock = false;
  for (QByteArray line : trace.split('\n')) {
    if (line.endsWith('\r'))
      line.chop(1);
    if (line.startsWith('[')) {
      // The next heading ends the block, so later sections are not taken for words.
      if (inBlock)
        break;
      inBlock = line == "[Text analysis result]";
      continue;
    }
    if (!inBlock || line.isEmpty())
      continue;
    const QStringList fields = QString::fromUtf8(line).split(u',');
    if (fields.size() < FieldsAfterSurface + 1)
      continue;
    AnalysedWord word;
    // Whatever precedes the fixed fields is the surface, with its own commas put back.
    word.surface = fields.mid(0, fields.size() - FieldsAfterSurface).join(u',');
    word.pronunciation = fields.at(fields.size() - PronunciationFromEnd);
    word.partOfSpeech = fields.at(fields.size() - FieldsAfterSurface);
    words << word;
  }
  return words;
}

// Walks the text once, taking characters for each word until their NFKC form is as long as the
// word's. For 1丁目 analysed as １ and 丁目 the spans are 0 to 1 and 1 to 3.
QList<WordSpan> spansOver(const QString &text, const QList<AnalysedWord> &words) {
  QList<WordSpan> spans;
  int pos = 0;
  for (const AnalysedWord &word : words) {
    const QString want = word.surface.normalized(QString::NormalizationForm_KC);
    while (pos < text.size() && text.at(pos).isSpace())
      ++pos;
    const int begin = pos;
    QString got;
    while (pos < text.size() && got.size() < want.size()) {
      // A surrogate pair goes whole.
      const int width = text.at(pos).isHighSurrogate() && pos + 1 < text.size() ? 2 : 1;
      got += text.mid(pos, width).normalized(QString::NormalizationForm_KC);
      pos += width;
    }
    // One mismatch drops all spans, as the later ones would be out of step. It also happens when a
    // character expands past a word's end, as ㈱ does to (株) if the engine splits it.
    if (got != want)
      return {};
    spans << WordSpan{begin, pos};
  }
  return spans;
}

QString pronunciation(const QList<AnalysedWord> &words) {
  QString out;
  for (const AnalysedWord &word : words)
    for (const QChar c : word.pronunciation)
      if (isKana(c))
        out += c;
  return out;
}

std::optional<QList<AnalysedWord>> analyse(const OpenJTalkVoice &voice, const QString &text,
                                           int timeoutMs) {
  const QString program = voice.programPath();
  if (program.isEmpty())
    return std::nullopt;
  // Holds both output files and removes them on every return; only the trace is read.
  QTemporaryDir dir;
  if (!dir.isValid())
    return std::nullopt;
  const QString wav = dir.filePath(QStringLiteral("analysis.wav"));
  const QString trace = dir.filePath(QStringLiteral("analysis.trace"));
  QStringList arguments = voice.arguments(SpeechSettings{}, wav);
  arguments << QStringLiteral("-ot") << trace;
  QElapsedTimer timer;
  timer.start();
  QProcess process;
  process.setStandardOutputFile(QProcess::nullDevice());
  process.setStandardErrorFile(QProcess::nullDevice());
  process.start(program, arguments);
  if (!process.waitForStarted(timeoutMs))
    return std::nullopt;
  process.write(OpenJTalkVoice::speakableText(text).toUtf8() + '\n');
  // End of input tells the engine that no more text follows.
  process.closeWriteChannel();
  // Starting and finishing share one time limit: if starting took 300 ms of 10000, 9700 remain.
  const int left = int(std::max<qint64>(0, timeoutMs - timer.elapsed()));
  const bool finished = process.waitForFinished(left);
  if (!finished) {
    process.kill();
    // Gives the killed process time to end before its QProcess object is destroyed.
    process.waitForFinished(1000);
    return std::nullopt;
  }
  if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
    return std::nullopt;
  QFile file(trace);
  if (!file.open(QIODevice::ReadOnly))
    return std::nullopt;
  return parseTrace(file.readAll());
}

QString withReadings(const OpenJTalkVoice &voice, const ReadingDictionary &dictionary,
                     const QString &text) {
  const auto &entries = dictionary.entries();
  // A plain text search first, so that a text without any written form does not cost an engine
  // run.
  const bool any = std::any_of(entries.cbegin(), entries.cend(),
                               [&text](const ReadingEntry &e) { return text.contains(e.written); });
  if (!any)
    return text;
  // The spans are offsets into spoken, so the dictionary must be applied to that string and not to
  // text.
  const QString spoken = OpenJTalkVoice::speakableText(text);
  const std::optional<QList<AnalysedWord>> words = analyse(voice, spoken);
  return dictionary.apply(spoken, words ? spansOver(spoken, *words) : QList<WordSpan>{});
}

// Strips the words whose kana match at both ends, then widens over nouns. With 母 said ハハ, 恋 said
// コイ and the new reading ボコイ, the end match first sets 恋 aside; as both are nouns it is taken
// back, giving 母恋 with ボコイ.
std::optional<ReadingEntry> readingChange(const QList<AnalysedWord> &words,
                                          const QString &newReading) {
  const std::optional<QString> wanted = ReadingDictionary::toKatakana(newReading);
  if (!wanted)
    return std::nullopt;
  // Each word's kana.
  QStringList said;
  for (const AnalysedWord &w : words)
    said << pronunciation({w});
  if (said.join(QString()) == *wanted)
    return std::nullopt;
  int first = 0;
  int head = 0;
  while (first < said.size() && QStringView(*wanted).mid(head).startsWith(said[first])) {
    head += int(said[first].size());
    ++first;
  }
  int last = int(said.size());
  int tail = 0;
  // Only what the head has not taken is compared, so the same kana cannot count for both ends.
  while (last > first &&
         QStringView(*wanted).left(wanted->size() - tail).mid(head).endsWith(said[last - 1])) {
    tail += int(said[last - 1].size());
    --last;
  }
  // Marks said as nothing at either end of the change stay out of it.
  while (first < last && said[first].isEmpty())
    ++first;
  while (last > first && said[last - 1].isEmpty())
    --last;
  // Also guards the noun test below, which needs first and last - 1 to be valid indices.
  if (first >= last)
    return std::nullopt;
  // The whole run of nouns the change lies in.
  const auto noun = [&words](int i) { return words[i].partOfSpeech == QStringLiteral("名詞"); };
  // Each word taken back returns its kana to the middle, keeping head and tail in step with first
  // and last.
  while (first > 0 && noun(first - 1) && noun(first)) {
    --first;
    head -= int(said[first].size());
  }
  while (last < said.size() && noun(last) && noun(last - 1)) {
    tail -= int(said[last].size());
    ++last;
  }
  const QString reading = wanted->mid(head, wanted->size() - head - tail);
  // Reached when the new reading merely leaves words out; there is then nothing to say for them.
  if (reading.isEmpty())
    return std::nullopt;
  ReadingEntry entry;
  for (int i = first; i < last; ++i)
    entry.written += words[i].surface;
  entry.written = entry.written.normalized(QString::NormalizationForm_KC);
  entry.reading = reading;
  return entry;
}

} // namespace SpeechAnalysis

} // namespace soratobi
