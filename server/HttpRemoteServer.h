#pragma once

#include "server/RemoteHost.h"
#include "server/RemoteServer.h"

#include <QAbstractHttpServer>
#include <QByteArray>
#include <QElapsedTimer>
#include <QHostAddress>
#include <QPointer>
#include <QSet>
#include <QTcpServer>
#include <QTimer>
#include <QWebSocket>

#include <map>
#include <memory>
#include <vector>

namespace soratobi {

// The server on Qt's HTTP server and WebSockets: the bundled pages /board
// and /panel, and /ws, which sends the board's frames (PNG, encoded off the
// UI thread, only when the picture changed) and the state in JSON, and
// takes the panel's presses.
class HttpRemoteServer : public QAbstractHttpServer, public RemoteServer {
  Q_OBJECT
public:
  // Bounds on what the server takes and keeps.
  static constexpr int MaxConnections = 64;
  static constexpr int MaxUrlBytes = 2048;
  static constexpr int MaxHeaderBytes = 8192;
  static constexpr int IdleMs = 30000;
  static constexpr int PingMs = 10000;
  // A viewer with more than this still to write gets no new frame until it
  // has caught up.
  static constexpr qint64 MaxQueuedBytes = 4 * 1024 * 1024;

  explicit HttpRemoteServer(RemoteHost &host, QObject *parent = nullptr);
  ~HttpRemoteServer() override;

  Expected<void, QString> start(const Setup &setup) override;
  void stop(const QString &reason) override;
  bool listening() const override;
  QString boardUrl() const override;
  QString panelUrl() const override;
  QString token() const override { return token_; }
  Counts counts() const override;
  void boardChanged() override;
  void stateChanged() override;
  QImage qrCode(const QString &text, int dot) const override;

  // The port listened on (the one chosen when 0 was asked for).
  quint16 port() const;

  // The board's picture at scale, transparent outside shape or not, as
  // PNG.
  static QByteArray encodeFrame(const QImage &picture, const QRegion &shape, bool transparent);

protected:
  bool handleRequest(const QHttpServerRequest &request, QTcpSocket *socket) override;
  void missingHandler(const QHttpServerRequest &request, QTcpSocket *socket) override;

private:
  enum class Role { Board, Panel, State };
  struct Stream;
  struct Client {
    std::unique_ptr<QWebSocket> socket;
    Role role = Role::State;
    Stream *stream = nullptr;
    int intervalMs = 33;
    QElapsedTimer sinceSent;
    quint64 sentSerial = 0;
    QTimer *due = nullptr;
    QTimer *idle = nullptr;
  };
  struct Stream {
    int scale = 1;
    bool transparent = false;
    bool dirty = true;
    bool encoding = false;
    QByteArray png;
    quint64 serial = 0;
    QElapsedTimer sinceEncoded;
    std::unique_ptr<QTimer> next;
  };

  bool hostAllowed(const QByteArray &host) const;
  bool originAllowed(const QString &origin) const;
  bool tokenMatches(const QString &given) const;
  void takeWebSockets();
  void admit(std::unique_ptr<QWebSocket> socket);
  void drop(QWebSocket *socket);
  Client *clientOf(QWebSocket *socket);
  void received(QWebSocket *socket, const QString &text);
  void sendText(Client &client, const QJsonObject &message);
  void broadcast(const QJsonObject &message);
  Stream &streamFor(int scale, bool transparent);
  int streamIntervalMs(const Stream &stream) const;
  void scheduleStream(Stream &stream);
  void produce(Stream &stream);
  void framed(Stream &stream, const QByteArray &png);
  void offerFrame(Client &client);
  void sendState();

  RemoteHost &host_;
  QPointer<QTcpServer> listener_;
  QString token_;
  bool viewToken_ = false;
  QString shownHost_;
  QSet<QString> ownHosts_;
  std::vector<std::unique_ptr<Client>> clients_;
  std::map<std::pair<int, bool>, std::unique_ptr<Stream>> streams_;
  RemoteState lastState_;
  bool stateQueued_ = false;
  QTimer ping_;
};

} // namespace soratobi
