/*
 * Applies a JSON patch to the settings records by letting SettingsFile::visit walk the fields in
 * file order with a Patcher as visitor. The Patcher takes each member it meets out of the patch,
 * so whatever remains at the end of a record, an item or the whole walk is an unknown name. A
 * field the patch leaves out keeps its value. The first error throws a Failure that ends the walk,
 * and apply turns it into the returned text. The walk works on a copy, which replaces the caller's
 * records after finish has passed.
 */
#include "settings/SettingsPatch.h"

#include "common/Cp932.h"
#include "common/StrictJson.h"
#include "settings/SettingsFile.h"

#include <QJsonArray>
#include <QJsonObject>

#include <limits>

namespace soratobi {

namespace {

// Walks the records and sets each field the patch names; what is left of
// the patch afterwards names nothing the file has.
class Patcher {
public:
  Patcher(QJsonObject patch, QString dataDir)
      : rest_(std::move(patch)), dataDir_(std::move(dataDir)) {}

  void beginRecord(const char *name) {
    record_ = QLatin1String(name);
    const QJsonValue v = rest_.take(record_);
    // A missing record is undefined and gives an empty scope, so its fields stay as they are. An
    // explicit null is not undefined and is refused.
    if (!v.isUndefined() && !v.isObject())
      fail(record_, QStringLiteral("%1 はオブジェクト {...} です").arg(quoted(record_)));
    scope_ = v.toObject();
  }
  void endRecord() {
    // Checked before record_ is cleared, because the message needs the name. Clearing it then
    // sends take back to the top level, where CustomColors and Count are found.
    leftOver(record_);
    record_.clear();
  }
  void beginList(const char *name, int count) {
    record_ = QLatin1String(name);
    const QJsonValue v = rest_.take(record_);
    // The array must have exactly count entries, so beginItem can index it; an entry that changes
    // nothing is written as {}.
    if (!v.isUndefined() && !(v.isArray() && v.toArray().size() == count))
      fail(record_,
           QStringLiteral("%1 は %2 個のオブジェクトの配列です").arg(quoted(record_)).arg(count));
    list_ = v.toArray();
  }
  void beginItem(int index) {
    item_ = QStringLiteral("%1[%2]").arg(record_).arg(index);
    // With the list absent from the patch, every item is treated as an empty object.
    const QJsonValue v = list_.isEmpty() ? QJsonValue(QJsonObject()) : list_.at(index);
    if (!v.isObject())
      fail(item_, QStringLiteral("%1 はオブジェクト {...} です").arg(quoted(item_)));
    scope_ = v.toObject();
  }
  void endItem() {
    leftOver(item_);
    item_.clear();
  }
  void endList() { record_.clear(); }

  void int16(const char *name, int16_t &v) {
    // The range is checked before the cast: 40000 is refused instead of wrapping to -25536.
    if (const QJsonValue j = take(name); !j.isUndefined())
      v = int16_t(integer(j, where(name), std::numeric_limits<int16_t>::min(),
                          std::numeric_limits<int16_t>::max()));
  }
  void int32(const char *name, int32_t &v) {
    if (const QJsonValue j = take(name); !j.isUndefined())
      v = int32_t(integer(j, where(name), std::numeric_limits<int32_t>::min(),
                          std::numeric_limits<int32_t>::max()));
  }
  void string(const char *name, QString &v) {
    const QJsonValue j = take(name);
    if (j.isUndefined())
      return;
    if (!j.isString())
      fail(where(name), QStringLiteral("%1 は文字列です").arg(quoted(QLatin1String(name))));
    QString text = j.toString();
    // Replaced before the encoding check, so the characters of dataDir are checked too.
    text.replace(QLatin1String("@DATA@"), dataDir_);
    // The two-argument arg fills both places in one pass, so a "%1" inside text is not taken for a
    // placeholder.
    if (!Cp932::canEncode(text))
      fail(where(name), QStringLiteral("%1 にコードページ 932 で書けない文字があります: %2")
                            .arg(quoted(QLatin1String(name)), text));
    v = text;
  }
  void int32Array(const char *name, int32_t *values, int count) {
    const QJsonValue j = take(name);
    if (j.isUndefined())
      return;
    if (!j.isArray() || j.toArray().size() != count)
      fail(where(name), QStringLiteral("%1 は %2 個の整数の配列です")
                            .arg(quoted(QLatin1String(name)))
                            .arg(count));
    const QJsonArray a = j.toArray();
    // A bad entry may throw after earlier ones were stored; that touches only apply's copy.
    for (int i = 0; i < count; ++i)
      values[i] = int32_t(integer(a.at(i), StrictJson::entryPath(where(name), i),
                                  std::numeric_limits<int32_t>::min(),
                                  std::numeric_limits<int32_t>::max()));
  }

  // The records and fields of the patch that the file does not have.
  void finish() { leftOver(QString()); }

  struct Failure {
    QString what;
  };

private:
  bool atTop() const { return record_.isEmpty(); }
  QJsonValue take(const char *name) {
    return atTop() ? rest_.take(QLatin1String(name)) : scope_.take(QLatin1String(name));
  }
  QString where(const char *name) const {
    return StrictJson::memberPath(item_.isEmpty() ? record_ : item_, QLatin1String(name));
  }
  // An empty scope means the top level of the patch. One leftover key is enough to fail, so
  // further ones are not reported.
  void leftOver(const QString &scope) {
    const QJsonObject &rest = scope.isEmpty() ? rest_ : scope_;
    if (!rest.isEmpty()) {
      const QString key = rest.keys().constFirst();
      fail(StrictJson::memberPath(scope, key),
           QStringLiteral("知らない項目 %1 があります").arg(quoted(key)));
    }
  }
  static qint64 integer(const QJsonValue &v, const QString &path, qint64 lo, qint64 hi) {
    const std::optional<qint64> whole = StrictJson::wholeNumber(v, lo, hi);
    // fail does not return, so whole holds a value below. The message quotes the part after the
    // path's last dot; the failure carries the full path.
    if (!whole)
      fail(path, QStringLiteral("%1 は %2 から %3 までの整数です")
                     .arg(quoted(path.section(QLatin1Char('.'), -1)))
                     .arg(lo)
                     .arg(hi));
    return *whole;
  }
  static QString quoted(const QString &name) { return QLatin1Char('"') + name + QLatin1Char('"'); }
  [[noreturn]] static void fail(const QString &path, const QString &reason) {
    // Line and column are 0 because a parsed value no longer has a position; the key path locates
    // the error instead.
    throw Failure{JsonError{0, 0, path, reason}.text()};
  }

  QJsonObject rest_;
  QString dataDir_;
  QString record_;
  QString item_;
  // Members of the current record or list item not yet taken; unused at the top level, where rest_
  // serves.
  QJsonObject scope_;
  QJsonArray list_;
};

} // namespace

QString SettingsPatch::apply(const QByteArray &json, const QString &dataDir,
                             SettingsRecords &records) {
  const Expected<QJsonObject, JsonError> patch = StrictJson::parseObject(json);
  if (!patch)
    return patch.error().text();
  SettingsRecords changed = records;
  Patcher patcher(*patch, dataDir);
  try {
    SettingsFile::visit(changed, patcher);
    patcher.finish();
  } catch (const Patcher::Failure &f) {
    return f.what;
  }
  records = changed;
  return QString();
}

} // namespace soratobi
