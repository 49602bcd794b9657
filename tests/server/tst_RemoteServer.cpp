// The server on a real simulator over loopback: the pages, the token and
// origin checks, a trip driven from a panel's WebSocket, the board's frames
// to many viewers, and the module the program loads.
#include "app/RemoteLink.h"
#include "board/BoardWindow.h"
#include "panel/ControlPanel.h"
#include "server/HttpRemoteServer.h"
#include "server/RemoteServerLoader.h"
#include "tests/support/RouteFileWriter.h"
#include "tests/support/SimulatorFixture.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>
#include <QTcpSocket>
#include <QTest>
#include <QWebSocket>

#include <arpa/inet.h>
#include <cerrno>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <memory>

using namespace soratobi;

namespace {

// Milliseconds, used for Qt's waits and for poll alike. It is an upper bound: a wait ends as soon
// as its condition holds, so only a failing test takes this long.
constexpr int Timeout = 10000;

// A browser's WebSocket on the server, keeping what it is sent.
struct Browser {
  // The handlers are connected before open, so no early message is missed. They capture this, so a
  // Browser must stay at its address; Rig::open therefore hands it out in a unique_ptr.
  Browser(const QString &origin, const QUrl &url) : socket(origin) {
    QObject::connect(&socket, &QWebSocket::textMessageReceived, [this](const QString &text) {
      texts << QJsonDocument::fromJson(text.toUtf8()).object();
    });
    QObject::connect(&socket, &QWebSocket::binaryMessageReceived,
                     [this](const QByteArray &png) { frames << png; });
    QObject::connect(&socket, &QWebSocket::disconnected, [this] { closed = true; });
    socket.open(url);
  }
  void send(const QByteArray &json) { socket.sendTextMessage(QString::fromUtf8(json)); }
  // Gives the messages of one type in the order they came, the oldest first. Tests count replies
  // with it and take the first or last.
  QList<QJsonObject> of(const QString &type) const {
    QList<QJsonObject> out;
    for (const QJsonObject &o : texts)
      if (o.value(QStringLiteral("type")).toString() == type)
        out << o;
    return out;
  }
  // An empty object before the first state. Its stop then reads as 0, which no test takes for a
  // real one, since stops in messages count from 1.
  QJsonObject lastState() const {
    const QList<QJsonObject> states = of(QStringLiteral("state"));
    return states.isEmpty() ? QJsonObject() : states.last();
  }
  // Decodes the newest frame only; a null image when none has come.
  QImage lastFrame() const {
    return frames.isEmpty() ? QImage() : QImage::fromData(frames.last(), "PNG");
  }

  QWebSocket socket;
  QList<QJsonObject> texts;
  QList<QByteArray> frames;
  // Set once and never cleared, so a test may look at it long after the connection went.
  bool closed = false;
};

// The simulator with route 120 of 20 stops and the server built in,
// listening on a free loopback port, its board shown.
struct Rig {
  Rig() {
    fixture.write(QStringLiteral("120.hy3"),
                  RouteFileWriter(RouteFileWriter::numberedStops(20)).bytes());
    // Set before the first start, so that the server is built from the class linked into this
    // test. The module the program loads has its own case further down.
    sim.remote().setServerFactory(
        [](RemoteHost &host) { return std::make_unique<HttpRemoteServer>(host); });
    sim.board().show();
  }
  // Port 0 lets the system choose a free port, so two rigs can run side by side. The choice is
  // made anew on each start, so addresses must be asked for afterwards.
  bool start(RemoteServer::Setup setup = {}) {
    setup.port = 0;
    const Expected<void, QString> started = sim.remote().start(setup);
    if (!started)
      qWarning() << started.error();
    return started.hasValue();
  }
  // The cast holds because the factory above makes just this class. It needs an earlier start, as
  // the server does not exist until then.
  HttpRemoteServer &server() { return static_cast<HttpRemoteServer &>(*sim.remote().server()); }
  QString origin() { return QStringLiteral("http://127.0.0.1:%1").arg(server().port()); }
  QUrl ws(const QString &query) {
    return QUrl(QStringLiteral("ws://127.0.0.1:%1/ws?%2").arg(server().port()).arg(query));
  }
  QString panelQuery() { return QStringLiteral("role=panel&token=") + server().token(); }
  // A null origin means the server's own address, as a page it served would send. An empty but
  // non-null one is passed on as it is, for the case without an origin.
  std::unique_ptr<Browser> open(const QString &query, const QString &origin = {}) {
    auto b = std::make_unique<Browser>(origin.isNull() ? this->origin() : origin, ws(query));
    return b;
  }
  // Route 120 section 1 and its Reset from a panel.
  void resetFrom(Browser &panel) {
    panel.send(R"({"type":"press","action":"reset","route":"120","section":1})");
  }

