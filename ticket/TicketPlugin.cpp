/*
 * Reads a ticket plug-in from a JSON file into a TicketPlugin, or gives one message saying why it
 * cannot. load fetches the bytes, parse answers from the last reading where it can, and parseBytes
 * checks size, encoding and JSON before PluginReader takes the root object. PluginReader goes
 * through the sections in a fixed order, because items are checked against the ticket size and
 * barcode description read before them. Its ObjectReaders share a single error string: once it is
 * filled, later reads return fallbacks and the result is dropped.
 */
#include "ticket/TicketPlugin.h"

#include "ticket/Nw7Barcode.h"
#include "ticket/TicketText.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QRegularExpression>
#include <QStringDecoder>

#include <cmath>
#include <functional>

namespace soratobi {

namespace {

// Text lengths are QString sizes, so a character outside the basic plane counts as two.
constexpr int MaxTextLength = 200;
constexpr int MaxNotesLength = 4000;
constexpr int MaxCompanyLength = 40;
constexpr int MaxFaceLength = 100;
constexpr int MinFontSize = 4;
constexpr int MaxFontSize = 400;
constexpr int MaxLineWidth = 50;
constexpr int MaxNarrow = 10;
constexpr int MaxNotesLines = 100;

// Reads typed members of one JSON object; the first problem is kept and
// every later read fails.
class ObjectReader {
public:
  // The object is copied, but the error string is held by reference and must outlive the reader.
  // It must also be empty at the start, since an empty string is what stands for success.
  ObjectReader(const QJsonObject &object, QString where, QString &error)
      : object_(object), where_(std::move(where)), error_(error) {}

  // Tells about the shared string, so a problem found by another reader of the same document makes
  // this one fail too.
  bool ok() const { return error_.isEmpty(); }

  // Fails when the object has a member outside allowed.
  void only(const QStringList &allowed) {
    for (auto it = object_.begin(); it != object_.end(); ++it)
      if (!allowed.contains(it.key()))
        fail(QStringLiteral("unknown member \"%1\"").arg(it.key()));
  }

  bool has(const QString &key) const { return object_.contains(key); }

  // Giving a fallback makes the member optional; without one its absence is an error. After a
  // failure the result is the fallback or 0, a placeholder that callers must not act on before
  // looking at ok().
  int integer(const QString &key, int low, int high, std::optional<int> fallback = std::nullopt) {
    const QJsonValue v = value(key, fallback.has_value());
    if (!ok() || v.isUndefined())
      return fallback.value_or(0);
    const double d = v.toDouble();
    // Range first: a huge number must not reach a conversion to an integer.
    if (!v.isDouble() || !(d >= low && d <= high) || d != std::floor(d)) {
      fail(QStringLiteral("\"%1\" must be a whole number from %2 to %3")
               .arg(key)
               .arg(low)
               .arg(high));
      return fallback.value_or(0);
    }
    return int(d);
  }

  bool boolean(const QString &key, std::optional<bool> fallback = std::nullopt) {
    const QJsonValue v = value(key, fallback.has_value());
    if (!ok() || v.isUndefined())
      return fallback.value_or(false);
    // Nothing is converted: 1 or "true" is refused.
    if (!v.isBool()) {
      fail(QStringLiteral("\"%1\" must be true or false").arg(key));
      return false;
    }
    return v.toBool();
  }

  QString string(const QString &key, int maxLength,
                 const std::optional<QString> &fallback = std::nullopt) {
    const QJsonValue v = value(key, fallback.has_value());
    if (!ok() || v.isUndefined())
      return fallback.value_or(QString());
    // An empty text is accepted; only the type and the upper length are checked.
    if (!v.isString() || v.toString().size() > maxLength) {
      fail(
          QStringLiteral("\"%1\" must be a text of at most %2 characters").arg(key).arg(maxLength));
      return QString();
    }
    return v.toString();
  }

  // One of choices; the index of the choice.
  int choice(const QString &key, const QStringList &choices,
             std::optional<int> fallback = std::nullopt) {
    const QJsonValue v = value(key, fallback.has_value());
    if (!ok() || v.isUndefined())
      return fallback.value_or(0);
    // The position in the list is the result, and callers cast it to an enum, so the order of the
    // choices matters. The comparison respects case.
    const qsizetype i = v.isString() ? choices.indexOf(v.toString()) : -1;
    if (i < 0) {
      fail(QStringLiteral("\"%1\" must be one of %2").arg(key, choices.join(QStringLiteral(", "))));
      return 0;
    }
    return int(i);
  }

