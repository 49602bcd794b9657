#pragma once

#include "server/RemoteHost.h"
#include "server/RemoteServer.h"

#include "server/RemoteDialog.h"

#include <QPointer>

#include <functional>
#include <map>
#include <memory>

namespace soratobi {

class Announcements;
class BoardWindow;
class BoardZoomPicture;
class ControlPanel;
class MessageSink;
class MessageTap;
class RemoteServerLoader;
class RouteTable;
class TripController;

// The simulator seen from a browser: the host the server works on (the
// board's pictures, the state, the panel's presses), the server made from
// its module at the first start, and "ブラウザで表示..." in the board's menu
// with its dialog. Nothing is loaded or drawn for it until the user starts
// the server.
class RemoteLink : public RemoteHost {
public:
  static inline const QString MenuCaption = QStringLiteral("ブラウザで表示...");

  struct Services {
    BoardWindow &board;
    ControlPanel &panel;
    TripController &trip;
    const RouteTable &route;
    const Announcements &tape;
    MessageSink &messages;
    // Where the messages a press shows are heard.
    MessageTap &tap;
  };
  // Adds the menu item to the board's menu.
  explicit RemoteLink(Services services);
  ~RemoteLink() override;

  // Starts the server (made at this first use); the reason when it cannot.
  Expected<void, QString> start(const RemoteServer::Setup &setup);
  // The server; none before the first start.
  RemoteServer *server() const { return server_.get(); }
  // Makes the server instead of the module (a test's server built in);
  // only of use before the first start.
  using ServerFactory = std::function<std::unique_ptr<RemoteServer>(RemoteHost &host)>;
  void setServerFactory(ServerFactory factory) { factory_ = std::move(factory); }
  // Opens the dialog (not modal).
  void openDialog();
  RemoteDialog *dialog() const { return dialog_; }

  RemoteState state() const override;
  PressResult press(const TripAction &action) override;
  QImage boardPicture(int scale) override;
  QSize boardSize() const override;
  QRegion boardShape() const override;

private:
  RemoteServer *makeServer();
  void tellFailure(const QString &why);

  Services svc_;
  ServerFactory factory_;
  std::unique_ptr<RemoteServerLoader> loader_;
  std::map<int, std::unique_ptr<BoardZoomPicture>> pictures_;
  std::unique_ptr<RemoteServer> server_;
  QPointer<RemoteDialog> dialog_;
};

} // namespace soratobi
