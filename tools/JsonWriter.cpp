/*
 * Builds JSON text in a buffer and sends it to standard output in pieces. Keys, values and opening
 * brackets first pass through beforeValue(), which uses the stack of open levels to place commas,
 * line breaks and indentation; key() sets a flag that keeps the following value on its line.
 * Callers must pair each begin with its end and call finish() last, since the tail of the text
 * stays in the buffer until then.
 */
#include "tools/JsonWriter.h"

#include "tools/CliCommand.h"

namespace soratobi {

namespace {

// A threshold, not a hard limit: it is tested after a text or a closing bracket has been added, so
// one long text can take the buffer past it.
constexpr qsizetype FlushBytes = 1 << 16;

} // namespace

QByteArray JsonWriter::quoted(const QString &v) {
  const QByteArray utf8 = v.toUtf8();
  QByteArray out;
  out.reserve(utf8.size() + 2);
  out += '"';
  for (const char ch : utf8) {
    // Bytes of multi-byte UTF-8 characters are 0x80 or more and pass through unchanged. As a
    // signed char they would be negative and fall under the control character test.
    const auto c = static_cast<unsigned char>(ch);
    switch (c) {
    case '"': out += "\\\""; break;
    case '\\': out += "\\\\"; break;
    case '\b': out += "\\b"; break;
    case '\f': out += "\\f"; break;
    case '\n': out += "\\n"; break;
    case '\r': out += "\\r"; break;
    case '\t': out += "\\t"; break;
    default:
      if (c < 0x20) {
        static const char hex[] = "0123456789abcdef";
        out += "\\u00";
        out += hex[c >> 4];
        out += hex[c & 0xF];
      } else {
        out += ch;
      }
    }
  }
  out += '"';
  return out;
}

void JsonWriter::newLine(size_t depth) {
  buf_ += '\n';
  buf_ += QByteArray(qsizetype(depth * 2), ' ');
}

void JsonWriter::beforeValue() {
  if (afterKey_) {
    afterKey_ = false;
    return;
  }
  if (open_.empty())
    return;
  Level &level = open_.back();
  // The first item gets no comma; a later one gets it before its own line break, so no comma is
  // left after the last item.
  if (level.items++ > 0)
    buf_ += level.inlineItems ? ", " : ",";
  if (!level.inlineItems)
    newLine(open_.size());
}

void JsonWriter::flushIfLarge() {
  if (buf_.size() >= FlushBytes) {
    Cli::print(buf_);
    buf_.clear();
  }
}

void JsonWriter::beginObject() {
  beforeValue();
  buf_ += '{';
  open_.push_back({true, false, 0});
}

void JsonWriter::endObject() {
  const Level level = open_.back();
  open_.pop_back();
  // The level is already popped, so the bracket lines up with the line that opened it. An empty
  // object stays "{}".
  if (level.items > 0)
    newLine(open_.size());
  buf_ += '}';
  flushIfLarge();
}

void JsonWriter::beginArray() {
  beforeValue();
  buf_ += '[';
  open_.push_back({false, false, 0});
}

void JsonWriter::beginInlineArray() {
  beforeValue();
  buf_ += '[';
  open_.push_back({false, true, 0});
}

void JsonWriter::endArray() {
  const Level level = open_.back();
  open_.pop_back();
  if (level.items > 0 && !level.inlineItems)
    newLine(open_.size());
  buf_ += ']';
  flushIfLarge();
}

// The name is written without escaping, so it must not hold quotes, backslashes or control
// characters.
JsonWriter &JsonWriter::key(QLatin1StringView name) {
  beforeValue();
  buf_ += '"';
  buf_ += QByteArrayView(name.data(), name.size());
  buf_ += "\": ";
  afterKey_ = true;
  return *this;
}

void JsonWriter::value(qint64 v) {
  beforeValue();
  buf_ += QByteArray::number(v);
}

void JsonWriter::value(bool v) {
  beforeValue();
  buf_ += v ? "true" : "false";
}

void JsonWriter::null() {
  beforeValue();
  buf_ += "null";
}

void JsonWriter::value(const QString &v) {
  beforeValue();
  buf_ += quoted(v);
  flushIfLarge();
}

void JsonWriter::finish() {
  buf_ += '\n';
  Cli::print(buf_);
  buf_.clear();
}

} // namespace soratobi
