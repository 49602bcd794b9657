/*
 * Turns the settings records into the bytes of the binary file and back. visit walks the fields in
 * one fixed order, and the reader, the writer and the string collector are visitors on that walk,
 * so they agree on the layout and on the index of each string. read hands out the raw string
 * bytes, unchangedStrings picks those that encoding would alter, and write puts them back by
 * index.
 */
#include "settings/SettingsFile.h"

#include "common/Cp932.h"

#include <QtEndian>

namespace soratobi {

namespace {

// The binary file has no marks for records and lists: its visitors pass over them.
struct FlatVisitor {
  void beginRecord(const char *) {}
  void endRecord() {}
  void beginList(const char *, int) {}
  void beginItem(int) {}
  void endItem() {}
  void endList() {}
};

// Reads fields in order; once the bytes run out every further field is zero
// or empty.
class BinaryReader : public FlatVisitor {
public:
  BinaryReader(const QByteArray &bytes, QList<QByteArray> &raw) : bytes_(bytes), raw_(raw) {}

  void int16(const char *, int16_t &value) { value = take<int16_t>(); }
  void int32(const char *, int32_t &value) { value = take<int32_t>(); }
  void int32Array(const char *, int32_t *values, int count) {
    for (int i = 0; i < count; ++i)
      values[i] = take<int32_t>();
  }
  void string(const char *, QString &value) {
    const uint16_t length = take<uint16_t>();
    QByteArray bytes;
    // A count larger than the bytes left ends the reading: with 4 bytes left, a count of 10 makes
    // this text empty and all later fields zero or empty.
    if (!exhausted_ && pos_ + length > bytes_.size())
      exhausted_ = true;
    if (!exhausted_) {
      bytes = bytes_.mid(pos_, length);
      pos_ += length;
    }
    // Appended even when the bytes ran out, so the list keeps one entry for each string and its
    // indexes match the file order.
    raw_.append(bytes);
    value = Cp932::decode(bytes);
  }

  bool exhausted() const { return exhausted_; }
  qsizetype position() const { return pos_; }

private:
  template <class T> T take() {
    if (exhausted_ || pos_ + qsizetype(sizeof(T)) > bytes_.size()) {
      exhausted_ = true;
      return 0;
    }
    const T value = qFromLittleEndian<T>(bytes_.constData() + pos_);
    pos_ += qsizetype(sizeof(T));
    return value;
  }

  const QByteArray &bytes_;
  QList<QByteArray> &raw_;
  qsizetype pos_ = 0;
  bool exhausted_ = false;
};

class BinaryWriter : public FlatVisitor {
public:
  explicit BinaryWriter(const QMap<int, QByteArray> &raw) : raw_(raw) {}

  void int16(const char *, int16_t &value) { put(value); }
  void int32(const char *, int32_t &value) { put(value); }
  void int32Array(const char *, int32_t *values, int count) {
    for (int i = 0; i < count; ++i)
      put(values[i]);
  }
  void string(const char *name, QString &value) {
    // Counted for every string, also one that is too long, because the keys of raw_ are positions
    // in file order.
    const int index = stringIndex_++;
    const QByteArray bytes = raw_.contains(index) ? raw_.value(index) : Cp932::encode(value);
    // 65,535 bytes still fit the count and 65,536 do not. Only the first such field is named; the
    // walk goes on, but write then leaves the bytes out of its result.
    if (bytes.size() > SettingsFile::MaxStringBytes) {
      if (tooLong_.isEmpty())
        tooLong_ = QString::fromLatin1(name);
      return;
    }
    put(uint16_t(bytes.size()));
    out_.append(bytes);
  }

  QByteArray &bytes() { return out_; }
  const QString &tooLong() const { return tooLong_; }

private:
  template <class T> void put(T value) {
    char buffer[sizeof(T)];
    qToLittleEndian<T>(value, buffer);
    out_.append(buffer, qsizetype(sizeof(T)));
  }

  const QMap<int, QByteArray> &raw_;
  QByteArray out_;
  QString tooLong_;
  int stringIndex_ = 0;
};

// Every string field's text, in file order.
class StringCollector : public FlatVisitor {
public:
  void int16(const char *, int16_t &) {}
  void int32(const char *, int32_t &) {}
  void int32Array(const char *, int32_t *, int) {}
  void string(const char *, QString &value) { texts.append(value); }

  QList<QString> texts;
};

} // namespace

qint64 SettingsFile::largestFileSize() {
  SettingsRecords records;
  StringCollector collector;
  visit(records, collector);
  // EmptyFileSize already holds the 2-byte count of each string, so only the text bytes are added:
  // three strings would give 478 + 3 * 65,535 = 197,083.
  return EmptyFileSize + qint64(collector.texts.size()) * MaxStringBytes;
}

QMap<int, QByteArray> SettingsFile::unchangedStrings(const SettingsRecords &records,
                                                     const QList<QByteArray> &rawStrings) {
  SettingsRecords copy = records;
  StringCollector collector;
  visit(copy, collector);
  QMap<int, QByteArray> kept;
  for (int i = 0; i < int(collector.texts.size()) && i < int(rawStrings.size()); ++i) {
    const QByteArray &raw = rawStrings[i];
    const QString &text = collector.texts[i];
    // The first test finds the texts nobody changed; the second leaves out those that encode to
    // the same bytes anyway and need no replacement.
    if (Cp932::decode(raw) == text && Cp932::encode(text) != raw)
      kept.insert(i, raw);
  }
  return kept;
}

SettingsFile::ReadResult SettingsFile::read(const QByteArray &bytes, SettingsRecords &records) {
  ReadResult result;
  BinaryReader reader(bytes, result.rawStrings);
  visit(records, reader);
  result.complete = !reader.exhausted();
  if (result.complete)
    result.extraBytes = bytes.size() - reader.position();
  return result;
}

SettingsFile::WriteResult SettingsFile::write(const SettingsRecords &records,
                                              const QMap<int, QByteArray> &rawStrings) {
  SettingsRecords copy = records;
  copy.Count = SettingsRecords::DegitCount;
  BinaryWriter writer(rawStrings);
  visit(copy, writer);
  WriteResult result;
  result.tooLongField = writer.tooLong();
  if (result.ok())
    result.bytes = std::move(writer.bytes());
  return result;
}

} // namespace soratobi
