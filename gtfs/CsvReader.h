#pragma once

#include "common/Expected.h"
#include "gtfs/GtfsError.h"
#include "route/CsvTokenizer.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

namespace soratobi {

// Where a reader's bytes come from: fills buffer with up to size bytes and
// returns how many; 0 at the end.
using ByteSource = std::function<Expected<qint64, GtfsError>(char *buffer, qint64 size)>;

// One CSV file of a feed, read row by row as RFC 4180 from a stream of
// bytes, so that only what the caller keeps stays in memory: UTF-8 with or
// without a byte order mark, LF, CR LF or CR line ends, fields in double
// quotes that may hold commas, doubled quotes and line breaks. The first
// record is the header; columns are found by its names, in any order.
// Values lose the blanks around them (a blank before an opening quote
// included). Blank lines and records of empty values are skipped. A record
// with fewer values than the header reads the missing trailing ones as
// empty; one with more (values, not empty fields) is an error. Bytes that
// are not UTF-8, a NUL character and a record longer than MaxRecordBytes are
// errors naming the file, the line and, where known, the column.
class CsvReader {
public:
  static constexpr qint64 MaxRecordBytes = qint64(4) * 1024 * 1024;

  // Given columns, only those are kept (the others cost nothing); else all.
  CsvReader(QString fileName, ByteSource source, QStringList columns = {});

  // Reads the header. A file without one reads as a table of no rows.
  Expected<void, GtfsError> start();
  // The names of the kept columns, in the header's order.
  const QStringList &header() const { return header_; }
  // The index of the column with this header name, or -1.
  int column(const QString &name) const { return columns_.value(name, -1); }
  // The column's index, or an error naming the file and the missing column.
  Expected<int, GtfsError> requireColumn(const QString &name) const;

  // Reads the next data row: true when there is one, false at the end.
  Expected<bool, GtfsError> next();
  // Field col of the current row; empty for a column of -1.
  const QString &field(int col) const {
    static const QString empty;
    return col < 0 ? empty : fields_[size_t(col)];
  }
  // The 1-based line of the file where the current row begins.
  int line() const { return rowLine_; }
  const QString &fileName() const { return fileName_; }

  // An error at the current row.
  GtfsError errorAt(const QString &column, const QString &message) const {
    return GtfsError::at(fileName_, rowLine_, column, message);
  }

private:
  Expected<bool, GtfsError> readRecord();
  Expected<void, GtfsError> checkField(const QByteArray &bytes, int fieldLine,
                                       const QString &column) const;

  QString fileName_;
  // Why the source stopped, where it failed; shared with the tokenizer's
  // source, so that a reader can be moved.
  std::shared_ptr<GtfsError> readError_;
  CsvTokenizer tokenizer_;
  QStringList wanted_;
  bool started_ = false;

  QStringList names_;     // every header name, for messages
  std::vector<int> keep_; // by the header's fields: the kept column, or -1
  QStringList header_;    // the kept columns
  QHash<QString, int> columns_;
  std::vector<QString> fields_;
  int rowLine_ = 0;
};

} // namespace soratobi
