#include "app/Simulator.h"
#include "app/AutoDrive.h"
#include "app/AutoDriveDialogs.h"
#include "app/FirstPaintHook.h"
#include "app/MessageTap.h"
#include "app/RemoteLink.h"
#include "app/TicketPreviewLink.h"
#include "app/TripRecording.h"

#include "app/LcdBoardHost.h"
#include "board/Backlight.h"
#include "board/BoardFaces.h"
#include "board/BoardSetup.h"
#include "board/BoardWindow.h"
#include "board/BoardZoom.h"
#include "common/EventLoopWait.h"
#include "common/Logging.h"
#include "common/MessageSink.h"
#include "common/Pickers.h"
#include "common/QtMessageSink.h"
#include "lcd/LcdBoardModel.h"
#include "lcd/LcdBoardWidget.h"
#include "panel/BoardFareBoard.h"
#include "panel/ControlPanel.h"
#include "panel/PanelLooks.h"
#include "panel/PanelOptionsLink.h"
#include "settings/BoardOptions.h"
#include "settings/IniIo.h"
#include "settings/OptionsDialog.h"
#include "settings/SettingsLocation.h"
#include "settings/SettingsPatch.h"
#include "sound/AnnouncementData.h"
#include "sound/AnnouncementEditor.h"
#include "sound/AnnouncementOptions.h"
#include "sound/Announcements.h"
#include "sound/DeferredSoundPlayer.h"
#include "sound/OpenJTalkEngine.h"
#include "sound/OpenJTalkVoice.h"
#include "sound/ReadingDictionary.h"
#include "sound/SpeechAnalysis.h"
#include "stopname/StopNameDisplay.h"
#include "trip/RouteEntry.h"
#include "trip/TripController.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QStandardPaths>

#include <algorithm>

