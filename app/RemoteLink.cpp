/*
 * Lets a browser watch and operate the simulator through a server that is created on demand. The
 * menu item opens the dialog, whose source calls makeServer when a server is needed; start does
 * the same for direct callers. The server then works on this object as its host: it reads state
 * and board pictures and sends presses, which go through the same PanelActions as the panel. In
 * return it is told when an action is pressed or enabled, or when a picture changes.
 */
#include "app/RemoteLink.h"

#include "app/MessageTap.h"
#include "board/BoardWindow.h"
#include "board/BoardZoomPicture.h"
#include "board/DigitCell.h"
#include "common/MessageSink.h"
#include "panel/ControlPanel.h"
#include "panel/PanelActions.h"
#include "route/RouteTable.h"
#include "server/RemoteDialog.h"
#include "server/RemoteServerLoader.h"
#include "sound/AnnouncementData.h"
#include "sound/Announcements.h"
#include "trip/TripController.h"

#include <QGroupBox>
#include <QMenu>
#include <QPushButton>

namespace soratobi {

RemoteLink::RemoteLink(Services services) : svc_(services) {
  svc_.board.addMenuPart([this](QMenu &menu) {
    QObject::connect(menu.addAction(MenuCaption), &QAction::triggered, [this] { openDialog(); });
  });
}

// The server is stopped while the members it may still use exist. The dialog's callbacks capture
// this, so it must not outlive the link; if its parent board has already deleted it, the QPointer
// is null and the delete does nothing.
RemoteLink::~RemoteLink() {
  if (server_)
    server_->stop(QStringLiteral("quit"));
  delete dialog_.data();
}

RemoteServer *RemoteLink::makeServer() {
  if (server_)
    return server_.get();
  if (factory_) {
    server_ = factory_(*this);
  } else {
    if (!loader_)
      loader_ = std::make_unique<RemoteServerLoader>();
    server_ = loader_->create(*this);
  }
  if (!server_) {
    tellFailure(QStringLiteral("ブラウザで表示する機能が見つかりません。"));
    return nullptr;
  }
  // Reached once per server, as later calls return at the top, so the signals are not connected
  // twice.
  RemoteServer *server = server_.get();
  PanelActions &actions = svc_.panel.actions();
  QObject::connect(&actions, &PanelActions::pressed, &actions,
                   [server] { server->stateChanged(); });
  QObject::connect(&actions, &PanelActions::enabledChanged, &actions,
                   [server] { server->stateChanged(); });
  return server;
}

Expected<void, QString> RemoteLink::start(const RemoteServer::Setup &setup) {
  RemoteServer *server = makeServer();
  if (!server)
    return Unexpected{QStringLiteral("ブラウザで表示する機能が見つかりません。")};
  return server->start(setup);
}

void RemoteLink::tellFailure(const QString &why) {
  Message m;
  m.title = RemoteDialog::Title;
  m.text = why;
  m.icon = Message::Icon::Warning;
  svc_.messages.show(m);
}

void RemoteLink::openDialog() {
  if (!dialog_) {
    RemoteDialog::Source source;
    // With make false the dialog can look at the server, possibly null, without causing one to be
    // created.
    source.server = [this](bool make) { return make ? makeServer() : server_.get(); };
    source.failed = [this](const QString &why) { tellFailure(why); };
    dialog_ = new RemoteDialog(std::move(source), &svc_.board);
  }
  dialog_->refresh();
  dialog_->show();
  dialog_->raise();
  dialog_->activateWindow();
}

RemoteState RemoteLink::state() const {
  RemoteState s;
  const RouteTable &route = svc_.route;
  s.route = route.routeNumber;
  s.section = route.sectionNumber;
  // The route table counts its stops from 0.
  s.stops = route.stopCount;
  // The sum turns the 0-based stop into the 1-based entry number: currentStop 0 reads entry 1.
  // With no such entry, stop and stopName keep their defaults.
  if (route.stopCount > 0 && route.hasEntry(route.currentStop + 1)) {
    s.stop = route.currentStop + 1;
    s.stopName = route.entry(s.stop).stopName;
  }
  for (int i = 0; i < RemoteState::Cells; ++i)
    s.cells[size_t(i)] = svc_.board.fareCell(i + 1)->visibleText();
  s.lampTest = svc_.trip.resetRunning();
  s.displayCleared = svc_.trip.displayCleared();
  s.lateNight = svc_.trip.lateNight();
  for (int mode = TripAction::BacklightOff; mode <= TripAction::BacklightOn2; ++mode)
    if (svc_.panel.backlightButton(mode)->isChecked())
      s.backlight = mode;
  s.announcementsUsable = svc_.panel.announcementGroup()->isEnabled();
  s.announcement = svc_.tape.position();
  if (const AnnouncementEntry *entry = svc_.tape.data().entry(s.announcement))
    s.announcementText = entry->text;
  const PanelActions &actions = svc_.panel.actions();
  // The index is the action kind's own value. End is reported as false without asking the panel.
  for (int k = 0; k < int(s.enabled.size()); ++k) {
    const auto kind = TripAction::Kind(k);
    s.enabled[size_t(k)] = kind != TripAction::Kind::End && actions.isEnabled(kind);
  }
  return s;
}

RemoteHost::PressResult RemoteLink::press(const TripAction &action) {
  PressResult result;
  // A press may run into another (a Reset's lamp test keeps the loop
  // going): each hears what was shown while it ran.
  MessageTap::Listener outer = svc_.tap.listen(nullptr);
  // For a press B made while A runs, B's listener records the message and passes it to A's, so it
  // appears in both results. The lambda refers to locals of this call, so it must be replaced
  // before returning.
  svc_.tap.listen([&result, &outer](const Message &m) {
    result.messages << m.text;
    if (outer)
      outer(m);
  });
  result.taken = svc_.panel.actions().press(action);
  // Hands the tap back to the enclosing press, or to nobody when there was none.
  svc_.tap.listen(std::move(outer));
  return result;
}

QImage RemoteLink::boardPicture(int scale) {
  // One picture is kept per scale, and the reference lets the new one fill its map slot directly.
  std::unique_ptr<BoardZoomPicture> &picture = pictures_[scale];
  if (!picture) {
    picture = std::make_unique<BoardZoomPicture>(svc_.board);
    picture->setDensity(scale);
    QObject::connect(picture.get(), &BoardZoomPicture::changed, picture.get(), [this] {
      if (server_)
        server_->boardChanged();
    });
  }
  return picture->image();
}

QSize RemoteLink::boardSize() const { return svc_.board.size(); }

QRegion RemoteLink::boardShape() const {
  const QRegion mask = svc_.board.mask();
  // An empty mask means that no shape is set, so the whole rectangle counts as the board.
  return mask.isEmpty() ? QRegion(svc_.board.rect()) : mask;
}

} // namespace soratobi
