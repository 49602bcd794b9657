/*
 * Reads, merges and writes a list of written forms with their kana readings, and puts those
 * readings into a text. parse checks the CSV strictly and stops at the first fault, giving its
 * line and column; load adds the file handling around it. overlay and mergeForImport both go
 * through set, which replaces an entry of the same written form instead of adding a second.
 * Readings from a file or an import pass through toKatakana first, and the accent check counts
 * morae on that form. apply then replaces forms in a text within the word boundaries it is given.
 */
#include "sound/ReadingDictionary.h"

#include "route/CsvTokenizer.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QStandardPaths>

#include <algorithm>

namespace soratobi {

namespace {

constexpr char16_t LongVowel = u'ー';

// These characters lie 0x60 below their katakana in Unicode (ぁ is U+3041, ァ is U+30A1), which
// toKatakana relies on.
bool isHiragana(QChar c) { return (c >= u'ぁ' && c <= u'ゖ') || c == u'ゝ' || c == u'ゞ'; }
bool isKatakana(QChar c) {
  return (c >= u'ァ' && c <= u'ヺ') || c == LongVowel || c == u'ヽ' || c == u'ヾ';
}
// ッ is not in the list, so morae counts it as a mora of its own.
bool isSmallKana(QChar c) {
  static const QString small = QStringLiteral("ャュョァィゥェォヮ");
  return small.contains(c);
}

// The vowel a katakana ends on: one of "aiueo", or 0 for ン, ッ and the rest.
char vowelOf(QChar c) {
  // The order of the rows must match the letters in vowels below. Small kana are listed too, so キョ
  // ends on o.
  static const QString rows[5] = {
      QStringLiteral("アカサタナハマヤラワガザダバパァャヮヵ"),
      QStringLiteral("イキシチニヒミリギジヂビピィヰ"),
      QStringLiteral("ウクスツヌフムユルグズヅブプゥュヴ"),
      QStringLiteral("エケセテネヘメレゲゼデベペェヶヱ"),
      QStringLiteral("オコソトノホモヨロヲゴゾドボポォョ"),
  };
  static const char vowels[] = "aiueo";
  for (int i = 0; i < 5; ++i)
    if (rows[i].contains(c))
      return vowels[i];
  return 0;
}

// The file's rules, for reading and writing alike: one entry a line (a
// quoted field does not go on to the next line), and a CR is a line end only
// before an LF (or at the end of the file).
constexpr CsvRules Rules{.quotedLineBreaks = false, .loneCr = CsvRules::LoneCr::Text};

const QString HeaderWritten = QStringLiteral("written");
const QString HeaderReading = QStringLiteral("reading");
const QString HeaderAccent = QStringLiteral("accent");

} // namespace

QString DictionaryError::text() const {
  if (line <= 0)
    return file.isEmpty() ? message : file + QStringLiteral(": ") + message;
  QString where = file + u' ' + QString::number(line) + QStringLiteral("行目");
  if (column > 0)
    where += u' ' + QString::number(column) + QStringLiteral("列");
  return where + QStringLiteral(": ") + message;
}

QString ReadingDictionary::fileName() { return QStringLiteral("readings.csv"); }

QString ReadingDictionary::userFile() {
  return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
         QStringLiteral("/soratobi/") + fileName();
}

Expected<ReadingDictionary, DictionaryError> ReadingDictionary::parse(const QByteArray &bytes,
                                                                      const QString &name) {
  const auto fail = [&name](int line, int column, const QString &message) {
    return Unexpected{DictionaryError{name, line, column, message}};
  };
  QByteArray data = bytes;
  // A byte order mark would otherwise become part of the first header cell, which would then not
  // match.
  if (data.startsWith("\xEF\xBB\xBF"))
    data.remove(0, 3);
  CsvTokenizer tokenizer(data, Rules);
  // A reference to the tokenizer's own record, so it shows the new line after each next().
  const CsvRecord &record = tokenizer.record();
  ReadingDictionary dictionary;
  QHash<QString, int> lineOf;
  bool haveHeader = false;
  bool haveAccent = false;
  for (;;) {
    const Expected<bool, CsvFault> got = tokenizer.next();
    if (!got) {
      const CsvFault &f = got.error();
      return fail(f.line, f.column,
                  f.kind == CsvFault::Kind::NotUtf8
                      ? QStringLiteral("UTF-8 として読めない文字があります")
                      : QStringLiteral("引用符が閉じていません"));
    }
    if (!*got)
      break;
    const int lineNo = record.line;
    if (record.isBlankLine())
      continue;
    QStringList values;
    for (qsizetype i = 0; i < record.size(); ++i)
      values << record.string(i);
    if (!haveHeader) {
      const QStringList &h = values;
      const bool two =
          h.size() == 2 && h[0].trimmed() == HeaderWritten && h[1].trimmed() == HeaderReading;
      const bool three = h.size() == 3 && h[0].trimmed() == HeaderWritten &&
                         h[1].trimmed() == HeaderReading && h[2].trimmed() == HeaderAccent;
      if (!two && !three)
        return fail(lineNo, 1,
                    QStringLiteral("1 行目は見出し \"written,reading\" または "
                                   "\"written,reading,accent\" でなければなりません"));
      haveHeader = true;
      haveAccent = three;
      continue;
    }
    // Short rows get past this check: values.value gives an empty string beyond the end, so a
    // missing accent reads as none, while a missing reading is refused below.
    const int columns = haveAccent ? 3 : 2;
    if (values.size() > columns)
      return fail(lineNo, record[columns].column,
                  QStringLiteral("見出しより多くの値があります (%1 個、見出しは %2 個)")
                      .arg(values.size())
                      .arg(columns));
    ReadingEntry entry;
    entry.written = values.value(0).trimmed();
    if (entry.written.isEmpty())
      return fail(lineNo, 1, QStringLiteral("表記が空です"));
    const QString reading = values.value(1).trimmed();
    const int readingColumn = values.size() > 1 ? record[1].column : record.endColumn;
    if (reading.isEmpty())
      return fail(lineNo, readingColumn, QStringLiteral("読みが空です (%1)").arg(entry.written));
    const std::optional<QString> kana = toKatakana(reading);
    if (!kana)
      return fail(lineNo, readingColumn,
                  QStringLiteral("読みはひらがなかカタカナで書きます (%1)").arg(reading));
    entry.reading = *kana;
    const QString accent = values.value(2).trimmed();
    if (!accent.isEmpty()) {
      bool ok = false;
      const int value = accent.toInt(&ok);
      // Counted on the katakana form: トウキョウ has 4 morae (ト, ウ, キョ, ウ), so 0 to 4 are taken and 5
      // is refused.
      const int count = morae(entry.reading);
      if (!ok || value < 0 || value > count)
        return fail(lineNo, record[2].column,
                    QStringLiteral("アクセントは 0 から %1 (読みの拍数) の数です (%2)")
                        .arg(count)
                        .arg(accent));
      entry.accent = value;
    }
    // Within one file a repeated written form is an error, not an override; lineOf holds the line
    // of the first one for the message.
    if (const auto seen = lineOf.constFind(entry.written); seen != lineOf.cend())
      return fail(lineNo, 1,
                  QStringLiteral("表記 %1 は %2 行目にもあります").arg(entry.written).arg(*seen));
    lineOf.insert(entry.written, lineNo);
    dictionary.entries_ << entry;
  }
  if (!haveHeader && !data.trimmed().isEmpty())
    return fail(1, 1, QStringLiteral("見出しの行がありません"));
  return dictionary;
}

Expected<ReadingDictionary, DictionaryError> ReadingDictionary::load(const QString &path) {
  // A dictionary is a few thousand names at most.
  constexpr qint64 Limit = 16 * 1024 * 1024;
  const QFileInfo info(path);
  const QString name = info.fileName();
  if (!info.exists())
    return ReadingDictionary{};
  if (!info.isFile())
    return Unexpected{DictionaryError{path, 0, 0, QStringLiteral("通常のファイルではありません")}};
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly))
    return Unexpected{DictionaryError{path, 0, 0, QStringLiteral("開けません")}};
  // One byte past the limit is enough to tell that the file is too big without reading the rest;
  // exactly 16 MiB still passes.
  const QByteArray bytes = file.read(Limit + 1);
  if (bytes.size() > Limit)
    return Unexpected{DictionaryError{path, 0, 0, QStringLiteral("大きすぎます (16 MiB まで)")}};
  return parse(bytes, path);
}

