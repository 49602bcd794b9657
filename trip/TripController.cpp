#include "trip/TripController.h"

#include "common/Clock.h"
#include "common/Cp932.h"
#include "common/Logging.h"
#include "common/MessageSink.h"
#include "common/UiWait.h"
#include "options/Options.h"
#include "route/RouteTable.h"
#include "sound/Announcements.h"
#include "sound/SoundPlayer.h"
#include "trip/FareBoard.h"
#include "trip/FareUpdate.h"
#include "trip/RouteEntry.h"
#include "trip/StopStep.h"
#include "trip/TripPanel.h"

#include <algorithm>

namespace soratobi {

namespace {

// Clears the flag whatever way the function is left.
class Running {
public:
  explicit Running(bool &flag) : flag_(flag) { flag_ = true; }
  ~Running() { flag_ = false; }
  Running(const Running &) = delete;
  Running &operator=(const Running &) = delete;

private:
  bool &flag_;
};

// The information digits as the options set them.
FareUpdate::InfoDigits infoDigits(const Options::Digits &d) {
  FareUpdate::InfoDigits i;
  i.showStopPos = d.showStopPosition;
  i.stopPosFromZero = d.stopPositionFromZero;
  i.stopPosCell = d.stopPositionCell;
  i.showTicketNo = d.showTicketNumber;
  i.ticketNoCell = d.ticketNumberCell;
  i.showRouteNo = d.showRouteNumber;
  i.routeNoCell = d.routeNumberCell;
  i.showDataColumn = d.showDataColumn;
  i.dataColumnCell = d.dataColumnCell;
  i.dataColumn = d.dataColumn;
  return i;
}

// The preview's date choice; with none chosen the fixed date is printed.
FareUpdate::DateMode dateMode(Options::TicketPreview::Date date) {
  switch (date) {
  case Options::TicketPreview::Date::System: return FareUpdate::DateMode::System;
  case Options::TicketPreview::Date::KeptAtRouteSet: return FareUpdate::DateMode::KeptAtRouteSet;
  case Options::TicketPreview::Date::Fixed:
  case Options::TicketPreview::Date::Unset: break;
  }
  return FareUpdate::DateMode::Fixed;
}

} // namespace

TripController::TripController(TripServices services) : svc_(services) {}

void TripController::tell(const QString &text) {
  Message m;
  m.title = MessageTitle;
  m.text = text;
  m.buttons = Message::Buttons::Ok;
  m.icon = Message::Icon::None;
  svc_.messages.show(m);
}

void TripController::playOnEntryChannel(const QString &path) {
  if (svc_.sound)
    svc_.sound->playSoundFile(path, QStringLiteral("S1"), SoundWait::NoWait, 0);
}

void TripController::playResetSound() { playOnEntryChannel(svc_.options.sounds.reset); }

void TripController::playRouteSetSound() { playOnEntryChannel(svc_.options.sounds.routeSet); }

// ---------------------------------------------------------------- Reset

void TripController::reset(const QString &routeNo, const QString &sectionDigits) {
  if (resetRunning_)
    return;
  const Running running(resetRunning_);
  RouteTable &route = svc_.route;
  const Options &options = svc_.options;

  // The folders from the options, and the route-set sound.
  const QString fareDir = RouteEntry::folderWithSeparator(options.folders.fares);
  const QString announcementDir = RouteEntry::folderWithSeparator(options.folders.announcements);
  playRouteSetSound();

  // The entry; the route and section are taken back if the load fails.
  const RouteEntry::TripState before = RouteEntry::TripState::of(route);
  route.routeNumber = routeNo;
  route.sectionNumber = RouteEntry::sectionFromText(sectionDigits);
  const QString key = route.routeKey();

  // The announcements, whatever becomes of the fare file.
  if (svc_.announcements)
    svc_.announcements->loadForRoute(announcementDir, key);

  // The route fare file; a failed load says why and changes nothing else.
  const QString farePath = fareDir + key + QStringLiteral(".hy3");
  const RouteLoadResult result = route.load(farePath, route.sectionNumber);
  if (result.code != RouteLoadCode::RouteLoaded) {
    RouteEntry::restoreAfterFailedLoad(route, result.code, before);
    tell(RouteEntry::loadFailureText(result));
    return;
  }
  ++routesLoaded_;
  // A file cut short is loaded as ever, its missing stops empty; the user
  // is told once.
  if (result.cutShort())
    tell(QStringLiteral("運賃ファイル %1 は途中で切れています。\n"
                        "停留所 %2 件のうち、欠けずに読めたのは %3 件です。"
                        "残りの停留所は名前が空、運賃が 0 になります。")
             .arg(farePath)
             .arg(result.claimedRecords)
             .arg(result.wholeRecords));

  // The route's side file, for a board that shows more than the fare file
  // has; one with a fault is left out and said on the terminal.
  const QString sidePath = RouteSideFile::pathBeside(farePath);
  Expected<RouteExtras, SideFileError> extras = RouteSideFile::load(sidePath);
  if (!extras)
    qCWarning(lcRoute).noquote().nospace() << sidePath << ": " << extras.error().text();
  extras_ = extras ? std::move(*extras) : RouteExtras{};
  svc_.board.setRoute(
      route.routeNumber,
      route.storedCount() > 0 ? route.entry(route.storedCount()).stopName : QString(), extras_);

  // The lamp test: every segment of every fare cell lit for three seconds
  // while the windows keep painting and input is held back; then every
  // cell at zero.
  svc_.board.setStopName(RouteSelecting);
  svc_.board.lightAllSegments();
  svc_.wait.wait(LampTestMs);
  for (int i = 1; i <= FareBoard::FareCells; ++i)
    svc_.board.setCell(i, QVariant(int16_t(0)));

  // Stepping and display clear work from now on.
  svc_.panel.enableTripButtons();

  // The date the ticket preview prints for this trip.
  const Options::TicketPreview &preview = options.ticketPreview;
  routeSetDate_ = dateMode(preview.date) == FareUpdate::DateMode::Fixed
                      ? preview.fixedDate
                      : FareUpdate::systemDate(svc_.clock.now().date());

  // The section's stop on the board.
  showCurrentStop();
}

// ---------------------------------------------------------------- board update

std::optional<QString> TripController::showEntry(int16_t n) {
  if (n < 1 || n > RouteTable::MaxEntries)
    return FareUpdate::indexText();
  const RouteTable &route = svc_.route;
  const RouteStop &e = route.entry(n);

  // Fares, then the information digits over them.
  const FareUpdate::Plan plan = FareUpdate::plan(e, n, route.sectionNumber, route.routeNumber,
                                                 lateNight_, infoDigits(svc_.options.digits));
  for (const FareUpdate::CellWrite &w : plan.writes)
    svc_.board.setCell(w.cell, w.value);
  if (plan.failure)
    return plan.failure;

  // The ticket preview.
  const Options::TicketPreview &preview = svc_.options.ticketPreview;
  const QDateTime now = svc_.clock.now();
  const QString date =
      FareUpdate::ticketDate(dateMode(preview.date), now.date(), routeSetDate_, preview.fixedDate);
  svc_.panel.clearTicket();
  if (preview.use) {
    TicketDrawing d;
    d.pluginPath = preview.pluginPath;
    d.stopName = Cp932::encode(e.stopName);
    d.date = Cp932::encode(date);
    d.time = Cp932::encode(FareUpdate::ticketTime(now.time()));
    d.routeNo = RouteEntry::routeNumberValue(route.routeNumber);
    d.ticketNo = e.ticketNumber;
    d.stopNo = n;
    d.companyIndex = int16_t(svc_.panel.ticketCompany());
    svc_.panel.drawTicket(d);
  }

  // The stop's name in the strip.
  svc_.board.setStopName(e.stopName);
  svc_.board.setStopDetails(stopDetails(n));
  return std::nullopt;
}

FareBoard::StopDetails TripController::stopDetails(int n) const {
  const RouteTable &route = svc_.route;
  return {n, std::max<int>(1, route.sectionNumber), route.entry(n).ticketNumber, lateNight_};
}

void TripController::showCurrentStop() {
  if (const std::optional<QString> failure = showEntry(int16_t(svc_.route.currentStop + 1)))
    tell(*failure);
}

// ---------------------------------------------------------------- stepping

void TripController::stepBack() { step(Direction::Back); }

void TripController::stepForward() { step(Direction::Forward); }

void TripController::step(Direction direction) {
  RouteTable &route = svc_.route;
  const Options::Sounds &sounds = svc_.options.sounds;
  const std::optional<int16_t> next = StopStep::target(
      direction == Direction::Back ? StopStep::Direction::Back : StopStep::Direction::Forward,
      route.currentStop, route.stopCount, route.storedCount());
  if (!next)
    return;
  route.currentStop = *next;

  // The step sound: always the one sound, or the one the chosen column of
  // the new stop asks for.
  const bool always = sounds.stepWhen == Options::Sounds::When::Always;
  int16_t columnValue = 0;
  const int k = sounds.stepColumn + 1;
  if (!always && k >= 1 && k <= RouteStop::FareCount)
    columnValue = route.entry(route.currentStop + 1).fare(k);
  const StopStep::Sound sound = StopStep::sound(always, columnValue);
  if (sound != StopStep::Sound::None && svc_.sound) {
    const QString &file =
        sound == StopStep::Sound::Always
            ? sounds.step
            : sounds.stepByColumn[size_t(int(sound) - int(StopStep::Sound::Value1))];
    svc_.sound->playSoundFile(file, QStringLiteral("S2"),
                              sounds.stepTiming == Options::Sounds::Timing::Wait
                                  ? SoundWait::UntilEnd
                                  : SoundWait::NoWait,
                              0);
  }

  showCurrentStop();
}

// ---------------------------------------------------------------- announcements

void TripController::announceNext() {
  Announcements *a = svc_.announcements;
  if (!a)
    return;
  a->announceNext();
  if (a->linkFlag(a->position()) == 1)
    stepForward();
}

void TripController::announceBack() {
  Announcements *a = svc_.announcements;
  if (!a)
    return;
  a->announceBack();
  if (a->linkFlag(a->position()) == 1)
    stepBack();
}

void TripController::stopAnnouncement() {
  if (svc_.announcements)
    svc_.announcements->stopSpeaking();
}

void TripController::adjustVoice() {
  if (svc_.announcements)
    svc_.announcements->showSpeechAdjust();
}

// ---------------------------------------------------------------- display clear

void TripController::setDisplayCleared(bool cleared) {
  displayCleared_ = cleared;
  FareBoard &board = svc_.board;
  if (cleared) {
    board.setStopName(QString());
    board.blankCells();
    board.stopClock();
    svc_.panel.lockForClearedDisplay();
    return;
  }
  svc_.panel.unlockAfterClearedDisplay(svc_.announcements && svc_.announcements->speechAvailable());
  board.resumeClock();
  showCurrentStop();
}

void TripController::restartStopName() {
  svc_.board.setStopName(QString());
  if (!displayCleared_) {
    const int n = svc_.route.currentStop + 1;
    svc_.board.setStopName(svc_.route.entry(n).stopName);
    svc_.board.setStopDetails(stopDetails(n));
  }
}

} // namespace soratobi