  SimulatorFixture fixture;
  // Refers into fixture, so it has to be declared after it.
  Simulator &sim = fixture.simulator;
};

bool opened(Browser &b) {
  return QTest::qWaitFor([&] { return b.socket.state() == QAbstractSocket::ConnectedState; },
                         Timeout);
}

// The status the server answers the raw request with (0: none).
int statusOf(quint16 port, const QByteArray &request) {
  QTcpSocket socket;
  QByteArray answer;
  QObject::connect(&socket, &QTcpSocket::connected, [&] { socket.write(request); });
  QObject::connect(&socket, &QTcpSocket::readyRead, [&] { answer += socket.readAll(); });
  socket.connectToHost(QHostAddress::LocalHost, port);
  if (!QTest::qWaitFor([&] { return answer.contains("\r\n"); }, Timeout))
    return 0;
  const QList<QByteArray> words = answer.split(' ');
  return words.size() > 1 ? words[1].toInt() : 0;
}

// A WebSocket opened by hand on a plain socket of the system, which then
// reads only when told to: a browser that has stalled, or one that never
// answers a ping. receiveBuffer (bytes; 0: the system's) is set before it
// connects, so that a stalled one soon holds the server's writes.
class RawViewer {
public:
  // Blocks without running Qt's event loop, so the handshake succeeds only if the server answers
  // from another thread. On a failure at any step the constructor returns early and upgraded()
  // stays false, which callers must check.
  RawViewer(quint16 port, const QByteArray &query, int receiveBuffer = 0) {
    fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    if (receiveBuffer > 0)
      ::setsockopt(fd_, SOL_SOCKET, SO_RCVBUF, &receiveBuffer, sizeof receiveBuffer);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd_, reinterpret_cast<const sockaddr *>(&address), sizeof address) != 0)
      return;
    const QByteArray host = "127.0.0.1:" + QByteArray::number(port);
    // Host and Origin both name the server itself, so the request passes the same checks as one
    // from its own page. The key is fixed, and the answer's accept value is not compared.
    const QByteArray request = "GET /ws?" + query + " HTTP/1.1\r\nHost: " + host +
                               "\r\nOrigin: http://" + host +
                               "\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
                               "Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\n"
                               "Sec-WebSocket-Version: 13\r\n\r\n";
    if (::send(fd_, request.constData(), size_t(request.size()), 0) != request.size())
      return;
    // The answer to the handshake, a byte at a time so that nothing after
    // it is read.
    QByteArray answer;
    // Ends exactly at the blank line. What the server sends next stays in the system's buffer, and
    // that is what fills up when nobody reads. The 4096 limit ends the loop if no blank line
    // comes.
    while (!answer.endsWith("\r\n\r\n") && answer.size() < 4096) {
      pollfd p{fd_, POLLIN, 0};
      char c = 0;
      if (::poll(&p, 1, Timeout) != 1 || ::recv(fd_, &c, 1, 0) != 1)
        return;
      answer += c;
    }
    // 101 is the status for a switch of protocols; a refusal would carry another one.
    upgraded_ = answer.startsWith("HTTP/1.1 101");
  }
  ~RawViewer() {
    if (fd_ >= 0)
      ::close(fd_);
  }
  // The object owns the descriptor, and a copy would close it a second time.
  RawViewer(const RawViewer &) = delete;
  RawViewer &operator=(const RawViewer &) = delete;

  bool upgraded() const { return upgraded_; }
  // Reads what has come; true once the server has closed the connection.
  bool drainedToTheEnd() {
    char buffer[65536];
    for (;;) {
      const ssize_t got = ::recv(fd_, buffer, sizeof buffer, MSG_DONTWAIT);
      if (got == 0)
        return true;
      if (got < 0)
        return errno != EAGAIN && errno != EWOULDBLOCK;
    }
  }

private:
  int fd_ = -1;
  bool upgraded_ = false;
};

// Step number step of a walk between stops 1 and 2 from panel, and wait
// until reader has both the new state and a new frame.
bool stepSeenBy(Browser &panel, Browser &reader, int step) {
  // Counted before the press is sent, or a frame arriving quickly would already be included and
  // the wait would run out.
  const qsizetype framesBefore = reader.frames.size();
  const int stop = step % 2 == 0 ? 2 : 1;
  panel.send(stop == 2 ? R"({"type":"press","action":"step-forward"})"
                       : R"({"type":"press","action":"step-back"})");
  return QTest::qWaitFor(
      [&] {
        return reader.lastState().value(QStringLiteral("stop")).toInt() == stop &&
               reader.frames.size() > framesBefore;
      },
      Timeout);
}

} // namespace

