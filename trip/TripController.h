#pragma once

#include "route/RouteSideFile.h"
#include "trip/FareBoard.h"

#include <QString>

#include <cstdint>
#include <optional>

namespace soratobi {

class Announcements;
class Clock;
class FareBoard;
class MessageSink;
class RouteTable;
class SoundPlayer;
class TripPanel;
class UiWait;
struct Options;

// Everything a trip works on; the simulator (or a test) owns each of them
// and keeps them alive as long as the controller. Without a sound player
// nothing sounds; without announcements their buttons do nothing.
struct TripServices {
  RouteTable &route;
  FareBoard &board;
  TripPanel &panel;
  const Options &options;
  UiWait &wait;
  const Clock &clock;
  MessageSink &messages;
  SoundPlayer *sound = nullptr;
  Announcements *announcements = nullptr;
};

// One trip along a route, without a window: Reset loads the route's fare
// file and announcements, runs the lamp test and shows the section's stop;
// the steps move from stop to stop with their sound; the announcements walk
// through the route's announcement file, and a linked announcement steps
// the board with it; the display clear blanks the board and brings it back;
// the late-night fare doubles every fare of the next update. Failures are
// told through the message sink, with the texts the driver has always seen.
class TripController {
public:
  static inline const QString MessageTitle = QStringLiteral("ソラトビRod4");
  static inline const QString RouteSelecting = QStringLiteral("系統選別中");
  static constexpr int LampTestMs = 3000;

  explicit TripController(TripServices services);

  // Reset with the route number and the section digits as entered. The
  // sound of the route set plays first; a route whose fare file does not
  // load says why and leaves the trip as it was. A Reset asked for while one
  // runs (during its lamp test) is dropped.
  void reset(const QString &routeNo, const QString &sectionDigits);
  bool resetRunning() const { return resetRunning_; }
  // Resets whose fare file loaded, since the start.
  int routesLoaded() const { return routesLoaded_; }
  // The side file of the route the last Reset loaded (empty without one).
  const RouteExtras &extras() const { return extras_; }

  // One stop back or forward with the step sound; nothing at either end.
  void stepBack();
  void stepForward();

  // 送り and 戻し: the next or previous announcement; a linked one steps the
  // board the same way. ■ stops the voice; 調整 opens the voice settings.
  void announceNext();
  void announceBack();
  void stopAnnouncement();
  void adjustVoice();

  // 表示消去: blanks the fares, the stop name and the clock (the stop stays
  // where it is) and locks the panel's trip controls; released, the board
  // shows the stop again.
  void setDisplayCleared(bool cleared);
  bool displayCleared() const { return displayCleared_; }

  // 深夜料金: every fare of the following updates is doubled.
  void setLateNight(bool on) { lateNight_ = on; }
  bool lateNight() const { return lateNight_; }

  // The stop name starts afresh (after the options dialog may have changed
  // how it is drawn); a cleared display stays clear.
  void restartStopName();

  // The sounds of the route entry on channel S1: the reset sound for the
  // keypad's keys and the route digits, the route-set sound for the section
  // digits (and for Reset itself).
  void playResetSound();
  void playRouteSetSound();

  // Brings the board up to date for route entry n (1..301). The failure's
  // text when a late-night fare overflows or an index is out of range; the
  // writes before it stay on the board.
  [[nodiscard]] std::optional<QString> showEntry(int16_t n);

  // The date the ticket preview keeps from the last good Reset.
  const QString &routeSetDate() const { return routeSetDate_; }

private:
  enum class Direction { Back, Forward };
  void step(Direction direction);
  void showCurrentStop();
  FareBoard::StopDetails stopDetails(int n) const;
  void tell(const QString &text);
  void playOnEntryChannel(const QString &path);

  TripServices svc_;
  bool resetRunning_ = false;
  int routesLoaded_ = 0;
  bool displayCleared_ = false;
  bool lateNight_ = false;
  QString routeSetDate_;
  // The side file of the route loaded last.
  RouteExtras extras_;
};

} // namespace soratobi
