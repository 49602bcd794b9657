// The server for browsers and phones, in the process, over loopback:
//   BM_CommandToCells        a step sent on a panel's WebSocket until the
//                            board's cells show the new stop (wall time)
//   BM_UiCostPerFrame/N      the UI thread's CPU time per change of the
//                            board with N viewers at 30 fps, each change
//                            served to all of them (the viewers' own
//                            sockets on a thread of their own); N = 0 is
//                            the board's own repaint, without the server
#include "app/RemoteLink.h"
#include "board/BoardWindow.h"
#include "board/DigitCell.h"
#include "panel/ControlPanel.h"
#include "panel/PanelActions.h"
#include "server/HttpRemoteServer.h"
#include "tests/support/RouteFileWriter.h"
#include "tests/support/SimulatorFixture.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QThread>
#include <QTimer>
#include <QWebSocket>

#include <benchmark/benchmark.h>

#include <atomic>
#include <ctime>
#include <memory>
#include <vector>

using namespace soratobi;

namespace {

double threadCpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// The simulator at stop 1 of route 120 with the server listening.
struct Rig {
  explicit Rig(bool serve) {
    fixture.write(QStringLiteral("120.hy3"),
                  RouteFileWriter(RouteFileWriter::numberedStops(20)).bytes());
    sim.remote().setServerFactory(
        [](RemoteHost &host) { return std::make_unique<HttpRemoteServer>(host); });
    sim.board().show();
    TripAction reset;
    reset.kind = TripAction::Kind::Reset;
    reset.route = QStringLiteral("120");
    reset.section = 1;
    sim.panel().actions().press(reset);
    if (serve) {
      RemoteServer::Setup setup;
      setup.port = 0;
      (void)sim.remote().start(setup);
    }
  }
  HttpRemoteServer &server() { return static_cast<HttpRemoteServer &>(*sim.remote().server()); }
  QUrl ws(const QString &query) {
    return QUrl(QStringLiteral("ws://127.0.0.1:%1/ws?%2").arg(server().port()).arg(query));
  }
  QString origin() { return QStringLiteral("http://127.0.0.1:%1").arg(server().port()); }
  // Runs the event loop until done(), without sleeping.
  template <typename Done> static bool spinBusy(Done done) {
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < 5000)
      QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
    return done();
  }
  // Runs the event loop until done(), sleeping between events (the UI
  // thread's CPU time counts its work only).
  template <typename Done> static bool spin(Done done) {
    QEventLoop loop;
    QTimer poll;
    poll.setInterval(5);
    QElapsedTimer t;
    t.start();
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
      if (done() || t.elapsed() > 5000)
        loop.quit();
    });
    poll.start();
    if (!done())
      loop.exec();
    return done();
  }

  SimulatorFixture fixture;
  Simulator &sim = fixture.simulator;
};

void BM_CommandToCells(benchmark::State &state) {
  Rig rig(true);
  QWebSocket panel(rig.origin());
  panel.open(rig.ws(QStringLiteral("role=panel&token=") + rig.server().token()));
  Rig::spin([&] { return panel.state() == QAbstractSocket::ConnectedState; });
  DigitCell &cell = *rig.sim.board().fareCell(1);
  bool forward = true;
  for (auto _ : state) {
    const QString before = cell.visibleText();
    QElapsedTimer t;
    t.start();
    panel.sendTextMessage(forward ? QStringLiteral(R"({"type":"press","action":"step-forward"})")
                                  : QStringLiteral(R"({"type":"press","action":"step-back"})"));
    if (!Rig::spinBusy([&] { return cell.visibleText() != before; })) {
      state.SkipWithError("the cells did not change");
      break;
    }
    state.SetIterationTime(double(t.nsecsElapsed()) * 1e-9);
    forward = !forward;
  }
}
BENCHMARK(BM_CommandToCells)->UseManualTime()->Unit(benchmark::kMillisecond);

// Viewers on a thread of their own, counting the frames they get.
class Viewers : public QObject {
public:
  std::atomic<int> frames{0};
  std::atomic<int> open{0};
  void start(const QString &origin, const QUrl &url, int count) {
    for (int i = 0; i < count; ++i) {
      auto *socket = new QWebSocket(origin, QWebSocketProtocol::VersionLatest, this);
      connect(socket, &QWebSocket::connected, this, [this] { ++open; });
      connect(socket, &QWebSocket::binaryMessageReceived, this, [this] { ++frames; });
      socket->open(url);
    }
  }
};

void BM_UiCostPerFrame(benchmark::State &state) {
  const int count = int(state.range(0));
  Rig rig(count > 0);
  QThread thread;
  auto *viewers = new Viewers;
  viewers->moveToThread(&thread);
  QObject::connect(&thread, &QThread::finished, viewers, &QObject::deleteLater);
  thread.start();
  if (count > 0) {
    const QString origin = rig.origin();
    const QUrl url = rig.ws(QStringLiteral("role=board&fps=30"));
    QMetaObject::invokeMethod(viewers, [=] { viewers->start(origin, url, count); });
    Rig::spin([&] { return viewers->open == count && viewers->frames >= count; });
  }
  DigitCell &cell = *rig.sim.board().fareCell(40);
  int value = 100;
  for (auto _ : state) {
    const int served = viewers->frames;
    const double cpu = threadCpuSeconds();
    cell.setValue(++value);
    cell.repaint();
    // Every viewer has the change (or, without them, the board painted).
    if (count > 0 && !Rig::spin([&] { return viewers->frames >= served + count; })) {
      state.SkipWithError("the viewers did not get the change");
      break;
    }
    QCoreApplication::processEvents();
    state.SetIterationTime(threadCpuSeconds() - cpu);
  }
  thread.quit();
  thread.wait();
}
// A fixed count: each change waits for the viewers' next frame (30 fps), so
// a count reached by a minimum of measured time would take minutes.
BENCHMARK(BM_UiCostPerFrame)
    ->Arg(0)
    ->Arg(20)
    ->Iterations(300)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

} // namespace
