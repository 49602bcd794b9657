#include "gtfs/CsvReader.h"
#include "gtfs/GtfsText.h"

#include <algorithm>

namespace soratobi {

namespace {

constexpr qint64 ChunkBytes = 64 * 1024;

// The offset of the first byte that does not belong to a well-formed UTF-8
// sequence, or -1.
qsizetype firstNonUtf8(QByteArrayView bytes) {
  const auto *b = reinterpret_cast<const unsigned char *>(bytes.data());
  const qsizetype n = bytes.size();
  qsizetype i = 0;
  while (i < n) {
    const unsigned c = b[i];
    if (c < 0x80) {
      ++i;
      continue;
    }
    int more = 0;
    unsigned lo = 0x80, hi = 0xBF; // the bounds of the second byte
    if (c >= 0xC2 && c <= 0xDF) {
      more = 1;
    } else if (c >= 0xE0 && c <= 0xEF) {
      more = 2;
      if (c == 0xE0)
        lo = 0xA0; // no overlong forms
      else if (c == 0xED)
        hi = 0x9F; // no surrogates
    } else if (c >= 0xF0 && c <= 0xF4) {
      more = 3;
      if (c == 0xF0)
        lo = 0x90;
      else if (c == 0xF4)
        hi = 0x8F; // nothing past U+10FFFF
    } else {
      return i;
    }
    if (i + more >= n)
      return i;
    if (b[i + 1] < lo || b[i + 1] > hi)
      return i;
    for (int k = 2; k <= more; ++k) {
      if (b[i + k] < 0x80 || b[i + k] > 0xBF)
        return i;
    }
    i += more + 1;
  }
  return -1;
}

// The line breaks (LF, CR LF or a lone CR) before offset.
int breaksBefore(QByteArrayView bytes, qsizetype offset) {
  int breaks = 0;
  for (qsizetype i = 0; i < offset; ++i) {
    if (bytes[i] == '\n' || (bytes[i] == '\r' && (i + 1 >= bytes.size() || bytes[i + 1] != '\n')))
      ++breaks;
  }
  return breaks;
}

bool isEmptyValue(const QByteArray &bytes) { return QString::fromUtf8(bytes).trimmed().isEmpty(); }

} // namespace

CsvReader::CsvReader(QString fileName, ByteSource source, QStringList columns)
    : fileName_(std::move(fileName)), source_(std::move(source)), wanted_(std::move(columns)) {}

Expected<int, GtfsError> CsvReader::requireColumn(const QString &name) const {
  const int c = column(name);
  if (c < 0)
    return Unexpected{
        GtfsError::at(fileName_, 1, name, GtfsText::tr("a required column is missing"))};
  return c;
}

Expected<void, GtfsError> CsvReader::refill() {
  buffer_.resize(ChunkBytes);
  Expected<qint64, GtfsError> got = source_(buffer_.data(), ChunkBytes);
  if (!got)
    return Unexpected{got.error()};
  buffer_.resize(qsizetype(*got));
  pos_ = 0;
  if (*got == 0)
    atEnd_ = true;
  if (firstChunk_) {
    firstChunk_ = false;
    if (buffer_.startsWith("\xEF\xBB\xBF"))
      pos_ = 3;
  }
  return {};
}

int CsvReader::peek() {
  while (pos_ >= buffer_.size()) {
    if (atEnd_ || readError_.isSet())
      return -1;
    const Expected<void, GtfsError> r = refill();
    if (!r) {
      readError_ = r.error();
      return -1;
    }
  }
  return static_cast<unsigned char>(buffer_[pos_]);
}

Expected<bool, GtfsError> CsvReader::readRecord(Record &record) {
  record.count = 0;
  record.line = line_;
  record.blank = true;
  if (peek() < 0)
    return readError_.isSet() ? Expected<bool, GtfsError>(Unexpected{readError_}) : false;
  qint64 size = 0;
  const auto tooLong = [&] {
    return Unexpected{
        GtfsError::at(fileName_, record.line, {},
                      GtfsText::tr("a line is longer than %1 MiB (is a closing quote missing?)")
                          .arg(MaxRecordBytes / (1024 * 1024)))};
  };
  for (;;) {
    if (record.count == record.fields.size()) {
      record.fields.emplace_back();
      record.lines.push_back(0);
    }
    QByteArray &field = record.fields[record.count];
    field.resize(0);
    int fieldLine = line_;
    int c;
    // Blanks before an opening quote belong to no value.
    while ((c = peek()) == ' ' || c == '\t') {
      field += char(c);
      advance();
    }
    if (c == '"') {
      field.resize(0);
      record.blank = false;
      fieldLine = line_;
      advance();
      for (;;) {
        c = peek();
        if (c < 0) {
          if (readError_.isSet())
            return Unexpected{readError_};
          return Unexpected{GtfsError::at(fileName_, fieldLine, {},
                                          GtfsText::tr("a quoted field is not closed"))};
        }
        advance();
        if (c == '"') {
          if (peek() == '"') {
            field += '"';
            advance();
            continue;
          }
          break;
        }
        if (c == '\n' || (c == '\r' && peek() != '\n'))
          ++line_;
        field += char(c);
        if (++size > MaxRecordBytes)
          return tooLong();
      }
    }
    // The rest up to a comma or a line end, taken a run of the buffer at a
    // time; text after a closing quote is kept, as most writers mean it.
    while ((c = peek()) >= 0 && c != ',' && c != '\n' && c != '\r') {
      qsizetype end = pos_;
      while (end < buffer_.size() && buffer_[end] != ',' && buffer_[end] != '\n' &&
             buffer_[end] != '\r')
        ++end;
      field.append(buffer_.constData() + pos_, end - pos_);
      size += end - pos_;
      pos_ = end;
      record.blank = false;
      if (size > MaxRecordBytes)
        return tooLong();
    }
    if (!field.isEmpty())
      record.blank = false;
    record.lines[record.count++] = fieldLine;
    if (c == ',') {
      record.blank = false;
      advance();
      continue;
    }
    break;
  }
  const int c = peek();
  if (c == '\r') {
    advance();
    if (peek() == '\n')
      advance();
    ++line_;
  } else if (c == '\n') {
    advance();
    ++line_;
  }
  if (readError_.isSet())
    return Unexpected{readError_};
  return true;
}

Expected<void, GtfsError> CsvReader::checkField(const QByteArray &bytes, int fieldLine,
                                                const QString &column) const {
  // Most values are ASCII without a NUL: nothing more to check.
  if (std::all_of(bytes.cbegin(), bytes.cend(), [](char c) { return c > 0; }))
    return {};
  const qsizetype bad = firstNonUtf8(bytes);
  if (bad >= 0)
    return Unexpected{GtfsError::at(fileName_, fieldLine + breaksBefore(bytes, bad), column,
                                    GtfsText::tr("a character cannot be read as UTF-8 (save a file "
                                                 "written in Shift_JIS or the like as UTF-8)"))};
  const qsizetype nul = bytes.indexOf('\0');
  if (nul >= 0)
    return Unexpected{GtfsError::at(fileName_, fieldLine + breaksBefore(bytes, nul), column,
                                    GtfsText::tr("there is a NUL character (0x00)"))};
  return {};
}

Expected<void, GtfsError> CsvReader::start() {
  started_ = true;
  for (;;) {
    Expected<bool, GtfsError> got = readRecord(record_);
    if (!got)
      return Unexpected{got.error()};
    if (!*got)
      return {};
    for (size_t i = 0; i < record_.count; ++i) {
      Expected<void, GtfsError> ok = checkField(record_.fields[i], record_.lines[i], {});
      if (!ok)
        return ok;
    }
    QStringList names;
    for (size_t i = 0; i < record_.count; ++i)
      names << QString::fromUtf8(record_.fields[i]).trimmed();
    if (std::all_of(names.cbegin(), names.cend(), [](const QString &n) { return n.isEmpty(); }))
      continue;
    names_ = names;
    for (const QString &name : names_) {
      const bool wanted = wanted_.isEmpty() || wanted_.contains(name);
      if (!wanted || (!wanted_.isEmpty() && columns_.contains(name))) {
        keep_.push_back(-1); // a column not asked for, or one named again
        continue;
      }
      keep_.push_back(int(header_.size()));
      if (!columns_.contains(name))
        columns_.insert(name, int(header_.size()));
      header_ << name;
    }
    fields_.resize(size_t(header_.size()));
    return {};
  }
}

Expected<bool, GtfsError> CsvReader::next() {
  if (!started_) {
    const Expected<void, GtfsError> s = start();
    if (!s)
      return Unexpected{s.error()};
  }
  if (names_.isEmpty())
    return false;
  for (;;) {
    Expected<bool, GtfsError> got = readRecord(record_);
    if (!got || !*got)
      return got;
    const size_t n = record_.count;
    for (size_t i = 0; i < n; ++i) {
      Expected<void, GtfsError> ok =
          checkField(record_.fields[i], record_.lines[i],
                     i < size_t(names_.size()) ? names_[qsizetype(i)] : QString());
      if (!ok)
        return Unexpected{ok.error()};
    }
    if (record_.blank)
      continue;
    bool empty = true;
    for (size_t i = 0; i < fields_.size(); ++i)
      fields_[i].clear();
    for (size_t i = 0; i < std::min(n, keep_.size()); ++i) {
      if (keep_[i] < 0)
        continue;
      QString &value = fields_[size_t(keep_[i])];
      value = QString::fromUtf8(record_.fields[i]).trimmed();
      empty = empty && value.isEmpty();
    }
    // A record of empty values (a spreadsheet's leftover row) counts as a
    // blank line.
    if (empty &&
        std::all_of(record_.fields.cbegin(), record_.fields.cbegin() + qsizetype(n), isEmptyValue))
      continue;
    for (size_t i = keep_.size(); i < n; ++i) {
      if (!isEmptyValue(record_.fields[i]))
        return Unexpected{
            GtfsError::at(fileName_, record_.line, {},
                          GtfsText::tr("the header has %1 columns but this line has %2 values (the "
                                       "number of columns does not match the header)")
                              .arg(names_.size())
                              .arg(n))};
    }
    rowLine_ = record_.line;
    return true;
  }
}

} // namespace soratobi
