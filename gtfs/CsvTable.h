#pragma once

#include "gtfs/GtfsError.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

namespace soratobi {

// One CSV file held whole in memory, read as CsvReader reads it (the feed
// itself is read row by row; this serves small files and checks).
class CsvTable {
public:
  // Parses bytes; on a malformed record (a quote left open, text that is not
  // UTF-8, more values than the header names) error names the file and the
  // line. cancelled is polled now and
  // then; it stops the parse with an empty table and no error. Given
  // columns, only those are kept (the others cost no memory); else all.
  static CsvTable parse(const QByteArray &bytes, const QString &fileName, GtfsError &error,
                        const std::function<bool()> &cancelled = {},
                        const QStringList &columns = {});

  const QString &fileName() const { return fileName_; }
  const QStringList &header() const { return header_; }
  // The index of the column with this header name, or -1.
  int column(const QString &name) const { return columns_.value(name, -1); }
  // The column's index, or an error naming the file and the missing column.
  int requireColumn(const QString &name, GtfsError &error) const;

  int rowCount() const { return int(lines_.size()); }
  // Field col of data row row (0-based, header not counted); empty for a
  // column of -1.
  const QString &field(int row, int col) const {
    static const QString empty;
    if (col < 0)
      return empty;
    return fields_[size_t(row) * size_t(width_) + size_t(col)];
  }
  // The 1-based line of the file where data row row begins.
  int line(int row) const { return lines_[size_t(row)]; }

private:
  QString fileName_;
  QStringList header_;
  QHash<QString, int> columns_;
  int width_ = 0;
  std::vector<QString> fields_;
  std::vector<int> lines_;
};

} // namespace soratobi
