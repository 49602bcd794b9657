#pragma once

#include "common/Clock.h"
#include "options/Options.h"
#include "route/RouteTable.h"
#include "sound/SoundWarmer.h"

#include <QString>

#include <memory>

class QWidget;

namespace soratobi {

class EventLoopWait;
class FirstPaintHook;
class DeferredSoundPlayer;
class SoundPlayer;
class Announcements;
struct AnnouncementData;
struct AnnouncementOptions;
class BoardWindow;
class MessageSink;
class ControlPanel;
class IniIo;
class OptionsDialog;
class PanelOptionsLink;
class BoardFareBoard;
class TripController;

// The running simulator: the process-wide state (route table, announcement
// data, options) and the windows, brought up and taken down in the
// program's fixed order. The options dialog is built the first time it is
// opened.
class Simulator {
public:
  // The files a program works with.
  struct Files {
    QString settings;
    // The bundled sample data (sample/, plugins/, first-run/) when the
    // program is installed with it; empty otherwise.
    QString sampleData;
  };
  // The files of program baseName in programDir (the settings file as
  // SettingsLocation places it, configDir the user's configuration folder).
  static Files filesFor(const QString &programDir, const QString &baseName,
                        const QString &configDir);

  // baseName is the program file's base name ("472"), which the board's
  // title carries; files are the program's files (filesFor). Sounds go to
  // sound when it is given (it must outlive the simulator), else to the
  // sound module.
  Simulator(QString baseName, Files files, MessageSink &messages, SoundPlayer *sound = nullptr);
  ~Simulator();

  // The start sequence: board, panel, placement, settings.
  void start();
  // The end of the program after a confirmed close of the panel.
  void shutdown();

  const QString &baseName() const { return baseName_; }
  RouteTable &route() { return route_; }
  BoardWindow &board() { return *board_; }
  ControlPanel &panel() { return *panel_; }
  TripController &trip() { return *trip_; }
  Options &options() { return options_; }
  // The options dialog, built by this first use.
  OptionsDialog &optionsDialog();
  bool optionsDialogBuilt() const { return optionsDialog_ != nullptr; }
  // Opens the options dialog over the options and returns when it is closed.
  void editOptions();
  Announcements &tape() { return *tape_; }

private:
  void placeWindows();
  // Moves window back inside the screen where its frame reaches beyond an
  // edge, flush with that edge.
  static void keepOnScreen(QWidget &window);
  void attachPanel();
  AnnouncementOptions tapeOptions() const;
  void applyFirstRun();

  QString baseName_;
  Files files_;
  MessageSink &messages_;
  SystemClock clock_;
  RouteTable route_;
  Options options_;
  std::unique_ptr<EventLoopWait> wait_;
  std::unique_ptr<DeferredSoundPlayer> moduleSound_;
  SoundPlayer *sound_;
  std::unique_ptr<AnnouncementData> tapeData_;
  std::unique_ptr<Announcements> tape_;
  std::unique_ptr<BoardWindow> board_;
  std::unique_ptr<ControlPanel> panel_;
  std::unique_ptr<PanelOptionsLink> panelLink_;
  // The trip on the board window, driven from the panel.
  std::unique_ptr<BoardFareBoard> fareBoard_;
  std::unique_ptr<TripController> trip_;
  std::unique_ptr<OptionsDialog> optionsDialog_;
  std::unique_ptr<IniIo> iniIo_;
  // Readies the sounds the options name after loading and after OK.
  std::unique_ptr<SoundWarmer> soundWarmer_;
  // Places the panel by its real frame once it is on the screen.
  std::unique_ptr<FirstPaintHook> framed_;
};

} // namespace soratobi
