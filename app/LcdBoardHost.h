#pragma once

#include "options/Options.h"
#include "trip/FareBoard.h"
#include "trip/TripScript.h"

#include <QObject>

#include <memory>
#include <vector>

class QMenu;
class QScreen;
class QSettings;

namespace soratobi {

class Clock;
class LcdBoardModel;
class LcdBoardWidget;

// The trip's board calls handed to every board model at once, so that the
// model chosen later shows the trip where it stands.
class FareBoards : public FareBoard {
public:
  explicit FareBoards(std::vector<FareBoard *> boards) : boards_(std::move(boards)) {}

  void setCell(int cell, const QVariant &value) override;
  void lightAllSegments() override;
  void blankCells() override;
  void setStopName(const QString &name) override;
  void stopClock() override;
  void resumeClock() override;
  void setRoute(const QString &routeNumber, const QString &destination,
                const RouteExtras &extras) override;
  void setStopDetails(const StopDetails &details) override;

private:
  std::vector<FareBoard *> boards_;
};

// The LCD board as the trip controller's fare board: the calls go to its
// model, the stop's details with the route's side file.
class LcdFareBoard : public FareBoard {
public:
  explicit LcdFareBoard(LcdBoardModel &model) : model_(model) {}

  void setCell(int cell, const QVariant &value) override;
  void lightAllSegments() override;
  void blankCells() override;
  void setStopName(const QString &name) override;
  void stopClock() override;
  void resumeClock() override;
  void setRoute(const QString &routeNumber, const QString &destination,
                const RouteExtras &extras) override;
  void setStopDetails(const StopDetails &details) override;

private:
  LcdBoardModel &model_;
  RouteExtras extras_;
};

// The LCD board of the program: its model, its window, its fare board and
// its options, kept in the program's own preferences (QSettings) with the
// board model chosen.
class LcdBoardHost : public QObject {
  Q_OBJECT
public:
  static constexpr char ModelKey[] = "display/model";
  static constexpr char ChildFaresKey[] = "display/childFares";
  static constexpr char NoticeKey[] = "display/notice";
  static constexpr char LanguageSecondsKey[] = "display/languageSeconds";
  static constexpr char FullScreenKey[] = "display/lcdFullScreen";
  static constexpr char ScreenKey[] = "display/lcdScreen";

  // The options of the display as preferences keep them; what is missing or
  // out of range is the default.
  static Options::Display read(const QSettings &settings);
  static void write(const Options::Display &display, QSettings &settings);

  // settings: where the choice is kept; none, nothing is remembered.
  LcdBoardHost(const Clock &clock, QSettings *settings, QObject *parent = nullptr);
  ~LcdBoardHost() override;

  LcdBoardModel &model() { return *model_; }
  LcdBoardWidget &window() { return *window_; }
  FareBoard &fareBoard() { return *fareBoard_; }

  // The LCD board's options into its model.
  void apply(const Options::Display &display);
  // The options the board shows with, as a trip script keeps them.
  TripScript::LcdOptions scriptOptions() const;
  // A trip script's options into the model and into display (the
  // program's options), so that both say the same.
  void applyScript(const TripScript::LcdOptions &lcd, Options::Display &display);
  // Keeps display in the preferences.
  void remember(const Options::Display &display);

  // The LCD window full screen on screen (none: where it stands), or back.
  void setFullScreen(bool on, QScreen *screen = nullptr);
  bool fullScreen() const;
  // Shows the window as the preferences left it (full screen on its screen).
  void showAsRemembered();

  // The board model choice of a context menu, checked as chosen; choose
  // runs with the model picked.
  static void fillModelMenu(QMenu &menu, Options::Display::Model chosen,
                            const std::function<void(Options::Display::Model)> &choose);
  // The LCD window's own part of its menu: full screen and its screen.
  void fillWindowMenu(QMenu &menu);

private:
  QSettings *settings_;
  std::unique_ptr<LcdBoardModel> model_;
  std::unique_ptr<LcdBoardWidget> window_;
  std::unique_ptr<LcdFareBoard> fareBoard_;
};

} // namespace soratobi
