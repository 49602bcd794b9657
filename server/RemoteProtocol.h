#pragma once

#include "common/Expected.h"
#include "trip/TripAction.h"

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <array>

namespace soratobi {

// What a browser is told of the running trip, and what a phone's panel
// may ask: the messages of the server's WebSocket (docs/remote.md).

// The program's state as the panel and an overlay see it.
struct RemoteState {
  static constexpr int Cells = 40;
  // The route number as entered and the section; empty and 0 before the
  // first Reset.
  QString route;
  int section = 0;
  // The stop shown (1-based; 0 none), of stops, with its name.
  int stop = 0;
  int stops = 0;
  QString stopName;
  // The forty fare cells as they show (empty: blank).
  std::array<QString, Cells> cells{};
  bool lampTest = false;
  bool displayCleared = false;
  bool lateNight = false;
  // 0 OFF, 1 ON1, 2 ON2.
  int backlight = TripAction::BacklightOff;
  bool announcementsUsable = false;
  // The announcement last played (1-based; 0 none) and its text.
  int announcement = 0;
  QString announcementText;
  // Whether each kind of press is taken now (by TripAction::Kind).
  std::array<bool, 10> enabled{};

  friend bool operator==(const RemoteState &, const RemoteState &) = default;
};

namespace RemoteProtocol {

// The longest text message taken from a browser.
inline constexpr int MaxCommandBytes = 1024;

// A press asked for by a panel:
//   {"type":"press","action":"step-forward"}
//   {"type":"press","action":"reset","route":"120","section":1}
//   {"type":"press","action":"backlight","mode":"on1"}
// or why it is refused (in Japanese). The action's names are the trip
// scripts' (TripAction::nameOf); "end" is none of them.
Expected<TripAction, QString> parseCommand(const QByteArray &text);

// {"type":"state", ...}: the whole state.
QJsonObject stateMessage(const RemoteState &state);
// The events that lead from before to after, each {"type":"event",
// "event":NAME, ...}, in a fixed order.
QList<QJsonObject> eventsBetween(const RemoteState &before, const RemoteState &after);
// {"type":"error","text":TEXT}
QJsonObject errorMessage(const QString &text);
// {"type":"message","text":TEXT}: a message the program showed.
QJsonObject shownMessage(const QString &text);
// {"type":"pressed","action":NAME,"taken":BOOL}: the answer to a press.
QJsonObject pressAnswer(const TripAction &action, bool taken);
// {"type":"closed","reason":REASON}: the board is gone ("stopped", "quit").
QJsonObject closedMessage(const QString &reason);

QByteArray encode(const QJsonObject &message);

} // namespace RemoteProtocol

} // namespace soratobi