// Each case builds its own rig, so the server, its port and its token are never shared between
// cases.
class tst_RemoteServer : public QObject {
  Q_OBJECT
private slots:
  void servesOnlyItsPages_data();
  void servesOnlyItsPages();
  void aPanelDrivesTheTrip();
  void aPressTellsWhatItShowed();
  void refusesWhoMayNot_data();
  void refusesWhoMayNot();
  void badCommandsChangeNothing_data();
  void badCommandsChangeNothing();
  void viewersSeeTheBoardAsItIs_data();
  void viewersSeeTheBoardAsItIs();
  void twentyViewersSeeAChange();
  void aStalledViewerSlowsNoOne();
  void aViewerThatStopsReadingIsLetGo();
  void aViewerThatAnswersStaysPastTheIdleTime();
  void aPortInUseIsTold();
  void browsersAreToldTheEnd();
  void theModuleMakesTheServer();
  void theDialogStartsAndStops();
};

void tst_RemoteServer::servesOnlyItsPages_data() {
  QTest::addColumn<QByteArray>("target");
  QTest::addColumn<QByteArray>("extra");
  QTest::addColumn<int>("status");
  QTest::newRow("board") << QByteArray("GET /board") << QByteArray() << 200;
  QTest::newRow("board fitted") << QByteArray("GET /board?fit=1&bg=transparent") << QByteArray()
                                << 200;
  // The token is made when the server starts and isn't known while the rows are built, so TOKEN
  // marks the place where the test puts it.
  QTest::newRow("panel with the token")
      << QByteArray("GET /panel?token=TOKEN") << QByteArray() << 200;
  QTest::newRow("panel without") << QByteArray("GET /panel") << QByteArray() << 403;
  QTest::newRow("panel with another")
      << QByteArray("GET /panel?token=0123456789abcdef0123456789abcdef") << QByteArray() << 403;
  QTest::newRow("a file") << QByteArray("GET /../../etc/passwd") << QByteArray() << 404;
  QTest::newRow("the root") << QByteArray("GET /") << QByteArray() << 404;
  QTest::newRow("a post") << QByteArray("POST /board") << QByteArray("Content-Length: 0\r\n")
                          << 405;
  // X-Host is a mark for the test and isn't sent: the test replaces the Host header instead. 421
  // then says that the request was meant for another server.
  QTest::newRow("another host") << QByteArray("GET /board") << QByteArray("X-Host: evil\r\n")
                                << 421;
  // Two limits with two answers: 3000 bytes in the address give 414, 9000 bytes in a header give
  // 431.
  QTest::newRow("a long address") << QByteArray("GET /board?x=") + QByteArray(3000, 'a')
                                  << QByteArray() << 414;
  QTest::newRow("long headers") << QByteArray("GET /board")
                                << QByteArray("X-Long: ") + QByteArray(9000, 'a') + "\r\n"
                                << 431;
}

void tst_RemoteServer::servesOnlyItsPages() {
  QFETCH(QByteArray, target);
  QFETCH(QByteArray, extra);
  QFETCH(int, status);
  Rig rig;
  QVERIFY(rig.start());
  const quint16 port = rig.server().port();
  target.replace("TOKEN", rig.server().token().toLatin1());
  QByteArray host = "127.0.0.1:" + QByteArray::number(port);
  if (extra.startsWith("X-Host")) {
    host = "evil.example";
    extra.clear();
  }
  // extra brings its own line end when it isn't empty, so the last one here always makes the blank
  // line that closes the headers.
  QCOMPARE(statusOf(port, target + " HTTP/1.1\r\nHost: " + host + "\r\n" + extra + "\r\n"), status);
}

