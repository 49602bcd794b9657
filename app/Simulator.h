#pragma once

#include "common/Clock.h"
#include "options/Options.h"
#include "route/RouteTable.h"
#include "route/Timetable.h"
#include "sound/SoundWarmer.h"
#include "trip/TicketDrawing.h"

#include <QString>

#include <functional>
#include <memory>
#include <optional>

class QImage;
class QLabel;
class QSettings;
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
class BoardZoom;
class MessageSink;
class ControlPanel;
class Pickers;
class SpeechEngine;
class UiWait;
class IniIo;
class OptionsDialog;
class PanelOptionsLink;
class BoardFareBoard;
class FareBoards;
class LcdBoardHost;
class TripController;
class TripRecording;
class QtPickers;
class AutoDrive;
class AnnouncementEditor;
class RemoteLink;
class MessageTap;

// The running simulator, and the one place that puts the program together:
// it owns the process-wide state (route table, announcement data, options)
// and builds the windows, the trip controller and the settings file over
// the services it is handed (the program's own, or a test's doubles), and
// brings them up and takes them down in the program's fixed order. The
// options dialog is built the first time it is opened.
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

  // Creates the speech engine over the sound player, or returns nullptr
  // when there is none.
  using SpeechFactory = std::function<std::unique_ptr<SpeechEngine>(SoundPlayer &)>;
  // Draws a ticket into the preview's image.
  using TicketDrawer = std::function<void(QImage &surface, const TicketDrawing &drawing)>;

  // What the simulator works through, handed in from outside. Whatever is
  // not given is the program's own: message boxes, the system clock, a wait
  // on the event loop, the sound module, Open JTalk, Qt's pickers, the
  // program's files (filesFor its own folder) and the ticket plug-in. What
  // is given must outlive the simulator.
  struct Services {
    MessageSink *messages = nullptr;
    const Clock *clock = nullptr;
    UiWait *wait = nullptr;
    SoundPlayer *sound = nullptr;
    SpeechFactory speech = {};
    // The file, folder, colour and date pickers of the options dialog, and
    // the save-file picker of a trip's recording.
    Pickers *pickers = nullptr;
    std::optional<Files> files = {};
    TicketDrawer drawTicket = {};
    // The program's own preferences, where the board's zoom (x1 to x4, full
    // screen) is remembered; none: the board starts at x1 and nothing is
    // remembered.
    QSettings *preferences = nullptr;
  };

  // baseName is the program file's base name ("472"), which the board's
  // title carries. The windows are built and joined here; start() shows them.
  Simulator(QString baseName, Services services);
  // With the program's own services throughout.
  explicit Simulator(QString baseName);
  ~Simulator();

  // The start sequence: board, panel, placement, settings.
  void start();
  // The end of the program after a confirmed close of the panel.
  void shutdown();

  const QString &baseName() const { return baseName_; }
  const Files &files() const { return files_; }
  RouteTable &route() { return route_; }
  BoardWindow &board() { return *board_; }
  // The board's enlarged views.
  BoardZoom &zoom() { return *zoom_; }
  // The LCD board, the second board model the trip drives.
  LcdBoardHost &lcd() { return *lcd_; }
  // Shows the board model chosen in the options (LED or LCD) and keeps the
  // choice and the LCD board's options in the preferences.
  void showChosenDisplay();
  void chooseDisplay(Options::Display::Model model);
  ControlPanel &panel() { return *panel_; }
  TripController &trip() { return *trip_; }
  Options &options() { return options_; }
  // The options dialog, built by this first use.
  OptionsDialog &optionsDialog();
  bool optionsDialogBuilt() const { return optionsDialog_ != nullptr; }
  // Opens the options dialog over the options and returns when it is closed.
  void editOptions();
  Announcements &tape() { return *tape_; }
  // The settings file, over the options; made by this first use (at the
  // latest when start() loads it).
  IniIo &settingsFile();
  // The recording of the driver's presses, from the board's context menu.
  TripRecording &recording() { return *recording_; }
  // The board driven by the timetable or a position, from the board's
  // context menu.
  AutoDrive &autoDrive() { return *autoDrive_; }
  // 時刻表運行...: the trips of the route last reset, run as chosen.
  void openTimetableRun();
  // 位置で運行...: a recorded track or gpsd's position, followed as chosen.
  void openPositionRun();
  // The panel's mark of a lost fix, shown while the position is unknown.
  QLabel &lostFixMark() { return *lostFixMark_; }
  static inline const QString TimetableCaption = QStringLiteral("時刻表運行...");
  static inline const QString PositionCaption = QStringLiteral("位置で運行...");
  static inline const QString PauseCaption = QStringLiteral("自動運行を一時停止");
  static inline const QString ResumeCaption = QStringLiteral("自動運行を再開");
  static inline const QString StopCaption = QStringLiteral("自動運行を終了");
  static inline const QString LostFixText = QStringLiteral("GPS 位置不明");
  // アナウンス編集... of the panel's and the board's menus: the announcement
  // editor (modeless) on the announcement file of routeNumber in the
  // announcement folder, or, for an empty number, of the route loaded. ▶
  // plays an entry through the announcements as 送り does. What is saved
  // is loaded at once when it is the route loaded and no speech is playing
  // (keeping the position), else at the next Reset, which always reads the
  // file anew.
  void editAnnouncements(const QString &routeNumber);
  // The editor opened last, or nullptr.
  AnnouncementEditor *announcementEditor() const { return announcementEditor_.get(); }
  // The board in a browser and the panel on a phone, from the board's menu.
  RemoteLink &remote() { return *remote_; }

