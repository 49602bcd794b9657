#include "gtfs/CsvTable.h"

int CsvTable::requireColumn(const QString &name, GtfsError &error) const {
  const int c = column(name);
  if (c < 0 && !error.isSet())
    error = GtfsError::at(fileName_, 1, name, QStringLiteral("必要な列がありません"));
  return c;
}

CsvTable CsvTable::parse(const QByteArray &bytes, const QString &fileName, GtfsError &error,
                         const std::function<bool()> &cancelled) {
  CsvTable t;
  t.fileName_ = fileName;
  QByteArrayView view(bytes);
  if (view.startsWith("\xEF\xBB\xBF"))
    view = view.sliced(3);
  const QString text = QString::fromUtf8(view);
  const QChar *p = text.constData();
  const QChar *const end = p + text.size();

  QStringList record;
  QString field;
  int line = 1;
  bool haveHeader = false;
  int sinceCheck = 0;

  auto finishRecord = [&](int recordLine, bool blank) {
    if (blank)
      return;
    if (!haveHeader) {
      for (QString &name : record) {
        name = name.trimmed();
        if (!t.columns_.contains(name))
          t.columns_.insert(name, int(t.header_.size()));
        t.header_ << name;
      }
      t.width_ = int(t.header_.size());
      haveHeader = true;
      return;
    }
    const qsizetype n = std::min<qsizetype>(record.size(), t.width_);
    for (qsizetype i = 0; i < n; ++i)
      t.fields_.push_back(std::move(record[i]));
    for (qsizetype i = n; i < t.width_; ++i)
      t.fields_.emplace_back();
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
  return t;
}