void tst_RemoteServer::aPanelDrivesTheTrip() {
  Rig rig;
  QVERIFY(rig.start());
  auto panel = rig.open(rig.panelQuery());
  QVERIFY(opened(*panel));
  rig.resetFrom(*panel);
  // The reply comes after the press has been carried out, so the route can be checked right below
  // without another wait.
  QTRY_COMPARE_WITH_TIMEOUT(panel->of(QStringLiteral("pressed")).size(), 1, Timeout);
  QVERIFY(panel->of(QStringLiteral("pressed")).first().value(QStringLiteral("taken")).toBool());
  QCOMPARE(rig.sim.route().routeNumber, QStringLiteral("120"));
  // The route table counts from 0: the first stop is 0.
  QCOMPARE(int(rig.sim.route().currentStop), 0);
  panel->send(R"({"type":"press","action":"step-forward"})");
  QTRY_COMPARE_WITH_TIMEOUT(int(rig.sim.route().currentStop), 1, Timeout);
  // The same stop is 1 in the table and 2 in the message, which counts from 1 as entry() does.
  QTRY_COMPARE_WITH_TIMEOUT(panel->lastState().value(QStringLiteral("stop")).toInt(), 2, Timeout);
  const QJsonObject state = panel->lastState();
  QCOMPARE(state.value(QStringLiteral("route")).toString(), QStringLiteral("120"));
  QCOMPARE(state.value(QStringLiteral("section")).toInt(), 1);
  QCOMPARE(state.value(QStringLiteral("stopName")).toString(), rig.sim.route().entry(2).stopName);
  // Going back is offered only now that the trip has left its first stop behind.
  QVERIFY(state.value(QStringLiteral("enabled")).toObject().value("step-back").toBool());
  // The backlight, and what the desktop panel's buttons show.
  panel->send(R"({"type":"press","action":"backlight","mode":"on2"})");
  // The press must also reach the desktop panel, whose button shows the same mode as the state
  // sent to browsers.
  QTRY_VERIFY_WITH_TIMEOUT(rig.sim.panel().backlightButton(2)->isChecked(), Timeout);
  QTRY_COMPARE_WITH_TIMEOUT(panel->lastState().value(QStringLiteral("backlight")).toString(),
                            QStringLiteral("on2"), Timeout);
  // Any one matching event will do, since the Reset before has told a stop event of its own.
  bool toldStop = false;
  for (const QJsonObject &e : panel->of(QStringLiteral("event")))
    toldStop |= e.value(QStringLiteral("event")).toString() == QLatin1String("stop") &&
                e.value(QStringLiteral("stop")).toInt() == 2;
  QVERIFY(toldStop);
}

void tst_RemoteServer::aPressTellsWhatItShowed() {
  Rig rig;
  QVERIFY(rig.start());
  auto panel = rig.open(rig.panelQuery());
  QVERIFY(opened(*panel));
  // No fare file for route 999.
  panel->send(R"({"type":"press","action":"reset","route":"999","section":1})");
  QTRY_COMPARE_WITH_TIMEOUT(panel->of(QStringLiteral("pressed")).size(), 1, Timeout);
  const QStringList shown = rig.fixture.messages.texts();
  QCOMPARE(shown.size(), 1);
  // Checked without a wait: messages on one WebSocket keep their order, so the text shown by the
  // press has to be sent before the reply to it.
  QCOMPARE(panel->of(QStringLiteral("message")).size(), 1);
  QCOMPARE(panel->of(QStringLiteral("message")).first().value(QStringLiteral("text")).toString(),
           shown.first());
}

void tst_RemoteServer::refusesWhoMayNot_data() {
  QTest::addColumn<QString>("query");
  QTest::addColumn<QString>("origin");
  QTest::addColumn<bool>("viewToken");
  QTest::newRow("panel, wrong token")
      << QStringLiteral("role=panel&token=0123456789abcdef0123456789abcdef") << QString() << false;
  QTest::newRow("panel, no token") << QStringLiteral("role=panel") << QString() << false;
  QTest::newRow("another origin") << QStringLiteral("role=panel&token=TOKEN")
                                  << QStringLiteral("http://evil.example") << false;
  // The empty literal is not null, so open() passes it on instead of filling in the server's
  // origin as it does for the QString() rows.
  QTest::newRow("no origin") << QStringLiteral("role=panel&token=TOKEN") << QStringLiteral("")
                             << false;
  // A board normally needs no token, as the viewers elsewhere show; with viewToken set, the same
  // query is refused.
  QTest::newRow("board, token asked") << QStringLiteral("role=board") << QString() << true;
  // The right token does not help a role the server doesn't know.
  QTest::newRow("unknown role") << QStringLiteral("role=admin&token=TOKEN") << QString() << false;
}

void tst_RemoteServer::refusesWhoMayNot() {
  QFETCH(QString, query);
  QFETCH(QString, origin);
  QFETCH(bool, viewToken);
  Rig rig;
  RemoteServer::Setup setup;
  setup.viewToken = viewToken;
  QVERIFY(rig.start(setup));
  query.replace(QStringLiteral("TOKEN"), rig.server().token());
  auto b = rig.open(query, origin);
  QTRY_VERIFY_WITH_TIMEOUT(b->closed, Timeout);
  // Sent after the close, so it must have no effect: no state arrives, the route number stays
  // empty and no panel is counted.
  b->send(R"({"type":"press","action":"reset","route":"120","section":1})");
  QCOMPARE(b->of(QStringLiteral("state")).size(), 0);
  QVERIFY(rig.sim.route().routeNumber.isEmpty());
  QCOMPARE(rig.server().counts().panels, 0);
}

