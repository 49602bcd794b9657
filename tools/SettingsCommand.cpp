#include "tools/SettingsCommand.h"

#include "companion/Cp932.h"
#include "settings/SettingsFile.h"
#include "tools/CliCommand.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cstdio>
#include <limits>

namespace {

// A string whose bytes do not come back from its text (invalid code page
// 932, or one of two codes of the same character) is written as
// {"cp932": "<hex>"} so that it can be rewritten exactly.
const QLatin1String rawKey("cp932");

// The records as one JSON object.
class Dumper {
public:
  explicit Dumper(const QList<QByteArray> &raw) : raw_(raw) {}

  void beginRecord(const char *name) {
    name_ = name;
    record_ = QJsonObject();
    scope_ = &record_;
  }
  void endRecord() {
    root_.insert(QLatin1String(name_), record_);
    scope_ = &root_;
  }
  void beginList(const char *name, int) {
    name_ = name;
    list_ = QJsonArray();
  }
  void beginItem(int) {
    item_ = QJsonObject();
    scope_ = &item_;
  }
  void endItem() {
    list_.append(item_);
    scope_ = &root_;
  }
  void endList() { root_.insert(QLatin1String(name_), list_); }

  void int16(const char *name, int16_t &v) { scope_->insert(QLatin1String(name), int(v)); }
  void int32(const char *name, int32_t &v) { scope_->insert(QLatin1String(name), qint64(v)); }
  void string(const char *name, QString &v) {
    const QByteArray raw = raw_.value(stringIndex_++);
    if (Cp932::encode(v) == raw)
      scope_->insert(QLatin1String(name), v);
    else
      scope_->insert(QLatin1String(name), QJsonObject{{rawKey, QString::fromLatin1(raw.toHex())}});
  }
  void int32Array(const char *name, int32_t *values, int count) {
    QJsonArray a;
    for (int i = 0; i < count; ++i)
      a.append(qint64(values[i]));
    root_.insert(QLatin1String(name), a);
  }

  const QJsonObject &json() const { return root_; }

private:
  const QList<QByteArray> &raw_;
  int stringIndex_ = 0;
  const char *name_ = "";
  QJsonObject root_;
  QJsonObject record_;
  QJsonArray list_;
  QJsonObject item_;
  QJsonObject *scope_ = &root_;
};

// The records from a JSON object of the same shape; every field is needed.
class JsonLoader {
public:
  explicit JsonLoader(const QJsonObject &root) : root_(root) {}

  void beginRecord(const char *name) {
    path_ = QLatin1String(name);
    scope_ = objectAt(root_, name);
  }
  void endRecord() {
    scope_ = root_;
    path_.clear();
  }
  void beginList(const char *name, int count) {
    path_ = QLatin1String(name);
    const QJsonValue v = root_.value(QLatin1String(name));
    if (!v.isArray() || v.toArray().size() != count)
      fail(QStringLiteral("%1 must be an array of %2 objects").arg(path_).arg(count));
    list_ = v.toArray();
  }
  void beginItem(int index) {
    const QJsonValue v = list_.at(index);
    if (!v.isObject())
      fail(QStringLiteral("%1[%2] must be an object").arg(path_).arg(index));
    scope_ = v.toObject();
    itemPath_ = QStringLiteral("%1[%2]").arg(path_).arg(index);
  }
  void endItem() { itemPath_.clear(); }
  void endList() {
    scope_ = root_;
    path_.clear();
  }

