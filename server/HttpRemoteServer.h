#pragma once

#include "server/RemoteConnections.h"
#include "server/RemoteHost.h"
#include "server/RemoteServer.h"

#include <QElapsedTimer>
#include <QObject>
#include <QThread>
#include <QTimer>

#include <map>
#include <memory>
#include <vector>

namespace soratobi {

// The server on Qt's HTTP server and WebSockets: the bundled pages /board
// and /panel, and /ws, which sends the board's frames (PNG, only when the
// picture changed) and the state in JSON, and takes the panel's presses.
//
// The program's thread only takes the board's picture and state and
// presses what a panel asks; the connections (RemoteConnections) run on the
// server's own thread, where the frames are encoded, the state written out
// and every socket served.
class HttpRemoteServer : public QObject, public RemoteServer {
  Q_OBJECT
public:
  static constexpr int MaxConnections = RemoteConnections::MaxConnections;
  static constexpr int MaxUrlBytes = RemoteConnections::MaxUrlBytes;
  static constexpr int MaxHeaderBytes = RemoteConnections::MaxHeaderBytes;
  static constexpr qint64 MaxQueuedBytes = RemoteConnections::MaxQueuedBytes;
  static constexpr qint64 MaxHeldBytes = RemoteConnections::MaxHeldBytes;
  using Traffic = RemoteConnections::Traffic;

  explicit HttpRemoteServer(RemoteHost &host, QObject *parent = nullptr);
  ~HttpRemoteServer() override;

  Expected<void, QString> start(const Setup &setup) override;
  void stop(const QString &reason) override;
  bool listening() const override { return port_ != 0; }
  QString boardUrl() const override;
  QString panelUrl() const override;
  QString token() const override { return token_; }
  Counts counts() const override { return connections_->counts(); }
  void boardChanged() override;
  void stateChanged() override;
  QImage qrCode(const QString &text, int dot) const override;

  // The port listened on (the one chosen when 0 was asked for).
  quint16 port() const { return port_; }
  // How long a silent connection is kept (RemoteConnections::IdleMs), from
  // the next start on.
  void setIdleMs(int ms);
  // Other bounds on what may wait for a viewer than MaxQueuedBytes and
  // MaxHeldBytes.
  void setQueueBounds(qint64 queued, qint64 held);
  // How slow viewers were dealt with since the server was made.
  Traffic traffic() const { return connections_->traffic(); }

private:
  // A kind of picture the viewers want, as taken on this thread.
  struct Stream {
    RemoteConnections::Want want;
    bool watched = false;
    bool dirty = true;
    // Handed over and not yet served.
    bool inFlight = false;
    QElapsedTimer sinceTaken;
    std::unique_ptr<QTimer> next;
  };

  // Runs f on the server's thread and waits for it.
  template <typename F> void onServerThread(F f);
  void press(quint64 client, const TripAction &action);
  void wantsChanged(const std::vector<RemoteConnections::Want> &wants);
  void served(int scale, bool transparent);
  Stream &streamFor(int scale, bool transparent);
  void schedule(Stream &stream);
  void take(Stream &stream);
  void sendState();

  RemoteHost &host_;
  QThread thread_;
  // Made, used and deleted on thread_.
  RemoteConnections *connections_ = nullptr;
  quint16 port_ = 0;
  QString token_;
  bool viewToken_ = false;
  QString shownHost_;
  std::map<std::pair<int, bool>, std::unique_ptr<Stream>> streams_;
  RemoteState lastState_;
  bool stateQueued_ = false;
};

} // namespace soratobi