void tst_RemoteServer::badCommandsChangeNothing_data() {
  QTest::addColumn<QString>("role");
  QTest::addColumn<QByteArray>("text");
  QTest::newRow("not JSON") << QStringLiteral("panel") << QByteArray("{reset");
  QTest::newRow("unknown action") << QStringLiteral("panel")
                                  << QByteArray(R"({"type":"press","action":"quit"})");
  QTest::newRow("a setting") << QStringLiteral("panel")
                             << QByteArray(R"({"type":"options","fareDir":"/tmp"})");
  // This press would be valid from a panel. The trip stands at its first stop, so if it were
  // obeyed the current stop would become 1 and the check below would fail.
  QTest::newRow("a viewer's press")
      << QStringLiteral("board") << QByteArray(R"({"type":"press","action":"step-forward"})");
}

void tst_RemoteServer::badCommandsChangeNothing() {
  QFETCH(QString, role);
  QFETCH(QByteArray, text);
  Rig rig;
  QVERIFY(rig.start());
  auto panel = rig.open(rig.panelQuery());
  QVERIFY(opened(*panel));
  rig.resetFrom(*panel);
  QTRY_COMPARE_WITH_TIMEOUT(panel->of(QStringLiteral("pressed")).size(), 1, Timeout);
  // For the panel rows the connection that made the Reset is reused and panel is null from here
  // on. A board gets a second connection while the panel stays open.
  auto b =
      role == QLatin1String("panel") ? std::move(panel) : rig.open(QStringLiteral("role=") + role);
  QVERIFY(opened(*b));
  b->send(text);
  QTRY_COMPARE_WITH_TIMEOUT(b->of(QStringLiteral("error")).size(), 1, Timeout);
  QVERIFY(
      !b->of(QStringLiteral("error")).first().value(QStringLiteral("text")).toString().isEmpty());
  QCOMPARE(int(rig.sim.route().currentStop), 0);
  QCOMPARE(rig.sim.route().routeNumber, QStringLiteral("120"));
  // A bad command is answered with an error, and the sender stays connected.
  QVERIFY(!b->closed);
}

void tst_RemoteServer::viewersSeeTheBoardAsItIs_data() {
  QTest::addColumn<int>("scale");
  QTest::addColumn<bool>("transparent");
  QTest::newRow("x1") << 1 << false;
  QTest::newRow("x2") << 2 << false;
  QTest::newRow("x1 transparent") << 1 << true;
}

void tst_RemoteServer::viewersSeeTheBoardAsItIs() {
  QFETCH(int, scale);
  QFETCH(bool, transparent);
  Rig rig;
  // Gives the board its rounded outline before the server starts, so that there are pixels outside
  // the shape to look at.
  rig.sim.board().applyRoundShape();
  QVERIFY(rig.start());
  auto viewer = rig.open(QStringLiteral("role=board&scale=%1%2")
                             .arg(scale)
                             .arg(transparent ? QStringLiteral("&bg=transparent") : QString()));
  QTRY_VERIFY_WITH_TIMEOUT(!viewer->frames.isEmpty(), Timeout);
  const QImage frame = viewer->lastFrame();
  BoardWindow &board = rig.sim.board();
  QCOMPARE(frame.size(), board.size() * scale);
  // The expected picture is drawn by the board itself. With the device pixel ratio set to scale,
  // render works in the board's own coordinates and fills the enlarged image.
  QImage drawn(board.size() * scale, QImage::Format_RGB32);
  drawn.setDevicePixelRatio(scale);
  board.render(&drawn);
  const QImage shown = frame.convertToFormat(QImage::Format_ARGB32);
  // A widget without a mask returns an empty region, which here would mean that nothing is inside,
  // so the full rectangle takes its place.
  const QRegion shape = board.mask().isEmpty() ? QRegion(board.rect()) : board.mask();
  for (int y = 0; y < frame.height(); ++y) {
    for (int x = 0; x < frame.width(); ++x) {
      // Whole-number division maps a block of pixels to one board pixel: at scale 2, columns 0 and
      // 1 both belong to column 0.
      const bool inside = shape.contains(QPoint(x / scale, y / scale));
      const QRgb got = shown.pixel(x, y);
      // Outside the board's shape: nothing of the board.
      if (!inside) {
        QCOMPARE(qAlpha(got), transparent ? 0 : 255);
      } else if (got != drawn.pixel(x, y)) {
        QFAIL(qPrintable(QStringLiteral("pixel %1,%2").arg(x).arg(y)));
      }
    }
  }
  // The corner must really have been cut off. Without an outline the loop above would find nothing
  // outside, and transparency would go untested.
  if (transparent)
    QCOMPARE(qAlpha(shown.pixel(0, 0)), 0);
}