namespace soratobi {

Simulator::Files Simulator::filesFor(const QString &programDir, const QString &baseName,
                                     const QString &configDir) {
  Files files;
  files.settings = SettingsLocation::find(programDir, baseName, configDir);
  const QString data =
      QDir::cleanPath(QDir(programDir).filePath(QStringLiteral(SORATOBI_DATA_DIR_FROM_BIN)));
  if (QFileInfo(QDir(data).filePath(QStringLiteral("first-run/patch.json"))).isFile())
    files.sampleData = data;
  return files;
}

namespace {

// The given service, or the one of the program's own made into own.
template <typename Service, typename Own, typename Make>
Service &givenOrOwn(Service *given, std::unique_ptr<Own> &own, Make make) {
  if (given)
    return *given;
  own = make();
  return *own;
}

} // namespace

namespace {

// A key pressed on the board, taken as the panel would take it while it is
// the active window: its shortcut for the key, or the backlight buttons'
// Up and Down. True when the panel has the key.
bool pressPanelKey(ControlPanel &panel, const QKeyEvent &event) {
  const QKeySequence key(event.keyCombination());
  for (QShortcut *shortcut : panel.findChildren<QShortcut *>()) {
    if (!shortcut->isEnabled() || !shortcut->keys().contains(key))
      continue;
    if (!event.isAutoRepeat() || shortcut->autoRepeat())
      emit shortcut->activated();
    return true;
  }
  if (event.key() == Qt::Key_Up || event.key() == Qt::Key_Down) {
    QAbstractButton *chosen = panel.backlightButton(0)->group()->checkedButton();
    if (!chosen)
      return false;
    QKeyEvent copy(event.type(), event.key(), event.modifiers(), event.text(),
                   event.isAutoRepeat());
    QCoreApplication::sendEvent(chosen, &copy);
    return copy.isAccepted();
  }
  return false;
}

} // namespace

Simulator::Simulator(QString baseName, Services services)
    : baseName_(std::move(baseName)),
      files_(services.files ? std::move(*services.files)
                            : filesFor(QCoreApplication::applicationDirPath(), baseName_,
                                       QStandardPaths::writableLocation(
                                           QStandardPaths::GenericConfigLocation))),
      tap_(std::make_unique<MessageTap>(givenOrOwn(
          services.messages, ownMessages_, [] { return std::make_unique<QtMessageSink>(); }))),
      messages_(*tap_),
      clock_(givenOrOwn(services.clock, ownClock_, [] { return std::make_unique<SystemClock>(); })),
      wait_(givenOrOwn(services.wait, ownWait_,
                       [this] { return std::make_unique<EventLoopWait>(&clock_); })),
      sound_(givenOrOwn(services.sound, ownSound_,
                        [this] { return std::make_unique<DeferredSoundPlayer>(wait_); })),
      speech_(services.speech
                  ? std::move(services.speech)
                  : SpeechFactory([](SoundPlayer &sound) -> std::unique_ptr<SpeechEngine> {
                      return OpenJTalkEngine::create(sound);
                    })),
      pickers_(
          givenOrOwn(services.pickers, ownPickers_, [] { return std::make_unique<QtPickers>(); })),
      options_(Options::startingOn(clock_.now().date())),
      announcementData_(std::make_unique<AnnouncementData>()),
      announcements_(std::make_unique<Announcements>(
          *announcementData_, sound_, [this] { return announcementOptions(); },
          [this]() -> std::unique_ptr<SpeechEngine> { return speech_(sound_); })),
      board_(std::make_unique<BoardWindow>(clock_)),
      zoom_(std::make_unique<BoardZoom>(*board_, services.preferences)),
      panel_(std::make_unique<ControlPanel>(messages_)),
      panelLink_(std::make_unique<PanelOptionsLink>(*panel_)),
      fareBoard_(std::make_unique<BoardFareBoard>(*board_)), preferences_(services.preferences),
      lcd_(std::make_unique<LcdBoardHost>(clock_, services.preferences)),
      fareBoards_(std::make_unique<FareBoards>(
          std::vector<FareBoard *>{fareBoard_.get(), &lcd_->fareBoard()})),
      trip_(std::make_unique<TripController>(TripServices{route_, *fareBoards_, *panel_, options_,
                                                          wait_, clock_, messages_, &sound_,
                                                          announcements_.get()})) {
  panel_->setShutdownHandler([this] { shutdown(); });
  soundWarmer_ = std::make_unique<SoundWarmer>(sound_, [this] {
    const Options::Sounds &s = options_.sounds;
    QStringList paths{s.routeSet, s.reset, s.step, s.chime};
    for (const QString &p : s.stepByColumn)
      paths << p;
    for (const QString &p : s.chimeByFlag)
      paths << p;
    return paths;
  });
  board_->setControlPanel(panel_.get());
  // The zoom's keys work from the panel as from the board.
  zoom_->addKeys(*panel_);
  // The panel's keys work from the board, enlarged and full screen too.
  board_->setKeyHandler([this](const QKeyEvent &event) { return pressPanelKey(*panel_, event); });
  lcd_->window().setKeyHandler(
      [this](const QKeyEvent &event) { return pressPanelKey(*panel_, event); });
  panel_->setBacklightHandler([this](int mode) {
    Backlight::apply(int16_t(mode), *board_, BoardOptions::backlightModes(options_), messages_);
    lcd_->model().setBrightness(mode);
  });
  // The board model: chosen on either board's menu as in the options.
  auto chooseFrom = [this](QMenu &menu) {
    LcdBoardHost::fillModelMenu(menu, options_.display.model,
                                [this](Options::Display::Model m) { chooseDisplay(m); });
  };
  board_->addMenuPart(chooseFrom);
  QObject::connect(&lcd_->window(), &QWidget::customContextMenuRequested, &lcd_->window(),
                   [this, chooseFrom](const QPoint &at) {
                     QMenu menu(&lcd_->window());
                     chooseFrom(menu);
                     menu.addSeparator();
                     lcd_->fillWindowMenu(menu);
                     menu.exec(lcd_->window().mapToGlobal(at));
                   });
  options_.display = preferences_ ? LcdBoardHost::read(*preferences_) : Options::Display{};
  lcd_->apply(options_.display);
  attachPanel(std::move(services.drawTicket));
  buildAutoDrive();
  board_->addMenuPart([this](QMenu &menu) {
    QObject::connect(menu.addAction(ControlPanel::EditAnnouncementsCaption), &QAction::triggered,
                     [this] { panel_->editAnnouncements(); });
  });
  // The board's menu: its sizes, the browsers, then the recording last.
  remote_ = std::make_unique<RemoteLink>(
      RemoteLink::Services{*board_, *panel_, *trip_, route_, *announcements_, messages_, *tap_});
  recording_ = std::make_unique<TripRecording>(
      TripRecording::Services{*board_, *panel_, clock_, messages_, pickers_, *trip_,
                              [this] { return settingsFile().capturedBytes(); },
                              [this] {
                                TripRecording::BoardShown shown;
                                if (options_.display.model == Options::Display::Model::Lcd)
                                  shown.board = TripScript::Board::Lcd;
                                shown.lcd = lcd_->scriptOptions();
                                return shown;
                              }});
}

Simulator::Simulator(QString baseName) : Simulator(std::move(baseName), Services{}) {}

void Simulator::buildAutoDrive() {
  autoDrive_ = std::make_unique<AutoDrive>(
      AutoDrive::Services{panel_->actions(), route_, clock_, *board_, announcements_.get()});
  lostFixMark_ = PanelLooks::inFace(new QLabel(LostFixText, panel_.get()),
                                    BoardFaces::firstInstalled(BoardFaces::defaultStandIns()));
  lostFixMark_->setObjectName(QStringLiteral("lostFixMark"));
  lostFixMark_->setAccessibleName(LostFixText);
  lostFixMark_->setStyleSheet(
      QStringLiteral("QLabel { color: white; background: #c00000; padding: 1px 4px; }"));
  lostFixMark_->adjustSize();
  lostFixMark_->move(4, 4);
  lostFixMark_->hide();
  QObject::connect(autoDrive_.get(), &AutoDrive::fixLostChanged, lostFixMark_, [this](bool lost) {
    lostFixMark_->setVisible(lost);
    if (lost)
      lostFixMark_->raise();
  });
  board_->addMenuPart([this](QMenu &menu) {
    if (autoDrive_->running()) {
      if (autoDrive_->paused())
        QObject::connect(menu.addAction(ResumeCaption), &QAction::triggered,
                         [this] { autoDrive_->resume(); });
      else
        QObject::connect(menu.addAction(PauseCaption), &QAction::triggered,
                         [this] { autoDrive_->pause(); });
      QObject::connect(menu.addAction(StopCaption), &QAction::triggered,
                       [this] { autoDrive_->stop(); });
    }
    QObject::connect(menu.addAction(TimetableCaption), &QAction::triggered,
                     [this] { openTimetableRun(); });
    QObject::connect(menu.addAction(PositionCaption), &QAction::triggered,
                     [this] { openPositionRun(); });
  });
}

void Simulator::tell(const QString &text, bool warning) {
  messages_.show(Message{TripController::MessageTitle, text, Message::Buttons::Ok,
                         warning ? Message::Icon::Warning : Message::Icon::Information,
                         Message::Answer::Ok});
}

std::optional<std::pair<QString, RouteTimetable>> Simulator::routeTimetable() {
  if (trip_->routesLoaded() == 0) {
    tell(QStringLiteral("先に系統を設定してリセットしてください"));
    return std::nullopt;
  }
  const QString key = route_.routeKey();
  Expected<RouteTimetable> tt = TimetableFile::read(options_.folders.fares, key);
  if (!tt) {
    tell(tt.error().description);
    return std::nullopt;
  }
  return std::pair(key, std::move(*tt));
}

void Simulator::openTimetableRun() {
  const auto found = routeTimetable();
  if (!found)
    return;
  const RouteTimetable &tt = found->second;
  if (tt.trips.empty()) {
    tell(QStringLiteral("系統 %1 には時刻表の便がありません").arg(found->first));
    return;
  }
  TimetableDialog dialog(tt, clock_, panel_.get());
  if (dialog.exec() != QDialog::Accepted || !dialog.choice())
    return;
  const TimetableDialog::Choice c = *dialog.choice();
  autoDrive_->runTimetable(c.trip, c.settings, c.start, route_.routeNumber,
                           c.trip.times.front().stop + 1);
}

void Simulator::openPositionRun() {
  const auto found = routeTimetable();
  if (!found)
    return;
  const std::vector<StopPlace> stops = found->second.stops;
  if (std::none_of(stops.begin(), stops.end(), [](const StopPlace &s) { return s.placed; })) {
    tell(QStringLiteral("系統 %1 の停留所の位置がありません").arg(found->first));
    return;
  }
  PositionDialog dialog(panel_.get());
  QObject::connect(&dialog, &PositionDialog::browseRequested, &dialog, [this, &dialog] {
    const QString path =
        pickers_.chooseFile(&dialog, 0,
                            {FileFilter{QStringLiteral("走行記録 (*.gpx *.nmea *.txt *.log)"),
                                        QStringLiteral("*.gpx;*.nmea;*.txt;*.log")}},
                            QString(), QStringLiteral("走行記録を開く"));
    if (!path.isEmpty())
      dialog.setTrackFile(path);
  });
  if (dialog.exec() != QDialog::Accepted || !dialog.choice())
    return;
  const PositionDialog::Choice c = *dialog.choice();
  const int section = 1; // from the route's first stop
  if (c.gpsd) {
    autoDrive_->followGpsd(c.host, c.port, c.settings, stops, route_.routeNumber, section);
    return;
  }
  Expected<Track> track = TrackFile::read(c.trackFile);
  if (!track) {
    tell(track.error().description);
    return;
  }
  autoDrive_->followTrack(std::move(*track), c.speed, c.settings, stops, route_.routeNumber,
                          section);
}

Simulator::~Simulator() = default;

// The announcement options, read from the options at each use.
AnnouncementOptions Simulator::announcementOptions() const {
  const Options::Sounds &sounds = options_.sounds;
  AnnouncementOptions o;
  o.chimeAlways = sounds.chimeWhen == Options::Sounds::When::Always;
  o.alwaysChime = sounds.chime;
  o.flagChimes = sounds.chimeByFlag;
  o.chimeSynchronous = sounds.chimeTiming == Options::Sounds::Timing::Wait;
  return o;
}

OptionsDialog &Simulator::optionsDialog() {
  if (!optionsDialog_) {
    optionsDialog_ = std::make_unique<OptionsDialog>(options_, messages_);
    optionsDialog_->setPickers(pickers_);
    optionsDialog_->setBoard(board_.get());
    optionsDialog_->setHost(panelLink_.get());
    // OK may have named other sounds.
    QObject::connect(optionsDialog_.get(), &QDialog::accepted,
                     [this] { soundWarmer_->schedule(); });
    // And another board model, or other options of the LCD board.
    QObject::connect(optionsDialog_.get(), &QDialog::finished, [this] {
      lcd_->apply(options_.display);
      showChosenDisplay();
    });
  }
  return *optionsDialog_;
}

void Simulator::editOptions() { optionsDialog().exec(); }

IniIo &Simulator::settingsFile() {
  if (!iniIo_) {
    iniIo_ = std::make_unique<IniIo>(options_, messages_, files_.settings);
    iniIo_->setBoard(board_.get());
    iniIo_->setHost(panelLink_.get());
  }
  return *iniIo_;
}

void Simulator::editAnnouncements(const QString &routeNumber) {
  const QString key =
      RouteTable::routeKeyOf(routeNumber.trimmed().isEmpty() ? route_.routeNumber : routeNumber);
  const QString folder = RouteEntry::folderWithSeparator(options_.folders.announcements);
  const QString path = Announcements::announcementPath(folder, key);
  if (announcementEditor_ && announcementEditor_->isVisible()) {
    if (announcementEditor_->path() == path) {
      announcementEditor_->raise();
      announcementEditor_->activateWindow();
      return;
    }
    // Another route's: closed first, asking to save what was changed.
    if (!announcementEditor_->close())
      return;
  }
  AnnouncementEditor::Services services{
      messages_, [this](const AnnouncementEntry &entry) { announcements_->playEntry(entry); },
      [](const QString &text) { return SpeechAnalysis::analyse(OpenJTalkVoice(), text); },
      ReadingDictionary::userFile()};
  services.prepare = [this](const QStringList &texts) { announcements_->prepareTexts(texts); };
  // ▶ says the names as that folder's readings dictionary has them.
  announcements_->setReadingsFolder(folder);
  announcementEditor_ = std::make_unique<AnnouncementEditor>(std::move(services));
  QObject::connect(announcementEditor_.get(), &AnnouncementEditor::saved,
                   [this, key] { announcementsSaved(key); });
  if (!announcementEditor_->openFile(path)) {
    announcementEditor_.reset();
    return;
  }
  announcementEditor_->show();
  announcementEditor_->raise();
  announcementEditor_->activateWindow();
}

void Simulator::announcementsSaved(const QString &key) {
  if (trip_->routesLoaded() == 0 || route_.routeKey() != key)
    return;
  if (announcements_->reloadForRoute(
          RouteEntry::folderWithSeparator(options_.folders.announcements), key) &&
      announcementEditor_)
    announcementEditor_->showStatus(
        QStringLiteral("保存しました。今の系統のアナウンスに使われています。"));
}

// What the control panel works on. Its load handler (the board's title,
// the keypad shapes, the speech component) runs when it is first shown.
void Simulator::attachPanel(TicketDrawer drawTicket) {
  PanelServices s;
  s.trip = trip_.get();
  s.clock = &clock_;
  s.board = board_.get();
  s.editOptions = [this] { editOptions(); };
  s.editAnnouncements = [this](const QString &routeNumber) { editAnnouncements(routeNumber); };
  s.announcements = announcements_.get();
  s.baseName = baseName_;
  s.version = QCoreApplication::applicationVersion();
  // The ticket preview: the plug-in draws it unless another drawer is given.
  if (drawTicket)
    s.drawTicket = std::move(drawTicket);
  else
    TicketPreviewLink::connect(s);
  panel_->attach(std::move(s));
}

void Simulator::placeWindows() {
  QScreen *screen = QGuiApplication::primaryScreen();
  if (!screen)
    return;
  // The full screen, not the work area: a task bar may cover the panel.
  const QRect s = screen->geometry();
  board_->move(s.topLeft());
  const QRect outer = panel_->frameGeometry();
  panel_->move(s.right() + 1 - outer.width(), s.bottom() + 1 - outer.height());
}

void Simulator::keepOnScreen(QWidget &window) {
  QScreen *screen = QGuiApplication::primaryScreen();
  if (!screen)
    return;
  // All screens together, in full: a task bar may cover part of the panel.
  const QRect s = screen->virtualGeometry();
  const QRect outer = window.frameGeometry();
  const int left = std::max(s.left(), std::min(outer.left(), s.right() + 1 - outer.width()));
  const int top = std::max(s.top(), std::min(outer.top(), s.bottom() + 1 - outer.height()));
  if (left != outer.left() || top != outer.top())
    window.move(left, top);
}

void Simulator::start() {
  // Board cells and defaults; the settings file.
  BoardSetup::showUnlitDigits(*board_);
  settingsFile();
  BoardSetup::applyBoardDefaults(*board_);
  // The panel, modeless and without owner; its load sets the title.
  panel_->show();
  // On top of the stacking order, not top-most.
  panel_->raise();
  // Board at the top-left, panel flush with the bottom-right corner.
  placeWindows();
  // The window manager adds the frame once the panel is mapped: place it
  // again by its outer frame then, unless a settings file is going to put
  // the windows at their saved places. A saved place is kept whole on the
  // screen by the frame the panel really has, which the settings file
  // could not know (another screen, another frame, none at all).
  const bool saved = QFileInfo::exists(iniIo_->settingsPath());
  framed_ = std::make_unique<FirstPaintHook>(*panel_, [this, saved] {
    if (saved)
      keepOnScreen(*panel_);
    else
      placeWindows();
  });
  // The board's rounded shape.
  board_->applyRoundShape();
  board_->update();
  // Settings.
  iniIo_->load();
  // The first start of an installed copy works with its sample data.
  if (!saved && !files_.sampleData.isEmpty())
    applyFirstRun();
  // The board is shown once it stands at its saved place. Enlarged as last
  // left, it comes up in its enlarged window.
  zoom_->restore();
  board_->show();
  if (options_.display.model == Options::Display::Model::Lcd)
    showChosenDisplay();
  soundWarmer_->schedule();
}

void Simulator::chooseDisplay(Options::Display::Model model) {
  options_.display.model = model;
  showChosenDisplay();
}

void Simulator::showChosenDisplay() {
  lcd_->remember(options_.display);
  QWidget &lcd = lcd_->window();
  if (options_.display.model == Options::Display::Model::Lcd) {
    if (!lcd.isVisible())
      lcd_->showAsRemembered();
    lcd.raise();
    board_->hide();
    if (QWidget *zoomed = zoom_->zoomWindow())
      zoomed->hide();
    return;
  }
  if (!lcd.isVisible() && board_->isVisible())
    return;
  lcd.hide();
  zoom_->restore();
  board_->show();
}

// The sample routes, announcements, chimes and ticket plug-in installed
// with the program, set over its own start values as the build tree's first
// run does (first-run/patch.json); they are saved at the end like any
// other settings.
void Simulator::applyFirstRun() {
  const QString path = QDir(files_.sampleData).filePath(QStringLiteral("first-run/patch.json"));
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    qCWarning(lcSettings).noquote().nospace() << path << ": " << file.errorString();
    return;
  }
  const QByteArray patch = file.readAll();
  iniIo_->change([&](SettingsRecords &records) {
    const QString error = SettingsPatch::apply(patch, files_.sampleData, records);
    if (!error.isEmpty())
      qCWarning(lcSettings).noquote().nospace() << path << ": " << error;
  });
}

void Simulator::shutdown() {
  // The browsers are told that the board has gone.
  if (RemoteServer *server = remote_->server())
    server->stop(QStringLiteral("quit"));
  board_->stopNameDisplay()->setStopName(QString());
  board_->releaseShape();
  lcd_->window().hide();
  panel_->releaseKeypadShapes();
  sound_.closeSounds();
  announcements_->releaseSpeech();
  if (iniIo_)
    iniIo_->save();
  QCoreApplication::exit(0);
}

} // namespace soratobi
