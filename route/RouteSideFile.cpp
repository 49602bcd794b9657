#include "route/RouteSideFile.h"

#include "common/InputFile.h"
#include "route/CsvTokenizer.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QRegularExpression>

#include <set>
#include <vector>

namespace soratobi {

const StopExtras *RouteExtras::stop(int entry) const {
  const auto it = stops.find(entry);
  return it == stops.end() ? nullptr : &it->second;
}

QString SideFileError::text() const {
  if (line <= 0)
    return message;
  if (column <= 0)
    return QCoreApplication::translate("RouteSideFile", "line %1: %2").arg(line).arg(message);
  return QCoreApplication::translate("RouteSideFile", "line %1, column %2: %3")
      .arg(line)
      .arg(column)
      .arg(message);
}

namespace RouteSideFile {

namespace {

// The texts of the file's faults, in the program's language.
class SideFileText {
  Q_DECLARE_TR_FUNCTIONS(RouteSideFile)
};

// The file's rules, for reading and writing alike.
constexpr CsvRules Rules{.comments = true, .loneCr = CsvRules::LoneCr::Dropped};

struct Field {
  QString text;
  int column = 0; // counted in cells of the row
};

struct Record {
  int line = 0;
  std::vector<Field> fields;
};

// The records of the file but its blank lines, by its rules: comment lines,
// and a CR outside quotes is no character at all. Bytes that are not UTF-8
// are a fault of the cell they fall in (column 0 in a comment); a quoted
// cell that never ends is a fault of its opening line.
Expected<std::vector<Record>, SideFileError> splitRecords(const QByteArray &utf8) {
  CsvTokenizer tokenizer(utf8, Rules);
  std::vector<Record> records;
  const CsvRecord &record = tokenizer.record();
  for (;;) {
    const Expected<bool, CsvFault> got = tokenizer.next();
    if (!got) {
      const CsvFault &f = got.error();
      return Unexpected{SideFileError{
          f.line, f.field,
          f.kind == CsvFault::Kind::NotUtf8
              ? SideFileText::tr("not UTF-8: save the sheet as CSV UTF-8")
              : SideFileText::tr("unterminated quote: the quoted field opened here never ends")}};
    }
    if (!*got)
      return records;
    // A blank line, before the header as below it.
    if (record.size() == 1 && record.string(0).trimmed().isEmpty())
      continue;
    Record r{record.line, {}};
    for (qsizetype i = 0; i < record.size(); ++i)
      r.fields.push_back({record.string(i), int(i) + 1});
    records.push_back(std::move(r));
  }
}

enum class ColumnKind { Entry, Name, Language, Fare, Child };

struct Column {
  ColumnKind kind = ColumnKind::Name;
  int index = 0; // the language's place, or the ticket number
};

std::optional<int> numberAfter(const QString &name, QLatin1String prefix, int low, int high) {
  if (!name.startsWith(prefix))
    return std::nullopt;
  const QString digits = name.mid(prefix.size());
  static const QRegularExpression number(QStringLiteral("^[1-9][0-9]{0,2}$"));
  if (!number.match(digits).hasMatch())
    return std::nullopt;
  const int v = digits.toInt();
  if (v < low || v > high)
    return std::nullopt;
  return v;
}

QString *languageField(StopTranslations &t, int index) {
  switch (index) {
  case 0: return &t.reading;
  case 1: return &t.english;
  case 2: return &t.simplified;
  case 3: return &t.traditional;
  default: return &t.korean;
  }
}

const QString &languageField(const StopTranslations &t, int index) {
  return *languageField(const_cast<StopTranslations &>(t), index);
}

Expected<Column, SideFileError> columnOf(const Field &f, int line) {
  const QString name = f.text.trimmed();
  if (name == QLatin1String("entry"))
    return Column{ColumnKind::Entry, 0};
  if (name == QLatin1String("name"))
    return Column{ColumnKind::Name, 0};
  const int language = int(languageColumns().indexOf(name));
  if (language >= 0)
    return Column{ColumnKind::Language, language};
  if (const auto k = numberAfter(name, QLatin1String("fare"), 41, MaxTicketNumber))
    return Column{ColumnKind::Fare, *k};
  if (const auto k = numberAfter(name, QLatin1String("child"), 1, MaxTicketNumber))
    return Column{ColumnKind::Child, *k};
  static const QRegularExpression tag(QStringLiteral("^[A-Za-z]{2,3}(-[A-Za-z0-9]{2,8})*$"));
  if (tag.match(name).hasMatch())
    return Unexpected{
        SideFileError{line, f.column,
                      SideFileText::tr("unknown language column \"%1\" (the languages are %2)")
                          .arg(name, languageColumns().join(QStringLiteral(", ")))}};
  return Unexpected{SideFileError{
      line, f.column,
      SideFileText::tr(
          "unknown column \"%1\" (entry, name, a language, fare41 … fare150 or child1 … child150)")
          .arg(name)}};
}

Expected<int, SideFileError> fareOf(const Field &f, int line) {
  bool ok = false;
  const QString t = f.text.trimmed();
  const long long v = t.toLongLong(&ok);
  if (!ok || v < 0 || v > MaxFare)
    return Unexpected{SideFileError{
        line, f.column,
        SideFileText::tr("fare \"%1\" is not a whole number from 0 to %2").arg(t).arg(MaxFare)}};
  return int(v);
}

} // namespace

int childFareByRule(int adult) {
  if (adult <= 0)
    return adult;
  // Half, rounded up to the next multiple of ten: ceil(adult / 20) * 10.
  return (adult + 19) / 20 * 10;
}

QString fileName(const QString &routeKey) { return routeKey + QStringLiteral("lcd.csv"); }

QString pathBeside(const QString &fareFilePath) {
  const QFileInfo info(fareFilePath);
  const QString name = fileName(info.completeBaseName());
  const QString dir = info.path();
  return dir == QLatin1String(".") && !fareFilePath.startsWith(QLatin1String("./"))
             ? name
             : dir + QLatin1Char('/') + name;
}

QStringList languageColumns() {
  return {QStringLiteral("ja-Hrkt"), QStringLiteral("en"), QStringLiteral("zh-Hans"),
          QStringLiteral("zh-Hant"), QStringLiteral("ko")};
}

Expected<RouteExtras, SideFileError> parse(const QByteArray &utf8) {
  const Expected<std::vector<Record>, SideFileError> records = splitRecords(utf8);
  if (!records)
    return Unexpected{records.error()};

  RouteExtras extras;
  if (records->empty())
    return extras;
  const Record &header = records->front();
  std::vector<Column> columns;
  std::set<QString> seen;
  bool hasEntry = false;
  for (const Field &f : header.fields) {
    Expected<Column, SideFileError> c = columnOf(f, header.line);
    if (!c)
      return Unexpected{c.error()};
    if (!seen.insert(f.text.trimmed()).second)
      return Unexpected{
          SideFileError{header.line, f.column,
                        SideFileText::tr("column \"%1\" is named twice").arg(f.text.trimmed())}};
    hasEntry = hasEntry || c->kind == ColumnKind::Entry;
    columns.push_back(*c);
  }
  if (!hasEntry)
    return Unexpected{
        SideFileError{header.line, 0, SideFileText::tr("the header has no \"entry\" column")}};

  for (size_t r = 1; r < records->size(); ++r) {
    const Record &row = (*records)[r];
    if (row.fields.size() > columns.size())
      return Unexpected{SideFileError{row.line, int(columns.size()) + 1,
                                      SideFileText::tr("more cells than the header names")}};
    StopExtras stop;
    int entry = 0;
    for (size_t i = 0; i < row.fields.size(); ++i) {
      const Field &f = row.fields[i];
      const Column &c = columns[i];
      if (c.kind == ColumnKind::Entry) {
        bool ok = false;
        entry = f.text.trimmed().toInt(&ok);
        if (!ok || entry < 1 || entry > MaxEntries)
          return Unexpected{
              SideFileError{row.line, f.column,
                            SideFileText::tr("entry \"%1\" is not a whole number from 1 to %2")
                                .arg(f.text)
                                .arg(MaxEntries)}};
        continue;
      }
      if (f.text.isEmpty())
        continue;
      switch (c.kind) {
      case ColumnKind::Entry: break;
      case ColumnKind::Name: stop.name = f.text; break;
      case ColumnKind::Language: *languageField(stop.names, c.index) = f.text; break;
      case ColumnKind::Fare:
      case ColumnKind::Child: {
        if (f.text.trimmed().isEmpty())
          break;
        const Expected<int, SideFileError> v = fareOf(f, row.line);
        if (!v)
          return Unexpected{v.error()};
        (c.kind == ColumnKind::Fare ? stop.faresAbove40 : stop.childFares)[c.index] = *v;
        break;
      }
      }
    }
    if (entry == 0)
      return Unexpected{
          SideFileError{row.line, 0, SideFileText::tr("the row has no entry number")}};
    if (extras.stops.count(entry))
      return Unexpected{
          SideFileError{row.line, 0, SideFileText::tr("entry %1 has a row already").arg(entry)}};
    extras.stops.emplace(entry, std::move(stop));
  }
  return extras;
}

QByteArray write(const RouteExtras &extras) {
  std::set<int> languages, fares, children;
  bool names = false;
  for (const auto &[entry, stop] : extras.stops) {
    names = names || !stop.name.isEmpty();
    for (int i = 0; i < int(languageColumns().size()); ++i) {
      if (!languageField(stop.names, i).isEmpty())
        languages.insert(i);
    }
    for (const auto &[k, v] : stop.faresAbove40)
      fares.insert(k);
    for (const auto &[k, v] : stop.childFares)
      children.insert(k);
  }
  QStringList header{QStringLiteral("entry")};
  if (names)
    header << QStringLiteral("name");
  for (int i : languages)
    header << languageColumns()[i];
  for (int k : fares)
    header << QStringLiteral("fare%1").arg(k);
  for (int k : children)
    header << QStringLiteral("child%1").arg(k);

  QString out = QStringLiteral(
      "# soratobi: the stops' readings and translations, fares above ticket number 40 "
      "and child fares\r\n");
  out += header.join(QLatin1Char(',')) + QStringLiteral("\r\n");
  for (const auto &[entry, stop] : extras.stops) {
    QStringList row{QString::number(entry)};
    if (names)
      row << csvField(stop.name, Rules);
    for (int i : languages)
      row << csvField(languageField(stop.names, i), Rules);
    for (int k : fares) {
      const auto it = stop.faresAbove40.find(k);
      row << (it == stop.faresAbove40.end() ? QString() : QString::number(it->second));
    }
    for (int k : children) {
      const auto it = stop.childFares.find(k);
      row << (it == stop.childFares.end() ? QString() : QString::number(it->second));
    }
    out += row.join(QLatin1Char(',')) + QStringLiteral("\r\n");
  }
  return out.toUtf8();
}

Expected<RouteExtras, SideFileError> load(const QString &path) {
  if (!QFileInfo::exists(path))
    return RouteExtras{};
  // A full file: 301 rows of every column stays well below this.
  constexpr qint64 MaxBytes = 16 * 1024 * 1024;
  Expected<QByteArray, InputError> bytes =
      InputFile::readAll(path, MaxBytes, SideFileText::tr("route side file"));
  if (!bytes)
    return Unexpected{SideFileError{0, 0, bytes.error().text()}};
  return parse(*bytes);
}

} // namespace RouteSideFile

} // namespace soratobi
