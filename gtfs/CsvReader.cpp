/*
 * Turns a stream of CSV bytes into trimmed rows under a header. The tokenizer pulls bytes through
 * a wrapped source and cuts records, readRecord() turns its faults into feed errors, and
 * checkField() tests each value's bytes before it becomes a string. start() must run before any
 * row, and next() calls it if the caller has not; it builds the map from file columns to kept
 * columns that next() uses to fill the current row. That row is overwritten by the following
 * next(), so callers must copy what they keep.
 */
#include "gtfs/CsvReader.h"
#include "gtfs/GtfsText.h"

#include <algorithm>

namespace soratobi {

namespace {

// A feed's rules: a quote may follow blanks, a lone CR ends a line, and
// UTF-8 is checked value by value, where the column is known.
CsvRules feedRules() {
  return CsvRules{
      .quoteAfterBlanks = true, .checkUtf8 = false, .maxRecordBytes = CsvReader::MaxRecordBytes};
}

// The line breaks (LF, CR LF or a lone CR) before offset.
int breaksBefore(QByteArrayView bytes, qsizetype offset) {
  int breaks = 0;
  for (qsizetype i = 0; i < offset; ++i) {
    // A CR LF pair counts once, at its LF: in "a\r\nb" with offset 3 the CR is passed over and the
    // result is 1.
    if (bytes[i] == '\n' || (bytes[i] == '\r' && (i + 1 >= bytes.size() || bytes[i + 1] != '\n')))
      ++breaks;
  }
  return breaks;
}

bool isEmptyValue(const CsvField &field) { return field.string().trimmed().isEmpty(); }

} // namespace

// The tokenizer's source captures a copy of readError_, so that member must stay declared ahead of
// tokenizer_ to be built first.
CsvReader::CsvReader(QString fileName, ByteSource source, QStringList columns)
    : fileName_(std::move(fileName)), readError_(std::make_shared<GtfsError>()),
      tokenizer_(
          [source = std::move(source), error = readError_](char *buffer,
                                                           qint64 size) -> std::optional<qint64> {
            Expected<qint64, GtfsError> got = source(buffer, size);
            // The tokenizer only learns that the source failed; the reason waits in the shared
            // error until readRecord() meets SourceFailed.
            if (!got) {
              *error = got.error();
              return std::nullopt;
            }
            return *got;
          },
          feedRules()),
      wanted_(std::move(columns)) {}

// Columns are known only after start(); before that every name counts as missing.
Expected<int, GtfsError> CsvReader::requireColumn(const QString &name) const {
  const int c = column(name);
  if (c < 0)
    return Unexpected{
        GtfsError::at(fileName_, 1, name, GtfsText::tr("a required column is missing"))};
  return c;
}

Expected<bool, GtfsError> CsvReader::readRecord() {
  const Expected<bool, CsvFault> got = tokenizer_.next();
  if (got)
    return *got;
  const CsvFault &f = got.error();
  switch (f.kind) {
  case CsvFault::Kind::SourceFailed: return Unexpected{*readError_};
  case CsvFault::Kind::RecordTooLong:
    return Unexpected{
        GtfsError::at(fileName_, f.line, {},
                      GtfsText::tr("a line is longer than %1 MiB (is a closing quote missing?)")
                          .arg(MaxRecordBytes / (1024 * 1024)))};
  case CsvFault::Kind::NotUtf8: // not asked for: checkField() names the column
  case CsvFault::Kind::QuoteLeftOpen: break;
  }
  return Unexpected{
      GtfsError::at(fileName_, f.line, {}, GtfsText::tr("a quoted field is not closed"))};
}

Expected<void, GtfsError> CsvReader::checkField(const QByteArray &bytes, int fieldLine,
                                                const QString &column) const {
  // Most values are ASCII without a NUL: nothing more to check.
  if (std::all_of(bytes.cbegin(), bytes.cend(), [](char c) { return c > 0; }))
    return {};
  const qsizetype bad = CsvUtf8::firstInvalid(bytes);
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
  // Set before reading, so next() does not take a later record for the header if this fails.
  started_ = true;
  // A reference to the tokenizer's own record, whose contents change with each readRecord() below.
  const CsvRecord &record = tokenizer_.record();
  for (;;) {
    Expected<bool, GtfsError> got = readRecord();
    if (!got)
      return Unexpected{got.error()};
    if (!*got)
      return {};
    for (qsizetype i = 0; i < record.size(); ++i) {
      Expected<void, GtfsError> ok = checkField(record[i].text, record[i].line, {});
      if (!ok)
        return ok;
    }
    QStringList names;
    for (qsizetype i = 0; i < record.size(); ++i)
      names << record.string(i).trimmed();
    // Blank records ahead of the header are passed over.
    if (std::all_of(names.cbegin(), names.cend(), [](const QString &n) { return n.isEmpty(); }))
      continue;
    names_ = names;
    for (const QString &name : names_) {
      const bool wanted = wanted_.isEmpty() || wanted_.contains(name);
      // With "a,b,a" and only a wanted, keep_ becomes 0, -1, -1. With no list given it becomes 0,
      // 1, 2, and column("a") still finds the first.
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
  // No header was found, so there are no rows.
  if (names_.isEmpty())
    return false;
  const CsvRecord &record = tokenizer_.record();
  for (;;) {
    Expected<bool, GtfsError> got = readRecord();
    if (!got || !*got)
      return got;
    const size_t n = size_t(record.size());
    // Every value is checked, even in columns that are not kept, so bad bytes there still stop the
    // read. Values beyond the header have no column name to report.
    for (size_t i = 0; i < n; ++i) {
      Expected<void, GtfsError> ok =
          checkField(record.fields[i].text, record.fields[i].line,
                     i < size_t(names_.size()) ? names_[qsizetype(i)] : QString());
      if (!ok)
        return Unexpected{ok.error()};
    }
    bool empty = true;
    // Clearing first makes a short record's missing values read as empty instead of keeping the
    // previous row's.
    for (size_t i = 0; i < fields_.size(); ++i)
      fields_[i].clear();
    for (size_t i = 0; i < std::min(n, keep_.size()); ++i) {
      if (keep_[i] < 0)
        continue;
      QString &value = fields_[size_t(keep_[i])];
      value = record.string(qsizetype(i)).trimmed();
      // This covers kept columns only, so the whole record is tested below: a row whose only value
      // is in an unkept column is still returned.
      empty = empty && value.isEmpty();
    }
    // A record of empty values (a spreadsheet's leftover row) counts as a
    // blank line.
    if (empty &&
        std::all_of(record.fields.cbegin(), record.fields.cbegin() + qsizetype(n), isEmptyValue))
      continue;
    // Surplus empty values pass: under three columns "1,2,3,," is a row, while "1,2,3,,x" is
    // refused as having 5 values.
    for (size_t i = keep_.size(); i < n; ++i) {
      if (!isEmptyValue(record.fields[i]))
        return Unexpected{
            GtfsError::at(fileName_, record.line, {},
                          GtfsText::tr("the header has %1 columns but this line has %2 values (the "
                                       "number of columns does not match the header)")
                              .arg(names_.size())
                              .arg(n))};
    }
    // Set only for a row that is returned, so errorAt() names that row's first line.
    rowLine_ = record.line;
    return true;
  }
}

} // namespace soratobi
