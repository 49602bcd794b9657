/*
 * Applies a JSON patch to the settings records, changing the fields it names and keeping the
 * others. A Patcher visits the records in file order and takes each matching key out of the JSON,
 * so whatever remains at the end of a scope is a name the settings do not have. The first fault
 * throws a Failure, which apply catches and returns as text; an empty text means success.
 */
#include "settings/SettingsPatch.h"

#include "common/Cp932.h"
#include "settings/SettingsFile.h"

#include <QJsonArray>
#include <QJsonDocument>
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
    // A record missing from the patch gives an empty scope, so its fields keep their values; one
    // given as null or a number is refused.
    if (!v.isUndefined() && !v.isObject())
      fail(QStringLiteral("%1 must be an object").arg(record_));
    scope_ = v.toObject();
  }
  void endRecord() {
    leftOver(record_);
    record_.clear();
  }
  void beginList(const char *name, int count) {
    record_ = QLatin1String(name);
    const QJsonValue v = rest_.take(record_);
    if (!v.isUndefined() && !(v.isArray() && v.toArray().size() == count))
      fail(QStringLiteral("%1 must be an array of %2 objects").arg(record_).arg(count));
    list_ = v.toArray();
  }
  void beginItem(int index) {
    item_ = QStringLiteral("%1[%2]").arg(record_).arg(index);
    // list_ is empty when the patch leaves the list out, and each item then acts as {}, which
    // changes nothing. A list that is given must have an entry for each item, {} for those to
    // keep.
    const QJsonValue v = list_.isEmpty() ? QJsonValue(QJsonObject()) : list_.at(index);
    if (!v.isObject())
      fail(QStringLiteral("%1 must be an object").arg(item_));
    scope_ = v.toObject();
  }
  void endItem() {
    leftOver(item_);
    item_.clear();
  }
  void endList() { record_.clear(); }

  void int16(const char *name, int16_t &v) {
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
      fail(QStringLiteral("%1 must be a text").arg(where(name)));
    QString text = j.toString();
    // Replaced before the check, so the data folder's own characters must be in code page 932 too.
    text.replace(QLatin1String("@DATA@"), dataDir_);
    if (!Cp932::canEncode(text))
      fail(QStringLiteral("%1 has characters outside code page 932: %2").arg(where(name), text));
    v = text;
  }
  void int32Array(const char *name, int32_t *values, int count) {
    const QJsonValue j = take(name);
    if (j.isUndefined())
      return;
    if (!j.isArray() || j.toArray().size() != count)
      fail(QStringLiteral("%1 must be an array of %2 integers").arg(where(name)).arg(count));
    const QJsonArray a = j.toArray();
    for (int i = 0; i < count; ++i)
      values[i] = int32_t(integer(a.at(i), QStringLiteral("%1[%2]").arg(where(name)).arg(i),
                                  std::numeric_limits<int32_t>::min(),
                                  std::numeric_limits<int32_t>::max()));
  }

  // The records and fields of the patch that the file does not have.
  void finish() { leftOver(QString()); }

  struct Failure {
    QString what;
  };

private:
  // Fields outside a record, such as Count and CustomColors, are looked up in the patch itself.
  // endRecord and endList empty record_ to make this work.
  bool atTop() const { return record_.isEmpty(); }
  QJsonValue take(const char *name) {
    return atTop() ? rest_.take(QLatin1String(name)) : scope_.take(QLatin1String(name));
  }
  QString where(const char *name) const {
    const QString scope = item_.isEmpty() ? record_ : item_;
    return scope.isEmpty() ? QLatin1String(name) : scope + QLatin1Char('.') + QLatin1String(name);
  }
  // Names only the first key left: a Width left in item 3 of DegitInfo is reported as
  // DegitInfo[3].Width.
  void leftOver(const QString &scope) {
    const QJsonObject &rest = scope.isEmpty() ? rest_ : scope_;
    if (!rest.isEmpty()) {
      const QString key = rest.keys().constFirst();
      fail(QStringLiteral("the settings have no field %1")
               .arg(scope.isEmpty() ? key : scope + QLatin1Char('.') + key));
    }
  }
  // JSON numbers arrive as doubles, so a fraction is found by converting to an integer and back:
  // 2.5 becomes 2 and is refused. For an int16 field 40000 is refused as above 32767.
  static qint64 integer(const QJsonValue &v, const QString &what, qint64 lo, qint64 hi) {
    const double d = v.toDouble();
    if (!v.isDouble() || d != double(qint64(d)) || d < double(lo) || d > double(hi))
      fail(QStringLiteral("%1 must be an integer from %2 to %3").arg(what).arg(lo).arg(hi));
    return qint64(d);
  }
  [[noreturn]] static void fail(const QString &what) { throw Failure{what}; }

  QJsonObject rest_;
  QString dataDir_;
  QString record_;
  QString item_;
  QJsonObject scope_;
  QJsonArray list_;
};

} // namespace

QString SettingsPatch::apply(const QByteArray &json, const QString &dataDir,
                             SettingsRecords &records) {
  QJsonParseError error;
  const QJsonDocument doc = QJsonDocument::fromJson(json, &error);
  if (!doc.isObject())
    return error.error == QJsonParseError::NoError
               ? QStringLiteral("not a JSON object")
               : QStringLiteral("not a JSON object (%1 at byte %2)")
                     .arg(error.errorString())
                     .arg(error.offset);
  // The visit changes a copy, so a patch that fails halfway leaves the caller's records untouched.
  SettingsRecords changed = records;
  Patcher patcher(doc.object(), dataDir);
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
