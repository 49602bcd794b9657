// Runs the built soratobi-cli on the bundled announcement files and on bad
// ones made here.
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

// The program runs as a separate process, and the tests see just its exit code and the JSON it
// prints. SORATOBI_BUILD_DIR and SORATOBI_SOURCE_DIR must be set, as the paths to the program and
// the samples are built from them.
class tst_AnnouncementCli : public QObject {
  Q_OBJECT
private slots:
  void samplesFollowTheirRoutes_data();
  void samplesFollowTheirRoutes();
  void failedLoadExitsWithOne();

private:
  struct Run {
    int exit;
    QByteArray out;
  };
  static Run dump(const QString &file);
};

namespace {

QString sample(const QString &name) {
  return qEnvironmentVariable("SORATOBI_SOURCE_DIR") + QStringLiteral("/data/sample/") + name;
}

// The stop names of a sample route's CSV source, in order.
QStringList routeStops(const QString &route) {
  QFile f(sample(route + QStringLiteral(".csv")));
  // An unreadable file gives an empty list, which the size check in samplesFollowTheirRoutes turns
  // into a failure.
  if (!f.open(QIODevice::ReadOnly))
    return {};
  QStringList stops;
  for (const QString &line : QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'))) {
    // Splitting at LF leaves a CR at the end of each line of a CR LF file; trimming lets a line
    // holding just that CR count as blank.
    if (line.trimmed().isEmpty() || line.startsWith(QLatin1Char('#')))
      continue;
    stops << line.section(QLatin1Char(','), 0, 0);
  }
  return stops;
}

} // namespace

tst_AnnouncementCli::Run tst_AnnouncementCli::dump(const QString &file) {
  QProcess p;
  p.start(qEnvironmentVariable("SORATOBI_BUILD_DIR") + QStringLiteral("/soratobi-cli"),
          {QStringLiteral("tape"), QStringLiteral("dump"), file});
  // Blocks for at most 30 seconds; the exit code and the output are read after that.
  p.waitForFinished(30000);
  return {p.exitCode(), p.readAllStandardOutput()};
}

void tst_AnnouncementCli::samplesFollowTheirRoutes_data() {
  QTest::addColumn<QString>("route");
  QTest::newRow("120") << QStringLiteral("120");
  QTest::newRow("3") << QStringLiteral("3");
}

void tst_AnnouncementCli::samplesFollowTheirRoutes() {
  QFETCH(QString, route);
  const QStringList stops = routeStops(route);
  QVERIFY(stops.size() > 2);

  const Run r = dump(sample(route + QStringLiteral("tp.csv")));
  QCOMPARE(r.exit, 0);
  const QJsonObject o = QJsonDocument::fromJson(r.out).object();
  QVERIFY(o.value("ok").toBool());
  const QJsonArray entries = o.value("entries").toArray();
  QCOMPARE(o.value("count").toInt(), entries.size());

  // Walking the announcements from the first stop, every linked one names
  // the stop the fares step to, and the walk ends at the last stop.
  static const QRegularExpression next(QStringLiteral("^次は、(?:終点、)?(.+?)です。"));
  // Index 0 is the first stop, where the walk begins, so the first linked entry has to name
  // stops[1].
  int stop = 0;
  QSet<int> chimes;
  for (const QJsonValue v : entries) {
    const QJsonObject e = v.toObject();
    // Collected before the link test, so unlinked entries count towards the three chimes checked
    // at the end.
    chimes << e.value("sound").toInt();
    if (e.value("link").toInt() != 1)
      continue;
    ++stop;
    // Checked before stops[stop] is read, as a file with too many linked entries would index past
    // the list.
    QVERIFY(stop < stops.size());
    // The name runs up to the first "です。" and leaves out the terminus prefix: "次は、終点、駅前です。" gives
    // "駅前".
    const QRegularExpressionMatch m = next.match(e.value("text").toString());
    QVERIFY2(m.hasMatch(), qPrintable(e.value("text").toString()));
    QCOMPARE(m.captured(1), stops[stop]);
  }
  QCOMPARE(stop, stops.size() - 1);
  QVERIFY(chimes.contains(1) && chimes.contains(2) && chimes.contains(3));
}

void tst_AnnouncementCli::failedLoadExitsWithOne() {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("9tp.csv"));
  QFile f(path);
  QVERIFY(f.open(QIODevice::WriteOnly));
  f.write("a,0,1\r\nb,1,0\r\n\r\n");
  f.close();
  Run r = dump(path);
  QCOMPARE(r.exit, 1);
  QJsonObject o = QJsonDocument::fromJson(r.out).object();
  QCOMPARE(o.value("ok").toBool(true), false);
  QCOMPARE(o.value("count").toInt(), 3);
  QCOMPARE(o.value("line").toInt(), 3);

  // A file that is not there was never read: bad input, not a failed load.
  r = dump(dir.filePath(QStringLiteral("missing.csv")));
  QCOMPARE(r.exit, 2);
  QVERIFY(r.out.isEmpty());
}

QTEST_GUILESS_MAIN(tst_AnnouncementCli)
#include "tst_AnnouncementCli.moc"