private:
  void placeWindows();
  // Moves window back inside the screen where its frame reaches beyond an
  // edge, flush with that edge.
  static void keepOnScreen(QWidget &window);
  void attachPanel(TicketDrawer drawTicket);
  AnnouncementOptions tapeOptions() const;
  void applyFirstRun();
  void announcementsSaved(const QString &key);

  QString baseName_;
  Files files_;
  // The services of the program's own, made where none were given.
  std::unique_ptr<MessageSink> ownMessages_;
  // Every message passes it on its way to the user.
  std::unique_ptr<MessageTap> tap_;
  std::unique_ptr<SystemClock> ownClock_;
  std::unique_ptr<EventLoopWait> ownWait_;
  std::unique_ptr<DeferredSoundPlayer> ownSound_;
  std::unique_ptr<QtPickers> ownPickers_;
  MessageSink &messages_;
  const Clock &clock_;
  UiWait &wait_;
  SoundPlayer &sound_;
  SpeechFactory speech_;
  Pickers &pickers_;
  RouteTable route_;
  Options options_;
  std::unique_ptr<AnnouncementData> tapeData_;
  std::unique_ptr<Announcements> tape_;
  std::unique_ptr<BoardWindow> board_;
  std::unique_ptr<BoardZoom> zoom_;
  std::unique_ptr<ControlPanel> panel_;
  std::unique_ptr<PanelOptionsLink> panelLink_;
  // The trip on the board window and the LCD board, driven from the panel.
  std::unique_ptr<BoardFareBoard> fareBoard_;
  QSettings *preferences_;
  std::unique_ptr<LcdBoardHost> lcd_;
  std::unique_ptr<FareBoards> fareBoards_;
  std::unique_ptr<TripController> trip_;
  std::unique_ptr<OptionsDialog> optionsDialog_;
  std::unique_ptr<IniIo> iniIo_;
  std::unique_ptr<AutoDrive> autoDrive_;
  QLabel *lostFixMark_ = nullptr; // a child of the panel
  std::unique_ptr<TripRecording> recording_;
  void buildAutoDrive();
  // The route last reset with its timetable, or a message and none.
  std::optional<std::pair<QString, RouteTimetable>> routeTimetable();
  void tell(const QString &text, bool warning = true);
  std::unique_ptr<AnnouncementEditor> announcementEditor_;
  std::unique_ptr<RemoteLink> remote_;
  // Readies the sounds the options name after loading and after OK.
  std::unique_ptr<SoundWarmer> soundWarmer_;
  // Places the panel by its real frame once it is on the screen.
  std::unique_ptr<FirstPaintHook> framed_;
};

} // namespace soratobi
