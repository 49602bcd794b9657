/*
 * Turns a trip script in JSON into a TripScript and writes one back as JSON text. Parsing runs
 * through a throwaway Reader: the header items go into its script first, then either the list of
 * actions or the one automatic run, and the first fault found ends the reading with a
 * TripScriptError in place of the script. The header has to come first because the later steps
 * look at the script's route. Writing builds the text by hand, in a form the Reader takes back.
 * Two small queries then serve whoever plays the script: when it ends, and what a Reset means once
 * the script's own route and section are filled in.
 */
#include "trip/TripScript.h"

#include "common/StrictJson.h"
#include "route/RouteNumber.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QRegularExpression>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <functional>

namespace soratobi {

namespace {

// The script's faults, in the program's language (translations/).
class ScriptText {
  // Gives the class a static tr() without making it a QObject. The class name is the context under
  // which the texts are looked up, so a new name here would leave the existing translations
  // unfound.
  Q_DECLARE_TR_FUNCTIONS(ScriptText)
};

} // namespace

// A negative index marks a fault of the script as a whole, told without a position. Otherwise the
// index counts from 0, as the array does: a fault in the first action reads "action 0: ...".
QString TripScriptError::text() const {
  if (action < 0)
    return reason;
  // The reason goes in last, so a percent sign and digit inside it are not taken for a place to
  // fill.
  return ScriptText::tr("action %1: %2").arg(action).arg(reason);
}

namespace {

using Kind = TripAction::Kind;

// Seconds as a script shows them: "12.0", "12.25", "0.001".
QString seconds(qint64 ms) {
  // Starts from three decimals and drops zeros while more than one decimal is left: 12250 gives
  // "12.250", then "12.25"; 12000 gives "12.000", "12.00", then "12.0", where the loop stops.
  QString s = QString::number(double(ms) / 1000.0, 'f', 3);
  while (s.endsWith(QLatin1Char('0')) && !s.endsWith(QLatin1String(".0")))
    s.chop(1);
  return s;
}

// Seconds as the file holds them: whole seconds without a point.
QString secondsInFile(qint64 ms) {
  // Cuts the whole ".0" and not single zeros, so 10000 ms becomes "10" and not "1"; 500 ms stays
  // "0.5".
  QString s = seconds(ms);
  if (s.endsWith(QLatin1String(".0")))
    s.chop(2);
  return s;
}

// For messages alone: nothing is escaped. Text that goes into the file passes through
// jsonString().
QString quoted(const QString &name) { return QLatin1Char('"') + name + QLatin1Char('"'); }

// A JSON string literal, escaped as JSON wants it. U+FEFF is written as an
// escape: at the start of a string, Qt's reader of UTF-8 takes it for a byte
// order mark and drops it, so the text would not read back the same.
QByteArray jsonString(const QString &text) {
  // A QJsonDocument holds an array or an object at its top, not a bare string, so the text travels
  // in a one-element array and the two brackets are cut off afterwards: ["a"] becomes "a" with its
  // quotes.
  QByteArray array = QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact);
  return array.mid(1, array.size() - 2).replace("\xEF\xBB\xBF", "\\ufeff");
}

// A JSON number literal, as short as reads back the same.
QByteArray jsonNumber(double value) {
  // The same detour through a one-element array as in jsonString(). Qt writes an infinity or NaN
  // as null, which readAuto() would refuse; a dwell that came from parse() is finite.
  const QByteArray array = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
  return array.mid(1, array.size() - 2);
}

// A whole number in [lowest, highest], or nothing.
std::optional<int> wholeIn(const QJsonValue &v, int lowest, int highest) {
  // The bounds are ints themselves, so a number between them fits the narrowing cast.
  const std::optional<qint64> whole = StrictJson::wholeNumber(v, lowest, highest);
  return whole ? std::optional<int>(int(*whole)) : std::nullopt;
}

// Readers of one field of an automatic run's object: each takes its value
// into its member and says whether it was one.
std::function<bool(const QJsonValue &)> wholeField(int &into, int lowest, int highest) {
  // The reader holds a reference, so the member it fills must outlive it; the callers keep their
  // struct on the stack until readFields() has returned. A refused value leaves the member as it
  // was, so its default survives.
  return [&into, lowest, highest](const QJsonValue &v) {
    const std::optional<int> n = wholeIn(v, lowest, highest);
    if (n)
      into = *n;
    return n.has_value();
  };
}
// Takes a text that is not empty. The member is written before the check, so a refusal leaves it
// changed; the callers drop their half-filled struct in that case.
std::function<bool(const QJsonValue &)> textField(QString &into) {
  return [&into](const QJsonValue &v) {
    into = v.toString();
    return v.isString() && !into.isEmpty();
  };
}
// A text that may be empty, of at most maxLength characters.
std::function<bool(const QJsonValue &)> anyTextField(QString &into, int maxLength) {
  // The size counts UTF-16 units: a character outside the basic plane, such as an emoji, uses up
  // two of maxLength.
  return [&into, maxLength](const QJsonValue &v) {
    into = v.toString();
    return v.isString() && into.size() <= maxLength;
  };
}
// Takes a JSON true or false and nothing that merely resembles one: 1 and "true" are refused.
std::function<bool(const QJsonValue &)> flagField(bool &into) {
  return [&into](const QJsonValue &v) {
    into = v.toBool();
    return v.isBool();
  };
}

QString unknownField(const QString &key) {
  return ScriptText::tr("unknown item %1").arg(quoted(key));
}

// One wording for the script's route and for a Reset's own, so both refusals read alike. The
// section's reason below is shared in the same way.
QString routeReason() {
  return ScriptText::tr("\"route\" is a text of up to 5 digits (for example \"120\")");
}
// The longest time a script can name, as a reader counts it.
QString maxSecondsText() { return ScriptText::tr("366 days"); }
QString sectionReason() { return ScriptText::tr("\"section\" is a whole number from 1 to 300"); }

// Good for one reading: script_ is filled as the items are met and is not emptied between calls,
// so a second read() on the same object would start from the first one's values and append to its
// actions.
class Reader {
public:
  std::variant<TripScript, TripScriptError> read(const QByteArray &json);

private:
  std::optional<TripScriptError> readHeader(const QJsonObject &root);
  std::optional<TripScriptError> readAuto(const QJsonValue &value);
  std::optional<TripScriptError> readTimetable(const QJsonValue &value);
  std::optional<TripScriptError> readTrack(const QJsonValue &value);
  std::optional<TripScriptError> readLcd(const QJsonValue &value);
  static std::optional<TripScriptError>
  readFields(const QJsonValue &value, const QString &what,
             const std::vector<std::pair<QString, std::function<bool(const QJsonValue &)>>> &fields,
             const QString &required);
  std::optional<TripScriptError> readActions(const QJsonValue &value);
  std::optional<QString> readAction(const QJsonValue &value, TripAction &action);
  std::optional<QString> readReset(const QJsonObject &object, TripAction &action);