  // "#RRGGBB" as 0xRRGGBB.
  uint32_t colour(const QString &key, uint32_t fallback) {
    static const QRegularExpression re(QStringLiteral("^#[0-9A-Fa-f]{6}$"));
    const QJsonValue v = value(key, true);
    if (!ok() || v.isUndefined())
      return fallback;
    if (!v.isString() || !re.match(v.toString()).hasMatch()) {
      fail(QStringLiteral("\"%1\" must be a colour \"#RRGGBB\"").arg(key));
      return fallback;
    }
    // "#FF8000" loses its first character and becomes 0xFF8000.
    return v.toString().mid(1).toUInt(nullptr, 16);
  }

  QJsonObject object(const QString &key) {
    const QJsonValue v = value(key, false);
    // On failure the value converts to an empty object, which the section readers ignore because
    // they test ok() first.
    if (ok() && !v.isObject())
      fail(QStringLiteral("\"%1\" must be an object").arg(key));
    return v.toObject();
  }

  // An optional list that is absent gives an empty one without an error, the same as a list
  // written as [].
  QJsonArray array(const QString &key, int maxSize, bool optional) {
    const QJsonValue v = value(key, optional);
    if (!ok() || v.isUndefined())
      return {};
    if (!v.isArray() || v.toArray().size() > maxSize) {
      fail(QStringLiteral("\"%1\" must be a list of at most %2 entries").arg(key).arg(maxSize));
      return {};
    }
    return v.toArray();
  }

  void fail(const QString &why) {
    // Keeps the first message, as later ones are often just consequences of it. The prefix names
    // the place, as in "item 3: ...".
    if (ok())
      error_ = where_ + QStringLiteral(": ") + why;
  }

private:
  // Undefined means either an earlier error or an absent optional member; callers tell the two
  // apart with ok(). A member written as null is present and not Undefined, so it reaches the type
  // checks and is refused there.
  QJsonValue value(const QString &key, bool optional) {
    if (!ok())
      return QJsonValue(QJsonValue::Undefined);
    if (!object_.contains(key)) {
      if (!optional)
        fail(QStringLiteral("\"%1\" is missing").arg(key));
      return QJsonValue(QJsonValue::Undefined);
    }
    return object_.value(key);
  }

  QJsonObject object_;
  QString where_;
  QString &error_;
};

// The order must match TicketBinding, because readField casts the index of the name to that enum.
const QStringList bindingNames = {
    QStringLiteral("stopName"), QStringLiteral("date"),     QStringLiteral("time"),
    QStringLiteral("routeNo"),  QStringLiteral("ticketNo"), QStringLiteral("stopNo"),
    QStringLiteral("company"),
};
// The order must match TicketItem::Kind, for the same reason.
const QStringList kindNames = {QStringLiteral("text"), QStringLiteral("field"),
                               QStringLiteral("line"), QStringLiteral("frame"),
                               QStringLiteral("barcode")};

class PluginReader {
public:
  // One reader serves one document: the plug-in is built up in a member that is not cleared
  // between calls.
  explicit PluginReader(QString &error) : error_(error) {}

  std::optional<TicketPlugin> read(const QJsonObject &root) {
    ObjectReader r(root, QStringLiteral("plug-in"), error_);
    r.only({QStringLiteral("soratobiTicketPlugin"), QStringLiteral("width"),
            QStringLiteral("height"), QStringLiteral("prints"), QStringLiteral("barcode"),
            QStringLiteral("companies"), QStringLiteral("notes"), QStringLiteral("background"),
            QStringLiteral("items")});
    if (r.ok() &&
        r.integer(QStringLiteral("soratobiTicketPlugin"), 1, 1000) != TicketPlugin::FormatVersion)
      r.fail(QStringLiteral("unknown format version"));
    p_.info.FormatVersion = TicketPlugin::FormatVersion;
    // The size has to be known before the items, whose boxes and lines are checked against it.
    p_.info.PrevWidth = r.integer(QStringLiteral("width"), 1, TicketPlugin::MaxSize);
    p_.info.PrevHeight = r.integer(QStringLiteral("height"), 1, TicketPlugin::MaxSize);
    readPrints(r.object(QStringLiteral("prints")));
    // Without this section CanBarcode and BarcodeCount stay 0, and barcode items are refused.
    if (r.ok() && r.has(QStringLiteral("barcode")))
      readBarcode(r.object(QStringLiteral("barcode")));
    readCompanies(r.array(QStringLiteral("companies"), TicketPlugin::MaxCompanies, true));
    readNotes(root);
    // Remembered apart from the colour, so that a white background written in the file can be told
    // from the default white.
    p_.hasBackground = r.has(QStringLiteral("background"));
    p_.background = r.colour(QStringLiteral("background"), 0xFFFFFF);
    const QJsonArray items = r.array(QStringLiteral("items"), TicketPlugin::MaxItems, false);
    // Stops at the first bad item.
    for (qsizetype i = 0; ok() && i < items.size(); ++i)
      readItem(items[i], int(i));
    // Needs the complete list of items, so it comes last.
    checkCapabilities();
    if (!ok())
      return std::nullopt;
    return p_;
  }

private:
  bool ok() const { return error_.isEmpty(); }

