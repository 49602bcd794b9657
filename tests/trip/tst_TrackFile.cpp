// Recorded tracks: NMEA sentences as loggers write them, GPX, their
// refusals, a file too large refused before it is read, the playback at a
// speed, and gpsd's position reports.
#include "common/ProgramLanguage.h"
#include "trip/TrackFile.h"

#include <QTemporaryDir>
#include <QTest>

using namespace soratobi;

namespace {

// A sentence with its checksum.
QByteArray sentence(const QByteArray &body) {
  // The checksum is the XOR of all bytes between the dollar sign and the asterisk, both left out.
  quint8 sum = 0;
  for (char c : body)
    sum ^= quint8(c);
  // Two digits are needed even for a small sum: 7 becomes 07.
  return "$" + body + "*" + QByteArray::number(sum, 16).rightJustified(2, '0').toUpper() + "\r\n";
}

} // namespace

// Most tests hand bytes straight to a parser; the refusals go through TrackFile::read and a real
// file, so that the choice of format is tested along with the message.
class tst_TrackFile : public QObject {
  Q_OBJECT
private slots:
  // The messages in Japanese, from the programs' catalogue, as the simulator
  // always shows them.
  void initTestCase() {
    // Has to come before the refusals, which compare Japanese text.
    QVERIFY(installLanguage(*QCoreApplication::instance(), ProgramLanguage::Japanese));
  }
  void nmea();
  void gpx();
  void refused_data();
  void refused();
  void tooLarge();
  void playback();
  void gpsd_data();
  void gpsd();
};

void tst_TrackFile::nmea() {
  // Of these sentences three fixes remain. RMC and GGA of the same second make one fix, the *00
  // sentence is counted as a bad checksum, and status V, GSV and the garbage line give nothing.
  // The last GGA carries no date of its own.
  const QByteArray log =
      sentence("GPRMC,235959.00,A,3500.0060,N,13900.0060,E,0.0,0.0,040127,,,A") +
      sentence("GPGGA,235959.00,3500.0060,N,13900.0060,E,1,08,1.0,10.0,M,39.0,M,,") +
      "$GPRMC,000000.00,A,3500.0600,N,13900.0600,E,0.0,0.0,050127,,,A*00\r\n" +
      sentence("GNRMC,000001.50,A,3500.1200,S,13900.1200,W,0.0,0.0,050127,,,A") +
      sentence("GPRMC,000002.00,V,,,,,,,050127,,,N") + sentence("GPGSV,3,1,11,01,02,03,04") +
      "garbage line\n" + sentence("GPGGA,000003.00,3500.1800,N,13900.1800,E,1,08,1.0,10,M,,M,,");
  const Expected<Track> t = TrackFile::parseNmea(log);
  QVERIFY2(t, t ? "" : qPrintable(t.error().description));
  QCOMPARE(t->badChecksums, 1);
  QCOMPARE(t->fixes.size(), size_t(3));
  QCOMPARE(t->fixes[0].atMs, qint64(0));
  // From 23:59:59.00 to 00:00:01.50 on the next day is 2.5 seconds.
  QCOMPARE(t->fixes[1].atMs, qint64(2500)); // across midnight
  QCOMPARE(t->fixes[2].atMs, qint64(4000));
  // NMEA writes degrees and minutes together: 3500.0060 is 35 degrees and 0.0060 minutes, and
  // 0.0060 / 60 = 0.0001 degrees.
  QVERIFY(std::abs(t->fixes[0].at.latitude - 35.0001) < 1e-9);
  // South and west are negative, hence the plus: -35.002 + 35.002 is 0.
  QVERIFY(std::abs(t->fixes[1].at.latitude + 35.002) < 1e-9);
  QVERIFY(std::abs(t->fixes[1].at.longitude + 139.002) < 1e-9);
}

void tst_TrackFile::gpx() {
  const QByteArray gpx =
      "<?xml version=\"1.0\"?><gpx><wpt lat=\"1\" lon=\"1\"/><trk><trkseg>"
      "<trkpt lat=\"35.0001\" lon=\"139.0001\"><time>2027-01-04T08:15:00Z</time></trkpt>"
      "<trkpt lat=\"35.0002\" lon=\"139.0002\"><ele>5</ele></trkpt>"
      "<trkpt lat=\"35.0003\" lon=\"139.0003\"><time>2027-01-04T08:15:05.500Z</time></trkpt>"
      "</trkseg></trk></gpx>";
  const Expected<Track> t = TrackFile::parseGpx(gpx);
  QVERIFY(t);
  QCOMPARE(t->fixes.size(), size_t(3)); // the waypoint left out beside a track
  // This point has no time and is placed one second after the one before it.
  QCOMPARE(t->fixes[1].atMs, qint64(1000));
  QCOMPARE(t->fixes[2].atMs, qint64(5500));
}

