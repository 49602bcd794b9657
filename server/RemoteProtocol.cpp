/*
 * Translates between the JSON text of the WebSocket messages and the program's own types. Inward,
 * parseCommand() turns a press into a TripAction or an error text. Outward, stateMessage() gives
 * the whole state and eventsBetween() the differences between two states, while small builders
 * make the answers and notices; encode() turns such an object into bytes. The functions keep
 * nothing between calls, so a caller must hold the earlier state itself.
 */
#include "server/RemoteProtocol.h"

#include "common/StrictJson.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace soratobi::RemoteProtocol {

namespace {

using Kind = TripAction::Kind;

// The kinds reported under "enabled" in stateMessage(). Kind::End is absent, matching
// parseCommand(), which refuses it; a new kind that browsers may press has to be added here to be
// reported.
constexpr std::array<Kind, 9> PressKinds{Kind::Reset,        Kind::StepForward,  Kind::StepBack,
                                         Kind::AnnounceNext, Kind::AnnounceBack, Kind::AnnounceStop,
                                         Kind::ClearDisplay, Kind::Backlight,    Kind::LateNight};

// Takes ASCII digits only, so full-width digits are refused. Leading zeros count as digits:
// "00012" passes, while "123456" and an empty text do not.
bool isRouteNumber(const QString &route) {
  if (route.isEmpty() || route.size() > 5)
    return false;
  for (QChar c : route)
    if (c < u'0' || c > u'9')
      return false;
  return true;
}

QJsonObject event(const QString &name) {
  return QJsonObject{{QStringLiteral("type"), QStringLiteral("event")},
                     {QStringLiteral("event"), name}};
}

} // namespace

// Checks in stages: size, JSON syntax, type and action, then the fields that belong to that
// action. An action is returned only when every stage has passed; otherwise the caller gets a text
// to show.
Expected<TripAction, QString> parseCommand(const QByteArray &text) {
  // Counted in bytes and before parsing, so an overlong message costs no parsing. A message of
  // exactly MaxCommandBytes is still taken.
  if (text.size() > MaxCommandBytes)
    return Unexpected{
        QStringLiteral("メッセージが長すぎます (%1 バイトまで)").arg(MaxCommandBytes)};
  const Expected<QJsonObject, JsonError> object = StrictJson::parseObject(text);
  if (!object)
    return Unexpected{object.error().text()};
  JsonObjectReader reader(*object, QString());
  const QString type = reader.string(QStringLiteral("type"), 16);
  // Tested only while the reader is ok, so a type that could not be read is not also reported as
  // unknown.
  if (reader.ok() && type != QLatin1String("press"))
    reader.fail(QStringLiteral("type"),
                QStringLiteral("知らない種類のメッセージです: %1").arg(type));
  const QString name = reader.string(QStringLiteral("action"), 32);
  // Must come before the name is looked up, since after a failed read name holds nothing to rely
  // on.
  if (!reader.ok())
    return Unexpected{reader.fault()->text()};
  const std::optional<Kind> kind = TripAction::kindNamed(name);
  // End is a kind the program knows but not one a browser may press, so it gets the same answer as
  // an unknown name.
  if (!kind || *kind == Kind::End)
    return Unexpected{QStringLiteral("action: 知らない操作です: %1").arg(name)};
  TripAction action;
  action.kind = *kind;
  switch (*kind) {
  case Kind::Reset:
    reader.only({QStringLiteral("type"), QStringLiteral("action"), QStringLiteral("route"),
                 QStringLiteral("section")});
    // Route and section are each optional and independent: a reset may carry both, one or neither,
    // and an absent one leaves the action's own default.
    if (reader.has(QStringLiteral("route"))) {
      const QString route = reader.string(QStringLiteral("route"), 5);
      if (reader.ok() && !isRouteNumber(route))
        reader.fail(QStringLiteral("route"), QStringLiteral("系統番号は 1 から 5 桁の数字です"));
      action.route = route;
    }
    // Read as a number from 0 to 999, unlike the route, which stays text and so keeps its leading
    // zeros.
    if (reader.has(QStringLiteral("section")))
      action.section = reader.integer(QStringLiteral("section"), 0, 999);
    break;
  case Kind::Backlight: {
    reader.only({QStringLiteral("type"), QStringLiteral("action"), QStringLiteral("mode")});
    const int mode =
        reader.choice(QStringLiteral("mode"),
                      {QStringLiteral("off"), QStringLiteral("on1"), QStringLiteral("on2")});
    action.backlight = mode;
    break;
  }
  // The other kinds carry no values, so just the two common keys are listed.
  default: reader.only({QStringLiteral("type"), QStringLiteral("action")}); break;
  }
  // Catches the faults of the switch above. Values read from a faulty message may already be in
  // action, but it is dropped here.
  if (!reader.ok())
    return Unexpected{reader.fault()->text()};
  return action;
}