  void fail(const QString &why) {
    if (ok())
      error_ = why;
  }

  // The capability fields are 32-bit numbers that are tested against 1.
  static int flag(bool b) { return b ? 1 : 0; }

  void readPrints(const QJsonObject &o) {
    if (!ok())
      return;
    ObjectReader r(o, QStringLiteral("prints"), error_);
    r.only({QStringLiteral("date"), QStringLiteral("time"), QStringLiteral("routeNo"),
            QStringLiteral("stopName")});
    // No fallback is given, so all four members must be written, even when false.
    p_.info.CanDate = flag(r.boolean(QStringLiteral("date")));
    p_.info.CanTime = flag(r.boolean(QStringLiteral("time")));
    p_.info.CanRouteNo = flag(r.boolean(QStringLiteral("routeNo")));
    p_.info.CanStopName = flag(r.boolean(QStringLiteral("stopName")));
  }

  void readBarcode(const QJsonObject &o) {
    if (!ok())
      return;
    ObjectReader r(o, QStringLiteral("barcode"), error_);
    r.only({QStringLiteral("count"), QStringLiteral("scheme"), QStringLiteral("routeMax"),
            QStringLiteral("stopFrom"), QStringLiteral("stopTo")});
    p_.info.CanBarcode = 1;
    p_.info.BarcodeCount = r.integer(QStringLiteral("count"), 1, TicketPlugin::MaxBarcodes);
    const int scheme = r.choice(QStringLiteral("scheme"),
                                {QStringLiteral("serial"), QStringLiteral("routeAndDirection")});
    // The choice index and the stored number differ: "serial" is index 0 and stored as 1,
    // "routeAndDirection" is index 1 and stored as 2.
    p_.info.BarcodeScheme = scheme == 0 ? 1 : 2;
    p_.info.RouteMax = r.integer(QStringLiteral("routeMax"), 1, TicketPlugin::MaxRoute);
    p_.info.StopFrom = r.integer(QStringLiteral("stopFrom"), 1, TicketPlugin::MaxStop);
    p_.info.StopTo = r.integer(QStringLiteral("stopTo"), 1, TicketPlugin::MaxStop);
    // Equal bounds are allowed and describe a range of one stop.
    if (r.ok() && p_.info.StopFrom > p_.info.StopTo)
      r.fail(QStringLiteral("\"stopFrom\" is above \"stopTo\""));
  }

  void readCompanies(const QJsonArray &names) {
    for (const QJsonValue v : names) {
      if (!v.isString() || v.toString().isEmpty() || v.toString().size() > MaxCompanyLength) {
        fail(QStringLiteral("companies: each name must be a text of 1 to %1 characters")
                 .arg(MaxCompanyLength));
        return;
      }
      p_.companies << v.toString();
    }
    // The number of names also serves as the flag: without names it is 0, which means no company
    // switching.
    p_.info.CorpSwitch = int(p_.companies.size());
  }

