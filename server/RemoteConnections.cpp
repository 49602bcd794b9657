/*
 * Answers page requests and runs the WebSockets, all on the server's thread except the PNG
 * encoding. A plain request is checked and answered in handleRequest(); an upgrade passes through
 * to admit(), which does its own checks before a client joins clients_. Board clients with the
 * same scale and background share one stream. tellWants() reports which streams are watched,
 * setPicture() has a picture encoded on a pool thread, framed() numbers the result, and
 * offerFrame() sends it as each viewer's rate and queue allow. Clients leave through drop() or
 * close().
 */
#include "server/RemoteConnections.h"

#include <QBuffer>
#include <QFile>
#include <QFutureWatcher>
#include <QHttpServerRequest>
#include <QHttpServerResponder>
#include <QJsonDocument>
#include <QNetworkInterface>
#include <QNetworkRequest>
#include <QPainter>
#include <QRandomGenerator>
#include <QTcpSocket>
#include <QUrlQuery>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>

namespace soratobi {

namespace {

using Status = QHttpServerResponder::StatusCode;

// Takes at most a number of connections at once; each is closed when it
// has been silent for a while. Once a WebSocket is opened on a connection,
// the WebSocket's own pings and pongs tell whether it is alive instead (Qt's
// HTTP server lets go of the connection's signals when it hands it over).
class LimitedTcpServer : public QTcpServer {
public:
  LimitedTcpServer(int maxConnections, int idleMs, QObject *parent)
      : QTcpServer(parent), max_(maxConnections), idleMs_(idleMs) {}