void tst_RemoteServer::twentyViewersSeeAChange() {
  Rig rig;
  QVERIFY(rig.start());
  std::vector<std::unique_ptr<Browser>> viewers;
  viewers.reserve(20);
  for (int i = 0; i < 20; ++i)
    viewers.push_back(rig.open(QStringLiteral("role=board&fps=60")));
  auto panel = rig.open(rig.panelQuery());
  // Asked for one frame each before frames.last() is used below, which needs a list that isn't
  // empty.
  const auto allSeen = [&](int frames) {
    return std::all_of(viewers.begin(), viewers.end(),
                       [&](const auto &v) { return v->frames.size() >= frames; });
  };
  QVERIFY(QTest::qWaitFor([&] { return allSeen(1); }, Timeout));
  QCOMPARE(rig.server().counts().viewers, 20);
  QVERIFY(opened(*panel));
  // One viewer's picture serves for all, since they asked for the same scale and so are sent the
  // same board.
  const QByteArray before = viewers.front()->frames.last();
  rig.resetFrom(*panel);
  QVERIFY(QTest::qWaitFor(
      [&] {
        return std::all_of(viewers.begin(), viewers.end(), [&](const auto &v) {
          return v->lastState().value(QStringLiteral("stop")).toInt() == 1 &&
                 v->frames.last() != before;
        });
      },
      Timeout));
  // Every frame a viewer is sent differs from the one before it.
  for (const auto &v : viewers)
    for (qsizetype i = 1; i < v->frames.size(); ++i)
      QVERIFY(v->frames[i] != v->frames[i - 1]);
}

void tst_RemoteServer::aStalledViewerSlowsNoOne() {
  Rig rig;
  QVERIFY(rig.start());
  // A quarter of the frames' bound, so that a few changes of big frames
  // fill it. Nobody is let go: the second bound stays far above.
  constexpr qint64 Queued = HttpRemoteServer::MaxQueuedBytes / 4;
  // Must come before the viewers connect and the board changes, so that their queues are measured
  // against the small bound from the beginning.
  rig.server().setQueueBounds(Queued, HttpRemoteServer::MaxHeldBytes);
  auto panel = rig.open(rig.panelQuery());
  QVERIFY(opened(*panel));
  rig.resetFrom(*panel);
  QTRY_COMPARE_WITH_TIMEOUT(panel->of(QStringLiteral("pressed")).size(), 1, Timeout);
  // Both watch the board at its largest, so that frames are big.
  const QByteArray query = "role=board&scale=4&fps=60";
  // The small receive buffer fills after a few kilobytes. From then on the unread data piles up at
  // the server, where the bounds apply.
  RawViewer stalled(rig.server().port(), query, 4096);
  QVERIFY(stalled.upgraded());
  auto reader = rig.open(QString::fromLatin1(query));
  QTRY_VERIFY_WITH_TIMEOUT(!reader->frames.isEmpty(), Timeout);
  // The panel has been connected since before, so this also shows that panels don't count as
  // viewers.
  QCOMPARE(rig.server().counts().viewers, 2);
  // Stop 1 and 2 in turn, each change seen by the reader before the next,
  // until frames have been held back from the stalled viewer for a while
  // (or more waits for it than may).
  int steps = 0;
  qsizetype largestFrame = reader->frames.last().size();
  // Follows largestFrame, which it captures by reference: the first bound, one whole frame that
  // was let in just below it, and 64 KiB for the state messages, which are sent even when frames
  // are held back.
  const auto mayWait = [&] { return Queued + largestFrame + 64 * 1024; };
  // Ends on enough skipped frames, on a queue that grew too long or after 1000 changes. The checks
  // after the loop tell which of them it was.
  while (rig.server().traffic().framesSkipped < 5 &&
         rig.server().traffic().mostQueuedBytes <= mayWait() && steps < 1000) {
    QVERIFY2(stepSeenBy(*panel, *reader, steps),
             qPrintable(QStringLiteral("change %1").arg(steps)));
    largestFrame = std::max(largestFrame, reader->frames.last().size());
    ++steps;
  }
  // One copy of the figures, so that the checks below speak of the same moment.
  const HttpRemoteServer::Traffic traffic = rig.server().traffic();
  QVERIFY2(traffic.framesSkipped >= 5, qPrintable(QString::number(steps)));
  // What waits for the stalled one: up to the bound, one frame past it
  // and a few state messages.
  QVERIFY2(traffic.mostQueuedBytes <= mayWait(),
           qPrintable(QString::number(traffic.mostQueuedBytes)));
  // Frames are held back only once the bound has been passed, so a queue that stayed under it
  // would mean the viewer never stalled.
  QVERIFY(traffic.mostQueuedBytes > Queued);
  QCOMPARE(traffic.viewersDropped, 0);
  QCOMPARE(rig.server().counts().viewers, 2);
  // The reader has the board as it is now.
  QImage now = rig.sim.remote().boardPicture(4);
  // A decoded PNG has ratio 1, and QCOMPARE on images looks at ratio and format as well as pixels,
  // so both are matched before comparing.
  now.setDevicePixelRatio(1);
  QTRY_COMPARE_WITH_TIMEOUT(reader->lastFrame(), now.convertToFormat(reader->lastFrame().format()),
                            Timeout);
  qInfo("%d changes; at most %lld bytes waited", steps, traffic.mostQueuedBytes);
}

