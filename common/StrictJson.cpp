/*
 * Turns the bytes of a JSON text into an object, or into an error that tells where and why the
 * text was refused, and then reads that object's members by type. parseObject checks the encoding,
 * lets QJsonDocument parse, and scans for repeated keys last, because that scan relies on text
 * that has already parsed. The typed reads of JsonObjectReader go through value(), which answers
 * Undefined once a fault is stored. A caller can so read a run of members and check ok() once,
 * before using the values.
 */
#include "common/StrictJson.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QRegularExpression>
#include <QSet>

#include <cmath>
#include <vector>

namespace soratobi {

namespace {

// The reader's faults, in the program's language (translations/).
class JsonText {
  // Gives this plain class a tr() whose translation context is the class name, so renaming the
  // class loses its translations.
  Q_DECLARE_TR_FUNCTIONS(JsonText)
};

} // namespace

QString JsonError::text() const {
  // Path and reason go in with one arg() call: a "%4" inside a key is then not mistaken for the
  // place of the reason.
  if (line > 0 && !path.isEmpty())
    return JsonText::tr("line %1 column %2 (%3): %4").arg(line).arg(column).arg(path, reason);
  if (line > 0)
    return JsonText::tr("line %1 column %2: %3").arg(line).arg(column).arg(reason);
  if (!path.isEmpty())
    return path + QStringLiteral(": ") + reason;
  return reason;
}

namespace {

QString quoted(const QString &text) { return QLatin1Char('"') + text + QLatin1Char('"'); }

// The line and column of the byte at offset, both from 1; the column
// counts characters, not bytes.
std::pair<int, int> lineAndColumn(const QByteArray &text, qsizetype offset) {
  // An offset outside the text is pulled to its nearest end, so the loop stays within the bytes.
  offset = std::clamp<qsizetype>(offset, 0, text.size());
  int line = 1;
  int column = 1;
  for (qsizetype i = 0; i < offset; ++i) {
    const auto c = uchar(text[i]);
    if (c == '\n') {
      ++line;
      // Continuation bytes (10xxxxxx) are not counted: a three-byte kana moves the column by one,
      // so the byte at offset 3 after it is at column 2.
      column = 1;
    } else if ((c & 0xC0) != 0x80) {
      ++column;
    }
  }
  return {line, column};
}

// The offset of the first byte that is not part of well-formed UTF-8, or
// -1 when all of text is.
qsizetype firstBadUtf8(const QByteArray &text) {
  const qsizetype n = text.size();
  qsizetype i = 0;
  while (i < n) {
    const auto c = uchar(text[i]);
    if (c < 0x80) {
      ++i;
      continue;
    }
    // The number of continuation bytes to follow, and the range allowed for the first of them. The
    // lead byte narrows that range in four cases below; later bytes may be anything from 0x80 to
    // 0xBF.
    int more = 0;
    uchar low = 0x80;
    uchar high = 0xBF;
    if (c >= 0xC2 && c <= 0xDF) {
      more = 1;
    } else if (c >= 0xE0 && c <= 0xEF) {
      more = 2;
      if (c == 0xE0)
        low = 0xA0; // no overlong forms
      if (c == 0xED)
        high = 0x9F; // no surrogates
    } else if (c >= 0xF0 && c <= 0xF4) {
      more = 3;
      if (c == 0xF0)
        low = 0x90;
      if (c == 0xF4)
        high = 0x8F; // nothing beyond U+10FFFF
    } else {
      // A continuation byte with no lead, or a byte that cannot start a character: 0xC0, 0xC1 and
      // 0xF5 upwards.
      return i;
    }
    // The text ends inside the character. With two bytes left of a three-byte one, i + 2 equals n,
    // and the lead byte is reported.
    if (i + more >= n)
      return i;
    for (int k = 1; k <= more; ++k) {
      const auto d = uchar(text[i + k]);
      const uchar lo = k == 1 ? low : 0x80;
      const uchar hi = k == 1 ? high : 0xBF;
      if (d < lo || d > hi)
        return i;
    }
    i += more + 1;
  }
  return -1;
}

QString parseReason(QJsonParseError::ParseError error) {
  switch (error) {
  case QJsonParseError::NoError: break;
  case QJsonParseError::UnterminatedObject: return JsonText::tr("an object {...} is not closed");
  case QJsonParseError::MissingNameSeparator: return JsonText::tr("no \":\" after a key");
  case QJsonParseError::UnterminatedArray: return JsonText::tr("an array [...] is not closed");
  case QJsonParseError::MissingValueSeparator: return JsonText::tr("no \",\" between values");
  case QJsonParseError::IllegalValue: return JsonText::tr("not a JSON value");
  case QJsonParseError::TerminationByNumber: return JsonText::tr("the text ends inside a number");
  case QJsonParseError::IllegalNumber: return JsonText::tr("not a number");
  case QJsonParseError::IllegalEscapeSequence:
    return JsonText::tr("a wrong escape after \\ in a string");
  case QJsonParseError::IllegalUTF8String:
    return JsonText::tr("a string holds bytes that are not UTF-8");
  case QJsonParseError::UnterminatedString: return JsonText::tr("a string is not closed");
  case QJsonParseError::MissingObject: return JsonText::tr("no object {...}");
  case QJsonParseError::DeepNesting: return JsonText::tr("nested too deep");
  case QJsonParseError::DocumentTooLarge: return JsonText::tr("too large to read");
  case QJsonParseError::GarbageAtEnd: return JsonText::tr("more after the JSON");
  }
  // Reached for NoError and for a code the switch does not name.
  return JsonText::tr("not JSON");
}

// The text of a JSON string literal (with its quotes) as it reads.
QString stringValue(const QByteArray &literal) {
  if (!literal.contains('\\'))
    return QString::fromUtf8(literal.mid(1, literal.size() - 2));
  const QByteArray array = '[' + literal + ']';
  return QJsonDocument::fromJson(array).array().at(0).toString();
}

// Finds a key given twice in one object of text, which QJsonDocument has
// read as JSON (it keeps the last of the two and says nothing). Only the
// places of strings and brackets are looked at; the strings' text is read
// by QJsonDocument.
std::optional<JsonError> duplicateKey(const QByteArray &text) {
  // One object or array still open. wantKey holds from the opening brace or a comma until the key
  // is read, which tells a key from a string value. key and index say which member or entry the
  // scan is in, for the path of an error.
  struct Frame {
    bool object = false;
    bool wantKey = false;
    QString key;
    qsizetype index = 0;
    QSet<QString> keys;
  };
  std::vector<Frame> stack;
  const qsizetype n = text.size();
  for (qsizetype i = 0; i < n; ++i) {
    const char c = text[i];
    switch (c) {
    case '"': {
      qsizetype j = i + 1;
      // A backslash takes the next byte with it, so an escaped quote does not end the string. The
      // loop stops on the closing quote.
      while (j < n && text[j] != '"')
        j += text[j] == '\\' ? 2 : 1;
      if (!stack.empty() && stack.back().object && stack.back().wantKey) {
        Frame &top = stack.back();
        const QString key = stringValue(text.mid(i, j - i + 1));
        top.wantKey = false;
        top.key = key;
        if (top.keys.contains(key)) {
          QString path;
          // The enclosing frames give the path, the innermost is left out since its key is the
          // repeated one. In {"items":[{"x":1},{"x":1,"x":2}]} the frames give "items", then
          // "items[1]", and the error names "items[1].x".
          for (size_t k = 0; k + 1 < stack.size(); ++k)
            path = stack[k].object ? StrictJson::memberPath(path, stack[k].key)
                                   : StrictJson::entryPath(path, stack[k].index);
          const auto [line, column] = lineAndColumn(text, i);
          return JsonError{line, column, StrictJson::memberPath(path, key),
                           JsonText::tr("the key %1 twice").arg(quoted(key))};
        }
        top.keys.insert(key);
      }
      // Jumps to the closing quote, so brackets and commas inside a string are never taken for
      // structure.
      i = j;
      break;
    }
    case '{': stack.push_back(Frame{true, true, {}, 0, {}}); break;
    case '[': stack.push_back(Frame{false, false, {}, 0, {}}); break;
    case '}':
    case ']':
      if (!stack.empty())
        stack.pop_back();
      break;
    case ',':
      if (!stack.empty()) {
        if (stack.back().object)
          stack.back().wantKey = true;
        else
          ++stack.back().index;
      }
      break;
    default: break;
    }
  }
  return std::nullopt;
}

} // namespace

Expected<QJsonObject, JsonError> StrictJson::parseObject(const QByteArray &bytes) {
  QByteArray text = bytes;
  if (text.startsWith("\xEF\xBB\xBF"))
    text.remove(0, 3);
  // Positions are counted in the text without its byte order mark, so the first visible character
  // is at column 1.
  if (const qsizetype bad = firstBadUtf8(text); bad >= 0) {
    const auto [line, column] = lineAndColumn(text, bad);
    return Unexpected{JsonError{line, column, {}, JsonText::tr("not UTF-8 text")}};
  }
  QJsonParseError error;
  const QJsonDocument doc = QJsonDocument::fromJson(text, &error);
  if (error.error != QJsonParseError::NoError) {
    const auto [line, column] = lineAndColumn(text, error.offset);
    return Unexpected{JsonError{line, column, {}, parseReason(error.error)}};
  }
  if (!doc.isObject())
    return Unexpected{JsonError{0, 0, {}, JsonText::tr("the whole is not a JSON object {...}")}};
  if (std::optional<JsonError> twice = duplicateKey(text))
    return Unexpected{*twice};
  return doc.object();
}

QString StrictJson::memberPath(const QString &path, const QString &key) {
  return path.isEmpty() ? key : path + QLatin1Char('.') + key;
}

QString StrictJson::entryPath(const QString &path, qsizetype index) {
  return path + QStringLiteral("[%1]").arg(index);
}

std::optional<qint64> StrictJson::wholeNumber(const QJsonValue &value, qint64 lowest,
                                              qint64 highest) {
  if (!value.isDouble())
    return std::nullopt;
  const double d = value.toDouble();
  // The range first: a huge number must not reach a conversion to an
  // integer.
  if (!std::isfinite(d) || !(d >= double(lowest) && d <= double(highest)) || d != std::floor(d))
    return std::nullopt;
  const auto whole = qint64(d);
  // Compared again as integers, because a bound beyond 2^53 may be rounded as a double. A lowest
  // of 2^53 + 1 becomes 2^53 above and lets 2^53 through; here it is refused.
  if (whole < lowest || whole > highest)
    return std::nullopt;
  return whole;
}

std::optional<QString> StrictJson::unknownKey(const QJsonObject &object,
                                              const QStringList &allowed) {
  // QJsonObject keeps its members sorted by key, so the key found is the first in that order, not
  // in the text.
  for (auto it = object.begin(); it != object.end(); ++it)
    if (!allowed.contains(it.key()))
      return it.key();
  return std::nullopt;
}

JsonObjectReader::JsonObjectReader(QJsonObject object, QString path)
    : object_(std::move(object)), path_(std::move(path)) {}

// Line and column stay 0, as a parsed object no longer knows its places in the text. A later fault
// does not replace the first.
void JsonObjectReader::fail(const QString &key, const QString &reason) {
  if (ok())
    fault_ = JsonError{0, 0, key.isEmpty() ? path_ : StrictJson::memberPath(path_, key), reason};
}

void JsonObjectReader::only(const QStringList &allowed) {
  if (const std::optional<QString> key = StrictJson::unknownKey(object_, allowed))
    fail(*key, JsonText::tr("unknown item %1").arg(quoted(*key)));
}

// Undefined stands for both an earlier fault and an absent key. A member that is null is present:
// it takes no fallback and fails the caller's type check.
QJsonValue JsonObjectReader::value(const QString &key, bool optional) {
  if (!ok())
    return QJsonValue(QJsonValue::Undefined);
  if (!object_.contains(key)) {
    if (!optional)
      fail(key, JsonText::tr("no %1").arg(quoted(key)));
    return QJsonValue(QJsonValue::Undefined);
  }
  return object_.value(key);
}

// A fallback makes the member optional; without one, a missing key is a fault and the result is 0.
// The fallback itself is not held against the range.
int JsonObjectReader::integer(const QString &key, int lowest, int highest,
                              std::optional<int> fallback) {
  const QJsonValue v = value(key, fallback.has_value());
  if (!ok() || v.isUndefined())
    return fallback.value_or(0);
  const std::optional<qint64> whole = StrictJson::wholeNumber(v, lowest, highest);
  if (!whole) {
    fail(key, JsonText::tr("%1 is a whole number from %2 to %3")
                  .arg(quoted(key))
                  .arg(lowest)
                  .arg(highest));
    return fallback.value_or(0);
  }
  // The bounds are ints, so the cast loses nothing.
  return int(*whole);
}

double JsonObjectReader::number(const QString &key, double lowest, double highest,
                                std::optional<double> fallback) {
  const QJsonValue v = value(key, fallback.has_value());
  if (!ok() || v.isUndefined())
    return fallback.value_or(0);
  const double d = v.toDouble();
  if (!v.isDouble() || !std::isfinite(d) || !(d >= lowest && d <= highest)) {
    fail(key,
         JsonText::tr("%1 is a number from %2 to %3").arg(quoted(key)).arg(lowest).arg(highest));
    return fallback.value_or(0);
  }
  return d;
}

bool JsonObjectReader::boolean(const QString &key, std::optional<bool> fallback) {
  const QJsonValue v = value(key, fallback.has_value());
  if (!ok() || v.isUndefined())
    return fallback.value_or(false);
  if (!v.isBool()) {
    fail(key, JsonText::tr("%1 is true or false").arg(quoted(key)));
    return fallback.value_or(false);
  }
  return v.toBool();
}

// maxLength counts QString's UTF-16 units, so a character beyond U+FFFF takes two.
QString JsonObjectReader::string(const QString &key, int maxLength,
                                 const std::optional<QString> &fallback) {
  const QJsonValue v = value(key, fallback.has_value());
  if (!ok() || v.isUndefined())
    return fallback.value_or(QString());
  if (!v.isString() || v.toString().size() > maxLength) {
    fail(key, JsonText::tr("%1 is a text of up to %2 characters").arg(quoted(key)).arg(maxLength));
    return fallback.value_or(QString());
  }
  return v.toString();
}

// The match is exact, case included. The result is a position, so reordering choices changes what
// callers get for the same text.
int JsonObjectReader::choice(const QString &key, const QStringList &choices,
                             std::optional<int> fallback) {
  const QJsonValue v = value(key, fallback.has_value());
  if (!ok() || v.isUndefined())
    return fallback.value_or(0);
  const qsizetype i = v.isString() ? choices.indexOf(v.toString()) : -1;
  if (i < 0) {
    QStringList names;
    for (const QString &c : choices)
      names << quoted(c);
    fail(key, JsonText::tr("%1 is one of %2").arg(quoted(key), names.join(JsonText::tr(", "))));
    return fallback.value_or(0);
  }
  return int(i);
}

// The member is always optional. Red ends up in the high byte: "#FF8000" gives 0xFF8000, which
// WindowsColor::fromQRgb would turn into 0x0080FF.
uint32_t JsonObjectReader::colour(const QString &key, uint32_t fallback) {
  static const QRegularExpression re(QStringLiteral("^#[0-9A-Fa-f]{6}$"));
  const QJsonValue v = value(key, true);
  if (!ok() || v.isUndefined())
    return fallback;
  if (!v.isString() || !re.match(v.toString()).hasMatch()) {
    fail(key, JsonText::tr("%1 is a colour written \"#RRGGBB\"").arg(quoted(key)));
    return fallback;
  }
  return v.toString().mid(1).toUInt(nullptr, 16);
}

// Gives an empty object on a fault. A reader made over the result keeps its own fault, so this
// reader's ok() says nothing about the members inside.
QJsonObject JsonObjectReader::object(const QString &key) {
  const QJsonValue v = value(key, false);
  if (ok() && !v.isObject())
    fail(key, JsonText::tr("%1 is an object {...}").arg(quoted(key)));
  return v.toObject();
}

// An absent optional member and an empty array both give an empty result; has() tells them apart.
// The entries' types are left to the caller.
QJsonArray JsonObjectReader::array(const QString &key, int maxSize, bool optional) {
  const QJsonValue v = value(key, optional);
  if (!ok() || v.isUndefined())
    return {};
  if (!v.isArray() || v.toArray().size() > maxSize) {
    fail(key, JsonText::tr("%1 is an array [...] of up to %2").arg(quoted(key)).arg(maxSize));
    return {};
  }
  return v.toArray();
}

} // namespace soratobi
