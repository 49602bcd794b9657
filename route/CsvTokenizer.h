#pragma once

#include "common/Expected.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

namespace soratobi {

// How a CSV file is cut into records and fields. The common ground is
// RFC 4180: fields separated by commas, a field in double quotes may hold
// commas and doubled quotes, a quote anywhere else is an ordinary character,
// and text after a closing quote belongs to the field. A record ends at an
// LF or a CR LF. A byte order mark at the start of a record is skipped (in
// front of the file, or where files were joined); one anywhere else is
// kept. What else the readers of the program differ in is here.
struct CsvRules {
  // What a CR that is not followed by an LF is.
  enum class LoneCr {
    EndsLine, // a line end of its own (old Mac files)
    Text,     // an ordinary character; at the very end of the file a line end
    Dropped,  // nothing, outside quotes; inside quotes it stays in the field
  };

  // A record whose first character is "#" is a comment: its line is skipped
  // whole.
  bool comments = false;
  // Spaces and tabs before an opening quote are dropped, so ` "a,b"` is the
  // field a,b; else a quote opens a field only as its first character.
  bool quoteAfterBlanks = false;
  // A quoted field may hold line breaks; else a line end inside quotes is a
  // quote left open.
  bool quotedLineBreaks = true;
  LoneCr loneCr = LoneCr::EndsLine;
  // Bytes that are not UTF-8 are a fault where they stand; else the fields
  // hold them as they are (CsvUtf8::firstInvalid finds them).
  bool checkUtf8 = true;
  // A record of more bytes than this (its quotes and line end not counted)
  // is a fault, found before more of it is kept; 0: no limit.
  qint64 maxRecordBytes = 0;
};

// One field: its bytes with the quotes undone, where it begins (1-based
// line, and column counted in UTF-16 units of its line) and whether it was
// quoted.
struct CsvField {
  QByteArray text;
  int line = 0;
  int column = 0;
  bool quoted = false;

  // The text; a byte order mark at its start is dropped, as
  // QString::fromUtf8() drops it.
  QString string() const { return QString::fromUtf8(text); }
};

// One record. Its fields are the first size() of fields; the tokenizer keeps
// the others from records before, so that reading a file of many rows
// allocates only for the first.
struct CsvRecord {
  std::vector<CsvField> fields;
  qsizetype count = 0;
  int line = 0;      // the line it begins on
  int endColumn = 0; // the column past its last character, on its last line

  qsizetype size() const { return count; }
  const CsvField &operator[](qsizetype i) const { return fields[size_t(i)]; }
  QString string(qsizetype i) const { return fields[size_t(i)].string(); }
  // A line with nothing on it (no quotes either).
  bool isEmptyLine() const { return count == 1 && !fields[0].quoted && fields[0].text.isEmpty(); }
  // A line of nothing but blanks, as QString::trimmed() sees them.
  bool isBlankLine() const {
    return count == 1 && !fields[0].quoted && fields[0].string().trimmed().isEmpty();
  }
};

// What stops a file from being cut into records: where it is (the line and
// column of the opening quote, the bad byte, or the record's beginning for a
// record too long) and the 1-based field of the record it falls in (0 in a
// comment).
struct CsvFault {
  enum class Kind {
    QuoteLeftOpen, // at the end of the file, or of its line without quotedLineBreaks
    NotUtf8,
    RecordTooLong,
    SourceFailed, // the source said so; its own error says why
  };
  Kind kind = Kind::QuoteLeftOpen;
  int line = 0;
  int column = 0;
  int field = 0;

  friend bool operator==(const CsvFault &, const CsvFault &) = default;
};

// A field written so that a file read by rules reads it back as it is:
// in double quotes (its quotes doubled) where it holds a comma, a quote or a
// line break, begins or ends with blanks, or, where rules has comments,
// begins with "#"; else as it is.
QString csvField(const QString &text, const CsvRules &rules);

namespace CsvUtf8 {
// The offset of the first byte that does not belong to a well-formed UTF-8
// sequence (an overlong form, a surrogate, past U+10FFFF, cut short), or -1.
qsizetype firstInvalid(QByteArrayView bytes);
} // namespace CsvUtf8

// Cuts CSV into records by the rules, one record at a time, from bytes held
// whole or read a piece at a time from a source (only the record being read
// stays in memory).
class CsvTokenizer {
public:
  // Fills buffer with up to size bytes and returns how many, 0 at the end;
  // nullopt when reading failed.
  using Source = std::function<std::optional<qint64>(char *buffer, qint64 size)>;

  CsvTokenizer(QByteArray bytes, CsvRules rules);
  CsvTokenizer(Source source, CsvRules rules);

  // Reads the next record: true when there is one (then record() is it),
  // false at the end of the file, or the fault that stops it (the same fault
  // again on every later call).
  Expected<bool, CsvFault> next();
  const CsvRecord &record() const { return record_; }

  // Every record of bytes (for files read whole), or the first fault.
  static Expected<std::vector<CsvRecord>, CsvFault> split(QByteArray bytes, CsvRules rules);

private:
  bool fill(qsizetype wanted);
  int peek(qsizetype ahead = 0);
  Expected<bool, CsvFault> fail(CsvFault::Kind kind, int line, int column, int field);

  CsvRules rules_;
  Source source_;
  QByteArray buffer_;
  qsizetype pos_ = 0;
  bool atEnd_ = false;
  bool sourceFailed_ = false;
  int line_ = 1;
  int column_ = 1;
  std::optional<CsvFault> fault_;
  CsvRecord record_;
};

} // namespace soratobi