  // A text, or a list of lines.
  void readNotes(const QJsonObject &root) {
    // Works on the root object directly, since the typed reads of ObjectReader accept one type
    // each and notes may be a text or a list.
    if (!ok() || !root.contains(QStringLiteral("notes")))
      return;
    const QJsonValue v = root.value(QStringLiteral("notes"));
    QStringList lines;
    if (v.isString()) {
      lines << v.toString();
    } else if (v.isArray() && v.toArray().size() <= MaxNotesLines) {
      for (const QJsonValue line : v.toArray()) {
        if (!line.isString())
          return fail(QStringLiteral("notes: every line must be a text"));
        lines << line.toString();
      }
    } else {
      return fail(
          QStringLiteral("notes must be a text or a list of at most %1 lines").arg(MaxNotesLines));
    }
    // The limit applies to the joined text, line breaks included: three lines of 10 characters
    // count as 32.
    p_.notes = lines.join(u'\n');
    if (p_.notes.size() > MaxNotesLength)
      fail(QStringLiteral("notes are longer than %1 characters").arg(MaxNotesLength));
  }

  void readItem(const QJsonValue &v, int index) {
    // Messages number the items from 1, so the first entry of the list is "item 1".
    const QString where = QStringLiteral("item %1").arg(index + 1);
    if (!v.isObject())
      return fail(where + QStringLiteral(": must be an object"));
    ObjectReader r(v.toObject(), where, error_);
    TicketItem item;
    item.kind = TicketItem::Kind(r.choice(QStringLiteral("type"), kindNames));
    // A failed choice returns 0, which would pass for a Text item, so the check has to come before
    // the switch.
    if (!r.ok())
      return;
    switch (item.kind) {
    case TicketItem::Kind::Text: readText(r, item); break;
    case TicketItem::Kind::Field: readField(r, item); break;
    case TicketItem::Kind::Line: readLine(r, item); break;
    case TicketItem::Kind::Frame: readFrame(r, item); break;
    case TicketItem::Kind::Barcode: readBarcodeItem(r, item); break;
    }
    // An item that failed halfway is not stored.
    if (r.ok())
      p_.items << item;
  }

  // Includes "type", which readItem has already used, because only() would otherwise reject it as
  // unknown.
  static QStringList boxKeys() {
    return {QStringLiteral("type"), QStringLiteral("x"), QStringLiteral("y"),
            QStringLiteral("width"), QStringLiteral("height")};
  }

  static QStringList fontKeys() {
    return {QStringLiteral("face"),  QStringLiteral("size"),  QStringLiteral("weight"),
            QStringLiteral("align"), QStringLiteral("color"), QStringLiteral("fullWidth")};
  }

  // x, y, width and height, the box lying inside the ticket.
  void readBox(ObjectReader &r, TicketItem &item) {
    const int w = p_.info.PrevWidth;
    const int h = p_.info.PrevHeight;
    // On a ticket 200 pixels wide x runs from 0 to 199 and width from 1 to 200. The two ranges
    // alone would allow x 150 with width 51, so the sum is checked too: 150 with 50 just fits.
    item.x = r.integer(QStringLiteral("x"), 0, w - 1);
    item.y = r.integer(QStringLiteral("y"), 0, h - 1);
    item.width = r.integer(QStringLiteral("width"), 1, w);
    item.height = r.integer(QStringLiteral("height"), 1, h);
    if (r.ok() && (item.x + item.width > w || item.y + item.height > h))
      r.fail(QStringLiteral("the box reaches beyond the ticket"));
  }

  void readFont(ObjectReader &r, TicketItem &item) {
    item.face = r.string(QStringLiteral("face"), MaxFaceLength, QString());
    item.size = r.integer(QStringLiteral("size"), MinFontSize, MaxFontSize, 12);
    // Normal is index 0 and also the default, so bold is true only when it is written out.
    item.bold = r.choice(QStringLiteral("weight"),
                         {QStringLiteral("normal"), QStringLiteral("bold")}, 0) == 1;
    item.align = TicketItem::Align(
        r.choice(QStringLiteral("align"),
                 {QStringLiteral("left"), QStringLiteral("center"), QStringLiteral("right")}, 0));
    item.color = r.colour(QStringLiteral("color"), 0x000000);
    item.fullWidth = r.boolean(QStringLiteral("fullWidth"), false);
  }

  void readText(ObjectReader &r, TicketItem &item) {
    r.only(boxKeys() + fontKeys() + QStringList{QStringLiteral("text")});
    readBox(r, item);
    readFont(r, item);
    item.text = r.string(QStringLiteral("text"), MaxTextLength);
  }

