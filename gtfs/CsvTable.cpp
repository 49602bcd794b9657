/*
 * Loads a whole CSV file into one table by feeding an in-memory buffer to CsvReader. parse() fills
 * the header, a name-to-index map and a flat row-by-row field list; requireColumn() then turns
 * names into indexes for field().
 */
#include "gtfs/CsvTable.h"
#include "gtfs/GtfsText.h"

#include "gtfs/CsvReader.h"

#include <algorithm>

namespace soratobi {

int CsvTable::requireColumn(const QString &name, GtfsError &error) const {
  const int c = column(name);
  // An error already set is kept, so several columns can be required in a row and the first
  // failure is the one reported.
  if (c < 0 && !error.isSet())
    error = GtfsError::at(fileName_, 1, name, GtfsText::tr("a required column is missing"));
  return c;
}

CsvTable CsvTable::parse(const QByteArray &bytes, const QString &fileName, GtfsError &error,
                         const std::function<bool()> &cancelled, const QStringList &columns) {
  qsizetype at = 0;
  CsvReader reader(
      fileName,
      [&bytes, &at](char *buffer, qint64 size) -> Expected<qint64, GtfsError> {
        const qint64 n = std::min<qint64>(size, bytes.size() - at);
        std::copy_n(bytes.constData() + at, n, buffer);
        at += qsizetype(n);
        return n;
      },
      columns);
  CsvTable t;
  t.fileName_ = fileName;
  const Expected<void, GtfsError> started = reader.start();
  if (!started) {
    error = started.error();
    return CsvTable{};
  }
  t.header_ = reader.header();
  for (int c = 0; c < t.header_.size(); ++c) {
    // With a repeated header name the first column wins; insert alone would let the last replace
    // it.
    if (!t.columns_.contains(t.header_[c]))
      t.columns_.insert(t.header_[c], c);
  }
  t.width_ = int(t.header_.size());
  int sinceCheck = 0;
  for (;;) {
    // Polled on every 4096th pass, so short files finish without a poll.
    if (cancelled && ++sinceCheck >= 4096) {
      sinceCheck = 0;
      if (cancelled())
        return CsvTable{};
    }
    const Expected<bool, GtfsError> got = reader.next();
    if (!got) {
      error = got.error();
      return CsvTable{};
    }
    if (!*got)
      break;
    for (int c = 0; c < t.width_; ++c)
      t.fields_.push_back(reader.field(c));
    t.lines_.push_back(reader.line());
  }
  return t;
}

} // namespace soratobi
