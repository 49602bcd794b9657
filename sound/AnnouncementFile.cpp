/*
 * Parses announcement bytes into records of a text and two flags. The lines are counted first to
 * size the list, then a reader takes three fields per record, treating commas and line ends alike
 * as delimiters. A record can therefore span lines, and the first error ends the read with the
 * earlier records kept.
 */
#include "sound/AnnouncementFile.h"

#include "common/Cp932.h"

#include <limits>
#include <optional>

namespace soratobi {

namespace {

bool isLineEnd(char c) { return c == '\r' || c == '\n'; }
bool isBlank(char c) { return c == ' ' || c == '\t'; }

// Reads fields one after another from the file's bytes.
class FieldReader {
public:
  explicit FieldReader(const QByteArray &bytes) : b_(bytes) {}

  bool atEnd() const { return pos_ >= b_.size(); }
  int32_t line() const { return line_; }

  // The next field's bytes, or nothing when the data has run out.
  std::optional<QByteArray> next() {
    while (!atEnd() && isBlank(b_[pos_]))
      ++pos_;
    if (atEnd())
      return std::nullopt;
    // A line end where a field should start gives an empty field and is consumed, so the reader
    // moves on.
    if (isLineEnd(b_[pos_])) {
      skipDelimiter();
      return QByteArray();
    }
    if (b_[pos_] == '"')
      return quoted();
    const qsizetype start = pos_;
    while (!atEnd() && b_[pos_] != ',' && !isLineEnd(b_[pos_]))
      ++pos_;
    QByteArray field = b_.mid(start, pos_ - start);
    skipDelimiter();
    return field;
  }

private:
  QByteArray quoted() {
    const qsizetype start = ++pos_;
    while (!atEnd() && b_[pos_] != '"' && !isLineEnd(b_[pos_]))
      ++pos_;
    QByteArray field = b_.mid(start, pos_ - start);
    // Text between the closing quote and the delimiter is dropped: "a,b" x,1 gives a,b and then 1.
    while (!atEnd() && b_[pos_] != ',' && !isLineEnd(b_[pos_]))
      ++pos_;
    skipDelimiter();
    return field;
  }

  void skipDelimiter() {
    if (atEnd())
      return;
    const char c = b_[pos_++];
    if (c == ',')
      return;
    ++line_;
    // Takes CR LF as one line end, so the line number rises once.
    if (c == '\r' && !atEnd() && b_[pos_] == '\n')
      ++pos_;
  }

  const QByteArray &b_;
  qsizetype pos_ = 0;
  int32_t line_ = 1;
};

enum class Number { Ok, Overflow };

// A decimal integer with an optional sign; anything else is 0.
Number parseFlag(const QByteArray &field, int16_t &out) {
  const QByteArray t = field.trimmed();
  out = 0;
  qsizetype i = 0;
  bool negative = false;
  if (i < t.size() && (t[i] == '+' || t[i] == '-'))
    negative = t[i++] == '-';
  if (i == t.size())
    return Number::Ok;
  // One stray character makes the whole field 0, so 12x gives 0 and not 12.
  for (qsizetype j = i; j < t.size(); ++j)
    if (t[j] < '0' || t[j] > '9')
      return Number::Ok;
  int64_t v = 0;
  for (; i < t.size(); ++i) {
    v = v * 10 + (t[i] - '0');
    // Allows 32768 so that -32768 can pass; without the sign, the later check refuses it. Stopping
    // here also keeps long digit strings from overflowing v.
    if (v > 32768)
      return Number::Overflow;
  }
  if (negative)
    v = -v;
  if (v > std::numeric_limits<int16_t>::max())
    return Number::Overflow;
  out = int16_t(v);
  return Number::Ok;
}

} // namespace

// A last line without a line end counts too, so "a\r\nb" has two lines.
int32_t AnnouncementFile::countLines(const QByteArray &bytes) {
  int32_t count = 0;
  qsizetype i = 0;
  const qsizetype n = bytes.size();
  while (i < n) {
    ++count;
    while (i < n && !isLineEnd(bytes[i]))
      ++i;
    if (i < n && bytes[i] == '\r' && i + 1 < n && bytes[i + 1] == '\n')
      ++i;
    if (i < n)
      ++i;
  }
  return count;
}

AnnouncementReadResult AnnouncementFile::read(const QByteArray &bytes) {
  AnnouncementReadResult r;
  r.lineCount = countLines(bytes);
  if (r.lineCount == 0) {
    r.error = QStringLiteral("the file has no lines");
    return r;
  }
  r.entries.resize(r.lineCount);

  FieldReader in(bytes);
  int32_t recordLine = 1;
  auto fail = [&](const QString &why) {
    r.error = why;
    r.errorLine = recordLine;
    return r;
  };
  while (!in.atEnd()) {
    // Taken before the fields are read, so an error names the line where the record began.
    recordLine = in.line();
    // Guards the index below: the single line a,1,2,b,1,2 holds two records, and the second is
    // refused.
    if (++r.recordsRead > r.lineCount)
      return fail(QStringLiteral("more records than lines"));
    AnnouncementEntry &e = r.entries[r.recordsRead - 1];
    const std::optional<QByteArray> text = in.next();
    if (!text)
      return fail(QStringLiteral("out of data"));
    e.text = Cp932::decode(*text);
    for (int16_t *flag : {&e.linkFlag, &e.soundFlag}) {
      const std::optional<QByteArray> field = in.next();
      if (!field)
        return fail(QStringLiteral("out of data"));
      if (parseFlag(*field, *flag) == Number::Overflow)
        return fail(QStringLiteral("number out of range"));
    }
  }
  r.ok = true;
  return r;
}

} // namespace soratobi