  // Starts with the defaults of TripScript, which stay for items the file leaves out. After a
  // fault it may be partly filled, and read() then returns the error instead.
  TripScript script_;
};

std::variant<TripScript, TripScriptError> Reader::read(const QByteArray &json) {
  const Expected<QJsonObject, JsonError> doc = StrictJson::parseObject(json);
  if (!doc)
    return TripScriptError{-1, doc.error().text()};
  const QJsonObject &root = *doc;
  // Must run before the actions or the automatic run: readAuto() and readReset() test
  // script_.route. Where the items stand in the file makes no difference, since they are looked up
  // by name.
  if (std::optional<TripScriptError> error = readHeader(root))
    return *error;

  // Presence counts here, not the value: "auto": null is taken as given, and readAuto() then
  // refuses it for not being an object.
  const bool hasActions = root.contains(QLatin1String("actions"));
  const bool hasAuto = root.contains(QLatin1String("auto"));
  if (hasActions && hasAuto)
    return TripScriptError{-1, ScriptText::tr("\"actions\" and \"auto\" cannot both be given")};
  if (!hasActions && !hasAuto)
    return TripScriptError{-1, ScriptText::tr("\"actions\" (the list of actions) or \"auto\" (a "
                                              "trip that runs by itself) is needed")};
  std::optional<TripScriptError> error = hasAuto
                                             ? readAuto(root.value(QLatin1String("auto")))
                                             : readActions(root.value(QLatin1String("actions")));
  if (error)
    return *error;
  return script_;
}

std::optional<TripScriptError> Reader::readHeader(const QJsonObject &root) {
  // A new header item needs its name in this list as well as its own block below; with the block
  // alone it would be refused as unknown. The list is checked before any value is read, so a
  // misspelt name is told ahead of a wrong value.
  static const QStringList Known{
      QStringLiteral("settings"), QStringLiteral("route"), QStringLiteral("section"),
      QStringLiteral("fps"),      QStringLiteral("scale"), QStringLiteral("actions"),
      QStringLiteral("auto"),     QStringLiteral("board"), QStringLiteral("size"),
      QStringLiteral("frame"),    QStringLiteral("panel"), QStringLiteral("subtitles"),
      QStringLiteral("lcd")};
  for (const QString &key : root.keys())
    if (!Known.contains(key))
      return TripScriptError{-1, unknownField(key)};

  // The pattern for the items below: a missing key gives an undefined value and leaves the default
  // alone, while an explicit null is not undefined, goes on to the type check and is refused.
  if (const QJsonValue v = root.value(QLatin1String("settings")); !v.isUndefined()) {
    if (!v.isString() || v.toString().isEmpty())
      return TripScriptError{
          -1, ScriptText::tr("\"settings\" is a text naming a settings file (.in4)")};
    script_.settings = v.toString();
  }
  if (const QJsonValue v = root.value(QLatin1String("route")); !v.isUndefined()) {
    // Emptiness is tested apart from isRoute(), because an empty script_.route stands for "no
    // route given" in readAuto(), readReset() and toJson(). A Reset's own route is read without
    // this test.
    if (!v.isString() || v.toString().isEmpty() || !RouteNumber::isRoute(v.toString()))
      return TripScriptError{-1, routeReason()};
    script_.route = v.toString();
  }
  if (const QJsonValue v = root.value(QLatin1String("section")); !v.isUndefined()) {
    const std::optional<int> section =
        wholeIn(v, RouteNumber::FirstSection, RouteNumber::LastSection);
    if (!section)
      return TripScriptError{-1, sectionReason()};
    script_.section = *section;
  }
  if (const QJsonValue v = root.value(QLatin1String("fps")); !v.isUndefined()) {
    // The upper limits of fps and scale are also written out as digits in their messages, so a
    // change of MaxFps or MaxScale needs the text and its translations changed too.
    const std::optional<int> fps = wholeIn(v, 1, TripScript::MaxFps);
    if (!fps)
      return TripScriptError{-1, ScriptText::tr("\"fps\" is a whole number from 1 to 60")};
    script_.fps = *fps;
  }
  if (const QJsonValue v = root.value(QLatin1String("scale")); !v.isUndefined()) {
    const std::optional<int> scale = wholeIn(v, 1, TripScript::MaxScale);
    if (!scale)
      return TripScriptError{-1, ScriptText::tr("\"scale\" is a whole number from 1 to 4")};
    script_.scale = *scale;
  }
  if (const QJsonValue v = root.value(QLatin1String("frame")); !v.isUndefined()) {
    const QString shape = ScriptText::tr(
        "\"frame\" is an object {\"size\": \"1920x1080\", \"background\": \"#000000\"}");
    if (!v.isObject())
      return TripScriptError{-1, shape};
    const QJsonObject frame = v.toObject();
    for (const QString &key : frame.keys())
      if (key != QLatin1String("size") && key != QLatin1String("background"))
        return TripScriptError{-1, unknownField(key)};
    // Pairs each key with the member it fills, so both go through the same checks. They are kept
    // as texts: neither the form of the size nor the colour is examined here. Either may be
    // missing, and an empty object changes nothing.
    for (const auto &[key, field] :
         {std::pair{QStringLiteral("size"), &script_.frameSize},
          std::pair{QStringLiteral("background"), &script_.frameBackground}}) {
      const QJsonValue text = frame.value(key);
      if (text.isUndefined())
        continue;
      if (!text.isString() || text.toString().isEmpty())
        return TripScriptError{-1, shape};
      *field = text.toString();
    }
  }
  if (const QJsonValue v = root.value(QLatin1String("panel")); !v.isUndefined()) {
    if (!v.isBool())
      return TripScriptError{-1, ScriptText::tr("\"panel\" is true or false")};
    script_.panel = v.toBool();
  }
  if (const QJsonValue v = root.value(QLatin1String("subtitles")); !v.isUndefined()) {
    // No separate type check is needed: toString() on a value that is not a string gives an empty
    // text, which matches neither word.
    if (v.toString() != QLatin1String("track") && v.toString() != QLatin1String("burn"))
      return TripScriptError{-1, ScriptText::tr("\"subtitles\" is \"track\" or \"burn\"")};
    script_.subtitles = v.toString();
  }
  if (const QJsonValue v = root.value(QLatin1String("board")); !v.isUndefined()) {
    const std::optional<TripScript::Board> board = TripScript::boardOf(v.toString());
    if (!v.isString() || !board)
      return TripScriptError{-1, ScriptText::tr("\"board\" is \"led\" or \"lcd\"")};
    script_.board = *board;
  }
  if (const QJsonValue v = root.value(QLatin1String("size")); !v.isUndefined()) {
    // Unlike the frame's size, this one is parsed and checked against its limits at once, and the
    // script keeps it as a QSize.
    const std::optional<QSize> size = TripScript::sizeOf(v.toString());
    if (!v.isString() || !size)
      return TripScriptError{
          -1, ScriptText::tr("\"size\" is a size written \"1920x1080\" (160x90 to 7680x4320)")};
    script_.size = *size;
  }
  if (const QJsonValue v = root.value(QLatin1String("lcd")); !v.isUndefined())
    return readLcd(v);
  return std::nullopt;
}

// Fills a local copy, so the script gets the options whole or not at all. No field is required:
// "lcd": {} is accepted and gives options that are present with their default values, which
// differs from leaving "lcd" out.
std::optional<TripScriptError> Reader::readLcd(const QJsonValue &value) {
  using Lcd = TripScript::LcdOptions;
  Lcd lcd;
  std::optional<TripScriptError> error = readFields(
      value, QStringLiteral("lcd"),
      {{QStringLiteral("childFares"), flagField(lcd.childFares)},
       {QStringLiteral("notice"), anyTextField(lcd.notice, Lcd::MaxNoticeLength)},
       {QStringLiteral("languageSeconds"), wholeField(lcd.languageSeconds, 1, Lcd::MaxSeconds)},
       {QStringLiteral("pageSeconds"), wholeField(lcd.pageSeconds, 1, Lcd::MaxSeconds)}},
      QString());
  if (error)
    return error;
  script_.lcd = lcd;
  return std::nullopt;
}

// Takes exactly one way of running: a dwell time, a timetable or a track.
std::optional<TripScriptError> Reader::readAuto(const QJsonValue &value) {
  const QString shape = ScriptText::tr(
      "\"auto\" is an object {\"dwell\": seconds}, {\"timetable\": {...}} or {\"track\": {...}}");
  if (!value.isObject())
    return TripScriptError{-1, shape};
  const QJsonObject object = value.toObject();
  for (const QString &key : object.keys())
    if (key != QLatin1String("dwell") && key != QLatin1String("timetable") &&
        key != QLatin1String("track"))
      return TripScriptError{-1, unknownField(key)};
  // Unknown keys are already gone, so this leaves two cases to refuse: an empty object, and one
  // with several ways at once, such as a dwell beside a timetable.
  if (object.size() != 1)
    return TripScriptError{-1, shape};
  // An automatic run has no Reset action that could bring a route of its own, so the script's
  // route is needed for all three ways.
  if (script_.route.isEmpty())
    return TripScriptError{-1, ScriptText::tr("no \"route\" for \"auto\" to run")};
  if (object.contains(QLatin1String("timetable")))
    return readTimetable(object.value(QLatin1String("timetable")));
  if (object.contains(QLatin1String("track")))
    return readTrack(object.value(QLatin1String("track")));
  const QJsonValue dwell = object.value(QLatin1String("dwell"));
  // The fallback of -1 puts a value that is not a number outside the range as well. Zero is
  // refused, fractions are welcome: 0.5 is a valid dwell.
  const double d = dwell.toDouble(-1);
  if (!dwell.isDouble() || !std::isfinite(d) || d <= 0 || d > double(TripScript::MaxSeconds))
    return TripScriptError{
        -1, ScriptText::tr("\"dwell\" is a number of seconds above 0 and up to %1 (%2)")
                .arg(TripScript::MaxSeconds)
                .arg(maxSecondsText())};
  script_.autoDwellSeconds = d;
  return std::nullopt;
}

// The fields of an automatic run's object: each known one read by its
// reader, which answers a refusal or nothing.
std::optional<TripScriptError> Reader::readFields(
    const QJsonValue &value, const QString &what,
    const std::vector<std::pair<QString, std::function<bool(const QJsonValue &)>>> &fields,
    const QString &required) {
  if (!value.isObject())
    return TripScriptError{-1, ScriptText::tr("\"%1\" is an object {...}").arg(what)};
  const QJsonObject object = value.toObject();
  for (const QString &key : object.keys()) {
    // Goes through the keys that are present, not through the table of fields, so a field left out
    // keeps its default without a word. The table is short enough for a plain search.
    const auto f = std::find_if(fields.begin(), fields.end(),
                                [&](const auto &field) { return field.first == key; });
    if (f == fields.end())
      return TripScriptError{-1, unknownField(key)};
    if (!f->second(object.value(key)))
      return TripScriptError{-1, ScriptText::tr("the \"%2\" of \"%1\" is wrong").arg(what, key)};
  }
  // An empty name means that no field is required, as readLcd() asks for.
  if (!required.isEmpty() && !object.contains(required))
    return TripScriptError{-1, ScriptText::tr("\"%1\" has no \"%2\"").arg(what, required)};
  return std::nullopt;
}

// Reads into a local struct and hands it over once all fields are accepted. The trip is required
// and must not be empty; speed, delay and announce fall back on their defaults.
std::optional<TripScriptError> Reader::readTimetable(const QJsonValue &value) {
  TripScript::AutoTimetable t;
  std::optional<TripScriptError> error =
      readFields(value, QStringLiteral("timetable"),
                 {{QStringLiteral("trip"), textField(t.trip)},
                  {QStringLiteral("speed"), wholeField(t.speed, 1, 60)},
                  {QStringLiteral("delay"), wholeField(t.delaySeconds, 0, 600)},
                  {QStringLiteral("announce"), flagField(t.announce)}},
                 QStringLiteral("trip"));
  if (error)
    return error;
  script_.autoTimetable = t;
  return std::nullopt;
}

// Works as readTimetable() does, with the file as the required field. The file is kept by name and
// not opened here, so a file that does not exist is no fault at this point.
std::optional<TripScriptError> Reader::readTrack(const QJsonValue &value) {
  TripScript::AutoTrack t;
  std::optional<TripScriptError> error =
      readFields(value, QStringLiteral("track"),
                 {{QStringLiteral("file"), textField(t.file)},
                  {QStringLiteral("speed"), wholeField(t.speed, 1, 60)},
                  {QStringLiteral("radius"), wholeField(t.radiusMetres, 5, 500)},
                  {QStringLiteral("distance"), wholeField(t.distanceMetres, 0, 5000)},
                  {QStringLiteral("jump"), wholeField(t.jumpMetres, 20, 10000)},
                  {QStringLiteral("announce"), flagField(t.announce)}},
                 QStringLiteral("file"));
  if (error)
    return error;
  script_.autoTrack = t;
  return std::nullopt;
}

std::optional<TripScriptError> Reader::readActions(const QJsonValue &value) {
  if (!value.isArray())
    return TripScriptError{-1, ScriptText::tr("\"actions\" is an array [...] of actions")};
  const QJsonArray list = value.toArray();
  if (list.isEmpty())
    return TripScriptError{-1, ScriptText::tr("\"actions\" holds no action")};
  // The index of the failing action goes into the error as it is, counted from 0.
  for (int i = 0; i < int(list.size()); ++i) {
    TripAction action;
    if (std::optional<QString> reason = readAction(list.at(i), action))
      return TripScriptError{i, *reason};
    // The first action has nothing before it to be compared with. From the second on, these checks
    // keep the list in order of time with "end" last, which endMs() builds on. An "end" is not
    // demanded: a script may stop at some other action.
    if (!script_.actions.empty()) {
      const TripAction &before = script_.actions.back();
      if (before.kind == Kind::End)
        return TripScriptError{i, ScriptText::tr("an action after \"end\"")};
      // Equal times are allowed and keep the order of the file. The comparison is made in rounded
      // milliseconds, so 1.0004 followed by 1.0001 passes: both are 1000 ms.
      if (action.atMs < before.atMs)
        return TripScriptError{
            i, ScriptText::tr("its time is before the action before it (%1 s < %2 s)")
                   .arg(seconds(action.atMs), seconds(before.atMs))};
    }
    script_.actions.push_back(action);
  }
  return std::nullopt;
}

// Fills the action step by step and returns the reason of the first fault, or nothing when it is
// good. After a fault the action is half filled, and readActions() does not keep it.
std::optional<QString> Reader::readAction(const QJsonValue &value, TripAction &action) {
  if (!value.isObject())
    return ScriptText::tr("an action is an object {\"at\": seconds, \"do\": action name}");
  const QJsonObject object = value.toObject();

  const QJsonValue at = object.value(QLatin1String("at"));
  if (at.isUndefined())
    return ScriptText::tr("no time \"at\" (seconds)");
  // A value that is not a number falls back to -1 and so fails the range as well. Zero is a valid
  // time here, unlike for the dwell.
  const double s = at.toDouble(-1);
  if (!at.isDouble() || !std::isfinite(s) || s < 0 || s > double(TripScript::MaxSeconds))
    return ScriptText::tr("\"at\" is a number of seconds from 0 to %1 (%2)")
        .arg(TripScript::MaxSeconds)
        .arg(maxSecondsText());
  // Rounds instead of cutting off, because decimal fractions are seldom exact in binary: 1.005 *
  // 1000.0 comes out just below 1005, and a plain cast would make it 1004 ms.
  action.atMs = std::llround(s * 1000.0);

  const QJsonValue name = object.value(QLatin1String("do"));
  if (name.isUndefined())
    return ScriptText::tr("no action name \"do\"");
  const std::optional<Kind> kind = TripAction::kindNamed(name.toString());
  // The name is shown by way of a QVariant so that a wrong type can still be seen: for the number
  // 5 the message says "5", where toString() on the JSON value would give an empty text.
  if (!name.isString() || !kind)
    return ScriptText::tr("unknown action %1").arg(quoted(name.toVariant().toString()));
  action.kind = *kind;

  // Needs action.kind, so it runs after the name has been read. It tells two mistakes apart: a key
  // that no action knows, and a key that belongs to another kind of action, such as "mode" on a
  // Reset. A new field has to be added to both conditions below.
  for (const QString &key : object.keys()) {
    if (key == QLatin1String("at") || key == QLatin1String("do"))
      continue;
    const bool belongs = (action.kind == Kind::Backlight && key == QLatin1String("mode")) ||
                         (action.kind == Kind::Reset &&
                          (key == QLatin1String("route") || key == QLatin1String("section")));
    if (belongs)
      continue;
    const bool knownElsewhere = key == QLatin1String("mode") || key == QLatin1String("route") ||
                                key == QLatin1String("section");
    if (!knownElsewhere)
      return unknownField(key);
    return ScriptText::tr("%1 cannot be given to the action %2")
        .arg(quoted(key), quoted(TripAction::nameOf(action.kind)));
  }

  // The mode has no default in a script: a Backlight action without one is refused, which is why
  // actionLine() writes it for that kind without a condition.
  if (action.kind == Kind::Backlight) {
    const QString modes = ScriptText::tr("\"off\", \"on1\", \"on2\"");
    const QJsonValue mode = object.value(QLatin1String("mode"));
    if (mode.isUndefined())
      return ScriptText::tr("no backlight \"mode\" (%1)").arg(modes);
    const std::optional<int> m = TripAction::backlightNamed(mode.toString());
    if (!mode.isString() || !m)
      return ScriptText::tr("\"mode\" is one of %1").arg(modes);
    action.backlight = *m;
  }
  if (action.kind == Kind::Reset)
    return readReset(object, action);
  return std::nullopt;
}

// A Reset's own route and section. A route of its own may be empty: the
// entry with no digit chosen, as a recording keeps it.
std::optional<QString> Reader::readReset(const QJsonObject &object, TripAction &action) {
  if (const QJsonValue v = object.value(QLatin1String("route")); !v.isUndefined()) {
    if (!v.isString() || !RouteNumber::isRoute(v.toString()))
      return routeReason();
    action.route = v.toString();
  }
  if (const QJsonValue v = object.value(QLatin1String("section")); !v.isUndefined()) {
    const std::optional<int> section =
        wholeIn(v, RouteNumber::FirstSection, RouteNumber::LastSection);
    if (!section)
      return sectionReason();
    action.section = *section;
  }
  // Asks whether the action has a route, not whether that route holds digits: "route": "" on the
  // action passes even when the script has none, while an empty route of the script counts as
  // missing. The section needs no such check, since the script's own has a default.
  if (!action.route && script_.route.isEmpty())
    return ScriptText::tr("no route (give \"route\" to this action or to the whole script)");
  return std::nullopt;
}

// Writes one action as a single line that readAction() takes back. Three decimals hold whole
// milliseconds exactly, so the time survives the trip: 12250 becomes 12.25 and is read as 12250
// again.
QByteArray actionLine(const TripAction &a) {
  QByteArray line = "{\"at\": " + secondsInFile(a.atMs).toLatin1() +
                    ", \"do\": " + jsonString(TripAction::nameOf(a.kind));
  if (a.kind == Kind::Backlight)
    line += ", \"mode\": " + jsonString(TripAction::backlightName(a.backlight));
  if (a.kind == Kind::Reset) {
    // Written just when the Reset has its own values. Filling in the script's here would turn an
    // inherited route into a fixed one, and a later change of the script's route would no longer
    // reach this action.
    if (a.route)
      line += ", \"route\": " + jsonString(*a.route);
    if (a.section)
      line += ", \"section\": " + QByteArray::number(*a.section);
  }
  return line + '}';
}

} // namespace