void ReadingDictionary::overlay(const ReadingDictionary &over) {
  for (const ReadingEntry &entry : over.entries_)
    set(entry);
}

void ReadingDictionary::set(const ReadingEntry &entry) {
  // Replaced in place, so the entry keeps its position and serialize its order.
  for (ReadingEntry &mine : entries_) {
    if (mine.written == entry.written) {
      mine = entry;
      return;
    }
  }
  entries_ << entry;
}

void ReadingDictionary::remove(const QString &written) {
  entries_.removeIf([&written](const ReadingEntry &e) { return e.written == written; });
}

std::optional<ReadingEntry> ReadingDictionary::find(const QString &written) const {
  for (const ReadingEntry &entry : entries_)
    if (entry.written == written)
      return entry;
  return std::nullopt;
}

QString ReadingDictionary::apply(const QString &text, const QList<WordSpan> &words) const {
  if (entries_.isEmpty() || text.isEmpty())
    return text;
  // The entries by their first character, longest first.
  QHash<QChar, QList<const ReadingEntry *>> byFirst;
  // front() needs a non-empty written form; parse refuses empty ones and mergeForImport skips
  // them.
  for (const ReadingEntry &entry : entries_)
    byFirst[entry.written.front()] << &entry;
  for (auto &list : byFirst)
    std::stable_sort(list.begin(), list.end(), [](const ReadingEntry *a, const ReadingEntry *b) {
      return a->written.size() > b->written.size();
    });
  // The positions that fall inside a word of the analysis.
  QList<bool> inside(text.size() + 1, false);
  for (const WordSpan &w : words)
    for (int p = std::max(0, w.begin + 1); p < std::min<int>(w.end, int(text.size()) + 1); ++p)
      inside[p] = true;

  QString out;
  out.reserve(text.size() * 2);
  int i = 0;
  while (i < text.size()) {
    const ReadingEntry *match = nullptr;
    if (!inside[i]) {
      for (const ReadingEntry *entry : byFirst.value(text.at(i))) {
        const int end = i + int(entry->written.size());
        // The length is tested first, as it keeps inside[end] in range. With the list sorted
        // longest first, the first hit is the longest form that fits.
        if (end <= text.size() && !inside[end] &&
            QStringView(text).mid(i, entry->written.size()) == entry->written) {
          match = entry;
          break;
        }
      }
    }
    if (match) {
      // The reading goes only to out, and i steps over the source text, so a reading is never
      // itself searched for written forms.
      out += match->reading;
      i += int(match->written.size());
    } else {
      out += text.at(i);
      ++i;
    }
  }
  return out;
}

