#pragma once

#include "server/RemoteProtocol.h"
#include "server/RemoteServer.h"

#include <QAbstractHttpServer>
#include <QByteArray>
#include <QElapsedTimer>
#include <QHostAddress>
#include <QImage>
#include <QPointer>
#include <QRegion>
#include <QSet>
#include <QSize>
#include <QTcpServer>
#include <QTimer>
#include <QWebSocket>

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace soratobi {

// The network side of the server, on a thread of its own (HttpRemoteServer
// makes it there): Qt's HTTP server with the bundled pages /board and
// /panel, and the WebSockets of /ws. It turns the board's pictures into PNG
// frames (off its own thread too), writes the frames and the state to every
// browser and reads the panels' presses. It never touches the program: what
// it needs comes in through its calls, what it asks goes out through
// Outlet, and both sides run on the thread they belong to.
class RemoteConnections : public QAbstractHttpServer {
  Q_OBJECT
public:
  // Bounds on what the server takes and keeps.
  static constexpr int MaxConnections = 64;
  static constexpr int MaxUrlBytes = 2048;
  static constexpr int MaxHeaderBytes = 8192;
  // A connection silent this long is closed; a WebSocket is pinged three
  // times in that time.
  static constexpr int IdleMs = 30000;
  // A viewer with more than this still to write gets no new frame until it
  // has caught up.
  static constexpr qint64 MaxQueuedBytes = 4 * 1024 * 1024;
  // A viewer with more than this still to write (frames held back, the
  // state still sent) is disconnected.
  static constexpr qint64 MaxHeldBytes = 2 * MaxQueuedBytes;

  // A picture wanted of the board: at scale, transparent outside its shape
  // or not, at most one every intervalMs.
  struct Want {
    int scale = 1;
    bool transparent = false;
    int intervalMs = 33;
    friend bool operator==(const Want &, const Want &) = default;
  };
  // What the connections ask of the program; each is called on the
  // connections' thread and hands the work over to the program's own.
  struct Outlet {
    // A panel's press, to be answered with answer(client, ...).
    std::function<void(quint64 client, const TripAction &action)> press;
    // The pictures the viewers want now.
    std::function<void(const std::vector<Want> &wants)> wants;
    // The picture of a kind given last is served; the next may come.
    std::function<void(int scale, bool transparent)> served;
  };
  struct Listening {
    quint16 port = 0;
    QString token;
    // The host the addresses shown to the user name.
    QString shownHost;
  };
  // How the server has dealt with viewers that do not keep up.
  struct Traffic {
    // Frames a viewer was not sent, as it still had too much to read.
    qint64 framesSkipped = 0;
    // The most bytes one viewer had waiting just after a write.
    qint64 mostQueuedBytes = 0;
    // Viewers disconnected for having more than MaxHeldBytes waiting.
    int viewersDropped = 0;
  };

  explicit RemoteConnections(Outlet outlet, QObject *parent = nullptr);
  ~RemoteConnections() override;

  // On the connections' thread.
  // How long a silent connection is kept, from the next listen() on.
  void setIdleMs(int ms) { idleMs_ = ms; }
  // Other bounds than MaxQueuedBytes and MaxHeldBytes.
  void setQueueBounds(qint64 queued, qint64 held) {
    maxQueued_ = queued;
    maxHeld_ = held;
  }
  Expected<Listening, QString> listen(const RemoteServer::Setup &setup, const RemoteState &state,
                                      QSize boardSize);
  // Tells every browser why (a "closed" message) and stops listening.
  void close(const QString &reason);
  // The program's state, sent to everyone with the events that lead to it
  // when it differs from the last.
  void setState(const RemoteState &state);
  // The board's picture for the viewers of that kind, encoded and sent
  // when it differs from the last frame.
  void setPicture(const Want &kind, const QImage &picture, const QRegion &shape, QSize boardSize);
  // The answer to client's press: the messages it showed, then whether it
  // was taken.
  void answer(quint64 client, const QStringList &messages, const TripAction &action, bool taken);

  // From any thread.
  RemoteServer::Counts counts() const { return {viewers_.load(), panels_.load()}; }
  Traffic traffic() const {
    return {framesSkipped_.load(), mostQueued_.load(), viewersDropped_.load()};
  }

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
    quint64 id = 0;
    Role role = Role::State;
    Stream *stream = nullptr;
    int intervalMs = 33;
    QElapsedTimer sinceSent;
    quint64 sentSerial = 0;
    // The last frame counted as skipped for this viewer.
    quint64 skippedSerial = 0;
    QTimer *due = nullptr;
    QTimer *idle = nullptr;
    // Held more than MaxHeldBytes: disconnected at the next turn of the
    // loop, sent nothing more.
    bool dropping = false;
  };
  struct Stream {
    int scale = 1;
    bool transparent = false;
    QByteArray png;
    quint64 serial = 0;
  };

  bool listening() const { return listener_ && listener_->isListening(); }
  bool hostAllowed(const QByteArray &host) const;
  bool originAllowed(const QString &origin) const;
  bool tokenMatches(const QString &given) const;
  void takeWebSockets();
  void admit(std::unique_ptr<QWebSocket> socket);
  void drop(QWebSocket *socket);
  Client *clientOf(QWebSocket *socket);
  void received(QWebSocket *socket, const QString &text);
  void sendText(Client &client, const QString &text);
  void sendText(Client &client, const QJsonObject &message);
  void broadcast(const QJsonObject &message);
  // Weighs what client has waiting after a write; false when it had too
  // much and is being disconnected.
  bool weigh(Client &client);
  Stream &streamFor(int scale, bool transparent);
  void tellWants();
  void framed(Stream &stream, const QByteArray &png);
  void offerFrame(Client &client);
  void countClients();

  Outlet outlet_;
  QPointer<QTcpServer> listener_;
  QString token_;
  bool viewToken_ = false;
  QSet<QString> ownHosts_;
  std::vector<std::unique_ptr<Client>> clients_;
  quint64 nextClient_ = 1;
  std::map<std::pair<int, bool>, std::unique_ptr<Stream>> streams_;
  std::vector<Want> wants_;
  RemoteState lastState_;
  QSize boardSize_;
  int idleMs_ = IdleMs;
  qint64 maxQueued_ = MaxQueuedBytes;
  qint64 maxHeld_ = MaxHeldBytes;
  QTimer *ping_ = nullptr;
  std::atomic<int> viewers_{0};
  std::atomic<int> panels_{0};
  std::atomic<qint64> framesSkipped_{0};
  std::atomic<qint64> mostQueued_{0};
  std::atomic<int> viewersDropped_{0};
};

} // namespace soratobi
