#include "ticket/TicketPlugin.h"

#include "ticket/Nw7Barcode.h"
#include "ticket/TicketText.h"

#include "common/StrictJson.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>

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
  std::optional<TicketPlugin> read(const QJsonObject &root) {
    JsonObjectReader r(root, QString());
    r.only({QStringLiteral("soratobiTicketPlugin"), QStringLiteral("width"),
            QStringLiteral("height"), QStringLiteral("prints"), QStringLiteral("barcode"),
            QStringLiteral("companies"), QStringLiteral("notes"), QStringLiteral("background"),
            QStringLiteral("items")});
    const QString marker = QStringLiteral("soratobiTicketPlugin");
    if (r.ok() && r.integer(marker, 1, 1000) != TicketPlugin::FormatVersion)
      r.fail(marker, QStringLiteral("知らない形式の版です (読めるのは %1 です)")
                         .arg(TicketPlugin::FormatVersion));
    p_.info.FormatVersion = TicketPlugin::FormatVersion;
    p_.info.PrevWidth = r.integer(QStringLiteral("width"), 1, TicketPlugin::MaxSize);
    p_.info.PrevHeight = r.integer(QStringLiteral("height"), 1, TicketPlugin::MaxSize);
    const QJsonObject prints = r.object(QStringLiteral("prints"));
    if (take(r))
      readPrints(prints);
    if (ok() && r.has(QStringLiteral("barcode"))) {
      const QJsonObject barcode = r.object(QStringLiteral("barcode"));
      if (take(r))
        readBarcode(barcode);
    }
    const QJsonArray companies =
        r.array(QStringLiteral("companies"), TicketPlugin::MaxCompanies, true);
    if (take(r))
      readCompanies(companies);
    readNotes(root);
    p_.hasBackground = r.has(QStringLiteral("background"));
    p_.background = ok() ? r.colour(QStringLiteral("background"), 0xFFFFFF) : 0xFFFFFF;
    const QJsonArray items =
        ok() ? r.array(QStringLiteral("items"), TicketPlugin::MaxItems, false) : QJsonArray();
    take(r);
    for (qsizetype i = 0; ok() && i < items.size(); ++i)
      readItem(items[i], i);
    checkCapabilities();
    if (!ok())
      return std::nullopt;
    return p_;
  }

  const std::optional<JsonError> &fault() const { return fault_; }

