/*
 * Turns a settings file into JSON and back by walking one record layout with two visitors.
 * SettingsFile::visit drives both: Dumper reads each field into a JsonWriter, JsonLoader fills
 * each field from parsed JSON. Both number the strings in visiting order, and that number is the
 * only tie between a text and its raw bytes, so neither may skip a string. A field that fails a
 * check throws CliError, which ends the conversion before output is written.
 */
#include "tools/SettingsCommand.h"

#include "common/Cp932.h"
#include "settings/SettingsFile.h"
#include "tools/CliCommand.h"
#include "tools/CliVerb.h"
#include "tools/JsonWriter.h"

#include <QFile>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <limits>

namespace soratobi {

namespace {

// A string whose bytes do not come back from its text (invalid code page
// 932, or one of two codes of the same character) is written as
// {"cp932": "<hex>"} so that it can be rewritten exactly.
const QLatin1StringView rawKey("cp932");

// The records as JSON, in file order.
class Dumper {
public:
  // Keeps references only, so the list of raw strings and the writer must outlive the visit.
  Dumper(const QList<QByteArray> &raw, JsonWriter &json) : raw_(raw), json_(json) {}

  // Opens a key inside the object that dump() has already begun; the visit must pair it with
  // endRecord.
  void beginRecord(const char *name) { json_.key(QLatin1StringView(name)).beginObject(); }
  void endRecord() { json_.endObject(); }
  // The count is ignored here because the JSON array shows its own length; JsonLoader is the
  // visitor that needs it.
  void beginList(const char *name, int) { json_.key(QLatin1StringView(name)).beginArray(); }
  void beginItem(int) { json_.beginObject(); }
  void endItem() { json_.endObject(); }
  void endList() { json_.endArray(); }

  // The value comes by non-const reference because JsonLoader answers the same calls by assigning
  // to it. Dumper only reads it.
  void int16(const char *name, int16_t &v) { json_.key(QLatin1StringView(name)).value(int(v)); }
  void int32(const char *name, int32_t &v) { json_.key(QLatin1StringView(name)).value(qint64(v)); }
  void string(const char *name, QString &v) {
    // The index advances for both output forms. QList::value gives an empty array past the end of
    // the list, where at() would assert.
    const QByteArray raw = raw_.value(stringIndex_++);
    json_.key(QLatin1StringView(name));
    // Text is written only if encoding it gives the file's own bytes; otherwise the hex form keeps
    // them for write.
    if (Cp932::encode(v) == raw) {
      json_.value(v);
    } else {
      json_.beginObject();
      json_.key(rawKey).value(QString::fromLatin1(raw.toHex()));
      json_.endObject();
    }
  }
  void int32Array(const char *name, int32_t *values, int count) {
    json_.key(QLatin1StringView(name)).beginInlineArray();
    for (int i = 0; i < count; ++i)
      json_.value(qint64(values[i]));
    json_.endArray();
  }

private:
  const QList<QByteArray> &raw_;
  JsonWriter &json_;
  int stringIndex_ = 0;
};

// A settings JSON holds at most that many bytes of text, each at worst a
// six-character escape, and a few thousand characters of names and numbers.
qint64 maxSettingsJsonBytes() { return 6 * SettingsFile::largestFileSize() + (1 << 20); }

// The records from a JSON object of the same shape; every field is needed.
class JsonLoader {
public:
  // Until a record or list begins, path_ is empty, and that is how integer() knows to read from
  // the root object.
  explicit JsonLoader(const QJsonObject &root) : root_(root) {}

  // A non-empty path_ has two uses: it prefixes the field names in messages and sends integer() to
  // scope_ instead of root_.
  void beginRecord(const char *name) {
    path_ = QLatin1String(name);
    scope_ = objectAt(root_, name);
  }
  // Going back to the root lets a top-level number that follows a record, such as Count, be found
  // and reported under its bare name.
  void endRecord() {
    scope_ = root_;
    path_.clear();
  }
  // The size must match exactly, since the visit calls beginItem for a fixed number of items; a
  // shorter or longer array is refused, not padded or cut.
  void beginList(const char *name, int count) {
    path_ = QLatin1String(name);
    const QJsonValue v = root_.value(QLatin1String(name));
    if (!v.isArray() || v.toArray().size() != count)
      fail(CliText::tr("%1 must be an array of %2 objects").arg(path_).arg(count));
    list_ = v.toArray();
  }
  // The index counts from 0, so a bad field of the fourth item is reported as NAME[3].FIELD.
  void beginItem(int index) {
    const QJsonValue v = list_.at(index);
    if (!v.isObject())
      fail(CliText::tr("%1[%2] must be an object").arg(path_).arg(index));
    scope_ = v.toObject();
    itemPath_ = QStringLiteral("%1[%2]").arg(path_).arg(index);
  }
  // path_ stays set because the next item builds its own name from it.
  void endItem() { itemPath_.clear(); }
  void endList() {
    scope_ = root_;
    path_.clear();
  }

