#pragma once

#include <QString>
#include <QStringView>
#include <QtGlobal>

#include <optional>

namespace soratobi {

// One press of the driver on the control panel at a time of a trip: what a
// trip script holds, what the panel performs and what a recording keeps.
struct TripAction {
  enum class Kind {
    Reset,        // リセット: with its own route and section, or the script's
    StepForward,  // データ送り
    StepBack,     // データ戻し
    AnnounceNext, // 送り
    AnnounceBack, // 戻し
    AnnounceStop, // ■
    ClearDisplay, // 表示消去 (pressed again, the board comes back)
    Backlight,    // バックライト OFF / ON1 / ON2
    LateNight,    // 深夜料金 (pressed again, it is off)
    End,          // the end of the trip: nothing on the panel
  };
  static constexpr int BacklightOff = 0;
  static constexpr int BacklightOn1 = 1;
  static constexpr int BacklightOn2 = 2;

  // Milliseconds from the start of the trip.
  qint64 atMs = 0;
  Kind kind = Kind::End;
  // Backlight: the mode chosen, 0 OFF, 1 ON1, 2 ON2.
  int backlight = BacklightOff;
  // Reset: the route number as entered (up to five digits, leading zeros
  // kept) and the section; without them, the script's.
  std::optional<QString> route;
  std::optional<int> section;

  friend bool operator==(const TripAction &, const TripAction &) = default;

  // The name of a kind in a script ("reset", "step-forward" ...), and back;
  // an unknown name has no kind.
  static QString nameOf(Kind kind);
  static std::optional<Kind> kindNamed(QStringView name);
  // The name of a backlight mode ("off", "on1", "on2"), and back.
  static QString backlightName(int mode);
  static std::optional<int> backlightNamed(QStringView name);
};

} // namespace soratobi