void tst_RemoteServer::aViewerThatStopsReadingIsLetGo() {
  Rig rig;
  QVERIFY(rig.start());
  // Small bounds, so that the state alone soon fills what may wait; a
  // frame (some 16 KiB) takes the queue past the first, never past both.
  constexpr qint64 Queued = 256 * 1024;
  constexpr qint64 Held = Queued + 32 * 1024;
  rig.server().setQueueBounds(Queued, Held);
  auto panel = rig.open(rig.panelQuery());
  QVERIFY(opened(*panel));
  rig.resetFrom(*panel);
  QTRY_COMPARE_WITH_TIMEOUT(panel->of(QStringLiteral("pressed")).size(), 1, Timeout);
  const QByteArray query = "role=board&fps=60";
  RawViewer stalled(rig.server().port(), query, 4096);
  QVERIFY(stalled.upgraded());
  auto reader = rig.open(QString::fromLatin1(query));
  QTRY_VERIFY_WITH_TIMEOUT(!reader->frames.isEmpty(), Timeout);
  int steps = 0;
  // Each change adds a state message for the viewer that doesn't read, while its frames are
  // already held back, until the second bound lets it go.
  while (rig.server().traffic().viewersDropped == 0 && steps < 1000) {
    QVERIFY2(stepSeenBy(*panel, *reader, steps),
             qPrintable(QStringLiteral("change %1").arg(steps)));
    ++steps;
  }
  const HttpRemoteServer::Traffic traffic = rig.server().traffic();
  qInfo("%d changes; %lld frames skipped", steps, traffic.framesSkipped);
  QCOMPARE(traffic.viewersDropped, 1);
  QVERIFY(traffic.framesSkipped > 0);
  // Past the bound by one message at most.
  QVERIFY2(traffic.mostQueuedBytes > Held && traffic.mostQueuedBytes <= Held + 16 * 1024,
           qPrintable(QString::number(traffic.mostQueuedBytes)));
  // The count may lag behind the drop, hence the wait.
  QTRY_COMPARE_WITH_TIMEOUT(rig.server().counts().viewers, 1, Timeout);
  // The stalled side first has to read what was still in the system's buffers before it can see
  // the close.
  QVERIFY(QTest::qWaitFor([&] { return stalled.drainedToTheEnd(); }, Timeout));
  // The reader is served on.
  QVERIFY(stepSeenBy(*panel, *reader, steps));
  QVERIFY(!reader->closed);
}

void tst_RemoteServer::aViewerThatAnswersStaysPastTheIdleTime() {
  Rig rig;
  QVERIFY(rig.start());
  // Set between two starts. The second may take another port, so browsers are opened only after
  // it.
  rig.server().setIdleMs(300);
  QVERIFY(rig.start());
  auto viewer = rig.open(QStringLiteral("role=board"));
  QVERIFY(opened(*viewer));
  QTRY_VERIFY_WITH_TIMEOUT(!viewer->of(QStringLiteral("state")).isEmpty(), Timeout);
  // Opened after the viewer, it reads but never answers a ping.
  RawViewer silent(rig.server().port(), "role=board");
  QVERIFY(silent.upgraded());
  // The silent one serves as the clock: it came later, so when it is let go, the viewer has been
  // connected for longer than the idle time.
  QVERIFY(QTest::qWaitFor([&] { return silent.drainedToTheEnd(); }, Timeout));
  // The viewer, which answered every ping, is still served.
  auto panel = rig.open(rig.panelQuery());
  QVERIFY(opened(*panel));
  rig.resetFrom(*panel);
  // Being still open is not enough; a change made after the idle time must arrive as well.
  QTRY_COMPARE_WITH_TIMEOUT(viewer->lastState().value(QStringLiteral("stop")).toInt(), 1, Timeout);
  QVERIFY(!viewer->closed);
  QCOMPARE(rig.server().counts().viewers, 1);
}