  // The range is checked before narrowing, so the cast can't change the value: 32767 passes, 40000
  // is refused.
  void int16(const char *name, int16_t &v) {
    v = int16_t(
        integer(name, std::numeric_limits<int16_t>::min(), std::numeric_limits<int16_t>::max()));
  }
  void int32(const char *name, int32_t &v) {
    v = int32_t(
        integer(name, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
  }
  // Looks in root_ whatever the scope, so an array visited inside a record would not be found
  // there.
  void int32Array(const char *name, int32_t *values, int count) {
    const QJsonValue v = root_.value(QLatin1String(name));
    if (!v.isArray() || v.toArray().size() != count)
      fail(CliText::tr("%1 must be an array of %2 integers").arg(QLatin1String(name)).arg(count));
    const QJsonArray a = v.toArray();
    for (int i = 0; i < count; ++i)
      values[i] = int32_t(checked(a.at(i), QStringLiteral("%1[%2]").arg(QLatin1String(name)).arg(i),
                                  std::numeric_limits<int32_t>::min(),
                                  std::numeric_limits<int32_t>::max()));
  }
  void string(const char *name, QString &v) {
    // Taken before either form is examined, so plain texts count too. With strings 0 and 2 plain
    // and 1 in hex, raw ends up with the single key 1.
    const int index = stringIndex_++;
    const QJsonValue value = scope_.value(QLatin1String(name));
    if (value.isString()) {
      v = value.toString();
      // Refused here because such a character has no bytes to be written as.
      if (!Cp932::canEncode(v))
        fail(CliText::tr("%1 has characters outside code page 932").arg(where(name)));
      return;
    }
    // toObject() on anything but an object gives an empty one, so a missing field also reaches the
    // message below.
    const QJsonValue hex = value.toObject().value(rawKey);
    if (!value.isObject() || !hex.isString())
      fail(CliText::tr("%1 must be a text or {\"cp932\": hex}").arg(where(name)));
    // fromHex skips characters that are not hex digits, so the result is turned back and compared.
    // "8z" would yield 08, which differs from "8z" and is refused; upper-case digits pass through
    // toLower().
    const QByteArray bytes = QByteArray::fromHex(hex.toString().toLatin1());
    if (bytes.toHex() != hex.toString().toLatin1().toLower())
      fail(CliText::tr("%1: invalid hex").arg(where(name)));
    // The exact bytes go to raw for writing, while the record gets their decoded text, which may
    // not encode back to them.
    raw.insert(index, bytes);
    v = Cp932::decode(bytes);
  }

  // Exact bytes by string number, for those strings given as hex only. Complete once the visit has
  // ended; writeSettings then hands it to SettingsFile::write.
  QMap<int, QByteArray> raw;

private:
  // Being noreturn, it lets callers go on after a check as if the value were valid.
  [[noreturn]] void fail(const QString &what) { throw CliError(what); }
  // The item path wins over the list or record path; with neither, the name stands alone.
  QString where(const char *name) const {
    const QString scope = itemPath_.isEmpty() ? path_ : itemPath_;
    return scope.isEmpty() ? QLatin1String(name) : scope + QLatin1Char('.') + QLatin1String(name);
  }
  QJsonObject objectAt(const QJsonObject &o, const char *name) {
    const QJsonValue v = o.value(QLatin1String(name));
    if (!v.isObject())
      fail(CliText::tr("%1 must be an object").arg(QLatin1String(name)));
    return v.toObject();
  }
  qint64 integer(const char *name, qint64 lo, qint64 hi) {
    const QJsonObject &scope = (path_.isEmpty() ? root_ : scope_);
    return checked(scope.value(QLatin1String(name)), where(name), lo, hi);
  }
  qint64 checked(const QJsonValue &v, const QString &what, qint64 lo, qint64 hi) {
    // JSON numbers arrive as doubles, which hold every 32-bit integer exactly. Converting there
    // and back exposes a fraction: 1.5 becomes 1 and is refused. A non-number reads as 0 here, so
    // isDouble() is what rejects it.
    const double d = v.toDouble();
    if (!v.isDouble() || d != double(qint64(d)) || d < double(lo) || d > double(hi))
      fail(CliText::tr("%1 must be an integer from %2 to %3").arg(what).arg(lo).arg(hi));
    return qint64(d);
  }

  QJsonObject root_;
  QJsonObject scope_;
  QJsonArray list_;
  QString path_;
  QString itemPath_;
  int stringIndex_ = 0;
};

// Reads no more than the largest possible settings file, then reports what was missing or left
// over. Either case is a warning with exit status 0, as the JSON is still whole.
int dump(const CliArgs &a) {
  const QString file = a.positional[0];
  const qint64 maxBytes = SettingsFile::largestFileSize();
  InputFile input = Cli::openInput(file);
  QFile &in = input.device();
  const QByteArray bytes = in.read(maxBytes);
  if (in.error() != QFileDevice::NoError)
    throw CliError(CliText::tr("cannot read %1: %2").arg(file, fileErrorText(in)));
  SettingsRecords records;
  // rawStrings must list the strings in the order visit() meets them, since Dumper pairs them by
  // position.
  const SettingsFile::ReadResult read = SettingsFile::read(bytes, records);
  JsonWriter json;
  json.beginObject();
  Dumper dumper(read.rawStrings, json);
  SettingsFile::visit(records, dumper);
  json.endObject();
  json.finish();
  const QString name = Cli::inputName(file);
  if (!read.complete) {
    Cli::warn(CliText::tr("%1 ends before its last record; the rest reads as zero").arg(name));
    return 0;
  }
  // Surplus is what the parser left of the block plus what the device still holds: 10 and 5 give
  // 15. Above 1 MiB still in the device, the message says "more than" instead of an exact number.
  const qint64 cap = 1 << 20;
  const qint64 rest = Cli::restBytes(in, cap);
  const qint64 extra = read.extraBytes + std::min(rest, cap);
  if (rest > cap)
    Cli::warn(CliText::tr("%1 has more than %2 bytes after its last record (ignored)")
                  .arg(name)
                  .arg(extra));
  else if (extra > 0)
    Cli::warn(CliText::tr("%1 has %2 bytes after its last record (ignored)").arg(name).arg(extra));
  return 0;
}

int writeSettings(const CliArgs &a) {
  const QString in = a.positional[0];
  QJsonParseError error;
  const QJsonDocument doc = QJsonDocument::fromJson(
      Cli::readInput(in, maxSettingsJsonBytes(), CliText::tr("settings JSON")), &error);
  if (!doc.isObject())
    throw CliError(CliText::tr("%1: not a JSON object (%2)").arg(in, error.errorString()));
  SettingsRecords records;
  JsonLoader loader(doc.object());
  // Throws at the first field that is missing or out of range, so the records are complete when
  // the next line runs.
  SettingsFile::visit(records, loader);
  const SettingsFile::WriteResult result = SettingsFile::write(records, loader.raw);
  if (!result.ok())
    throw CliError(CliText::tr("%1 is longer than 65535 bytes").arg(result.tooLongField));
  // The program always writes a count of 40; the tool keeps what it is given.
  QByteArray bytes = result.bytes;
  // Found from the end, because the texts ahead of it vary in length: DegitCount items of 6 bytes
  // close the file, and the two bytes of the count stand just before them.
  const qsizetype countAt = bytes.size() - SettingsRecords::DegitCount * 6 - 2;
  // Low byte first: a count of 300 is stored as 2C 01.
  bytes[countAt] = char(records.Count & 0xFF);
  bytes[countAt + 1] = char((records.Count >> 8) & 0xFF);
  Cli::writeOutput(a.option(QStringLiteral("-o")), bytes);
  return 0;
}

} // namespace

// Built once, on the first call, so its translated texts keep the language in force then. The
// reference stays valid for the rest of the run.
const CliCommandSet &settingsCommands() {
  static const CliCommandSet set{
      QStringLiteral("settings"),
      CliText::tr("Settings files (.in4): the eleven records the simulator keeps between runs."),
      {
          {QStringLiteral("dump"),
           {QStringLiteral("FILE.in4")},
           {},
           CliText::tr("every record as JSON"),
           CliText::tr(
               "Prints every record of the file as one JSON object, records and fields in\n"
               "file order under their names (DataDirInfo, PanelInfo, DegitColorInfo,\n"
               "ChimeiInfo, SoundInfo, SeiriPrevInfo, CtrlDataInfo, FormInfo, CustomColors,\n"
               "Count, DegitInfo). A text whose bytes would not come back from it is\n"
               "written as {\"cp932\": \"hex\"}. A short file reads as zero from where it\n"
               "ends, and bytes after the last record are ignored; stderr says so.\n"
               "FILE \"-\" is standard input."),
           dump},
          {QStringLiteral("write"),
           {QStringLiteral("IN.json")},
           {{QStringLiteral("-o"), QStringLiteral("OUT.in4"),
             CliText::tr("the file to write; \"-\" writes to standard output")}},
           CliText::tr("a settings file from such JSON"),
           CliText::tr("Writes a settings file from a JSON object shaped like the output of\n"
                       "settings dump; every field is needed, the order of keys is free. dump\n"
                       "followed by write gives back the same bytes. IN \"-\" is standard input."),
           writeSettings},
      }};
  return set;
}

} // namespace soratobi