private:
  bool ok() const { return !fault_; }

  // Keeps the first fault of r; true while there is none.
  bool take(const JsonObjectReader &r) {
    if (!fault_ && r.fault())
      fault_ = r.fault();
    return ok();
  }

  void fail(const QString &path, const QString &why) {
    if (ok())
      fault_ = JsonError{0, 0, path, why};
  }

  // The capability fields are 32-bit numbers that are tested against 1.
  static int flag(bool b) { return b ? 1 : 0; }

  void readPrints(const QJsonObject &o) {
    JsonObjectReader r(o, QStringLiteral("prints"));
    r.only({QStringLiteral("date"), QStringLiteral("time"), QStringLiteral("routeNo"),
            QStringLiteral("stopName")});
    p_.info.CanDate = flag(r.boolean(QStringLiteral("date")));
    p_.info.CanTime = flag(r.boolean(QStringLiteral("time")));
    p_.info.CanRouteNo = flag(r.boolean(QStringLiteral("routeNo")));
    p_.info.CanStopName = flag(r.boolean(QStringLiteral("stopName")));
    take(r);
  }

  void readBarcode(const QJsonObject &o) {
    JsonObjectReader r(o, QStringLiteral("barcode"));
    r.only({QStringLiteral("count"), QStringLiteral("scheme"), QStringLiteral("routeMax"),
            QStringLiteral("stopFrom"), QStringLiteral("stopTo")});
    p_.info.CanBarcode = 1;
    p_.info.BarcodeCount = r.integer(QStringLiteral("count"), 1, TicketPlugin::MaxBarcodes);
    const int scheme = r.choice(QStringLiteral("scheme"),
                                {QStringLiteral("serial"), QStringLiteral("routeAndDirection")});
    p_.info.BarcodeScheme = scheme == 0 ? 1 : 2;
    p_.info.RouteMax = r.integer(QStringLiteral("routeMax"), 1, TicketPlugin::MaxRoute);
    p_.info.StopFrom = r.integer(QStringLiteral("stopFrom"), 1, TicketPlugin::MaxStop);
    p_.info.StopTo = r.integer(QStringLiteral("stopTo"), 1, TicketPlugin::MaxStop);
    if (r.ok() && p_.info.StopFrom > p_.info.StopTo)
      r.fail(QStringLiteral("stopFrom"),
             QStringLiteral("\"stopFrom\" が \"stopTo\" より大きいです"));
    take(r);
  }

  void readCompanies(const QJsonArray &names) {
    for (qsizetype i = 0; i < names.size(); ++i) {
      const QJsonValue v = names[i];
      if (!v.isString() || v.toString().isEmpty() || v.toString().size() > MaxCompanyLength)
        return fail(StrictJson::entryPath(QStringLiteral("companies"), i),
                    QStringLiteral("社名は 1 から %1 文字までの文字列です").arg(MaxCompanyLength));
      p_.companies << v.toString();
    }
    p_.info.CorpSwitch = int(p_.companies.size());
  }

  // A text, or a list of lines.
  void readNotes(const QJsonObject &root) {
    const QString key = QStringLiteral("notes");
    if (!ok() || !root.contains(key))
      return;
    const QJsonValue v = root.value(key);
    QStringList lines;
    if (v.isString()) {
      lines << v.toString();
    } else if (v.isArray() && v.toArray().size() <= MaxNotesLines) {
      const QJsonArray list = v.toArray();
      for (qsizetype i = 0; i < list.size(); ++i) {
        if (!list[i].isString())
          return fail(StrictJson::entryPath(key, i), QStringLiteral("説明の行はどれも文字列です"));
        lines << list[i].toString();
      }
    } else {
      return fail(
          key,
          QStringLiteral("\"notes\" は文字列か %1 行までの文字列の配列です").arg(MaxNotesLines));
    }
    p_.notes = lines.join(u'\n');
    if (p_.notes.size() > MaxNotesLength)
      fail(key, QStringLiteral("説明が %1 文字を超えています").arg(MaxNotesLength));
  }

  void readItem(const QJsonValue &v, qsizetype index) {
    const QString where = StrictJson::entryPath(QStringLiteral("items"), index);
    if (!v.isObject())
      return fail(where, QStringLiteral("項目はオブジェクト {...} です"));
    JsonObjectReader r(v.toObject(), where);
    TicketItem item;
    item.kind = TicketItem::Kind(r.choice(QStringLiteral("type"), kindNames));
    if (!take(r))
      return;
    switch (item.kind) {
    case TicketItem::Kind::Text: readText(r, item); break;
    case TicketItem::Kind::Field: readField(r, item); break;
    case TicketItem::Kind::Line: readLine(r, item); break;
    case TicketItem::Kind::Frame: readFrame(r, item); break;
    case TicketItem::Kind::Barcode: readBarcodeItem(r, item); break;
    }
    if (take(r))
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
  void readBox(JsonObjectReader &r, TicketItem &item) {
    const int w = p_.info.PrevWidth;
    const int h = p_.info.PrevHeight;
    item.x = r.integer(QStringLiteral("x"), 0, w - 1);
    item.y = r.integer(QStringLiteral("y"), 0, h - 1);
    item.width = r.integer(QStringLiteral("width"), 1, w);
    item.height = r.integer(QStringLiteral("height"), 1, h);
    if (r.ok() && (item.x + item.width > w || item.y + item.height > h))
      r.fail(QString(), QStringLiteral("枠が券の外にはみ出しています"));
  }

  void readFont(JsonObjectReader &r, TicketItem &item) {
    item.face = r.string(QStringLiteral("face"), MaxFaceLength, QString());
    item.size = r.integer(QStringLiteral("size"), MinFontSize, MaxFontSize, 12);
    item.bold = r.choice(QStringLiteral("weight"),
                         {QStringLiteral("normal"), QStringLiteral("bold")}, 0) == 1;
    item.align = TicketItem::Align(
        r.choice(QStringLiteral("align"),
                 {QStringLiteral("left"), QStringLiteral("center"), QStringLiteral("right")}, 0));
    item.color = r.colour(QStringLiteral("color"), 0x000000);
    item.fullWidth = r.boolean(QStringLiteral("fullWidth"), false);
  }

  void readText(JsonObjectReader &r, TicketItem &item) {
    r.only(boxKeys() + fontKeys() + QStringList{QStringLiteral("text")});
    readBox(r, item);
    readFont(r, item);
    item.text = r.string(QStringLiteral("text"), MaxTextLength);
  }

  void readField(JsonObjectReader &r, TicketItem &item) {
    r.only(boxKeys() + fontKeys() + QStringList{QStringLiteral("bind"), QStringLiteral("format")});
    readBox(r, item);
    readFont(r, item);
    item.binding = TicketBinding(r.choice(QStringLiteral("bind"), bindingNames));
    item.format = r.string(QStringLiteral("format"), MaxTextLength, QString());
    QString why;
    if (r.ok() && r.has(QStringLiteral("format")) &&
        !TicketText::isValidFormat(item.binding, item.format, &why))
      r.fail(QStringLiteral("format"), why);
  }

  void readLine(JsonObjectReader &r, TicketItem &item) {
    r.only({QStringLiteral("type"), QStringLiteral("x1"), QStringLiteral("y1"),
            QStringLiteral("x2"), QStringLiteral("y2"), QStringLiteral("lineWidth"),
            QStringLiteral("color")});
    item.x = r.integer(QStringLiteral("x1"), 0, p_.info.PrevWidth);
    item.y = r.integer(QStringLiteral("y1"), 0, p_.info.PrevHeight);
    item.x2 = r.integer(QStringLiteral("x2"), 0, p_.info.PrevWidth);
    item.y2 = r.integer(QStringLiteral("y2"), 0, p_.info.PrevHeight);
    item.lineWidth = r.integer(QStringLiteral("lineWidth"), 1, MaxLineWidth, 1);
    item.color = r.colour(QStringLiteral("color"), 0x000000);
  }

  void readFrame(JsonObjectReader &r, TicketItem &item) {
    r.only(boxKeys() + QStringList{QStringLiteral("lineWidth"), QStringLiteral("color")});
    readBox(r, item);
    item.lineWidth = r.integer(QStringLiteral("lineWidth"), 1, MaxLineWidth, 1);
    item.color = r.colour(QStringLiteral("color"), 0x000000);
  }

  void readBarcodeItem(JsonObjectReader &r, TicketItem &item) {
    r.only(boxKeys() + QStringList{QStringLiteral("narrow"), QStringLiteral("wide"),
                                   QStringLiteral("start"), QStringLiteral("stop"),
                                   QStringLiteral("flag"), QStringLiteral("showDigits")});
    if (p_.info.CanBarcode != 1)
      return r.fail(QString(), QStringLiteral("バーコードの項目には \"barcode\" の記述が要ります"));
    readBox(r, item);
    item.narrow = r.integer(QStringLiteral("narrow"), 1, MaxNarrow, 1);
    item.wide =
        r.integer(QStringLiteral("wide"), 2 * item.narrow, 3 * item.narrow, 3 * item.narrow);
    const QStringList letters = {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"),
                                 QStringLiteral("D")};
    item.start = char('A' + r.choice(QStringLiteral("start"), letters, 0));
    item.stop = char('A' + r.choice(QStringLiteral("stop"), letters, 0));
    item.flag = r.integer(QStringLiteral("flag"), 0, 9, 0);
    item.showDigits = r.boolean(QStringLiteral("showDigits"), false);
    if (!r.ok())
      return;
    const QByteArray widest =
        item.start + QByteArray(TicketText::barcodeDataLength(p_.info), '0') + item.stop;
    if (Nw7Barcode::width(widest, item.narrow, item.wide) > item.width)
      r.fail(QString(), QStringLiteral("バーコードが枠より幅広です"));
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
    for (const auto &c : checks)
      if ((c.declared == 1) != printsField(c.binding))
        return fail(StrictJson::memberPath(QStringLiteral("prints"), QLatin1String(c.name)),
                    QStringLiteral("印字できるとした内容と項目が合いません"));
    const int barcodes =
        countOf([](const TicketItem &i) { return i.kind == TicketItem::Kind::Barcode; });
    if (barcodes != p_.info.BarcodeCount)
      fail(QStringLiteral("barcode.count"),
           QStringLiteral("バーコードの本数 %1 がバーコードの項目の数 %2 と違います")
               .arg(p_.info.BarcodeCount)
               .arg(barcodes));
  }

  std::optional<JsonError> fault_;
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

std::optional<TicketPlugin> TicketPlugin::parseBytes(const QByteArray &bytes, QString &why) {
  if (bytes.size() > MaxFileBytes) {
    why = QStringLiteral("ファイルが %1 バイトを超えています").arg(MaxFileBytes);
    return std::nullopt;
  }
  const Expected<QJsonObject, JsonError> root = StrictJson::parseObject(bytes);
  if (!root) {
    why = root.error().text();
    return std::nullopt;
  }
  PluginReader reader;
  std::optional<TicketPlugin> plugin = reader.read(*root);
  if (!plugin)
    why = reader.fault() ? reader.fault()->text() : QStringLiteral("読めません");
  return plugin;
}

std::optional<TicketPlugin> TicketPlugin::load(const QString &path, QString *error) {
  // Only a regular file: a device or a pipe could block or never end.
  QFile file(path);
  if (path.isEmpty() || !QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly)) {
    if (error)
      *error = QStringLiteral("ファイルを開けません");
    return std::nullopt;
  }
  return parse(file.read(MaxFileBytes + 1), error);
}

} // namespace soratobi