void tst_RemoteServer::aPortInUseIsTold() {
  Rig rig;
  QVERIFY(rig.start());
  Rig other;
  RemoteServer::Setup setup;
  // Taken from the running server, so the port is known to be in use while rig lives.
  setup.port = rig.server().port();
  const Expected<void, QString> started = other.sim.remote().start(setup);
  QVERIFY(!started.hasValue());
  QVERIFY2(started.error().contains(QStringLiteral("ほかのプログラムが使っています")),
           qPrintable(started.error()));
  // The server object exists after the failed start, but it must not be listening.
  QVERIFY(!other.sim.remote().server()->listening());
}

void tst_RemoteServer::browsersAreToldTheEnd() {
  Rig rig;
  QVERIFY(rig.start());
  auto viewer = rig.open(QStringLiteral("role=board"));
  QVERIFY(opened(*viewer));
  QTRY_VERIFY_WITH_TIMEOUT(!viewer->of(QStringLiteral("state")).isEmpty(), Timeout);
  rig.server().stop(QStringLiteral("stopped"));
  QTRY_VERIFY_WITH_TIMEOUT(viewer->closed, Timeout);
  // value(0) gives an empty object when no such message came, so the comparison fails with both
  // texts shown and nothing is read past the end.
  QCOMPARE(viewer->of(QStringLiteral("closed")).value(0).value(QStringLiteral("reason")).toString(),
           QStringLiteral("stopped"));
  // After the stop the addresses are empty too, so that no dead link is offered.
  QVERIFY(!rig.server().listening());
  QVERIFY(rig.sim.remote().server()->boardUrl().isEmpty());
}

void tst_RemoteServer::theModuleMakesTheServer() {
  SimulatorFixture fixture;
  // The path of the module comes from the build. Locals are destroyed in reverse order, so the
  // server goes before the loader that made it, and both before the simulator.
  RemoteServerLoader loader(QStringList{QStringLiteral(REMOTE_SERVER_MODULE)});
  std::unique_ptr<RemoteServer> server = loader.create(fixture.simulator.remote());
  // create gives null on failure and the loader keeps the reason, which is printed here.
  QVERIFY2(server, qPrintable(loader.reason()));
  RemoteServer::Setup setup;
  setup.port = 0;
  const Expected<void, QString> started = server->start(setup);
  QVERIFY(started.hasValue());
  QVERIFY(server->panelUrl().startsWith(QStringLiteral("http://127.0.0.1:")));
  // The panel's address ends with the token, so opening it or scanning its code is enough to be
  // let in.
  QVERIFY(server->panelUrl().endsWith(server->token()));
  QCOMPARE(server->token().size(), 32);
  QVERIFY(!server->qrCode(server->panelUrl(), 2).isNull());
  server->stop(QStringLiteral("stopped"));
  QVERIFY(!server->listening());
}

void tst_RemoteServer::theDialogStartsAndStops() {
  Rig rig;
  // The board's menu opens the dialog.
  const std::unique_ptr<QMenu> menu = rig.sim.board().buildMenu();
  QAction *item = nullptr;
  for (QAction *a : menu->actions())
    if (a->text() == RemoteLink::MenuCaption)
      item = a;
  QVERIFY(item);
  item->trigger();
  RemoteDialog *dialog = rig.sim.remote().dialog();
  QVERIFY(dialog);
  QVERIFY(!rig.sim.remote().server()); // nothing made before a start
  QCOMPARE(dialog->statusLabel()->text(), QStringLiteral("停止中"));
  // Any free port.
  dialog->portBox()->setMinimum(0);
  dialog->portBox()->setValue(0);
  dialog->startButton()->click();
  // click() runs the whole start before it returns, so the state, the addresses and the code can
  // be checked without waiting.
  QVERIFY(rig.sim.remote().server() && rig.sim.remote().server()->listening());
  QCOMPARE(dialog->statusLabel()->text(), QStringLiteral("動作中"));
  QCOMPARE(dialog->panelUrlBox()->text(), rig.server().panelUrl());
  QVERIFY(dialog->boardUrlBox()->text().endsWith(QStringLiteral("/board")));
  QVERIFY(!dialog->qrLabel()->pixmap().isNull());
  QVERIFY(!dialog->startButton()->isEnabled());
  dialog->stopButton()->click();
  // Stopping keeps the server object and only ends its listening, which is why it can still be
  // asked here.
  QVERIFY(!rig.sim.remote().server()->listening());
  QVERIFY(dialog->panelUrlBox()->text().isEmpty());
  // Neither the start nor the stop may put up a message.
  QVERIFY(rig.fixture.messages.texts().isEmpty());
}

// The simulator has real windows, so this needs the main that makes a QApplication, unlike the
// tests without a GUI.
QTEST_MAIN(tst_RemoteServer)
#include "tst_RemoteServer.moc"