// The whole state in one message, so a browser can draw from it without having seen any earlier
// one.
QJsonObject stateMessage(const RemoteState &state) {
  QJsonArray cells;
  for (const QString &cell : state.cells)
    cells.append(cell);
  QJsonObject enabled;
  // Keyed by action name, while state.enabled is indexed by the kind's numeric value; the array
  // therefore has to cover the value of each kind in PressKinds.
  for (Kind kind : PressKinds)
    enabled.insert(TripAction::nameOf(kind), state.enabled[size_t(kind)]);
  return QJsonObject{
      {QStringLiteral("type"), QStringLiteral("state")},
      {QStringLiteral("route"), state.route},
      {QStringLiteral("section"), state.section},
      {QStringLiteral("stop"), state.stop},
      {QStringLiteral("stops"), state.stops},
      {QStringLiteral("stopName"), state.stopName},
      {QStringLiteral("cells"), cells},
      {QStringLiteral("lampTest"), state.lampTest},
      {QStringLiteral("displayCleared"), state.displayCleared},
      {QStringLiteral("lateNight"), state.lateNight},
      {QStringLiteral("backlight"), TripAction::backlightName(state.backlight)},
      {QStringLiteral("announcementsUsable"), state.announcementsUsable},
      {QStringLiteral("announcement"), state.announcement},
      {QStringLiteral("announcementText"), state.announcementText},
      {QStringLiteral("enabled"), enabled},
  };
}

// Compares field by field and returns the events in a fixed order, carrying the new values; equal
// states give an empty list. Changes of stops, enabled or announcementsUsable make no event and
// show only in stateMessage().
QList<QJsonObject> eventsBetween(const RemoteState &before, const RemoteState &after) {
  QList<QJsonObject> out;
  if (after.lampTest != before.lampTest)
    out << event(after.lampTest ? QStringLiteral("lampTestStarted")
                                : QStringLiteral("lampTestEnded"));
  // One event for both fields: going from section 1 to 2 on the same route still sends the route
  // along with section 2.
  if (after.route != before.route || after.section != before.section) {
    QJsonObject e = event(QStringLiteral("route"));
    e.insert(QStringLiteral("route"), after.route);
    e.insert(QStringLiteral("section"), after.section);
    out << e;
  }
  // The name is compared too, so a stop whose number stays the same but whose name changes is
  // still announced.
  if (after.stop != before.stop || after.stopName != before.stopName) {
    QJsonObject e = event(QStringLiteral("stop"));
    e.insert(QStringLiteral("stop"), after.stop);
    e.insert(QStringLiteral("stopName"), after.stopName);
    out << e;
  }
  // A change in one cell sends the full list, so the receiver need not patch its own copy.
  if (after.cells != before.cells) {
    QJsonObject e = event(QStringLiteral("cells"));
    QJsonArray cells;
    for (const QString &cell : after.cells)
      cells.append(cell);
    e.insert(QStringLiteral("cells"), cells);
    out << e;
  }
  if (after.announcement != before.announcement ||
      after.announcementText != before.announcementText) {
    QJsonObject e = event(QStringLiteral("announcement"));
    e.insert(QStringLiteral("announcement"), after.announcement);
    e.insert(QStringLiteral("text"), after.announcementText);
    out << e;
  }
  if (after.backlight != before.backlight) {
    QJsonObject e = event(QStringLiteral("backlight"));
    e.insert(QStringLiteral("backlight"), TripAction::backlightName(after.backlight));
    out << e;
  }
  if (after.displayCleared != before.displayCleared) {
    QJsonObject e = event(QStringLiteral("displayCleared"));
    e.insert(QStringLiteral("displayCleared"), after.displayCleared);
    out << e;
  }
  if (after.lateNight != before.lateNight) {
    QJsonObject e = event(QStringLiteral("lateNight"));
    e.insert(QStringLiteral("lateNight"), after.lateNight);
    out << e;
  }
  return out;
}

QJsonObject errorMessage(const QString &text) {
  return QJsonObject{{QStringLiteral("type"), QStringLiteral("error")},
                     {QStringLiteral("text"), text}};
}

QJsonObject shownMessage(const QString &text) {
  return QJsonObject{{QStringLiteral("type"), QStringLiteral("message")},
                     {QStringLiteral("text"), text}};
}

// Names the action as well as the outcome, so a browser can tell which press is being answered.
QJsonObject pressAnswer(const TripAction &action, bool taken) {
  return QJsonObject{{QStringLiteral("type"), QStringLiteral("pressed")},
                     {QStringLiteral("action"), TripAction::nameOf(action.kind)},
                     {QStringLiteral("taken"), taken}};
}

QJsonObject closedMessage(const QString &reason) {
  return QJsonObject{{QStringLiteral("type"), QStringLiteral("closed")},
                     {QStringLiteral("reason"), reason}};
}

// Compact form puts the message on one line of UTF-8, without indentation.
QByteArray encode(const QJsonObject &message) {
  return QJsonDocument(message).toJson(QJsonDocument::Compact);
}

} // namespace soratobi::RemoteProtocol
