#include "gtfs/CsvTable.h"

#include <QSet>

#include <algorithm>

namespace soratobi {

int CsvTable::requireColumn(const QString &name, GtfsError &error) const {
  const int c = column(name);
  if (c < 0 && !error.isSet())
    error = GtfsError::at(fileName_, 1, name, QStringLiteral("必要な列がありません"));
  return c;
}

namespace {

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

// The 1-based line of the byte at offset: line ends are LF, CR LF or a lone CR.
int lineAt(QByteArrayView bytes, qsizetype offset) {
  int line = 1;
  for (qsizetype i = 0; i < offset; ++i) {
    if (bytes[i] == '\n' || (bytes[i] == '\r' && (i + 1 >= bytes.size() || bytes[i + 1] != '\n')))
      ++line;
  }
  return line;
}

bool isBlank(QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t'); }

} // namespace

CsvTable CsvTable::parse(const QByteArray &bytes, const QString &fileName, GtfsError &error,
                         const std::function<bool()> &cancelled, const QStringList &columns) {
  CsvTable t;
  t.fileName_ = fileName;
  QByteArrayView view(bytes);
  if (view.startsWith("\xEF\xBB\xBF"))
    view = view.sliced(3);
  const qsizetype notUtf8 = firstNonUtf8(view);
  const QString text = QString::fromUtf8(view);
  const QChar *p = text.constData();
  const QChar *const end = p + text.size();

  QStringList record;
  std::vector<int> keep;               // by the header's fields: the kept column, or -1
  std::vector<QSet<QString>> distinct; // by kept column: the values read
  QString field;
  int line = 1;
  bool haveHeader = false;
  int sinceCheck = 0;

  auto finishRecord = [&](int recordLine, bool blank) {
    // Values are read without the blanks around them; a record of empty
    // values (a spreadsheet's leftover row) counts as a blank line.
    for (QString &value : record)
      value = value.trimmed();
    if (blank || std::all_of(record.cbegin(), record.cend(),
                             [](const QString &value) { return value.isEmpty(); }))
      return;
    if (!haveHeader) {
      for (QString &name : record) {
        const bool wanted = columns.isEmpty() || columns.contains(name);
        if (!wanted || (!columns.isEmpty() && t.columns_.contains(name))) {
          keep.push_back(-1); // a column not asked for, or one named again
          continue;
        }
        keep.push_back(int(t.header_.size()));
        if (!t.columns_.contains(name))
          t.columns_.insert(name, int(t.header_.size()));
        t.header_ << name;
      }
      t.width_ = int(t.header_.size());
      distinct.resize(size_t(t.width_));
      haveHeader = true;
      return;
    }
    const size_t first = t.fields_.size();
    t.fields_.resize(first + size_t(t.width_));
    const qsizetype n = std::min<qsizetype>(record.size(), qsizetype(keep.size()));
    for (qsizetype i = 0; i < n; ++i) {
      const int c = keep[size_t(i)];
      if (c < 0 || record[i].isEmpty())
        continue;
      // A value seen before in its column shares that one's text: ids and
      // sequence numbers repeat through a feed's long files.
      QSet<QString> &seen = distinct[size_t(c)];
      const auto it = seen.constFind(record[i]);
      t.fields_[first + size_t(c)] = it != seen.cend() ? *it : *seen.insert(record[i]);
    }
    t.lines_.push_back(recordLine);
  };

  while (p < end) {
    if (cancelled && ++sinceCheck >= 4096) {
      sinceCheck = 0;
      if (cancelled())
        return CsvTable{};
    }
    const int recordLine = line;
    record.clear();
    bool blank = true;
    for (;;) {
      field.clear();
      // Blanks before an opening quote belong to no value.
      const QChar *q = p;
      while (q < end && isBlank(*q))
        ++q;
      if (q < end && *q == QLatin1Char('"'))
        p = q;
      if (p < end && *p == QLatin1Char('"')) {
        blank = false;
        const int fieldLine = line;
        ++p;
        for (;;) {
          if (p == end) {
            error = GtfsError::at(fileName, fieldLine, {},
                                  QStringLiteral("引用符で始まる項目が閉じられていません"));
            return CsvTable{};
          }
          if (*p == QLatin1Char('"')) {
            if (p + 1 < end && p[1] == QLatin1Char('"')) {
              field += QLatin1Char('"');
              p += 2;
              continue;
            }
            ++p;
            break;
          }
          if (*p == QLatin1Char('\n') ||
              (*p == QLatin1Char('\r') && (p + 1 == end || p[1] != QLatin1Char('\n'))))
            ++line;
          field += *p++;
        }
      }
      const QChar *start = p;
      while (p < end && *p != QLatin1Char(',') && *p != QLatin1Char('\n') &&
             *p != QLatin1Char('\r'))
        ++p;
      if (p != start) {
        // Text after a closing quote is kept, as most writers mean it.
        field.append(start, p - start);
        blank = false;
      }
      record << field;
      if (p < end && *p == QLatin1Char(',')) {
        blank = false;
        ++p;
        continue;
      }
      break;
    }
    if (p < end) { // a line end
      if (*p == QLatin1Char('\r') && p + 1 < end && p[1] == QLatin1Char('\n'))
        ++p;
      ++p;
      ++line;
    }
    finishRecord(recordLine, blank);
  }
  if (!haveHeader)
    t.width_ = 0;
  if (notUtf8 >= 0) {
    // Named by its line and, where it lies in a value, that value's column:
    // the first one of the record there that the decoding had to replace.
    const int badLine = lineAt(view, notUtf8);
    QString column;
    const auto after = std::upper_bound(t.lines_.cbegin(), t.lines_.cend(), badLine);
    if (after != t.lines_.cbegin()) {
      const int row = int(after - t.lines_.cbegin()) - 1;
      for (int c = 0; c < t.width_ && column.isEmpty(); ++c) {
        if (t.field(row, c).contains(QChar::ReplacementCharacter))
          column = t.header_.at(c);
      }
    }
    error = GtfsError::at(fileName, badLine, column,
                          QStringLiteral("UTF-8 として読めない文字があります（Shift_JIS などで"
                                         "保存されたファイルは UTF-8 にしてください）"));
    return CsvTable{};
  }
  return t;
}

} // namespace soratobi
