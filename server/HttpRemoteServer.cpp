#include "server/HttpRemoteServer.h"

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

#include <qrencode.h>

#include <algorithm>

namespace soratobi {

namespace {

using Status = QHttpServerResponder::StatusCode;

// Takes at most a number of connections at once; each is closed when it
// has been silent for a while (a WebSocket answers the server's pings).
class LimitedTcpServer : public QTcpServer {
public:
  LimitedTcpServer(int maxConnections, int idleMs, QObject *parent)
      : QTcpServer(parent), max_(maxConnections), idleMs_(idleMs) {}

protected:
  void incomingConnection(qintptr descriptor) override {
    live_.removeAll(nullptr);
    auto *socket = new QTcpSocket(this);
    if (!socket->setSocketDescriptor(descriptor) || live_.size() >= max_) {
      socket->abort();
      socket->deleteLater();
      return;
    }
    live_.append(socket);
    auto *idle = new QTimer(socket);
    idle->setSingleShot(true);
    idle->setInterval(idleMs_);
    QObject::connect(idle, &QTimer::timeout, socket, [socket] { socket->abort(); });
    QObject::connect(socket, &QIODevice::readyRead, idle, qOverload<>(&QTimer::start));
    idle->start();
    addPendingConnection(socket);
  }

private:
  int max_;
  int idleMs_;
  // The connections open now; a socket goes with its connection.
  QList<QPointer<QTcpSocket>> live_;
};

QByteArray page(const QString &name) {
  QFile file(QStringLiteral(":/remote/") + name);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QString newToken() {
  quint32 words[4];
  QRandomGenerator::system()->fillRange(words);
  return QString::fromLatin1(
      QByteArray(reinterpret_cast<const char *>(words), sizeof(words)).toHex());
}

bool isToken(const QString &text) {
  if (text.size() != 32)
    return false;
  return std::all_of(text.begin(), text.end(),
                     [](QChar c) { return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f'); });
}

QString hostText(const QHostAddress &address) {
  return address.protocol() == QAbstractSocket::IPv6Protocol
             ? QStringLiteral("[%1]").arg(address.toString())
             : address.toString();
}

void respond(QHttpServerResponder &&responder, Status status, const QByteArray &body = {},
             const QByteArray &type = QByteArrayLiteral("text/plain; charset=utf-8")) {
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

HttpRemoteServer::HttpRemoteServer(RemoteHost &host, QObject *parent)
    : QAbstractHttpServer(parent), host_(host) {
  connect(this, &QAbstractHttpServer::newWebSocketConnection, this,
          &HttpRemoteServer::takeWebSockets);
  ping_.setInterval(PingMs);
  connect(&ping_, &QTimer::timeout, this, [this] {
    for (const auto &client : clients_)
      client->socket->ping();
  });
}

HttpRemoteServer::~HttpRemoteServer() { stop(QStringLiteral("quit")); }

Expected<void, QString> HttpRemoteServer::start(const Setup &setup) {
  if (listening())
    stop(QStringLiteral("stopped"));
  const QHostAddress address(setup.address);
  if (address.isNull())
    return Unexpected{
        QStringLiteral("「%1」はこの機器のアドレスではありません。").arg(setup.address)};
  if (setup.token && !isToken(*setup.token))
    return Unexpected{QStringLiteral("ペアリングの合言葉は 32 桁の 16 進数です。")};
  auto *listener = new LimitedTcpServer(MaxConnections, IdleMs, this);
  if (!listener->listen(address, setup.port)) {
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
  token_ = setup.token ? *setup.token : newToken();
  viewToken_ = setup.viewToken;
  const QString port = QString::number(listener->serverPort());
  ownHosts_.clear();
  const auto own = [&](const QString &host) { ownHosts_.insert(host + u':' + port); };
  own(QStringLiteral("localhost"));
  const bool any = address == QHostAddress::Any || address == QHostAddress::AnyIPv4 ||
                   address == QHostAddress::AnyIPv6;
  if (!any) {
    // Loopback or one address of the machine: that address alone.
    own(hostText(address));
    shownHost_ = hostText(address);
  } else {
    shownHost_.clear();
    for (const QHostAddress &a : QNetworkInterface::allAddresses()) {
      own(hostText(a));
      if (shownHost_.isEmpty() && !a.isLoopback() && !a.isLinkLocal() &&
          a.protocol() == QAbstractSocket::IPv4Protocol)
        shownHost_ = hostText(a);
    }
    if (shownHost_.isEmpty())
      shownHost_ = QStringLiteral("127.0.0.1");
  }
  lastState_ = host_.state();
  ping_.start();
  return {};
}

void HttpRemoteServer::stop(const QString &reason) {
  ping_.stop();
  const QByteArray closed = RemoteProtocol::encode(RemoteProtocol::closedMessage(reason));
  std::vector<std::unique_ptr<Client>> clients = std::move(clients_);
  clients_.clear();
  for (const auto &client : clients) {
    client->socket->disconnect(this);
    client->socket->sendTextMessage(QString::fromUtf8(closed));
    client->socket->flush();
    client->socket->close(QWebSocketProtocol::CloseCodeGoingAway, reason);
    client->socket.release()->deleteLater();
  }
  clients.clear();
  streams_.clear();
  if (listener_) {
    listener_->close();
    delete listener_.data();
  }
}

bool HttpRemoteServer::listening() const { return listener_ && listener_->isListening(); }

quint16 HttpRemoteServer::port() const { return listening() ? listener_->serverPort() : 0; }

QString HttpRemoteServer::boardUrl() const {
  if (!listening())
    return {};
  QString url = QStringLiteral("http://%1:%2/board").arg(shownHost_).arg(port());
  if (viewToken_)
    url += QStringLiteral("?token=") + token_;
  return url;
}

QString HttpRemoteServer::panelUrl() const {
  if (!listening())
    return {};
  return QStringLiteral("http://%1:%2/panel?token=%3").arg(shownHost_).arg(port()).arg(token_);
}

RemoteServer::Counts HttpRemoteServer::counts() const {
  Counts counts;
  for (const auto &client : clients_) {
    if (client->role == Role::Board)
      ++counts.viewers;
    else if (client->role == Role::Panel)
      ++counts.panels;
  }
  return counts;
}

bool HttpRemoteServer::hostAllowed(const QByteArray &host) const {
  return ownHosts_.contains(QString::fromLatin1(host).toLower());
}

bool HttpRemoteServer::originAllowed(const QString &origin) const {
  return origin.startsWith(QLatin1String("http://")) && ownHosts_.contains(origin.mid(7).toLower());
}

bool HttpRemoteServer::tokenMatches(const QString &given) const {
  // The same time for every wrong token of the right length.
  if (given.size() != token_.size())
    return false;
  int differs = 0;
  for (qsizetype i = 0; i < given.size(); ++i)
    differs |= given[i].unicode() ^ token_[i].unicode();
  return differs == 0;
}

bool HttpRemoteServer::handleRequest(const QHttpServerRequest &request, QTcpSocket *socket) {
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
    respond(std::move(responder), Status::UpgradeRequired);
  } else {
    respond(std::move(responder), Status::NotFound, "404 Not Found");
  }
  return true;
}

void HttpRemoteServer::missingHandler(const QHttpServerRequest &request, QTcpSocket *socket) {
  respond(makeResponder(request, socket), Status::NotFound, "404 Not Found");
}

void HttpRemoteServer::takeWebSockets() {
  while (hasPendingWebSocketConnections())
    admit(nextPendingWebSocketConnection());
}

void HttpRemoteServer::admit(std::unique_ptr<QWebSocket> socket) {
  if (!socket)
    return;
  const QUrl url = socket->requestUrl();
  const QUrlQuery query(url);
  const QString role = query.queryItemValue(QStringLiteral("role"));
  const QString token = query.queryItemValue(QStringLiteral("token"));
  const auto refuse = [&](QWebSocketProtocol::CloseCode code, const QString &why) {
    socket->close(code, why);
    QWebSocket *s = socket.release();
    connect(s, &QWebSocket::disconnected, s, &QObject::deleteLater);
    QTimer::singleShot(1000, s, &QObject::deleteLater);
  };
  if (!listening() || url.path() != QLatin1String("/ws") || url.toEncoded().size() > MaxUrlBytes) {
    refuse(QWebSocketProtocol::CloseCodePolicyViolated, QStringLiteral("404"));
    return;
  }
  if (!originAllowed(socket->origin()) || !hostAllowed(socket->request().rawHeader("Host"))) {
    refuse(QWebSocketProtocol::CloseCodePolicyViolated, QStringLiteral("403 origin"));
    return;
  }
  auto client = std::make_unique<Client>();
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
    const int scale = std::clamp(query.queryItemValue(QStringLiteral("scale")).toInt(), 1, 4);
    const bool transparent =
        query.queryItemValue(QStringLiteral("bg")) == QLatin1String("transparent");
    int fps = query.queryItemValue(QStringLiteral("fps")).toInt();
    fps = fps <= 0 ? 30 : std::min(fps, 60);
    client->intervalMs = 1000 / fps;
    client->stream = &streamFor(scale, transparent);
  }
  QWebSocket *s = socket.get();
  s->setMaxAllowedIncomingMessageSize(RemoteProtocol::MaxCommandBytes);
  s->setMaxAllowedIncomingFrameSize(RemoteProtocol::MaxCommandBytes);
  client->socket = std::move(socket);
  client->due = new QTimer(s);
  client->due->setSingleShot(true);
  connect(client->due, &QTimer::timeout, this, [this, s] {
    if (Client *c = clientOf(s))
      offerFrame(*c);
  });
  client->idle = new QTimer(s);
  client->idle->setSingleShot(true);
  client->idle->setInterval(IdleMs);
  connect(client->idle, &QTimer::timeout, this,
          [s] { s->close(QWebSocketProtocol::CloseCodeGoingAway, QStringLiteral("idle")); });
  const auto heard = [idle = client->idle] { idle->start(); };
  connect(s, &QWebSocket::pong, client->idle, heard);
  connect(s, &QWebSocket::textMessageReceived, this, [this, s, heard](const QString &text) {
    heard();
    received(s, text);
  });
  connect(s, &QWebSocket::binaryMessageReceived, this, [this, s] {
    if (Client *c = clientOf(s))
      sendText(
          *c, RemoteProtocol::errorMessage(QStringLiteral("バイナリのメッセージは受け付けません")));
  });
  connect(s, &QWebSocket::bytesWritten, this, [this, s] {
    if (Client *c = clientOf(s);
        c && c->stream && c->sentSerial != c->stream->serial && !c->due->isActive())
      offerFrame(*c);
  });
  connect(s, &QWebSocket::disconnected, this, [this, s] { drop(s); });
  client->idle->start();
  Client &c = *client;
  clients_.push_back(std::move(client));
  const QSize size = host_.boardSize();
  QJsonObject hello{{QStringLiteral("type"), QStringLiteral("hello")},
                    {QStringLiteral("width"), size.width()},
                    {QStringLiteral("height"), size.height()},
                    {QStringLiteral("role"), role}};
  if (c.stream)
    hello.insert(QStringLiteral("scale"), c.stream->scale);
  sendText(c, hello);
  sendText(c, RemoteProtocol::stateMessage(lastState_));
  if (c.stream) {
    if (!c.stream->png.isEmpty())
      offerFrame(c);
    else
      scheduleStream(*c.stream);
  }
}

HttpRemoteServer::Client *HttpRemoteServer::clientOf(QWebSocket *socket) {
  for (const auto &client : clients_)
    if (client->socket.get() == socket)
      return client.get();
  return nullptr;
}

void HttpRemoteServer::drop(QWebSocket *socket) {
  const auto it = std::find_if(clients_.begin(), clients_.end(),
                               [socket](const auto &c) { return c->socket.get() == socket; });
  if (it == clients_.end())
    return;
  std::unique_ptr<Client> client = std::move(*it);
  clients_.erase(it);
  client->socket->disconnect(this);
  client->socket.release()->deleteLater();
}

void HttpRemoteServer::sendText(Client &client, const QJsonObject &message) {
  client.socket->sendTextMessage(QString::fromUtf8(RemoteProtocol::encode(message)));
}

void HttpRemoteServer::broadcast(const QJsonObject &message) {
  const QString text = QString::fromUtf8(RemoteProtocol::encode(message));
  for (const auto &client : clients_)
    client->socket->sendTextMessage(text);
}

void HttpRemoteServer::received(QWebSocket *socket, const QString &text) {
  Client *client = clientOf(socket);
  if (!client)
    return;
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
  // The press may wait (a Reset's lamp test) while the browser goes away.
  const QPointer<QWebSocket> alive(socket);
  const RemoteHost::PressResult result = host_.press(*action);
  if (!alive)
    return;
  if (Client *c = clientOf(socket)) {
    for (const QString &message : result.messages)
      sendText(*c, RemoteProtocol::shownMessage(message));
    sendText(*c, RemoteProtocol::pressAnswer(*action, result.taken));
  }
  stateChanged();
}

void HttpRemoteServer::stateChanged() {
  if (stateQueued_ || !listening())
    return;
  stateQueued_ = true;
  QMetaObject::invokeMethod(this, &HttpRemoteServer::sendState, Qt::QueuedConnection);
}

void HttpRemoteServer::sendState() {
  stateQueued_ = false;
  if (!listening())
    return;
  const RemoteState now = host_.state();
  if (now == lastState_)
    return;
  const QList<QJsonObject> events = RemoteProtocol::eventsBetween(lastState_, now);
  lastState_ = now;
  for (const QJsonObject &e : events)
    broadcast(e);
  broadcast(RemoteProtocol::stateMessage(now));
}

HttpRemoteServer::Stream &HttpRemoteServer::streamFor(int scale, bool transparent) {
  std::unique_ptr<Stream> &stream = streams_[{scale, transparent}];
  if (!stream) {
    stream = std::make_unique<Stream>();
    stream->scale = scale;
    stream->transparent = transparent;
    stream->next = std::make_unique<QTimer>();
    stream->next->setSingleShot(true);
    Stream *s = stream.get();
    connect(stream->next.get(), &QTimer::timeout, this, [this, s] { produce(*s); });
  }
  return *stream;
}

int HttpRemoteServer::streamIntervalMs(const Stream &stream) const {
  int interval = 1000;
  for (const auto &client : clients_)
    if (client->stream == &stream)
      interval = std::min(interval, client->intervalMs);
  return interval;
}

void HttpRemoteServer::boardChanged() {
  stateChanged();
  for (auto &[key, stream] : streams_) {
    stream->dirty = true;
    scheduleStream(*stream);
  }
}

void HttpRemoteServer::scheduleStream(Stream &stream) {
  if (stream.encoding || stream.next->isActive() || !stream.dirty)
    return;
  const qint64 since =
      stream.sinceEncoded.isValid() ? stream.sinceEncoded.elapsed() : qint64(1) << 30;
  stream.next->start(int(std::max<qint64>(0, streamIntervalMs(stream) - since)));
}

void HttpRemoteServer::produce(Stream &stream) {
  if (stream.encoding || !stream.dirty)
    return;
  const bool watched = std::any_of(clients_.begin(), clients_.end(),
                                   [&](const auto &c) { return c->stream == &stream; });
  if (!watched)
    return; // drawn again when a viewer comes
  stream.dirty = false;
  stream.encoding = true;
  stream.sinceEncoded.start();
  const QImage picture = host_.boardPicture(stream.scale);
  const QRegion shape = host_.boardShape();
  auto *watcher = new QFutureWatcher<QByteArray>(this);
  Stream *s = &stream;
  const QPointer<QTcpServer> listener = listener_;
  connect(watcher, &QFutureWatcher<QByteArray>::finished, this, [this, watcher, s, listener] {
    watcher->deleteLater();
    // The stream is gone with a stop; a later start has streams of its own.
    if (!listener || listener != listener_)
      return;
    s->encoding = false;
    framed(*s, watcher->result());
  });
  watcher->setFuture(
      QtConcurrent::run(&HttpRemoteServer::encodeFrame, picture, shape, stream.transparent));
}

QByteArray HttpRemoteServer::encodeFrame(const QImage &picture, const QRegion &shape,
                                         bool transparent) {
  QImage out = picture.convertToFormat(transparent ? QImage::Format_ARGB32 : QImage::Format_RGB32);
  out.setDevicePixelRatio(1);
  if (transparent && !shape.isEmpty()) {
    const qreal scale = picture.devicePixelRatio();
    QRegion scaled;
    for (const QRect &r : shape)
      scaled += QRect(int(r.x() * scale), int(r.y() * scale), int(r.width() * scale),
                      int(r.height() * scale));
    QPainter p(&out);
    p.setCompositionMode(QPainter::CompositionMode_Clear);
    p.setClipRegion(QRegion(out.rect()).subtracted(scaled));
    p.fillRect(out.rect(), Qt::transparent);
  }
  QByteArray png;
  QBuffer buffer(&png);
  buffer.open(QIODevice::WriteOnly);
  // Lossless at any quality; the smallest, since the encoding is off the
  // UI thread and every viewer's bytes are written on it.
  out.save(&buffer, "PNG", 0);
  return png;
}

void HttpRemoteServer::framed(Stream &stream, const QByteArray &png) {
  if (png != stream.png && !png.isEmpty()) {
    stream.png = png;
    ++stream.serial;
    for (const auto &client : clients_)
      if (client->stream == &stream)
        offerFrame(*client);
  }
  scheduleStream(stream);
}

void HttpRemoteServer::offerFrame(Client &client) {
  Stream *stream = client.stream;
  if (!stream || stream->png.isEmpty() || client.sentSerial == stream->serial)
    return;
  if (client.sinceSent.isValid() && client.sinceSent.elapsed() < client.intervalMs) {
    if (!client.due->isActive())
      client.due->start(int(client.intervalMs - client.sinceSent.elapsed()));
    return;
  }
  // A slow viewer skips frames: it gets the newest once it has caught up.
  if (client.socket->bytesToWrite() > MaxQueuedBytes)
    return;
  client.socket->sendBinaryMessage(stream->png);
  client.sentSerial = stream->serial;
  client.sinceSent.start();
}

QImage HttpRemoteServer::qrCode(const QString &text, int dot) const {
  const QByteArray utf8 = text.toUtf8();
  QRcode *code = QRcode_encodeString8bit(utf8.constData(), 0, QR_ECLEVEL_M);
  if (!code)
    return {};
  const int quiet = 4;
  const int side = (code->width + 2 * quiet) * dot;
  QImage image(side, side, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter p(&image);
  for (int y = 0; y < code->width; ++y)
    for (int x = 0; x < code->width; ++x)
      if (code->data[y * code->width + x] & 1)
        p.fillRect((x + quiet) * dot, (y + quiet) * dot, dot, dot, Qt::black);
  p.end();
  QRcode_free(code);
  return image;
}

} // namespace soratobi
