#pragma once

#include "settings/SettingsRecords.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>

#include <optional>

namespace soratobi {

// The binary settings file: eleven records back to back, no header, no
// gaps. Integers are little-endian and signed; a string is an unsigned
// 16-bit byte count and that many bytes of code page 932 text.
class SettingsFile {
public:
  // The length of a file whose strings are all empty.
  static constexpr qsizetype EmptyFileSize = 478;
  static constexpr qsizetype MaxStringBytes = 0xFFFF;
  // The length of a file whose strings are all at their longest: no settings
  // file can be longer.
  static qint64 largestFileSize();

  struct ReadResult {
    // False when the bytes ended before the last record: the fields from
    // there on were set to zero and empty text.
    bool complete = true;
    // Bytes after the last record (a file of another build); ignored.
    qsizetype extraBytes = 0;
    // The raw bytes of every string field in file order, so that a tool can
    // rewrite a string exactly even when its text does not round-trip.
    QList<QByteArray> rawStrings;
  };

  // Reads as far as the bytes go into records; every field is overwritten.
  static ReadResult read(const QByteArray &bytes, SettingsRecords &records);

  struct WriteResult {
    QByteArray bytes;
    // Empty on success; otherwise the name of the string field that does not
    // fit the 16-bit byte count (bytes is then empty).
    QString tooLongField;
    bool ok() const { return tooLongField.isEmpty(); }
  };

  // The file's bytes; Count is written as 40 whatever the record holds.
  // rawStrings replaces the code page 932 form of the string with that
  // index (file order) by the given bytes.
  static WriteResult write(const SettingsRecords &records,
                           const QMap<int, QByteArray> &rawStrings = {});

  // The read bytes of each string whose text is still the one those bytes
  // read as, by index (file order), for write(): a text nobody changed keeps
  // the exact bytes it was read with, even bytes that code page 932 does not
  // define or would write another way.
  static QMap<int, QByteArray> unchangedStrings(const SettingsRecords &records,
                                                const QList<QByteArray> &rawStrings);

  // Walks every field in file order. The visitor has:
  //   beginRecord(name), endRecord(): around an object record;
  //   int16(name, int16_t &), int32(name, int32_t &), string(name, QString &);
  //   int32Array(name, int32_t *values, int count): CustomColors;
  //   beginList(name, count), beginItem(index), endItem(), endList(): DegitInfo.
  // Count is an int16 outside any record.
  template <class V> static void visit(SettingsRecords &r, V &v);
};

template <class V> void SettingsFile::visit(SettingsRecords &r, V &v) {
  // Records 1 to 8 as the field table lists them.
  Options unused; // finding a stored field does not touch the model
  std::optional<SettingsRecord> open;
  for (const SettingsField &field : settingsFields) {
    if (open != field.record) {
      if (open)
        v.endRecord();
      v.beginRecord(recordName(field.record));
      open = field.record;
    }
    FieldBinder locate(FieldBinder::Direction::Locate);
    field.bind(locate, r, unused);
    const FieldBinder::Slot slot = locate.located();
    if (int16_t *const *value = std::get_if<int16_t *>(&slot))
      v.int16(field.name, **value);
    else if (int32_t *const *value = std::get_if<int32_t *>(&slot))
      v.int32(field.name, **value);
    else
      v.string(field.name, *std::get<QString *>(slot));
  }
  v.endRecord();

  v.int32Array("CustomColors", r.CustomColors.data(), int(r.CustomColors.size()));
  v.int16("Count", r.Count);

  v.beginList("DegitInfo", int(r.DegitInfo.size()));
  for (int i = 0; i < int(r.DegitInfo.size()); ++i) {
    DegitInfoEntry &e = r.DegitInfo[size_t(i)];
    v.beginItem(i);
    v.int16("Shift", e.Shift);
    v.int16("ZeroMode", e.ZeroMode);
    v.int16("FillZero", e.FillZero);
    v.endItem();
  }
  v.endList();
}

} // namespace soratobi