  void readField(ObjectReader &r, TicketItem &item) {
    r.only(boxKeys() + fontKeys() + QStringList{QStringLiteral("bind"), QStringLiteral("format")});
    readBox(r, item);
    readFont(r, item);
    // The binding is read before the format, because which formats are valid depends on it.
    item.binding = TicketBinding(r.choice(QStringLiteral("bind"), bindingNames));
    item.format = r.string(QStringLiteral("format"), MaxTextLength, QString());
    QString why;
    // A format is checked only when the file has one. An empty text written in the file is
    // therefore checked, while an absent member is not.
    if (r.ok() && r.has(QStringLiteral("format")) &&
        !TicketText::isValidFormat(item.binding, item.format, &why))
      r.fail(why);
  }

  void readLine(ObjectReader &r, TicketItem &item) {
    r.only({QStringLiteral("type"), QStringLiteral("x1"), QStringLiteral("y1"),
            QStringLiteral("x2"), QStringLiteral("y2"), QStringLiteral("lineWidth"),
            QStringLiteral("color")});
    // An end point may lie on the far edge, so the width itself is allowed here, unlike the x of a
    // box. The thickness of the line is not counted.
    item.x = r.integer(QStringLiteral("x1"), 0, p_.info.PrevWidth);
    item.y = r.integer(QStringLiteral("y1"), 0, p_.info.PrevHeight);
    item.x2 = r.integer(QStringLiteral("x2"), 0, p_.info.PrevWidth);
    item.y2 = r.integer(QStringLiteral("y2"), 0, p_.info.PrevHeight);
    item.lineWidth = r.integer(QStringLiteral("lineWidth"), 1, MaxLineWidth, 1);
    item.color = r.colour(QStringLiteral("color"), 0x000000);
  }

  void readFrame(ObjectReader &r, TicketItem &item) {
    r.only(boxKeys() + QStringList{QStringLiteral("lineWidth"), QStringLiteral("color")});
    readBox(r, item);
    item.lineWidth = r.integer(QStringLiteral("lineWidth"), 1, MaxLineWidth, 1);
    item.color = r.colour(QStringLiteral("color"), 0x000000);
  }

  void readBarcodeItem(ObjectReader &r, TicketItem &item) {
    r.only(boxKeys() + QStringList{QStringLiteral("narrow"), QStringLiteral("wide"),
                                   QStringLiteral("start"), QStringLiteral("stop"),
                                   QStringLiteral("flag"), QStringLiteral("showDigits")});
    // Tested first, since the width check below depends on the barcode description.
    if (p_.info.CanBarcode != 1)
      return r.fail(QStringLiteral("a barcode item needs the \"barcode\" description"));
    readBox(r, item);
    item.narrow = r.integer(QStringLiteral("narrow"), 1, MaxNarrow, 1);
    // The allowed range follows the narrow width: narrow 2 allows 4 to 6 and defaults to 6. Wide
    // is thus always above narrow, which Nw7Barcode::width requires; otherwise it would return 0
    // and the check against the box would pass.
    item.wide =
        r.integer(QStringLiteral("wide"), 2 * item.narrow, 3 * item.narrow, 3 * item.narrow);
    const QStringList letters = {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"),
                                 QStringLiteral("D")};
    // Index 2, the letter "C", gives 'A' + 2 = 'C'.
    item.start = char('A' + r.choice(QStringLiteral("start"), letters, 0));
    item.stop = char('A' + r.choice(QStringLiteral("stop"), letters, 0));
    item.flag = r.integer(QStringLiteral("flag"), 0, 9, 0);
    item.showDigits = r.boolean(QStringLiteral("showDigits"), false);
    if (!r.ok())
      return;
    // Zeros can stand for any digits of this length, because each digit has two wide elements in
    // the barcode table and so the same width.
    const QByteArray widest =
        item.start + QByteArray(TicketText::barcodeDataLength(p_.info), '0') + item.stop;
    if (Nw7Barcode::width(widest, item.narrow, item.wide) > item.width)
      r.fail(QStringLiteral("the barcode is wider than its box"));
  }

  int countOf(const std::function<bool(const TicketItem &)> &pred) const {
    return int(std::count_if(p_.items.begin(), p_.items.end(), pred));
  }

  // Looks at Field items only; a fixed text that happens to show a date does not count.
  bool printsField(TicketBinding binding) const {
    return countOf([binding](const TicketItem &i) {
             return i.kind == TicketItem::Kind::Field && i.binding == binding;
           }) > 0;
  }

