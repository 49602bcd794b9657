// The simulator following a live position end to end: Debian's gpsfake
// feeds a recorded NMEA log through a pseudo-terminal to a gpsd of its own
// on loopback, and the board, offscreen, steps along the route to its last
// stop from gpsd's reports.
#include "app/AutoDrive.h"
#include "tests/support/RouteFileWriter.h"
#include "tests/support/SimulatorFixture.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

#include <csignal>
#include <sys/types.h>

using namespace soratobi;

namespace {

// Four stops a thousandth of a degree apart to the north-east.
std::vector<StopPlace> places() {
  std::vector<StopPlace> out;
  out.reserve(4);
  for (int i = 0; i < 4; ++i)
    out.push_back(StopPlace{QStringLiteral("s%1").arg(i), QStringLiteral("停留所%1").arg(i),
                            35.0 + 0.001 * i, 139.0 + 0.001 * i, true});
  return out;
}

QByteArray sentence(const QByteArray &body) {
  quint8 sum = 0;
  for (char c : body)
    sum ^= quint8(c);
  return "$" + body + "*" + QByteArray::number(sum, 16).rightJustified(2, '0').toUpper() + "\r\n";
}

QByteArray nmeaDegrees(double v, int width) {
  const int d = int(v);
  return QByteArray::number(d).rightJustified(width, '0') +
         QByteArray::number((v - d) * 60, 'f', 4).rightJustified(7, '0');
}

// A ride from the first stop to the last, a fix a second (RMC and GGA),
// standing at the last stop for ten seconds.
QByteArray rideLog() {
  QByteArray log;
  int second = 0;
  const auto fix = [&](double lat, double lon) {
    const QByteArray time = QStringLiteral("08%1%2.00")
                                .arg(15 + second / 60, 2, 10, QLatin1Char('0'))
                                .arg(second % 60, 2, 10, QLatin1Char('0'))
                                .toLatin1();
    const QByteArray la = nmeaDegrees(lat, 2), lo = nmeaDegrees(lon, 3);
    log += sentence("GPRMC," + time + ",A," + la + ",N," + lo + ",E,10.0,45.0,040127,,,A");
    log += sentence("GPGGA," + time + "," + la + ",N," + lo + ",E,1,08,1.0,10.0,M,39.0,M,,");
    ++second;
  };
  for (int i = 0; i < 3; ++i) {
    for (int k = 0; k < 16; ++k)
      fix(35.0 + 0.001 * (i + k / 16.0), 139.0 + 0.001 * (i + k / 16.0));
  }
  for (int k = 0; k < 10; ++k)
    fix(35.003, 139.003);
  return log;
}

quint16 freePort() {
  QTcpServer probe;
  probe.listen(QHostAddress::LocalHost, 0);
  return probe.serverPort();
}

} // namespace

class tst_GpsdFollow : public QObject {
  Q_OBJECT
private slots:
  void followsGpsfakeToTheLastStop();
};

void tst_GpsdFollow::followsGpsfakeToTheLastStop() {
  const QString gpsfake = QStandardPaths::findExecutable(QStringLiteral("gpsfake"));
  const QString setsid = QStandardPaths::findExecutable(QStringLiteral("setsid"));
  if (gpsfake.isEmpty() ||
      QStandardPaths::findExecutable(QStringLiteral("gpsd"), {"/usr/sbin", "/usr/bin"}).isEmpty() ||
      setsid.isEmpty())
    QSKIP("gpsfake and gpsd (packages gpsd, gpsd-clients) are not installed");

  SimulatorFixture fixture;
  fixture.write(QStringLiteral("12.hy3"),
                RouteFileWriter(RouteFileWriter::numberedStops(4)).bytes());
  const QString log = fixture.write(QStringLiteral("ride.nmea"), rideLog());
  QVERIFY(!log.isEmpty());

  // gpsfake and its gpsd in a process group of their own, ended together.
  const quint16 port = freePort();
  QProcess feeder;
  feeder.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  feeder.start(setsid, {gpsfake, QStringLiteral("-1"), QStringLiteral("-q"), QStringLiteral("-c"),
                        QStringLiteral("0.05"), QStringLiteral("-P"), QString::number(port), log});
  QVERIFY(feeder.waitForStarted(5000));
  const auto endFeeder = qScopeGuard([&] {
    if (feeder.state() != QProcess::NotRunning) {
      ::kill(-pid_t(feeder.processId()), SIGTERM);
      if (!feeder.waitForFinished(5000))
        ::kill(-pid_t(feeder.processId()), SIGKILL);
      feeder.waitForFinished(5000);
    }
  });

  // gpsd listening on loopback: tried for at most ten seconds.
  bool listening = false;
  for (int attempt = 0; attempt < 50 && !listening; ++attempt) {
    QTcpSocket probe;
    probe.connectToHost(QHostAddress::LocalHost, port);
    listening = probe.waitForConnected(200);
    if (!listening)
      QTest::qWait(200);
  }
  QVERIFY2(listening, "gpsd never listened on loopback");

  AutoDrive &drive = fixture.simulator.autoDrive();
  PositionFollower::Settings settings;
  settings.announce = false;
  drive.followGpsd(QStringLiteral("127.0.0.1"), port, settings, places(), QStringLiteral("12"), 1);
  QVERIFY(drive.running());
  QTRY_COMPARE_WITH_TIMEOUT(fixture.simulator.route().currentStop, int16_t(3), 30000);
  QVERIFY(!drive.fixLost());
  drive.stop();
}

QTEST_MAIN(tst_GpsdFollow)
#include "tst_GpsdFollow.moc"