Expected<QByteArray, QString>
ReadingDictionary::mergeForImport(const QByteArray &file,
                                  const QList<std::pair<QString, QString>> &readings) {
  ReadingDictionary dictionary;
  if (!file.isEmpty()) {
    Expected<ReadingDictionary, DictionaryError> parsed = parse(file, fileName());
    if (!parsed)
      return Unexpected{parsed.error().text()};
    dictionary = std::move(*parsed);
  }
  for (const auto &[written, reading] : readings) {
    const std::optional<QString> kana = toKatakana(reading);
    // A katakana name that is its own reading would only replace itself, so it gets no entry.
    if (written.isEmpty() || !kana || *kana == written)
      continue;
    // An accent given for the same reading stays with it.
    const std::optional<ReadingEntry> before = dictionary.find(written);
    // If 東町 is stored as ヒガシマチ with accent 3, importing ひがしまち keeps the 3. A different reading
    // drops it, since the number counts morae of the old one.
    dictionary.set(ReadingEntry{
        written, *kana, before && before->reading == *kana ? before->accent : std::nullopt});
  }
  return dictionary.serialize();
}

QByteArray ReadingDictionary::serialize() const {
  // One entry with an accent is enough to bring in the third column; the entries without one then
  // get an empty last field, which parse reads as no accent.
  const bool withAccent = std::any_of(entries_.cbegin(), entries_.cend(),
                                      [](const ReadingEntry &e) { return e.accent.has_value(); });
  QString out = HeaderWritten + u',' + HeaderReading;
  if (withAccent)
    out += u',' + HeaderAccent;
  out += u'\n';
  for (const ReadingEntry &entry : entries_) {
    out += csvField(entry.written, Rules) + u',' + csvField(entry.reading, Rules);
    if (withAccent)
      out += u',' + (entry.accent ? QString::number(*entry.accent) : QString());
    out += u'\n';
  }
  return out.toUtf8();
}

// One character outside the kana, even a space, voids the whole result, so no half-converted
// reading is stored.
std::optional<QString> ReadingDictionary::toKatakana(const QString &kana) {
  if (kana.isEmpty())
    return std::nullopt;
  QString out;
  out.reserve(kana.size());
  for (const QChar c : kana) {
    if (isHiragana(c))
      out += QChar(c.unicode() + 0x60);
    else if (isKatakana(c))
      out += c;
    else
      return std::nullopt;
  }
  return out;
}

// In トウキョウ, ト sets last to 'o', so ウ becomes ー; キ sets 'i', then ョ sets 'o', so the next ウ becomes
// ー too, giving トーキョー. In the same way ケイ gives ケー. Text that is not all kana is gone through as
// it stands.
QString ReadingDictionary::asHeard(const QString &katakana) {
  const QString kana = toKatakana(katakana).value_or(katakana);
  QString out;
  out.reserve(kana.size());
  char last = 0;
  for (const QChar c : kana) {
    const bool longU = c == u'ウ' && (last == 'u' || last == 'o');
    const bool longO = c == u'オ' && last == 'o';
    const bool longI = c == u'イ' && last == 'e';
    if (longU || longO || longI || c == LongVowel) {
      out += QChar(LongVowel);
      // The vowel goes on.
      continue;
    }
    out += c;
    // ン and ッ clear last, so a ウ, オ or イ right after them stays as written.
    if (const char v = vowelOf(c))
      last = v;
    else
      last = 0;
  }
  return out;
}

int ReadingDictionary::morae(const QString &katakana) {
  int count = 0;
  // ー counts as one, so トーキョー has 4 morae, just as トウキョウ has.
  for (const QChar c : katakana)
    if (!isSmallKana(c))
      ++count;
  return count;
}

} // namespace soratobi