void tst_TrackFile::refused_data() {
  QTest::addColumn<QByteArray>("bytes");
  // A part of the message is enough; the test looks for it inside the whole description.
  QTest::addColumn<QString>("message");
  QTest::newRow("GPX that is not XML")
      << QByteArray("<gpx><trk><trkpt lat=\"35\" lon=\"139\"></trk></gpx>")
      << "GPX を XML として読めません (1 行";
  QTest::newRow("XML that is no GPX")
      << QByteArray("<kml><Placemark/></kml>") << "GPX ファイルではありません";
  QTest::newRow("GPX without points")
      << QByteArray("<gpx><trk/></gpx>") << "GPX に位置が一つもありません";
  QTest::newRow("GPX latitude out of range")
      << QByteArray("<gpx>\n<trk><trkseg><trkpt lat=\"95\" lon=\"139\"/></trkseg></trk></gpx>")
      << "GPX の 2 行目: 緯度・経度がないか範囲外です";
  QTest::newRow("GPX without a longitude")
      << QByteArray("<gpx><wpt lat=\"35\"/></gpx>") << "緯度・経度がないか範囲外です";
  QTest::newRow("GPX time unreadable")
      << QByteArray("<gpx><wpt lat=\"35\" lon=\"139\"><time>yesterday</time></wpt></gpx>")
      << "時刻「yesterday」が読めません";
  // Both sentences are plain ASCII, whose XOR never exceeds 7F, so FF cannot match.
  QTest::newRow("NMEA with only bad checksums")
      << QByteArray("$GPRMC,000000.00,A,3500.0600,N,13900.0600,E,0,0,050127,,,A*00\n"
                    "$GPGGA,000001.00,3500.0600,N,13900.0600,E,1,8,1,1,M,,M,,*FF\n")
      << "チェックサムの誤り 2 件";
  // 19000.0600 is 190 degrees, past the limit of 180. The checksum is right, so only the range can
  // refuse it.
  QTest::newRow("NMEA longitude out of range")
      << sentence("GPRMC,000000.00,A,3500.0600,N,19000.0600,E,0,0,050127,,,A")
      << "NMEA の 1 行目: 時刻か緯度・経度が読めないか範囲外です";
  QTest::newRow("NMEA minutes out of range")
      << (sentence("GPGSV,1") + sentence("GPGGA,000000.00,3561.0000,N,13900.0000,E,1,8,1,1,M,,M,,"))
      << "NMEA の 2 行目";
  QTest::newRow("text without sentences")
      << QByteArray("hello\nworld\n") << "NMEA に位置の文 (RMC, GGA) が一つもありません";
}

void tst_TrackFile::refused() {
  QFETCH(QByteArray, bytes);
  QFETCH(QString, message);
  QTemporaryDir dir;
  // The same name serves GPX and NMEA rows, so the ending gives no hint of the format.
  const QString path = dir.filePath(QStringLiteral("ride.txt"));
  QFile f(path);
  QVERIFY(f.open(QIODevice::WriteOnly));
  f.write(bytes);
  // Closed first, so that the buffered bytes are in the file when it is read.
  f.close();
  const Expected<Track> t = TrackFile::read(path);
  QVERIFY(!t);
  QVERIFY2(t.error().description.contains(message), qPrintable(t.error().description));
}

void tst_TrackFile::tooLarge() {
  // A sparse file of 2 GB: refused by its size, none of it read.
  QTemporaryDir dir;
  QFile f(dir.filePath(QStringLiteral("ride.gpx")));
  QVERIFY(f.open(QIODevice::WriteOnly));
  if (!f.resize(qint64(2) * 1024 * 1024 * 1024))
    QSKIP("this file system makes no file of 2 GB");
  f.close();
  const Expected<Track> t = TrackFile::read(f.fileName());
  QVERIFY(!t);
  // The message must give the limit in plain digits, as QString::number puts no group separators
  // in.
  QVERIFY2(t.error().description.contains(QString::number(TrackFile::MaxBytes)),
           qPrintable(t.error().description));
}

void tst_TrackFile::playback() {
  Track track;
  track.fixes = {{0, {35, 139}}, {1000, {35, 139}}, {60000, {35, 139}}};
  // At speed 10 the fixes at 0, 1000 and 60000 ms fall due at 0, 100 and 6000 ms.
  TrackPlayback play(track, 10);
  QCOMPARE(play.nextDueMs(), std::optional<qint64>(0));
  QCOMPARE(play.due(0).size(), size_t(1));
  QCOMPARE(play.nextDueMs(), std::optional<qint64>(100));
  QCOMPARE(play.due(99).size(), size_t(0));
  // A late call returns all fixes that have fallen due since the last one, here those of 100 and
  // 6000 ms.
  QCOMPARE(play.due(6000).size(), size_t(2));
  QVERIFY(play.finished());
  // A speed above the limit is lowered to 60, not refused.
  QCOMPARE(TrackPlayback(track, 500).speed(), 60);
}

void tst_TrackFile::gpsd_data() {
  QTest::addColumn<QByteArray>("line");
  QTest::addColumn<bool>("position");
  QTest::newRow("3D fix") << QByteArray(R"({"class":"TPV","mode":3,"lat":35.0001,"lon":139.0001})")
                          << true;
  QTest::newRow("no fix") << QByteArray(R"({"class":"TPV","mode":1})") << false;
  QTest::newRow("a sky report") << QByteArray(R"({"class":"SKY","satellites":[]})") << false;
  // The mode claims a fix, but latitude ends at 90, so the report must still give no position.
  QTest::newRow("out of range") << QByteArray(R"({"class":"TPV","mode":2,"lat":91,"lon":0})")
                                << false;
  QTest::newRow("not JSON") << QByteArray("GPSD,O=?") << false;
}

void tst_TrackFile::gpsd() {
  QFETCH(QByteArray, line);
  QFETCH(bool, position);
  QCOMPARE(Gpsd::position(line).has_value(), position);
}

// The language is installed on the QCoreApplication that this main creates; no display is needed.
QTEST_GUILESS_MAIN(tst_TrackFile)
#include "tst_TrackFile.moc"
