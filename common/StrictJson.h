#pragma once

#include "common/Expected.h"

#include <QByteArray>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <QStringList>

#include <optional>

namespace soratobi {

// Why a JSON text was refused, in the program's language: where in the text (line and
// column, counted from 1 in characters; 0 when the fault is not at one
// place of the text), the key path of the member concerned ("items[2].x";
// empty: the text as a whole) and the reason.
struct JsonError {
  int line = 0;
  int column = 0;
  QString path;
  QString reason;

  // "3 行 5 列 (items[2].x): キー "x" が二度あります", "items[2].x: ...", or
  // the reason alone.
  QString text() const;

  friend bool operator==(const JsonError &, const JsonError &) = default;
};

// The one reader of the program's JSON files (ticket plug-ins, trip
// scripts, settings patches), on top of QJsonDocument. Strict: text that is
// not UTF-8, is not JSON, has anything but blanks after the value, holds a
// key twice in one object, or is not an object as a whole is refused.
namespace StrictJson {

Expected<QJsonObject, JsonError> parseObject(const QByteArray &text);

// The key path of member key of the object at path, and of entry index of
// the array at path.
QString memberPath(const QString &path, const QString &key);
QString entryPath(const QString &path, qsizetype index);

// A whole number from lowest to highest, or nothing (another type, a
// fraction, out of range).
std::optional<qint64> wholeNumber(const QJsonValue &value, qint64 lowest, qint64 highest);

// The first key of object outside allowed, or nothing.
std::optional<QString> unknownKey(const QJsonObject &object, const QStringList &allowed);

} // namespace StrictJson

// Reads typed members of one JSON object, whose key path is path. The
// first fault is kept (with the member's key path and a reason in
// the program's language) and every later read then gives its fallback.
class JsonObjectReader {
public:
  JsonObjectReader(QJsonObject object, QString path);

  bool ok() const { return !fault_; }
  const std::optional<JsonError> &fault() const { return fault_; }
  const QString &path() const { return path_; }
  bool has(const QString &key) const { return object_.contains(key); }

  // Fails at the first member outside allowed.
  void only(const QStringList &allowed);

  int integer(const QString &key, int lowest, int highest,
              std::optional<int> fallback = std::nullopt);
  double number(const QString &key, double lowest, double highest,
                std::optional<double> fallback = std::nullopt);
  bool boolean(const QString &key, std::optional<bool> fallback = std::nullopt);
  QString string(const QString &key, int maxLength,
                 const std::optional<QString> &fallback = std::nullopt);
  // The index of the member's text in choices.
  int choice(const QString &key, const QStringList &choices,
             std::optional<int> fallback = std::nullopt);
  // A colour "#RRGGBB" as 0xRRGGBB.
  uint32_t colour(const QString &key, uint32_t fallback);
  QJsonObject object(const QString &key);
  QJsonArray array(const QString &key, int maxSize, bool optional);

  // Fails with reason about the member key (empty: the object itself).
  void fail(const QString &key, const QString &reason);

private:
  QJsonValue value(const QString &key, bool optional);

  QJsonObject object_;
  QString path_;
  std::optional<JsonError> fault_;
};

} // namespace soratobi