  // What the plug-in says it prints must be what its items print.
  void checkCapabilities() {
    if (!ok())
      return;
    // TicketNo and StopNo are not listed because there is no capability to declare for them, so
    // fields with these bindings are free to appear.
    const struct {
      TicketBinding binding;
      int declared;
      const char *name;
    } checks[] = {
        {TicketBinding::Date, p_.info.CanDate, "date"},
        {TicketBinding::Time, p_.info.CanTime, "time"},
        {TicketBinding::RouteNo, p_.info.CanRouteNo, "routeNo"},
        {TicketBinding::StopName, p_.info.CanStopName, "stopName"},
        {TicketBinding::Company, p_.info.CorpSwitch > 0 ? 1 : 0, "company"},
    };
    // Works both ways: declaring the date without a date field is refused, and so is a date field
    // without the declaration.
    for (const auto &c : checks)
      if ((c.declared == 1) != printsField(c.binding))
        return fail(QStringLiteral("\"%1\": what the plug-in says it prints differs from its items")
                        .arg(QLatin1String(c.name)));
    const int barcodes =
        countOf([](const TicketItem &i) { return i.kind == TicketItem::Kind::Barcode; });
    // Holds without a barcode description as well, with 0 on both sides.
    if (barcodes != p_.info.BarcodeCount)
      fail(QStringLiteral("barcode count %1 differs from %2 barcode items")
               .arg(p_.info.BarcodeCount)
               .arg(barcodes));
  }

  QString &error_;
  TicketPlugin p_;
};

} // namespace

std::optional<TicketPlugin> TicketPlugin::parse(const QByteArray &bytes, QString *error) {
  // The same plug-in is read again and again (three times when it is
  // chosen, at every stop for the preview): the last reading is kept with
  // the bytes it came from and given back while the bytes stay the same.
  struct Reading {
    QByteArray bytes;
    std::optional<TicketPlugin> result;
    QString why;
  };
  // Each thread keeps its own reading, so no lock is needed. Failures are kept too, and the same
  // bad bytes give the same message without being parsed again.
  thread_local std::optional<Reading> last;
  if (!last || last->bytes != bytes) {
    last.reset();
    Reading r{bytes, std::nullopt, QString()};
    r.result = parseBytes(bytes, r.why);
    last = std::move(r);
  }
  if (error)
    *error = last->why;
  return last->result;
}

// The caller must pass why empty, because the readers take any text in it for an earlier failure
// and would return nothing.
std::optional<TicketPlugin> TicketPlugin::parseBytes(const QByteArray &bytes, QString &why) {
  if (bytes.size() > MaxFileBytes) {
    why = QStringLiteral("the file is larger than %1 bytes").arg(MaxFileBytes);
    return std::nullopt;
  }
  QByteArray text = bytes;
  // Drops a UTF-8 byte order mark. Byte offsets in later messages count from after it.
  if (text.startsWith("\xEF\xBB\xBF"))
    text.remove(0, 3);
  // Stateless makes a sequence cut off at the end of the input an error, where the decoder would
  // otherwise wait for more bytes.
  QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  // The decoded text is not used; the conversion runs for its error flag, so that wrong encoding
  // gets a message of its own. JSON parsing below starts again from the bytes.
  [[maybe_unused]] const QString decoded = utf8(text);
  if (utf8.hasError()) {
    why = QStringLiteral("the file is not UTF-8 text");
    return std::nullopt;
  }
  QJsonParseError parseError;
  const QJsonDocument doc = QJsonDocument::fromJson(text, &parseError);
  if (parseError.error != QJsonParseError::NoError || !doc.isObject()) {
    why = parseError.error != QJsonParseError::NoError
              ? QStringLiteral("not JSON: %1 at byte %2")
                    .arg(parseError.errorString())
                    .arg(parseError.offset)
              : QStringLiteral("the file must hold one JSON object");
    return std::nullopt;
  }
  return PluginReader(why).read(doc.object());
}

std::optional<TicketPlugin> TicketPlugin::load(const QString &path, QString *error) {
  // Only a regular file: a device or a pipe could block or never end.
  QFile file(path);
  if (path.isEmpty() || !QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly)) {
    if (error)
      *error = QStringLiteral("cannot open the file");
    return std::nullopt;
  }
  // Reads one byte more than allowed. A file over the limit then arrives as MaxFileBytes + 1 bytes
  // and is refused by the size check, instead of being cut short and parsed, and memory use stays
  // bounded.
  return parse(file.read(MaxFileBytes + 1), error);
}

} // namespace soratobi