  void int16(const char *name, int16_t &v) {
    v = int16_t(
        integer(name, std::numeric_limits<int16_t>::min(), std::numeric_limits<int16_t>::max()));
  }
  void int32(const char *name, int32_t &v) {
    v = int32_t(
        integer(name, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
  }
  void int32Array(const char *name, int32_t *values, int count) {
    const QJsonValue v = root_.value(QLatin1String(name));
    if (!v.isArray() || v.toArray().size() != count)
      fail(
          QStringLiteral("%1 must be an array of %2 integers").arg(QLatin1String(name)).arg(count));
    const QJsonArray a = v.toArray();
    for (int i = 0; i < count; ++i)
      values[i] = int32_t(checked(a.at(i), QStringLiteral("%1[%2]").arg(QLatin1String(name)).arg(i),
                                  std::numeric_limits<int32_t>::min(),
                                  std::numeric_limits<int32_t>::max()));
  }
  void string(const char *name, QString &v) {
    const int index = stringIndex_++;
    const QJsonValue value = scope_.value(QLatin1String(name));
    if (value.isString()) {
      v = value.toString();
      if (!Cp932::canEncode(v))
        fail(QStringLiteral("%1 has characters outside code page 932").arg(where(name)));
      return;
    }
    const QJsonValue hex = value.toObject().value(rawKey);
    if (!value.isObject() || !hex.isString())
      fail(QStringLiteral("%1 must be a text or {\"cp932\": hex}").arg(where(name)));
    const QByteArray bytes = QByteArray::fromHex(hex.toString().toLatin1());
    if (bytes.toHex() != hex.toString().toLatin1().toLower())
      fail(QStringLiteral("%1: invalid hex").arg(where(name)));
    raw.insert(index, bytes);
    v = Cp932::decode(bytes);
  }

  QMap<int, QByteArray> raw;

private:
  [[noreturn]] void fail(const QString &what) { throw CliError(what); }
  QString where(const char *name) const {
    const QString scope = itemPath_.isEmpty() ? path_ : itemPath_;
    return scope.isEmpty() ? QLatin1String(name) : scope + QLatin1Char('.') + QLatin1String(name);
  }
  QJsonObject objectAt(const QJsonObject &o, const char *name) {
    const QJsonValue v = o.value(QLatin1String(name));
    if (!v.isObject())
      fail(QStringLiteral("%1 must be an object").arg(QLatin1String(name)));
    return v.toObject();
  }
  qint64 integer(const char *name, qint64 lo, qint64 hi) {
    const QJsonObject &scope = (path_.isEmpty() ? root_ : scope_);
    return checked(scope.value(QLatin1String(name)), where(name), lo, hi);
  }
  qint64 checked(const QJsonValue &v, const QString &what, qint64 lo, qint64 hi) {
    const double d = v.toDouble();
    if (!v.isDouble() || d != double(qint64(d)) || d < double(lo) || d > double(hi))
      fail(QStringLiteral("%1 must be an integer from %2 to %3").arg(what).arg(lo).arg(hi));
    return qint64(d);
  }

  QJsonObject root_;
  QJsonObject scope_;
  QJsonArray list_;
  QString path_;
  QString itemPath_;
  int stringIndex_ = 0;
};

int dump(const QString &file) {
  SettingsRecords records;
  const SettingsFile::ReadResult read = SettingsFile::read(Cli::readFile(file), records);
  Dumper dumper(read.rawStrings);
  SettingsFile::visit(records, dumper);
  Cli::print(QJsonDocument(dumper.json()).toJson(QJsonDocument::Indented));
  if (!read.complete)
    std::fprintf(stderr, "soratobi-cli: %s ends before its last record; the rest reads as zero\n",
                 qPrintable(file));
  else if (read.extraBytes > 0)
    std::fprintf(stderr, "soratobi-cli: %s has %lld bytes after its last record (ignored)\n",
                 qPrintable(file), static_cast<long long>(read.extraBytes));
  return 0;
}

int write(const QString &in, QStringList &args) {
  const QString out = Cli::takeOption(args, QStringLiteral("-o"));
  if (out.isEmpty())
    throw CliError(QStringLiteral("settings write needs -o OUT.in4"));
  QJsonParseError error;
  const QJsonDocument doc = QJsonDocument::fromJson(Cli::readFile(in), &error);
  if (!doc.isObject())
    throw CliError(QStringLiteral("%1: not a JSON object (%2)").arg(in, error.errorString()));
  SettingsRecords records;
  JsonLoader loader(doc.object());
  SettingsFile::visit(records, loader);
  const SettingsFile::WriteResult result = SettingsFile::write(records, loader.raw);
  if (!result.ok())
    throw CliError(QStringLiteral("%1 is longer than 65535 bytes").arg(result.tooLongField));
  // The program always writes a count of 40; the tool keeps what it is given.
  QByteArray bytes = result.bytes;
  const qsizetype countAt = bytes.size() - SettingsRecords::DegitCount * 6 - 2;
  bytes[countAt] = char(records.Count & 0xFF);
  bytes[countAt + 1] = char((records.Count >> 8) & 0xFF);
  Cli::writeFileAtomically(out, bytes);
  return 0;
}

} // namespace

int runSettingsCommand(QStringList args) {
  if (args.size() < 2)
    throw CliError(
        QStringLiteral("usage: settings dump FILE.in4 | settings write IN.json -o OUT.in4"));
  const QString sub = args.takeFirst();
  const QString file = args.takeFirst();
  if (sub == QLatin1String("dump"))
    return dump(file);
  if (sub == QLatin1String("write"))
    return write(file, args);
  throw CliError(QStringLiteral("unknown settings command '%1'").arg(sub));
}
