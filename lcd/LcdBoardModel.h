#pragma once

#include "lcd/LcdRules.h"
#include "route/RouteSideFile.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>
#include <QVariant>

#include <map>
#include <optional>

namespace soratobi {

class Clock;

// One line of the fare table: a ticket number and its fares; no fare where
// the route marks the ticket number as having none (-1).
struct LcdFare {
  int ticket = 0;
  std::optional<int> adult;
  std::optional<int> child;
  bool operator==(const LcdFare &) const = default;
};

// What the stop's update tells the LCD board beyond its fare cells: the
// stop's translations, the ticket numbers in use (firstTicket to
// lastTicket; lastTicket 0 when the route does not say) and the fares the
// route's side file has for it, as the file has them (not doubled).
struct LcdStopDetails {
  StopTranslations names;
  int firstTicket = 1;
  int lastTicket = 0;
  std::map<int, int> faresAbove40;
  std::map<int, int> childFares;
  bool lateNight = false;
  bool operator==(const LcdStopDetails &) const = default;
};

// What the LCD board shows, set through the calls the trip controller makes
// on a board, on a clock of its own (the program's, or a test's by hand).
// The widget draws it; nothing here knows a window.
class LcdBoardModel : public QObject {
  Q_OBJECT
public:
  // The start screen of the lamp test; the trip; the display cleared.
  enum class Screen { Start, Trip, Cleared };
  static constexpr int BrightnessLevels = 3;
  static constexpr int Cells = 40;

  explicit LcdBoardModel(const Clock &clock, QObject *parent = nullptr);

  // The board's calls.
  void setCell(int cell, const QVariant &value);
  void lightAllSegments();
  void blankCells();
  void setStopName(const QString &name);
  void stopClock();
  void resumeClock();
  // The route at a Reset: its number and destination (the last stop's name).
  void setRoute(const QString &routeNumber, const QString &destination);
  // The stop's details, after its cells and name.
  void setStopDetails(const LcdStopDetails &details);
  // 0 (dimmest) .. 2 (brightest).
  void setBrightness(int level);

  // The board's own options.
  void setChildColumnShown(bool shown);
  void setNotice(const QString &text);
  void setLanguageDwellMs(qint64 ms);
  void setPageDwellMs(qint64 ms);

  Screen screen() const { return screen_; }
  QString routeNumber() const { return routeNumber_; }
  QString destination() const { return destination_; }
  // The clock's time; none while the clock is stopped.
  std::optional<QDateTime> clockTime() const;
  // The stop-name band's text on the start screen ("系統選別中").
  QString startText() const { return startText_; }
  const LcdStopNames &names() const { return names_; }
  int brightness() const { return brightness_; }
  bool childColumnShown() const { return childShown_; }
  QString notice() const { return notice_; }
  qint64 pageDwellMs() const { return pageDwellMs_; }
  const LanguageRotation &rotation() const { return rotation_; }

  // The language and the fares' page at the clock's time.
  qint64 nowMs() const;
  LcdLanguage language() const { return rotation_.at(nowMs()); }
  // The fare table: every ticket number in use, in order.
  QList<LcdFare> fares() const;
  // Since when the table has been shown, for its pages.
  qint64 tableShownAt() const { return tableShownAt_; }
  int pageAt(int perPage) const;
  // The next moment anything drawn changes by itself (language, page,
  // clock minute); -1 when none.
  qint64 nextChange(int perPage) const;

signals:
  void changed();

private:
  void touch();

  const Clock &clock_;
  Screen screen_ = Screen::Trip;
  std::map<int, int> cells_;
  LcdStopDetails details_;
  bool hasDetails_ = false;
  QString routeNumber_;
  QString destination_;
  QString startText_;
  QString stopName_;
  LcdStopNames names_;
  LanguageRotation rotation_;
  qint64 tableShownAt_ = 0;
  qint64 pageDwellMs_ = FarePaging::DefaultDwellMs;
  bool clockRunning_ = true;
  int brightness_ = BrightnessLevels - 1;
  bool childShown_ = true;
  QString notice_;
};

} // namespace soratobi
