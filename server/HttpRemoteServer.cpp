/*
 * Keeps the program's side of the remote server: this object and the host stay on one thread,
 * while the connections object lives on a second. Starting, stopping and settings wait for that
 * thread; presses, states and pictures cross as queued calls. For frames, a change marks a stream
 * dirty, schedule() arms its timer, take() hands over a picture, and served() frees the stream for
 * the next one. At most one picture of a kind is on its way, so changes made meanwhile collapse
 * into one later frame.
 */
#include "server/HttpRemoteServer.h"

#include <QPainter>
#include <QPointer>

#include <qrencode.h>

#include <algorithm>
#include <optional>

namespace soratobi {

HttpRemoteServer::HttpRemoteServer(RemoteHost &host, QObject *parent)
    : QObject(parent), host_(host) {
  thread_.setObjectName(QStringLiteral("remote server"));
  thread_.start();
  // Everything the connections hand back is run here, on this thread; a
  // call still on its way when this server goes is dropped with it.
  RemoteConnections::Outlet outlet;
  // The connections call these on their own thread. Arguments are captured by value because the
  // queued call runs after the caller has returned.
  outlet.press = [this](quint64 client, const TripAction &action) {
    QMetaObject::invokeMethod(
        this, [this, client, action] { press(client, action); }, Qt::QueuedConnection);
  };
  outlet.wants = [this](const std::vector<RemoteConnections::Want> &wants) {
    QMetaObject::invokeMethod(
        this, [this, wants] { wantsChanged(wants); }, Qt::QueuedConnection);
  };
  outlet.served = [this](int scale, bool transparent) {
    QMetaObject::invokeMethod(
        this, [this, scale, transparent] { served(scale, transparent); }, Qt::QueuedConnection);
  };
  // Made on its thread, so that Qt's HTTP server and its WebSocket server
  // (and every socket they make) live there.
  onServerThread([this, outlet] { connections_ = new RemoteConnections(outlet); });
}

HttpRemoteServer::~HttpRemoteServer() {
  stop(QStringLiteral("quit"));
  // The deletion has to come before quit(): a blocking call needs the other thread's event loop
  // still running.
  onServerThread([this] {
    delete connections_;
    connections_ = nullptr;
  });
  thread_.quit();
  thread_.wait();
}

// f may capture locals by reference, since this returns only after f has run. Calling it from the
// server's thread itself would deadlock.
template <typename F> void HttpRemoteServer::onServerThread(F f) {
  QObject anchor;
  anchor.moveToThread(&thread_);
  QMetaObject::invokeMethod(&anchor, std::move(f), Qt::BlockingQueuedConnection);
  // Back to this thread, to be deleted here.
  QMetaObject::invokeMethod(
      &anchor, [&anchor, here = thread()] { anchor.moveToThread(here); },
      Qt::BlockingQueuedConnection);
}

// port_ stays 0 unless listening succeeds, and it alone decides listening(). The connections get
// the same lastState_ that sendState() later compares with.
Expected<void, QString> HttpRemoteServer::start(const Setup &setup) {
  port_ = 0;
  streams_.clear();
  lastState_ = host_.state();
  const QSize size = host_.boardSize();
  std::optional<Expected<RemoteConnections::Listening, QString>> listened;
  onServerThread([&] { listened.emplace(connections_->listen(setup, lastState_, size)); });
  if (!*listened)
    return Unexpected{listened->error()};
  port_ = (*listened)->port;
  token_ = (*listened)->token;
  shownHost_ = (*listened)->shownHost;
  viewToken_ = setup.viewToken;
  return {};
}

// The closing may still queue calls to this thread; they arrive after port_ is 0 and the streams
// are gone, and so do nothing.
void HttpRemoteServer::stop(const QString &reason) {
  onServerThread([this, &reason] { connections_->close(reason); });
  port_ = 0;
  streams_.clear();
}

void HttpRemoteServer::setIdleMs(int ms) {
  onServerThread([this, ms] { connections_->setIdleMs(ms); });
}

void HttpRemoteServer::setQueueBounds(qint64 queued, qint64 held) {
  onServerThread([this, queued, held] { connections_->setQueueBounds(queued, held); });
}

QString HttpRemoteServer::boardUrl() const {
  if (!listening())
    return {};
  QString url = QStringLiteral("http://%1:%2/board").arg(shownHost_).arg(port_);
  if (viewToken_)
    url += QStringLiteral("?token=") + token_;
  return url;
}

QString HttpRemoteServer::panelUrl() const {
  if (!listening())
    return {};
  return QStringLiteral("http://%1:%2/panel?token=%3").arg(shownHost_).arg(port_).arg(token_);
}

void HttpRemoteServer::press(quint64 client, const TripAction &action) {
  // The press may wait (a Reset's lamp test), and the server may go
  // meanwhile.
  const QPointer<HttpRemoteServer> alive(this);
  const RemoteHost::PressResult result = host_.press(action);
  if (!alive)
    return;
  RemoteConnections *connections = connections_;
  // The answer is posted before stateChanged() is called, so a state sent by that call reaches the
  // browser after it.
  QMetaObject::invokeMethod(
      connections,
      [connections, client, messages = result.messages, action, taken = result.taken] {
        connections->answer(client, messages, action, taken);
      },
      Qt::QueuedConnection);
  stateChanged();
}

// Calls are gathered: three before the event loop turns lead to one sendState(), which sees only
// the final state.
void HttpRemoteServer::stateChanged() {
  if (stateQueued_ || !listening())
    return;
  stateQueued_ = true;
  QMetaObject::invokeMethod(this, &HttpRemoteServer::sendState, Qt::QueuedConnection);
}

void HttpRemoteServer::sendState() {
  // Cleared before the listening check; otherwise a stop in between would leave the flag set and
  // silence later states.
  stateQueued_ = false;
  if (!listening())
    return;
  // Only a state that changed is handed over; its events and JSON are
  // made on the server's thread.
  RemoteState now = host_.state();
  if (now == lastState_)
    return;
  lastState_ = now;
  RemoteConnections *connections = connections_;
  QMetaObject::invokeMethod(
      connections, [connections, now = std::move(now)] { connections->setState(now); },
      Qt::QueuedConnection);
}

HttpRemoteServer::Stream &HttpRemoteServer::streamFor(int scale, bool transparent) {
  std::unique_ptr<Stream> &stream = streams_[{scale, transparent}];
  if (!stream) {
    stream = std::make_unique<Stream>();
    stream->want.scale = scale;
    stream->want.transparent = transparent;
    stream->next = std::make_unique<QTimer>();
    stream->next->setSingleShot(true);
    // The timer keeps this pointer. It belongs to the stream and dies with it, so take() isn't
    // called on a deleted stream.
    Stream *s = stream.get();
    connect(stream->next.get(), &QTimer::timeout, this, [this, s] { take(*s); });
  }
  return *stream;
}

void HttpRemoteServer::wantsChanged(const std::vector<RemoteConnections::Want> &wants) {
  if (!listening())
    return;
  for (auto &[key, stream] : streams_)
    stream->watched = false;
  for (const RemoteConnections::Want &want : wants) {
    Stream &stream = streamFor(want.scale, want.transparent);
    // The interval may have changed. A timer already running keeps its old delay; the new one
    // counts from the next schedule().
    stream.want = want;
    stream.watched = true;
  }
  for (auto &[key, stream] : streams_) {
    if (!stream->watched) {
      stream->next->stop();
      // Drawn anew for the next viewer.
      stream->dirty = true;
    }
    schedule(*stream);
  }
}

void HttpRemoteServer::served(int scale, bool transparent) {
  const auto it = streams_.find({scale, transparent});
  if (it == streams_.end())
    return;
  // A change during the encoding has left the stream dirty, so schedule() starts the next frame at
  // once or when its interval is over.
  it->second->inFlight = false;
  schedule(*it->second);
}

void HttpRemoteServer::boardChanged() {
  stateChanged();
  for (auto &[key, stream] : streams_) {
    stream->dirty = true;
    schedule(*stream);
  }
}

void HttpRemoteServer::schedule(Stream &stream) {
  if (!stream.watched || !stream.dirty || stream.inFlight || stream.next->isActive())
    return;
  // A stream never taken counts as long overdue and starts with 0 ms. With an interval of 33 ms
  // and 10 ms gone, the timer gets 23.
  const qint64 since = stream.sinceTaken.isValid() ? stream.sinceTaken.elapsed() : qint64(1) << 30;
  stream.next->start(int(std::max<qint64>(0, stream.want.intervalMs - since)));
}

void HttpRemoteServer::take(Stream &stream) {
  if (!stream.watched || !stream.dirty || stream.inFlight || !listening())
    return;
  // Cleared before the picture is fetched, so that a change reported later marks the stream again.
  stream.dirty = false;
  stream.inFlight = true;
  stream.sinceTaken.start();
  // The board's own picture (shared, not copied) is all this thread does
  // for a frame; the PNG and the writes are the server thread's.
  QImage picture = host_.boardPicture(stream.want.scale);
  QRegion shape = host_.boardShape();
  const QSize size = host_.boardSize();
  RemoteConnections *connections = connections_;
  QMetaObject::invokeMethod(
      connections,
      [connections, want = stream.want, picture = std::move(picture), shape = std::move(shape),
       size] { connections->setPicture(want, picture, shape, size); },
      Qt::QueuedConnection);
}

QImage HttpRemoteServer::qrCode(const QString &text, int dot) const {
  const QByteArray utf8 = text.toUtf8();
  // Version 0 lets the library pick the smallest symbol that fits. Text too long for a symbol
  // gives null, and the caller a null image.
  QRcode *code = QRcode_encodeString8bit(utf8.constData(), 0, QR_ECLEVEL_M);
  if (!code)
    return {};
  const int quiet = 4;
  // The margin is four modules on each side: a code 25 modules wide at 4 pixels a dot makes (25 +
  // 8) * 4 = 132 pixels.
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