  // The connection from peer is a WebSocket's now.
  void handOver(const QHostAddress &address, quint16 port) {
    // Peer address and port together pick out one open connection. Without this its idle timer, no
    // longer restarted by incoming data, would abort a healthy WebSocket. A socket without the
    // timer gives null, and deleting that does nothing.
    for (const QPointer<QTcpSocket> &socket : std::as_const(live_))
      if (socket && socket->peerPort() == port && socket->peerAddress() == address)
        delete socket->findChild<QTimer *>(IdleName, Qt::FindDirectChildrenOnly);
  }

protected:
  void incomingConnection(qintptr descriptor) override {
    // Deleted sockets have turned null in the list; they must go first or they would count towards
    // max_.
    live_.removeAll(nullptr);
    auto *socket = new QTcpSocket(this);
    // The descriptor is taken before the limit is looked at, so that the socket owns it and
    // abort() closes it for a connection too many as well.
    if (!socket->setSocketDescriptor(descriptor) || live_.size() >= max_) {
      socket->abort();
      socket->deleteLater();
      return;
    }
    live_.append(socket);
    auto *idle = new QTimer(socket);
    // handOver() finds the timer by this name.
    idle->setObjectName(IdleName);
    idle->setSingleShot(true);
    idle->setInterval(idleMs_);
    QObject::connect(idle, &QTimer::timeout, socket, [socket] { socket->abort(); });
    QObject::connect(socket, &QIODevice::readyRead, idle, qOverload<>(&QTimer::start));
    idle->start();
    // An overridden incomingConnection() has to queue the socket itself; otherwise the HTTP server
    // would never be given it.
    addPendingConnection(socket);
  }

private:
  static inline const QString IdleName = QStringLiteral("idle");
  int max_;
  int idleMs_;
  // The connections open now; a socket goes with its connection.
  QList<QPointer<QTcpSocket>> live_;
};

QByteArray page(const QString &name) {
  QFile file(QStringLiteral(":/remote/") + name);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Four 32-bit words from the system's generator are 16 bytes, written as 32 lower-case hex digits:
// the form isToken() asks for.
QString newToken() {
  quint32 words[4];
  QRandomGenerator::system()->fillRange(words);
  return QString::fromLatin1(
      QByteArray(reinterpret_cast<const char *>(words), sizeof(words)).toHex());
}

// Upper-case digits are refused, as tokenMatches() compares character by character without folding
// case.
bool isToken(const QString &text) {
  if (text.size() != 32)
    return false;
  return std::all_of(text.begin(), text.end(),
                     [](QChar c) { return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f'); });
}

// An IPv6 address is put in brackets so that the colon before a port can be told from its own
// colons.
QString hostText(const QHostAddress &address) {
  return address.protocol() == QAbstractSocket::IPv6Protocol
             ? QStringLiteral("[%1]").arg(address.toString())
             : address.toString();
}

void respond(QHttpServerResponder &&responder, Status status, const QByteArray &body = {},
             const QByteArray &type = QByteArrayLiteral("text/plain; charset=utf-8")) {
  // The address of a page can carry the token: no-store keeps the answer out of caches, and
  // no-referrer keeps the address from being passed on to other pages.
  responder.write(
      body,
      {{"Content-Type", type},
       {"Cache-Control", "no-store"},
       {"X-Content-Type-Options", "nosniff"},
       {"Referrer-Policy", "no-referrer"},
       {"Content-Security-Policy",
        "default-src 'none'; connect-src 'self'; img-src 'self' blob: data:; frame-src 'self'; "
        "style-src 'unsafe-inline'; script-src 'unsafe-inline'"}},
      status);
}

} // namespace

RemoteConnections::RemoteConnections(Outlet outlet, QObject *parent)
    : QAbstractHttpServer(parent), outlet_(std::move(outlet)) {
  connect(this, &QAbstractHttpServer::newWebSocketConnection, this,
          &RemoteConnections::takeWebSockets);
  ping_ = new QTimer(this);
  // A viewer may never send anything by itself. The pongs these pings draw out are what restart
  // its idle timer in admit().
  connect(ping_, &QTimer::timeout, this, [this] {
    for (const auto &client : clients_)
      client->socket->ping();
  });
}

// Waiting here doesn't lead to framed(): the finished signals need the event loop, and the
// watchers are deleted as children of this object before it turns again.
RemoteConnections::~RemoteConnections() {
  close(QStringLiteral("quit"));
  // The encoding runs this module's code on Qt's threads: it ends before
  // the module can be let go.
  for (auto *watcher : findChildren<QFutureWatcher<QByteArray> *>())
    watcher->waitForFinished();
}

// An earlier listening is closed first, even if the new one then fails. The address and token are
// checked before a socket is opened, and the members are set only once the port is held, so an
// error leaves nothing listening.
Expected<RemoteConnections::Listening, QString>
RemoteConnections::listen(const RemoteServer::Setup &setup, const RemoteState &state,
                          QSize boardSize) {
  if (listening())
    close(QStringLiteral("stopped"));
  const QHostAddress address(setup.address);
  if (address.isNull())
    return Unexpected{
        QStringLiteral("「%1」はこの機器のアドレスではありません。").arg(setup.address)};
  if (setup.token && !isToken(*setup.token))
    return Unexpected{QStringLiteral("ペアリングの合言葉は 32 桁の 16 進数です。")};
  auto *listener = new LimitedTcpServer(MaxConnections, idleMs_, this);
  if (!listener->listen(address, setup.port)) {
    // Read before the listener, which holds the error, is deleted.
    const bool inUse = listener->serverError() == QAbstractSocket::AddressInUseError;
    delete listener;
    if (inUse)
      return Unexpected{
          QStringLiteral("ポート %1 はほかのプログラムが使っています。別のポートを選んでください。")
              .arg(setup.port)};
    return Unexpected{
        QStringLiteral("%1 のポート %2 で待ち受けられません。").arg(setup.address).arg(setup.port)};
  }
  listener_ = listener;
  bind(listener);
  // Without a given token each listening gets a new one, and addresses handed out earlier stop
  // working.
  token_ = setup.token ? *setup.token : newToken();
  viewToken_ = setup.viewToken;
  Listening out;
  // Asked of the listener rather than taken from the setup, where 0 means that the system chooses
  // the port.
  out.port = listener->serverPort();
  out.token = token_;
  const QString port = QString::number(out.port);
  ownHosts_.clear();
  // Entries have the form of a Host header, such as "localhost:8080". hostAllowed() and
  // originAllowed() look for the whole text, so a right name with another port doesn't match.
  const auto own = [&](const QString &host) { ownHosts_.insert(host + u':' + port); };
  own(QStringLiteral("localhost"));
  const bool any = address == QHostAddress::Any || address == QHostAddress::AnyIPv4 ||
                   address == QHostAddress::AnyIPv6;
  if (!any) {
    // Loopback or one address of the machine: that address alone.
    own(hostText(address));
    out.shownHost = hostText(address);
  } else {
    // Listening on every interface, each address of the machine is accepted as a host, but one is
    // shown: the first IPv4 address that is neither loopback nor link-local. With no such address
    // the loopback one is shown.
    for (const QHostAddress &a : QNetworkInterface::allAddresses()) {
      own(hostText(a));
      if (out.shownHost.isEmpty() && !a.isLoopback() && !a.isLinkLocal() &&
          a.protocol() == QAbstractSocket::IPv4Protocol)
        out.shownHost = hostText(a);
    }
    if (out.shownHost.isEmpty())
      out.shownHost = QStringLiteral("127.0.0.1");
  }
  lastState_ = state;
  boardSize_ = boardSize;
  // Three pings fit in the idle time, so a single late pong doesn't end a connection: 30000 ms
  // gives a ping every 10000. The lower bound matters for idle times under 3 ms, where an interval
  // of 0 would fire on every turn of the event loop.
  ping_->setInterval(std::max(1, idleMs_ / 3));
  ping_->start();
  return out;
}

void RemoteConnections::close(const QString &reason) {
  ping_->stop();
  const QString closed =
      QString::fromUtf8(RemoteProtocol::encode(RemoteProtocol::closedMessage(reason)));
  // Taken out of clients_ before any socket is closed, so that a timer or queued call that still
  // fires finds no client through clientOf().
  std::vector<std::unique_ptr<Client>> clients = std::move(clients_);
  clients_.clear();
  for (const auto &client : clients) {
    // Cut off first; otherwise closing would bring in drop() through the disconnected signal.
    client->socket->disconnect(this);
    client->socket->sendTextMessage(closed);
    client->socket->flush();
    client->socket->close(QWebSocketProtocol::CloseCodeGoingAway, reason);
    client->socket.release()->deleteLater();
  }
  clients.clear();
  streams_.clear();
  countClients();
  // With the streams gone this reports an empty list, unless the last report was empty already.
  tellWants();
  if (listener_) {
    listener_->close();
    // Deleting the listener turns the pointer kept by a running setPicture() null, which is how
    // its late result is recognised and left out.
    delete listener_.data();
  }
}

bool RemoteConnections::hostAllowed(const QByteArray &host) const {
  return ownHosts_.contains(QString::fromLatin1(host).toLower());
}

bool RemoteConnections::originAllowed(const QString &origin) const {
  return origin.startsWith(QLatin1String("http://")) && ownHosts_.contains(origin.mid(7).toLower());
}

bool RemoteConnections::tokenMatches(const QString &given) const {
  // The same time for every wrong token of the right length.
  if (given.size() != token_.size())
    return false;
  // Differing bits are gathered over the whole length with no early way out: 'a' against 'b' adds
  // 3, and the result can't return to 0 afterwards.
  int differs = 0;
  for (qsizetype i = 0; i < given.size(); ++i)
    differs |= given[i].unicode() ^ token_[i].unicode();
  return differs == 0;
}

// Every path returns true, which tells the HTTP server that the request is dealt with. The size
// limits come first, then host and method, and the token last, so a refusal names the first check
// that failed.
bool RemoteConnections::handleRequest(const QHttpServerRequest &request, QTcpSocket *socket) {
  // A WebSocket's request is taken without an answer: the HTTP server then
  // hands the connection to its WebSocket server, and the socket is
  // checked once it is open (admit()).
  if (request.value("Upgrade").compare("websocket", Qt::CaseInsensitive) == 0)
    return true;
  QHttpServerResponder responder = makeResponder(request, socket);
  if (request.url().toEncoded().size() > MaxUrlBytes) {
    respond(std::move(responder), Status::UriTooLong);
    return true;
  }
  qsizetype headerBytes = 0;
  // The 4 stands for the colon, space and line end of each header: "Host" with "localhost:8080"
  // counts 4 + 14 + 4 = 22 bytes.
  for (const auto &[name, value] : request.headers())
    headerBytes += name.size() + value.size() + 4;
  if (headerBytes > MaxHeaderBytes) {
    respond(std::move(responder), Status::RequestHeaderFieldsTooLarge);
    return true;
  }
  if (!hostAllowed(request.value("Host"))) {
    respond(std::move(responder), Status::MisdirectedRequest);
    return true;
  }
  if (request.method() != QHttpServerRequest::Method::Get) {
    respond(std::move(responder), Status::MethodNotAllowed);
    return true;
  }
  const QString path = request.url().path();
  const QString token = request.query().queryItemValue(QStringLiteral("token"));
  const QByteArray html = QByteArrayLiteral("text/html; charset=utf-8");
  if (path == QLatin1String("/board")) {
    // The board asks for the token only when viewToken_ is set; the panel below needs it every
    // time.
    if (viewToken_ && !tokenMatches(token))
      respond(std::move(responder), Status::Forbidden, "403 Forbidden");
    else
      respond(std::move(responder), Status::Ok, page(QStringLiteral("board.html")), html);
  } else if (path == QLatin1String("/panel")) {
    if (!tokenMatches(token))
      respond(std::move(responder), Status::Forbidden, "403 Forbidden");
    else
      respond(std::move(responder), Status::Ok, page(QStringLiteral("panel.html")), html);
  } else if (path == QLatin1String("/ws")) {
    // Reached by a plain GET; a real upgrade has left at the top.
    respond(std::move(responder), Status::UpgradeRequired);
  } else {
    respond(std::move(responder), Status::NotFound, "404 Not Found");
  }
  return true;
}

void RemoteConnections::missingHandler(const QHttpServerRequest &request, QTcpSocket *socket) {
  respond(makeResponder(request, socket), Status::NotFound, "404 Not Found");
}

void RemoteConnections::takeWebSockets() {
  // Emptied in a loop, so that no socket is left waiting for the next signal.
  while (hasPendingWebSocketConnections())
    admit(nextPendingWebSocketConnection());
}

void RemoteConnections::admit(std::unique_ptr<QWebSocket> socket) {
  if (!socket)
    return;
  const QUrl url = socket->requestUrl();
  const QUrlQuery query(url);
  const QString role = query.queryItemValue(QStringLiteral("role"));
  const QString token = query.queryItemValue(QStringLiteral("token"));
  // Takes the socket out of the caller's hands, so the caller must return right after it. The
  // socket is deleted once the closing is done, or after a second if the other side never answers.
  const auto refuse = [&](QWebSocketProtocol::CloseCode code, const QString &why) {
    socket->close(code, why);
    QWebSocket *s = socket.release();
    connect(s, &QWebSocket::disconnected, s, &QObject::deleteLater);
    QTimer::singleShot(1000, s, &QObject::deleteLater);
  };
  // Listening is asked again because a stop may have come between the request and the opened
  // socket.
  if (!listening() || url.path() != QLatin1String("/ws") || url.toEncoded().size() > MaxUrlBytes) {
    refuse(QWebSocketProtocol::CloseCodePolicyViolated, QStringLiteral("404"));
    return;
  }
  // The Host header is checked here too, since upgrades leave handleRequest() before its own
  // check. The origin is the one the browser gives for the page that opens the socket.
  if (!originAllowed(socket->origin()) || !hostAllowed(socket->request().rawHeader("Host"))) {
    refuse(QWebSocketProtocol::CloseCodePolicyViolated, QStringLiteral("403 origin"));
    return;
  }
  auto client = std::make_unique<Client>();
  // Ids are handed out in rising order, so a late answer() for a browser that has gone doesn't
  // reach a newer one.
  client->id = nextClient_++;
  if (role == QLatin1String("panel")) {
    client->role = Role::Panel;
    if (!tokenMatches(token)) {
      refuse(QWebSocketProtocol::CloseCodePolicyViolated, QStringLiteral("403"));
      return;
    }
  } else if (role == QLatin1String("board") || role == QLatin1String("state")) {
    client->role = role == QLatin1String("board") ? Role::Board : Role::State;
    if (viewToken_ && !tokenMatches(token)) {
      refuse(QWebSocketProtocol::CloseCodePolicyViolated, QStringLiteral("403"));
      return;
    }
  } else {
    refuse(QWebSocketProtocol::CloseCodePolicyViolated, QStringLiteral("400 role"));
    return;
  }
  if (client->role == Role::Board) {
    // A missing or unreadable scale reads as 0 and becomes 1; 9 becomes 4.
    const int scale = std::clamp(query.queryItemValue(QStringLiteral("scale")).toInt(), 1, 4);
    const bool transparent =
        query.queryItemValue(QStringLiteral("bg")) == QLatin1String("transparent");
    int fps = query.queryItemValue(QStringLiteral("fps")).toInt();
    // No usable rate means 30 frames a second, an interval of 33 ms; 120 is cut to 60, which gives
    // 16 ms.
    fps = fps <= 0 ? 30 : std::min(fps, 60);
    client->intervalMs = 1000 / fps;
    // Made only after the last refusal, so a refused socket leaves no stream without a viewer
    // behind.
    client->stream = &streamFor(scale, transparent);
  }
  QWebSocket *s = socket.get();
  static_cast<LimitedTcpServer *>(listener_.data())->handOver(s->peerAddress(), s->peerPort());
  s->setMaxAllowedIncomingMessageSize(RemoteProtocol::MaxCommandBytes);
  s->setMaxAllowedIncomingFrameSize(RemoteProtocol::MaxCommandBytes);
  client->socket = std::move(socket);
  // Both timers are children of the socket and go with it. The handlers keep the socket's pointer
  // and look the client up again, because the client may have been dropped by the time they run.
  client->due = new QTimer(s);
  client->due->setSingleShot(true);
  connect(client->due, &QTimer::timeout, this, [this, s] {
    if (Client *c = clientOf(s))
      offerFrame(*c);
  });
  client->idle = new QTimer(s);
  client->idle->setSingleShot(true);
  client->idle->setInterval(idleMs_);
  // Only closes the socket; the disconnected signal then removes the client.
  connect(client->idle, &QTimer::timeout, this,
          [s] { s->close(QWebSocketProtocol::CloseCodeGoingAway, QStringLiteral("idle")); });
  const auto heard = [idle = client->idle] { idle->start(); };
  connect(s, &QWebSocket::pong, client->idle, heard);
  connect(s, &QWebSocket::textMessageReceived, this, [this, s, heard](const QString &text) {
    heard();
    received(s, text);
  });
  // Answered with an error, and not counted as a sign of life: unlike text and pongs it leaves the
  // idle timer alone.
  connect(s, &QWebSocket::binaryMessageReceived, this, [this, s] {
    if (Client *c = clientOf(s))
      sendText(
          *c, RemoteProtocol::errorMessage(QStringLiteral("バイナリのメッセージは受け付けません")));
  });
  // This is what lets a slow viewer catch up: each time its queue shrinks, a frame it hasn't had
  // is offered again. While the due timer runs, the frame is left to that.
  connect(s, &QWebSocket::bytesWritten, this, [this, s] {
    if (Client *c = clientOf(s);
        c && c->stream && c->sentSerial != c->stream->serial && !c->due->isActive())
      offerFrame(*c);
  });
  connect(s, &QWebSocket::disconnected, this, [this, s] { drop(s); });
  client->idle->start();
  // The client object stays where it is when its unique_ptr moves into the list, so the reference
  // holds for the messages below.
  Client &c = *client;
  clients_.push_back(std::move(client));
  countClients();
  // The greeting goes first and the state second, so a page knows the board's size before a frame
  // can arrive.
  QJsonObject hello{{QStringLiteral("type"), QStringLiteral("hello")},
                    {QStringLiteral("width"), boardSize_.width()},
                    {QStringLiteral("height"), boardSize_.height()},
                    {QStringLiteral("role"), role}};
  if (c.stream)
    hello.insert(QStringLiteral("scale"), c.stream->scale);
  sendText(c, hello);
  sendText(c, RemoteProtocol::stateMessage(lastState_));
  // The first viewer of a kind makes tellWants() ask for a picture and has nothing to be sent yet.
  // A later one is given the stream's present frame straight away.
  if (c.stream) {
    tellWants();
    offerFrame(c);
  }
}

RemoteConnections::Client *RemoteConnections::clientOf(QWebSocket *socket) {
  for (const auto &client : clients_)
    if (client->socket.get() == socket)
      return client.get();
  return nullptr;
}

// May be called twice for one socket, by its disconnected signal and by weigh(); the second call
// finds nothing and returns.
void RemoteConnections::drop(QWebSocket *socket) {
  const auto it = std::find_if(clients_.begin(), clients_.end(),
                               [socket](const auto &c) { return c->socket.get() == socket; });
  if (it == clients_.end())
    return;
  // Taken out of the list before the counting and the search for other viewers, which must not
  // include the one leaving.
  std::unique_ptr<Client> client = std::move(*it);
  clients_.erase(it);
  client->socket->disconnect(this);
  // Not deleted at once, as this can run inside one of the socket's own signals.
  client->socket.release()->deleteLater();
  countClients();
  if (Stream *stream = client->stream) {
    const bool watched = std::any_of(clients_.begin(), clients_.end(),
                                     [&](const auto &c) { return c->stream == stream; });
    // Unwatched, the board goes on changing: the next viewer waits for a
    // new picture rather than getting an old one.
    if (!watched)
      streams_.erase({stream->scale, stream->transparent});
    // Needed even if others still watch: when a viewer at 16 ms leaves one at 33 ms behind, the
    // wanted interval grows.
    tellWants();
  }
}

// Clients that only follow the state are in neither number. The sums are made in locals, so the
// members don't pass through partial counts.
void RemoteConnections::countClients() {
  int viewers = 0;
  int panels = 0;
  for (const auto &client : clients_) {
    if (client->role == Role::Board)
      ++viewers;
    else if (client->role == Role::Panel)
      ++panels;
  }
  viewers_ = viewers;
  panels_ = panels;
}

bool RemoteConnections::weigh(Client &client) {
  const qint64 queued = client.socket->bytesToWrite();
  qint64 most = mostQueued_.load();
  // Raises the recorded maximum without a lock. A failed exchange loads the present value into
  // most, and the loop ends when that is no longer smaller than queued.
  while (queued > most && !mostQueued_.compare_exchange_weak(most, queued)) {
  }
  if (queued <= maxHeld_)
    return true;
  // Not reading at all: what waits for it is let go with the connection,
  // once the loop over the clients that may be running is done.
  ++viewersDropped_;
  // Set at once, so nothing more is queued for this client before the removal below runs.
  client.dropping = true;
  QWebSocket *s = client.socket.get();
  QMetaObject::invokeMethod(
      this,
      [this, s] {
        // The client may have left by another way before this call ran.
        if (!clientOf(s))
          return;
        s->disconnect(this);
        // abort() throws away what is queued, where close() would first try to send it to a
        // browser that isn't reading.
        s->abort();
        drop(s);
      },
      Qt::QueuedConnection);
  return false;
}

// A client that is leaving or no longer connected is passed over without an error.
void RemoteConnections::sendText(Client &client, const QString &text) {
  if (client.dropping || client.socket->state() != QAbstractSocket::ConnectedState)
    return;
  client.socket->sendTextMessage(text);
  weigh(client);
}

void RemoteConnections::sendText(Client &client, const QJsonObject &message) {
  sendText(client, QString::fromUtf8(RemoteProtocol::encode(message)));
}

void RemoteConnections::broadcast(const QJsonObject &message) {
  // Encoded once for all clients. Sending can't shorten clients_ during the loop, as weigh() only
  // queues a removal.
  const QString text = QString::fromUtf8(RemoteProtocol::encode(message));
  for (const auto &client : clients_)
    sendText(*client, text);
}

void RemoteConnections::received(QWebSocket *socket, const QString &text) {
  Client *client = clientOf(socket);
  if (!client)
    return;
  // The command is parsed before the role is looked at, so a viewer sending nonsense hears of the
  // bad message and not of its role.
  const Expected<TripAction, QString> action = RemoteProtocol::parseCommand(text.toUtf8());
  if (!action) {
    sendText(*client, RemoteProtocol::errorMessage(action.error()));
    return;
  }
  if (client->role != Role::Panel) {
    sendText(*client, RemoteProtocol::errorMessage(QStringLiteral(
                          "このつなぎ方では操作できません (パネルのアドレスで開いてください)")));
    return;
  }
  // The press travels with the client's id instead of a pointer, since the browser may leave
  // before answer() is called with the outcome.
  if (outlet_.press)
    outlet_.press(client->id, *action);
}

void RemoteConnections::answer(quint64 id, const QStringList &messages, const TripAction &action,
                               bool taken) {
  // The browser may have gone while the press ran.
  const auto it =
      std::find_if(clients_.begin(), clients_.end(), [id](const auto &c) { return c->id == id; });
  if (it == clients_.end())
    return;
  Client &client = **it;
  // What the host showed comes before the result of the press, in the order it was given.
  for (const QString &message : messages)
    sendText(client, RemoteProtocol::shownMessage(message));
  sendText(client, RemoteProtocol::pressAnswer(action, taken));
}

void RemoteConnections::setState(const RemoteState &state) {
  if (state == lastState_)
    return;
  // The events are worked out from the old state, so this must come before lastState_ is replaced.
  // Viewers get the events first and then the full state.
  const QList<QJsonObject> events = RemoteProtocol::eventsBetween(lastState_, state);
  lastState_ = state;
  if (!listening())
    return;
  for (const QJsonObject &e : events)
    broadcast(e);
  broadcast(RemoteProtocol::stateMessage(state));
}

// Clients keep the stream's address, so it must stay in the map until its last viewer has gone;
// drop() and close() see to that.
RemoteConnections::Stream &RemoteConnections::streamFor(int scale, bool transparent) {
  std::unique_ptr<Stream> &stream = streams_[{scale, transparent}];
  if (!stream) {
    stream = std::make_unique<Stream>();
    stream->scale = scale;
    stream->transparent = transparent;
  }
  return *stream;
}

void RemoteConnections::tellWants() {
  std::vector<Want> wants;
  for (const auto &[key, stream] : streams_) {
    // Starts at 1000 ms and takes the shortest interval among the viewers: 33 and 16 give 16.
    // Slower viewers are held back later, in offerFrame().
    Want want{stream->scale, stream->transparent, 1000};
    bool watched = false;
    for (const auto &client : clients_) {
      if (client->stream == stream.get()) {
        watched = true;
        want.intervalMs = std::min(want.intervalMs, client->intervalMs);
      }
    }
    if (watched)
      wants.push_back(want);
  }
  // Streams are visited in key order, so the same wants compare equal whatever order the viewers
  // came in, and no needless report is made.
  if (wants == wants_)
    return;
  wants_ = wants;
  if (outlet_.wants)
    outlet_.wants(wants_);
}

void RemoteConnections::setPicture(const Want &kind, const QImage &picture, const QRegion &shape,
                                   QSize boardSize) {
  boardSize_ = boardSize;
  auto *watcher = new QFutureWatcher<QByteArray>(this);
  const std::pair<int, bool> key{kind.scale, kind.transparent};
  const QPointer<QTcpServer> listener = listener_;
  // Connected before the future is set, so that an encoding finished at once isn't missed.
  connect(watcher, &QFutureWatcher<QByteArray>::finished, this, [this, watcher, key, listener] {
    watcher->deleteLater();
    // Told even if the listener has gone or the encoding gave nothing, because the other side
    // takes no further picture of this kind until it hears this.
    if (outlet_.served)
      outlet_.served(key.first, key.second);
    // A stop ends the streams; a later start has streams of its own.
    if (!listener || listener != listener_)
      return;
    if (const auto it = streams_.find(key); it != streams_.end())
      framed(*it->second, watcher->result());
  });
  // encodeFrame() works on its arguments alone and touches no member, which lets it run on another
  // thread beside this object.
  watcher->setFuture(
      QtConcurrent::run(&RemoteConnections::encodeFrame, picture, shape, kind.transparent));
}

QByteArray RemoteConnections::encodeFrame(const QImage &picture, const QRegion &shape,
                                          bool transparent) {
  QImage out = picture.convertToFormat(transparent ? QImage::Format_ARGB32 : QImage::Format_RGB32);
  // Makes the painter below count in real pixels; the picture's own ratio is used to scale the
  // shape instead. At ratio 2, a part at 10,5 of 100 by 20 becomes 20,10 of 200 by 40.
  out.setDevicePixelRatio(1);
  // An empty shape cuts nothing away, and the picture stays whole.
  if (transparent && !shape.isEmpty()) {
    const qreal scale = picture.devicePixelRatio();
    QRegion scaled;
    for (const QRect &r : shape)
      scaled += QRect(int(r.x() * scale), int(r.y() * scale), int(r.width() * scale),
                      int(r.height() * scale));
    QPainter p(&out);
    p.setCompositionMode(QPainter::CompositionMode_Clear);
    // The clip is everything outside the shape, so the clearing leaves the board itself untouched.
    p.setClipRegion(QRegion(out.rect()).subtracted(scaled));
    p.fillRect(out.rect(), Qt::transparent);
  }
  QByteArray png;
  QBuffer buffer(&png);
  buffer.open(QIODevice::WriteOnly);
  // Lossless at any quality. zlib's own middle level: the highest takes
  // half as long again for a quarter fewer bytes (at x4 some 90 ms against
  // 55 ms a frame), which would be the most of a change's way to a browser.
  out.save(&buffer, "PNG", -1);
  return png;
}

// A failed encoding or a picture with the same bytes as the last gets no new number, and so
// nothing is sent for it.
void RemoteConnections::framed(Stream &stream, const QByteArray &png) {
  if (png.isEmpty() || png == stream.png)
    return;
  // One frame for every viewer of the stream: the sockets share its bytes.
  stream.png = png;
  // offerFrame() compares this with the number each client was last sent to see who lacks the
  // frame.
  ++stream.serial;
  for (const auto &client : clients_)
    if (client->stream == &stream)
      offerFrame(*client);
}

// Can be called at any time and as often as wanted: it sends only a frame the client hasn't had,
// and only when rate and queue allow.
void RemoteConnections::offerFrame(Client &client) {
  Stream *stream = client.stream;
  if (!stream || stream->png.isEmpty() || client.sentSerial == stream->serial || client.dropping ||
      client.socket->state() != QAbstractSocket::ConnectedState)
    return;
  // Sent 10 ms ago at an interval of 33, the client waits 23 more. The timer then sends whatever
  // frame is newest, so those in between are passed over.
  if (client.sinceSent.isValid() && client.sinceSent.elapsed() < client.intervalMs) {
    if (!client.due->isActive())
      client.due->start(int(client.intervalMs - client.sinceSent.elapsed()));
    return;
  }
  // A slow viewer skips frames: it gets the newest once it has caught up.
  if (client.socket->bytesToWrite() > maxQueued_) {
    // One frame may be offered many times while the queue drains; the remembered number makes it
    // count as skipped once. No timer is needed here, as the bytesWritten handler offers again.
    if (client.skippedSerial != stream->serial) {
      client.skippedSerial = stream->serial;
      ++framesSkipped_;
    }
    return;
  }
  client.socket->sendBinaryMessage(stream->png);
  client.sentSerial = stream->serial;
  client.sinceSent.start();
  // Weighed after sending, so the frame just queued counts towards the limit that drops a viewer.
  weigh(client);
}

} // namespace soratobi
