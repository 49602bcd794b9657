// The board following a recorded track along the bundled sample feed's
// stops of route R1 (駅前 to ニュータウン): a GPX written along a path with
// the receiver's noise, read back and played, gives the presses it must.
#include "trip/PositionRules.h"
#include "trip/TrackFile.h"

#include <QDateTime>
#include <QPointF>
#include <QTest>
#include <QTimeZone>

#include <cmath>

using namespace soratobi;

namespace {

// st_1 .. st_7 of the sample feed's stops.txt.
const std::vector<GeoPoint> sampleStops = {
    {35.0001, 139.0001}, {35.0010, 139.0010}, {35.0020, 139.0020}, {35.0031, 139.0031},
    {35.0040, 139.0040}, {35.0050, 139.0050}, {35.0060, 139.0060}};

constexpr double MetresPerDegree = 111195.0;

// A place u along the route (2.5: halfway from the third stop to the fourth)
// and side metres off it to the north-west.
GeoPoint along(double u, double side) {
  const int i = std::clamp(int(std::floor(u)), 0, int(sampleStops.size()) - 2);
  const double f = u - i;
  const GeoPoint a = sampleStops[size_t(i)], b = sampleStops[size_t(i) + 1];
  const double lat = a.latitude + (b.latitude - a.latitude) * f;
  const double lon = a.longitude + (b.longitude - a.longitude) * f;
  const double d = side / std::sqrt(2.0) / MetresPerDegree;
  return {lat + d, lon - d / std::cos(lat * M_PI / 180)};
}

// The GPX of a path through knots (x: place along the route, y: metres off
// it), a fix every twentieth of a stop apart with up to 5 m of noise; a
// knot repeated is a wait of twenty fixes there, a knot 1000 m or more off
// is one fix alone (a jump of the receiver).
QByteArray gpxAlong(const QList<QPointF> &knots) {
  std::vector<GeoPoint> points;
  for (qsizetype k = 0; k < knots.size(); ++k) {
    const QPointF p = knots[k];
    if (p.y() >= 1000) {
      points.push_back(along(p.x(), p.y()));
      continue;
    }
    if (k == 0 || knots[k - 1] == p) {
      for (int w = 0; w < (k == 0 ? 1 : 20); ++w)
        points.push_back(along(p.x(), p.y()));
      continue;
    }
    QPointF from = knots[k - 1];
    for (qsizetype back = k - 1; back >= 0 && knots[back].y() >= 1000; --back)
      from = back > 0 ? knots[back - 1] : knots[back];
    const int n = std::max(1, int(std::ceil(std::abs(p.x() - from.x()) / 0.05)));
    for (int s = 1; s <= n; ++s) {
      const double t = double(s) / n;
      points.push_back(along(from.x() + (p.x() - from.x()) * t, from.y() + (p.y() - from.y()) * t));
    }
  }
  QByteArray gpx = "<?xml version=\"1.0\"?>\n<gpx version=\"1.1\" creator=\"test\"><trk><trkseg>\n";
  const QDateTime start(QDate(2027, 1, 4), QTime(8, 15), Qt::UTC);
  for (size_t i = 0; i < points.size(); ++i) {
    const double noise = double(int(i * 7 % 11) - 5) / MetresPerDegree;
    gpx += QStringLiteral("<trkpt lat=\"%1\" lon=\"%2\"><time>%3</time></trkpt>\n")
               .arg(points[i].latitude + noise, 0, 'f', 7)
               .arg(points[i].longitude - noise, 0, 'f', 7)
               .arg(start.addSecs(qint64(i)).toString(Qt::ISODate))
               .toUtf8();
  }
  return gpx + "</trkseg></trk></gpx>\n";
}

// Plays track: "A1" the announcement of stop 1, "S1" a step to it, "B1" a
// step back to it.
QStringList follow(const Track &track, PositionFollower::Settings settings) {
  std::vector<std::optional<GeoPoint>> stops(sampleStops.begin(), sampleStops.end());
  PositionFollower follower(stops, settings);
  QStringList out;
  int board = 0;
  for (const Fix &f : track.fixes) {
    follower.feed(f);
    for (int guard = 0; guard < 10; ++guard) {
      const std::optional<PositionFollower::Press> p = follower.due(board);
      if (!p)
        break;
      switch (*p) {
      case PositionFollower::Press::AnnounceNext:
        out << QStringLiteral("A%1").arg(board + 1);
        break;
      case PositionFollower::Press::StepForward: out << QStringLiteral("S%1").arg(++board); break;
      case PositionFollower::Press::StepBack: out << QStringLiteral("B%1").arg(--board); break;
      }
    }
  }
  return out;
}

const QStringList straight = {"A1", "S1", "A2", "S2", "A3", "S3",
                              "A4", "S4", "A5", "S5", "A6", "S6"};

} // namespace

