#pragma once

#include <QByteArray>
#include <QLatin1StringView>
#include <QString>

#include <cstdint>
#include <vector>

namespace soratobi {

// Writes JSON the way every command of the tool prints it: two-space
// indentation with one member or item a line, except that an array begun
// with beginInlineArray() keeps its numbers or texts on one line; object
// members appear in the order they are written. The text goes to standard
// output in pieces, so a long listing needs no more memory than one piece.
class JsonWriter {
public:
  JsonWriter() = default;
  JsonWriter(const JsonWriter &) = delete;
  JsonWriter &operator=(const JsonWriter &) = delete;

  void beginObject();
  void endObject();
  void beginArray();
  void beginInlineArray();
  void endArray();

  // The name of the next member of the open object.
  JsonWriter &key(QLatin1StringView name);
  JsonWriter &key(const char *name) { return key(QLatin1StringView(name)); }
  void value(qint64 v);
  void value(int v) { value(qint64(v)); }
  void value(bool v);
  void value(const QString &v);
  void null();

  // Ends the document with a line break and prints what is still held.
  void finish();

  // v as a JSON string, with quotes.
  static QByteArray quoted(const QString &v);

private:
  struct Level {
    bool object = false;
    bool inlineItems = false;
    int items = 0;
  };
  void beforeValue();
  void newLine(size_t depth);
  void flushIfLarge();

  std::vector<Level> open_;
  bool afterKey_ = false;
  QByteArray buf_;
};

} // namespace soratobi