// A fresh Reader for each call, so nothing of an earlier script can carry over.
std::variant<TripScript, TripScriptError> TripScript::parse(const QByteArray &json) {
  return Reader().read(json);
}

// Reads "1920x1080" as 1920 by 1080. Spaces, signs, leading zeros and a capital X do not match.
std::optional<QSize> TripScript::sizeOf(const QString &text) {
  // At most five digits a side, so toInt() cannot overflow; "99999x99999" has the right form and
  // is left to the limits below. Being static, the expression is built once.
  static const QRegularExpression form(QStringLiteral("^([1-9][0-9]{0,4})x([1-9][0-9]{0,4})$"));
  const QRegularExpressionMatch m = form.match(text);
  if (!m.hasMatch())
    return std::nullopt;
  const QSize size(m.captured(1).toInt(), m.captured(2).toInt());
  // Width and height are held to their own limits, so a size can fail on one side alone.
  if (size.width() < MinLcdSize.width() || size.height() < MinLcdSize.height() ||
      size.width() > MaxLcdSize.width() || size.height() > MaxLcdSize.height())
    return std::nullopt;
  return size;
}

// Compares exactly, with small letters: "LED" gives nothing.
std::optional<TripScript::Board> TripScript::boardOf(const QString &text) {
  if (text == QLatin1String("led"))
    return Board::Led;
  if (text == QLatin1String("lcd"))
    return Board::Lcd;
  return std::nullopt;
}

