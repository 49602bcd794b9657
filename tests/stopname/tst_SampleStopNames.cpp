// The stop names of the bundled sample routes as the stop-name strip cuts
// them: every 2-byte cell holds whole characters, so no name shows a stray
// mark or a wrong kanji where a cut splits a double-byte character.
#include "common/Cp932.h"
#include "route/RouteCsv.h"
#include "stopname/StopNameLayout.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTest>

using namespace soratobi;

class tst_SampleStopNames : public QObject {
  Q_OBJECT
private slots:
  void cutsThroughACharacterAreSeen_data();
  void cutsThroughACharacterAreSeen();
  void bundledNamesShowWhole_data();
  void bundledNamesShowWhole();
};

namespace {

// The cells of name on the strip that do not hold the name's own bytes
// (1-based), each as "cell: text".
QStringList brokenCells(const QString &name) {
  const QByteArray bytes = Cp932::encode(name);
  const QStringList cells = StopNameLayout::cellTexts(name);
  QStringList broken;
  for (int i = 0; i < cells.size(); ++i) {
    const QByteArray own = bytes.mid(2 * i, 2);
    if (cells.at(i).contains(QChar::ReplacementCharacter) || Cp932::encode(cells.at(i)) != own)
      broken << QStringLiteral("%1: %2").arg(i + 1).arg(cells.at(i));
  }
  return broken;
}

} // namespace

void tst_SampleStopNames::cutsThroughACharacterAreSeen_data() {
  QTest::addColumn<QString>("name");
  QTest::addColumn<bool>("whole");
  QTest::newRow("half-width digit inside") << QStringLiteral("本町3丁目") << false;
  QTest::newRow("half-width digit, odd length") << QStringLiteral("第2団地") << false;
  QTest::newRow("full-width digit") << QStringLiteral("本町３丁目") << true;
  QTest::newRow("two half-width letters in one cell") << QStringLiteral("JR駅北口") << true;
  QTest::newRow("full-width letters") << QStringLiteral("ＪＲ駅北口") << true;
}

void tst_SampleStopNames::cutsThroughACharacterAreSeen() {
  QFETCH(QString, name);
  QFETCH(bool, whole);
  QCOMPARE(brokenCells(name).isEmpty(), whole);
}

void tst_SampleStopNames::bundledNamesShowWhole_data() {
  QTest::addColumn<QString>("name");
  const QDir sample(qEnvironmentVariable("SORATOBI_SOURCE_DIR") + QStringLiteral("/data/sample"));
  const QStringList routes = sample.entryList({QStringLiteral("*.csv")}, QDir::Files, QDir::Name)
                                 .filter(QRegularExpression(QStringLiteral("^[0-9]+\\.csv$")));
  QVERIFY(routes.contains(QStringLiteral("120.csv")));
  for (const QString &file : routes) {
    QFile f(sample.filePath(file));
    QVERIFY(f.open(QIODevice::ReadOnly));
    const RouteCsv::ParseResult parsed = RouteCsv::parse(QString::fromUtf8(f.readAll()));
    QVERIFY2(parsed.ok(), qPrintable(file + QStringLiteral(": ") + parsed.error));
    for (const RouteStop &stop : parsed.stops)
      QTest::addRow("%s %d %s", qPrintable(file), int(stop.ticketNumber), qPrintable(stop.stopName))
          << stop.stopName;
  }
}

void tst_SampleStopNames::bundledNamesShowWhole() {
  QFETCH(QString, name);
  QVERIFY(Cp932::canEncode(name));
  const QStringList broken = brokenCells(name);
  QVERIFY2(broken.isEmpty(), qPrintable(broken.join(QStringLiteral(", "))));
}

QTEST_MAIN(tst_SampleStopNames)
#include "tst_SampleStopNames.moc"
