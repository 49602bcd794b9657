#pragma once

#include "trip/TripAction.h"

#include <QByteArray>
#include <QSize>
#include <QString>

#include <optional>
#include <variant>
#include <vector>

namespace soratobi {

// Why a trip script was refused: the action concerned, by its index in the
// "actions" list counted from 0 (-1: the script as a whole), and the reason
// in the program's language.
struct TripScriptError {
  int action = -1;
  QString reason;

  // "操作 3: 時刻が前の操作より前です (12.0 秒 < 15.0 秒)", or the reason
  // alone for the script as a whole.
  QString text() const;

  friend bool operator==(const TripScriptError &, const TripScriptError &) = default;
};

// A trip to play on the simulator, as a JSON file:
//
//   {"settings": "472.in4", "route": "120", "section": 1, "fps": 30, "scale": 2,
//    "actions": [{"at": 0, "do": "reset"}, {"at": 6, "do": "announce-next"},
//                {"at": 24, "do": "step-forward"}, {"at": 30, "do": "end"}]}
//
// "board": "lcd" renders the LCD board instead of the LED board, at "size"
// ("1920x1080"; 1280x720 when not given). "lcd": {"childFares": false,
// "notice": "...", "languageSeconds": 5, "pageSeconds": 5} are the LCD
// board's options as the live board had them; without it, its defaults.
//
// "at" is in seconds from the start (fractions allowed, kept to the
// millisecond, at most MaxSeconds), never earlier than the action before it. Instead of the
// actions, "auto": {"dwell": 8} drives the whole route: Reset, then 送り
// each dwell seconds after the previous announcement ended;
// "auto": {"timetable": {"trip": "t2", "speed": 10}} runs a trip of the
// route's timetable (Reset at 0 s, its first departure at 5 s, each later
// one at 5 s + its time after the first / speed; "announce": false and
// "delay": seconds as the timetable run takes them); and
// "auto": {"track": {"file": "ride.gpx", "speed": 1}} follows a recorded
// track (relative to the script's folder; its first fix at 5 s) over the
// route's stop places ("radius", "distance", "jump" in metres and
// "announce" as the position run takes them).
struct TripScript {
  static constexpr int DefaultFps = 30;
  static constexpr int MaxFps = 60;
  static constexpr int MaxScale = 4;
  static constexpr int RouteDigits = 5;
  static constexpr int LastSection = 300;
  // The latest moment a script can name, and the longest dwell: a year
  // (366 days), so that every time fits in milliseconds and a trip ends.
  static constexpr qint64 MaxSeconds = 366LL * 24 * 3600;

  // The settings file (.in4), relative to the script's folder; empty: the
  // program's start values with its sample data.
  QString settings;
  // The route and section a Reset enters when it has none of its own; an
  // empty route is none.
  QString route;
  int section = 1;
  int fps = DefaultFps;
  int scale = 1;
  // The board model the video shows, and the LCD board's frame size.
  enum class Board { Led, Lcd };
  Board board = Board::Led;
  static constexpr QSize DefaultLcdSize{1280, 720};
  static constexpr QSize MinLcdSize{160, 90};
  static constexpr QSize MaxLcdSize{7680, 4320};
  QSize size = DefaultLcdSize;
  // The LCD board's options: the child fares' column shown, the notice
  // (お知らせ) at its foot, the seconds each language of the next stop
  // shows and the seconds each page of the fare table shows.
  struct LcdOptions {
    static constexpr int MaxSeconds = 30;
    static constexpr int MaxNoticeLength = 32767;
    bool childFares = true;
    QString notice;
    int languageSeconds = 5;
    int pageSeconds = 5;
    friend bool operator==(const LcdOptions &, const LcdOptions &) = default;
  };
  // None: the LCD board's defaults (LcdOptions{}).
  std::optional<LcdOptions> lcd;
  std::vector<TripAction> actions;
  std::optional<double> autoDwellSeconds;
  // The video's frame as the renderer reads it: "frame": {"size":
  // "1920x1080", "background": "#000000" | "transparent" | "PICTURE.png"},
  // "panel": true, "subtitles": "track" | "burn". Empty: not given.
  QString frameSize;
  QString frameBackground;
  bool panel = false;
  QString subtitles;
  struct AutoTimetable {
    QString trip;
    int speed = 1;
    bool announce = true;
    int delaySeconds = 10;
    friend bool operator==(const AutoTimetable &, const AutoTimetable &) = default;
  };
  std::optional<AutoTimetable> autoTimetable;
  struct AutoTrack {
    QString file;
    int speed = 1;
    bool announce = true;
    int radiusMetres = 30;
    int distanceMetres = 300;
    int jumpMetres = 200;
    friend bool operator==(const AutoTrack &, const AutoTrack &) = default;
  };
  std::optional<AutoTrack> autoTrack;
  // Driven by itself: by a dwell, a timetable or a track.
  bool driven() const { return autoDwellSeconds || autoTimetable || autoTrack; }

  friend bool operator==(const TripScript &, const TripScript &) = default;

  // Reads a script, refusing it at its first fault: not JSON, an unknown or
  // ill-typed field, an unknown action, a field the action does not take,
  // a time earlier than the one before, an action after "end", a Reset with
  // no route anywhere.
  static std::variant<TripScript, TripScriptError> parse(const QByteArray &json);
  // "1920x1080" as a size from MinLcdSize to MaxLcdSize; none otherwise.
  static std::optional<QSize> sizeOf(const QString &text);
  // "led" or "lcd"; none otherwise.
  static std::optional<Board> boardOf(const QString &text);
  // The script as parse() reads it back: the fields in the order above, one
  // action a line; fields at their defaults are written too, an empty
  // settings file and route are left out.
  QByteArray toJson() const;

  // When the trip ends: the time of its "end", or of its last action when it
  // has none; -1 for a driven route, whose end only playing it tells.
  qint64 endMs() const;

  // The action as the panel is to perform it: a Reset with the script's
  // route and section where it has none of its own.
  TripAction resolved(const TripAction &action) const;
};

} // namespace soratobi