// Puts the text together by hand, which keeps the items in this order; a QJsonObject would sort
// its keys. Header lines can end in a comma without a condition because "auto" or "actions"
// follows and closes the object. A new header item therefore belongs before the first "auto"
// branch.
QByteArray TripScript::toJson() const {
  QByteArray out = "{\n";
  if (!settings.isEmpty())
    out += "  \"settings\": " + jsonString(settings) + ",\n";
  if (!route.isEmpty())
    out += "  \"route\": " + jsonString(route) + ",\n";
  out += "  \"section\": " + QByteArray::number(section) + ",\n";
  out += "  \"fps\": " + QByteArray::number(fps) + ",\n";
  out += "  \"scale\": " + QByteArray::number(scale) + ",\n";
  // The size is written together with the LCD board and left out for the other one.
  if (board == Board::Lcd) {
    out += "  \"board\": \"lcd\",\n";
    out += "  \"size\": \"" + QByteArray::number(size.width()) + "x" +
           QByteArray::number(size.height()) + "\",\n";
  }
  // Once present, the options are written with all four fields, defaults included, so the file
  // reads back the same even if a default changes later.
  if (lcd)
    out += "  \"lcd\": {\"childFares\": " + QByteArray(lcd->childFares ? "true" : "false") +
           ", \"notice\": " + jsonString(lcd->notice) +
           ", \"languageSeconds\": " + QByteArray::number(lcd->languageSeconds) +
           ", \"pageSeconds\": " + QByteArray::number(lcd->pageSeconds) + "},\n";
  if (!frameSize.isEmpty() || !frameBackground.isEmpty()) {
    // Collected in a list first, so that the comma appears just when both fields are there.
    QByteArrayList fields;
    if (!frameSize.isEmpty())
      fields << "\"size\": " + jsonString(frameSize);
    if (!frameBackground.isEmpty())
      fields << "\"background\": " + jsonString(frameBackground);
    out += "  \"frame\": {" + fields.join(", ") + "},\n";
  }
  if (panel)
    out += "  \"panel\": true,\n";
  if (!subtitles.isEmpty())
    out += "  \"subtitles\": " + jsonString(subtitles) + ",\n";
  // The three automatic forms close the whole object themselves and return, so actions are not
  // written beside them, which read() would refuse. If more than one were set, the first in this
  // order would win; parse() sets at most one.
  if (autoDwellSeconds) {
    out += "  \"auto\": {\"dwell\": " + jsonNumber(*autoDwellSeconds) + "}\n}\n";
    return out;
  }
  if (autoTimetable) {
    const AutoTimetable &t = *autoTimetable;
    // The two braces at the end close the timetable and "auto"; the one on the next line closes
    // the script. The track below ends in the same way.
    out += "  \"auto\": {\"timetable\": {\"trip\": " + jsonString(t.trip) +
           ", \"speed\": " + QByteArray::number(t.speed) +
           ", \"announce\": " + (t.announce ? "true" : "false") +
           ", \"delay\": " + QByteArray::number(t.delaySeconds) + "}}\n}\n";
    return out;
  }
  if (autoTrack) {
    // The numbers go out unchecked: a script filled in by code with values outside the ranges of
    // readTrack() would be written, but refused on reading.
    const AutoTrack &t = *autoTrack;
    out += "  \"auto\": {\"track\": {\"file\": " + jsonString(t.file) +
           ", \"speed\": " + QByteArray::number(t.speed) +
           ", \"announce\": " + (t.announce ? "true" : "false") +
           ", \"radius\": " + QByteArray::number(t.radiusMetres) +
           ", \"distance\": " + QByteArray::number(t.distanceMetres) +
           ", \"jump\": " + QByteArray::number(t.jumpMetres) + "}}\n}\n";
    return out;
  }
  // The comma goes in front of each action but the first, so none is left hanging after the last.
  // A script without actions gives an empty list, which parse() refuses with "holds no action".
  out += "  \"actions\": [";
  for (size_t i = 0; i < actions.size(); ++i)
    out += (i == 0 ? "\n    " : ",\n    ") + actionLine(actions[i]);
  out += "\n  ]\n}\n";
  return out;
}

// The time of the last action, which is the latest because the list is kept in order of time; 0
// when there are no actions. For a driven() script the actions cannot tell the end, so a caller
// must look for -1 before using the result as a time.
qint64 TripScript::endMs() const {
  if (driven())
    return -1;
  return actions.empty() ? 0 : actions.back().atMs;
}

// Returns a copy in which a Reset has both route and section; other kinds come back unchanged. A
// value of its own wins even when it is an empty route, so a Reset recorded with no digit chosen
// does not pick up the script's route.
TripAction TripScript::resolved(const TripAction &action) const {
  TripAction a = action;
  if (a.kind != Kind::Reset)
    return a;
  if (!a.route)
    a.route = route;
  if (!a.section)
    a.section = section;
  return a;
}

} // namespace soratobi