class tst_PositionFollower : public QObject {
  Q_OBJECT
private slots:
  void distance();
  void track_data();
  void track();
  void lostFix();
};

void tst_PositionFollower::distance() {
  // A thousandth of a degree of latitude, and of longitude at 35 degrees.
  QVERIFY(std::abs(distanceMetres({35, 139}, {35.001, 139}) - 111.2) < 0.2);
  QVERIFY(std::abs(distanceMetres({35, 139}, {35, 139.001}) - 91.1) < 0.2);
  QCOMPARE(distanceMetres({35, 139}, {35, 139}), 0.0);
}

void tst_PositionFollower::track_data() {
  QTest::addColumn<QList<QPointF>>("knots");
  QTest::addColumn<QStringList>("presses");
  QTest::newRow("straight along the route") << QList<QPointF>{{0, 0}, {6, 0}} << straight;
  QTest::newRow("waiting at a stop steps once")
      << QList<QPointF>{{0, 0}, {2, 0}, {2, 0}, {2, 0}, {6, 0}} << straight;
  QTest::newRow("a jump of the receiver is left out")
      << QList<QPointF>{{0, 0}, {1.5, 0}, {1.5, 2000}, {6, 0}} << straight;
  QTest::newRow("a jump farther along is left out")
      << QList<QPointF>{{0, 0}, {0.5, 0}, {3, 1000}, {6, 0}} << straight;
  QTest::newRow("a stop passed on the far side of the road")
      << QList<QPointF>{{0, 0}, {2.6, 0}, {3, 60}, {3.4, 0}, {6, 0}} << straight;
  QTest::newRow("back along the route short of the stop before holds")
      << QList<QPointF>{{0, 0}, {3.5, 0}, {2.5, 0}, {6, 0}} << straight;
  QTest::newRow("back to the stop before steps back")
      << QList<QPointF>{{0, 0}, {3.5, 0}, {1.6, 0}, {6, 0}}
      << QStringList{"A1", "S1", "A2", "S2", "A3", "S3", "B2",
                     "S3", "A4", "S4", "A5", "S5", "A6", "S6"};
}

void tst_PositionFollower::track() {
  QFETCH(QList<QPointF>, knots);
  QFETCH(QStringList, presses);
  const Expected<Track> track = TrackFile::parseGpx(gpxAlong(knots));
  QVERIFY2(track, track ? "" : qPrintable(track.error().description));
  PositionFollower::Settings settings;
  settings.announceMetres = 60;
  QCOMPARE(follow(*track, settings), presses);
  // Without announcements, the same steps.
  settings.announce = false;
  QStringList steps = presses;
  steps.removeIf([](const QString &p) { return p.startsWith(QLatin1Char('A')); });
  QCOMPARE(follow(*track, settings), steps);
}

void tst_PositionFollower::lostFix() {
  PositionFollower follower({sampleStops[0], sampleStops[1]}, {});
  QVERIFY(follower.lost(0));
  QVERIFY(follower.feed(Fix{1000, sampleStops[0]}));
  QVERIFY(!follower.lost(10999));
  QVERIFY(follower.lost(11000));
  // A jump held back is no position.
  QVERIFY(!follower.feed(Fix{5000, {36, 140}}));
  QVERIFY(follower.lost(11000));
}

QTEST_APPLESS_MAIN(tst_PositionFollower)
#include "tst_PositionFollower.moc"
