#include "route/CsvTokenizer.h"

#include <algorithm>

namespace soratobi {

namespace {

constexpr qint64 ChunkBytes = 64 * 1024;

// The length of the UTF-8 sequence that lead begins, or 0 for a byte that
// begins none.
int sequenceLength(unsigned lead) {
  if (lead < 0x80)
    return 1;
  if (lead >= 0xC2 && lead <= 0xDF)
    return 2;
  if (lead >= 0xE0 && lead <= 0xEF)
    return 3;
  if (lead >= 0xF0 && lead <= 0xF4)
    return 4;
  return 0;
}

// Whether the n bytes at b (n = sequenceLength(b[0]) > 1) are one
// well-formed sequence: continuation bytes, no overlong form, no surrogate,
// nothing past U+10FFFF.
bool wellFormed(const unsigned char *b, int n) {
  unsigned lo = 0x80, hi = 0xBF; // the bounds of the second byte
  if (b[0] == 0xE0)
    lo = 0xA0;
  else if (b[0] == 0xED)
    hi = 0x9F;
  else if (b[0] == 0xF0)
    lo = 0x90;
  else if (b[0] == 0xF4)
    hi = 0x8F;
  if (b[1] < lo || b[1] > hi)
    return false;
  for (int k = 2; k < n; ++k) {
    if (b[k] < 0x80 || b[k] > 0xBF)
      return false;
  }
  return true;
}

} // namespace

QString csvField(const QString &text, const CsvRules &rules) {
  const bool needs = text.contains(QLatin1Char(',')) || text.contains(QLatin1Char('"')) ||
                     text.contains(QLatin1Char('\n')) || text.contains(QLatin1Char('\r')) ||
                     (rules.comments && text.startsWith(QLatin1Char('#'))) ||
                     text != text.trimmed();
  if (!needs)
    return text;
  QString f = text;
  f.replace(QLatin1String("\""), QLatin1String("\"\""));
  return QLatin1Char('"') + f + QLatin1Char('"');
}

namespace CsvUtf8 {

qsizetype firstInvalid(QByteArrayView bytes) {
  const auto *b = reinterpret_cast<const unsigned char *>(bytes.data());
  const qsizetype n = bytes.size();
  qsizetype i = 0;
  while (i < n) {
    if (b[i] < 0x80) {
      ++i;
      continue;
    }
    const int length = sequenceLength(b[i]);
    if (length == 0 || i + length > n || !wellFormed(b + i, length))
      return i;
    i += length;
  }
  return -1;
}

} // namespace CsvUtf8

CsvTokenizer::CsvTokenizer(QByteArray bytes, CsvRules rules)
    : rules_(rules), buffer_(std::move(bytes)), atEnd_(true) {}

CsvTokenizer::CsvTokenizer(Source source, CsvRules rules)
    : rules_(rules), source_(std::move(source)) {}

bool CsvTokenizer::fill(qsizetype wanted) {
  if (buffer_.size() - pos_ >= wanted)
    return true;
  if (atEnd_)
    return false;
  buffer_.remove(0, pos_);
  pos_ = 0;
  while (buffer_.size() < wanted && !atEnd_) {
    const qsizetype had = buffer_.size();
    buffer_.resize(had + ChunkBytes);
    const std::optional<qint64> got = source_(buffer_.data() + had, ChunkBytes);
    buffer_.resize(had + (got ? qsizetype(*got) : 0));
    if (!got)
      sourceFailed_ = true;
    if (!got || *got == 0)
      atEnd_ = true;
  }
  return buffer_.size() >= wanted;
}

int CsvTokenizer::peek(qsizetype ahead) {
  if (pos_ + ahead >= buffer_.size() && !fill(ahead + 1))
    return -1;
  return static_cast<unsigned char>(buffer_[pos_ + ahead]);
}

Expected<bool, CsvFault> CsvTokenizer::fail(CsvFault::Kind kind, int line, int column, int field) {
  fault_ = CsvFault{kind, line, column, field};
  return Unexpected{*fault_};
}

Expected<bool, CsvFault> CsvTokenizer::next() {
  CsvRecord &record = record_;
  if (fault_)
    return Unexpected{*fault_};
  using Kind = CsvFault::Kind;
  const CsvRules::LoneCr loneCr = rules_.loneCr;
  // The length of the line end at the next byte (LF, CR LF, or a CR that
  // ends a line by the rules), 0 for none.
  const auto lineEnd = [&](int c) -> int {
    if (c == '\n')
      return 1;
    if (c != '\r')
      return 0;
    const int after = peek(1);
    if (after == '\n')
      return 2;
    if (loneCr == CsvRules::LoneCr::EndsLine)
      return 1;
    if (loneCr == CsvRules::LoneCr::Text && after < 0)
      return 1;
    return 0;
  };
  const auto endLine = [&](int length) {
    pos_ += length;
    ++line_;
    column_ = 1;
  };

  qint64 recordBytes = 0; // of the record being read
  // Appends to text the run of ordinary bytes at the next byte, up to one
  // of the stop bytes (a comma, or a quote inside quotes, a CR, an LF) or the
  // end, checking UTF-8 and counting columns; nullopt when the run is good.
  const auto appendRun = [&](QByteArray &text, bool inQuotes,
                             int field) -> std::optional<Expected<bool, CsvFault>> {
    for (;;) {
      if (rules_.maxRecordBytes > 0 && recordBytes > rules_.maxRecordBytes)
        return fail(Kind::RecordTooLong, record.line, 0, field);
      if (pos_ >= buffer_.size() && !fill(1))
        return std::nullopt;
      const auto *b = reinterpret_cast<const unsigned char *>(buffer_.constData());
      const qsizetype size = buffer_.size();
      qsizetype end = pos_;
      int column = column_;
      bool needMore = false, tooLong = false;
      while (end < size) {
        const unsigned c = b[end];
        if (c == '\n' || c == '\r' || c == (inQuotes ? '"' : ','))
          break;
        const int length = c < 0x80 || !rules_.checkUtf8 ? 1 : sequenceLength(c);
        // The limit before the character, whatever piece it comes in.
        if (rules_.maxRecordBytes > 0 &&
            recordBytes + (end - pos_) + std::max(length, 1) > rules_.maxRecordBytes) {
          tooLong = true;
          break;
        }
        if (c < 0x80) {
          ++column;
          ++end;
          continue;
        }
        if (!rules_.checkUtf8) {
          column += int((c & 0xC0) != 0x80) + int(c >= 0xF0 && c <= 0xF4);
          ++end;
          continue;
        }
        if (length > 0 && end + length > size && !atEnd_) {
          needMore = true; // the sequence goes on in the next piece
          break;
        }
        if (length == 0 || end + length > size || !wellFormed(b + end, length))
          return fail(Kind::NotUtf8, line_, column, field);
        column += length == 4 ? 2 : 1;
        end += length;
      }
      text.append(buffer_.constData() + pos_, end - pos_);
      recordBytes += end - pos_;
      pos_ = end;
      column_ = column;
      if (tooLong)
        return fail(Kind::RecordTooLong, record.line, 0, field);
      if (needMore)
        fill(4);
      else if (end < size)
        return std::nullopt; // at a stop byte
      // Else the piece ended inside the run: it goes on in the next.
    }
  };

  for (;;) {
    // Byte order marks at the start of a line: in front of the file, or
    // where files were joined.
    while (peek(2) == 0xBF && buffer_[pos_] == '\xEF' && buffer_[pos_ + 1] == '\xBB')
      pos_ += 3;
    record.count = 0;
    recordBytes = 0;
    record.line = line_;
    record.endColumn = 0;
    int c = peek();
    if (c < 0) {
      if (sourceFailed_)
        return fail(Kind::SourceFailed, line_, column_, 0);
      return false;
    }
    if (rules_.comments && c == '#') {
      // The comment's bytes count for nothing but UTF-8.
      QByteArray ignored;
      for (;;) {
        if (auto f = appendRun(ignored, false, 0))
          return *f;
        ignored.clear();
        c = peek();
        if (c < 0)
          break;
        if (c == ',') {
          ++pos_;
          ++column_;
          continue;
        }
        if (const int length = lineEnd(c)) {
          endLine(length);
          break;
        }
        ++pos_; // a CR that ends no line
      }
      continue;
    }

    for (;;) {
      if (size_t(record.count) == record.fields.size())
        record.fields.emplace_back();
      CsvField &field = record.fields[size_t(record.count)];
      const int fieldNumber = int(record.count) + 1;
      field.text.resize(0);
      field.line = line_;
      field.column = column_;
      field.quoted = false;
      if (rules_.quoteAfterBlanks) {
        while ((c = peek()) == ' ' || c == '\t') {
          field.text += char(c);
          ++recordBytes;
          ++pos_;
          ++column_;
        }
      }
      c = peek();
      if (c == '"') {
        field.text.resize(0);
        field.quoted = true;
        const int quoteLine = line_, quoteColumn = column_;
        ++pos_;
        ++column_;
        for (;;) {
          if (auto f = appendRun(field.text, true, fieldNumber))
            return *f;
          c = peek();
          if (c < 0) {
            if (sourceFailed_)
              return fail(Kind::SourceFailed, line_, column_, fieldNumber);
            return fail(Kind::QuoteLeftOpen, quoteLine, quoteColumn, fieldNumber);
          }
          if (c == '"') {
            ++pos_;
            ++column_;
            if (peek() != '"')
              break;
            field.text += '"';
            ++recordBytes;
            ++pos_;
            ++column_;
            continue;
          }
          // A CR or an LF. A CR that ends no line stays in the field as
          // any other character.
          const int length = lineEnd(c);
          if (length == 0) {
            field.text += '\r';
            ++recordBytes;
            ++pos_;
            ++column_;
            continue;
          }
          if (!rules_.quotedLineBreaks)
            return fail(Kind::QuoteLeftOpen, quoteLine, quoteColumn, fieldNumber);
          field.text.append(buffer_.constData() + pos_, length);
          recordBytes += length;
          endLine(length);
        }
      }
      // The rest of the field, up to a comma or a line end.
      int length = 0;
      for (;;) {
        if (auto f = appendRun(field.text, false, fieldNumber))
          return *f;
        c = peek();
        if (c < 0 || c == ',')
          break;
        length = lineEnd(c);
        if (length > 0)
          break;
        // A CR that ends no line.
        ++pos_;
        if (loneCr == CsvRules::LoneCr::Text) {
          field.text += '\r';
          ++recordBytes;
          ++column_;
        }
      }
      ++record.count;
      if (c == ',') {
        ++recordBytes; // so that a line of commas has its limit too
        ++pos_;
        ++column_;
        continue;
      }
      record.endColumn = column_;
      if (length > 0)
        endLine(length);
      if (sourceFailed_)
        return fail(Kind::SourceFailed, line_, column_, fieldNumber);
      return true;
    }
  }
}

Expected<std::vector<CsvRecord>, CsvFault> CsvTokenizer::split(QByteArray bytes, CsvRules rules) {
  CsvTokenizer tokenizer(std::move(bytes), rules);
  std::vector<CsvRecord> records;
  for (;;) {
    const Expected<bool, CsvFault> got = tokenizer.next();
    if (!got)
      return Unexpected{got.error()};
    if (!*got)
      return records;
    const CsvRecord &record = tokenizer.record();
    records.push_back(CsvRecord{{record.fields.cbegin(), record.fields.cbegin() + record.size()},
                                record.size(),
                                record.line,
                                record.endColumn});
  }
}

} // namespace soratobi
