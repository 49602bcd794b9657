/*
 * Checks the CSV file that lies beside a fare file and adds names and fares to its stops. parse
 * gives either the extras, keyed by entry number, or an error with line, column and message; the
 * fault table pins all three. write is tested by reading its output back and by looking at the raw
 * lines, pathBeside by the names it derives, and load by a file that does not exist.
 */
#include "route/RouteSideFile.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace soratobi;

class TstRouteSideFile : public QObject {
  Q_OBJECT
private slots:
  void readsEveryColumn();
  void faults_data();
  void faults();
  void writeReadsBack();
  void writesOnlyTheColumnsInUse();
  void pathBesideTheFareFile_data();
  void pathBesideTheFareFile();
  void missingFileIsNoExtras();
  void blankLinesBeforeTheHeader();
};

void TstRouteSideFile::readsEveryColumn() {
  // Puts a byte order mark and a comment before the header and mixes CR LF with a bare LF, none of
  // which may reach the values.
  const QByteArray file = "\xEF\xBB\xBF# a comment\r\n"
                          "entry,name,ja-Hrkt,en,zh-Hans,zh-Hant,ko,fare41,child3\r\n"
                          "2,市役所前,しやくしょまえ,City Hall,市政府前,市役所前,시청 앞,450,90\r\n"
                          "5,\"県庁前, 北口\",,,,,,,\n";
  const Expected<RouteExtras, SideFileError> r = RouteSideFile::parse(file);
  // The message may be built even when the check holds, so error() is asked for only when there is
  // one.
  QVERIFY2(r, qPrintable(r ? QString() : r.error().text()));
  QCOMPARE(r->stops.size(), size_t(2));
  const StopExtras *s = r->stop(2);
  QVERIFY(s);
  QCOMPARE(s->name, QStringLiteral("市役所前"));
  QCOMPARE(s->names.reading, QStringLiteral("しやくしょまえ"));
  QCOMPARE(s->names.english, QStringLiteral("City Hall"));
  QCOMPARE(s->names.simplified, QStringLiteral("市政府前"));
  QCOMPARE(s->names.traditional, QStringLiteral("市役所前"));
  QCOMPARE(s->names.korean, QStringLiteral("시청 앞"));
  // The number in the column's name becomes the key: fare41 fills key 41, and child3 below fills
  // key 3.
  QCOMPARE(s->faresAbove40, (std::map<int, int>{{41, 450}}));
  QCOMPARE(s->childFares, (std::map<int, int>{{3, 90}}));
  QCOMPARE(r->stop(5)->name, QStringLiteral("県庁前, 北口"));
  // Empty cells leave a name unset; stop() gives a null pointer only for an entry without a row,
  // such as 3.
  QVERIFY(r->stop(5)->names.isEmpty());
  QVERIFY(!r->stop(3));
}

// Columns here count cells, not characters, and 0 marks a fault of the whole line. The message
// column holds only a part of the expected text.
void TstRouteSideFile::faults_data() {
  QTest::addColumn<QByteArray>("file");
  QTest::addColumn<int>("line");
  QTest::addColumn<int>("column");
  QTest::addColumn<QString>("message");
  QTest::newRow("bad UTF-8 in the third field")
      << QByteArray("entry,name,en\n1,\x83\x58,Stop\n") << 2 << 2 << "not UTF-8";
  QTest::newRow("bad UTF-8 after a quoted comma")
      << QByteArray("entry,name,en\n1,\"a,b\",x\n2,ok,\xE3\x81\n") << 3 << 3 << "not UTF-8";
  QTest::newRow("an overlong encoding")
      << QByteArray("entry,name\n1,\xC0\xAF\n") << 2 << 2 << "not UTF-8";
  QTest::newRow("unknown language column")
      << QByteArray("entry,name,en,fr\n") << 1 << 4 << "unknown language column \"fr\"";
  QTest::newRow("unknown language with region")
      << QByteArray("entry,zh-Hans,zh-CN\n") << 1 << 3 << "unknown language column \"zh-CN\"";
  QTest::newRow("unknown column") << QByteArray("entry,fare40\n") << 1 << 2
                                  << "unknown column \"fare40\"";
  QTest::newRow("column twice") << QByteArray("entry,en,en\n") << 1 << 3 << "named twice";
  QTest::newRow("no entry column") << QByteArray("name,en\n1,a\n") << 1 << 0 << "no \"entry\"";
  QTest::newRow("fare above 32767")
      << QByteArray("entry,fare41\n1,32767\n2,32768\n") << 3 << 2 << "from 0 to 32767";
  QTest::newRow("negative child fare")
      << QByteArray("entry,name,child1\n1,a,-1\n") << 2 << 3 << "from 0 to 32767";
  QTest::newRow("fare not a number")
      << QByteArray("# c\r\nentry,fare50\r\n7,百\r\n") << 3 << 2 << "from 0 to 32767";
  QTest::newRow("entry 0") << QByteArray("entry\n0\n") << 2 << 1 << "from 1 to 301";
  // The entry column need not come first; the fault then names the cell where it stands.
  QTest::newRow("entry 302") << QByteArray("en,entry\nx,302\n") << 2 << 2 << "from 1 to 301";
  QTest::newRow("entry twice") << QByteArray("entry,en\n1,a\n1,b\n") << 3 << 0
                               << "has a row already";
  QTest::newRow("too many cells") << QByteArray("entry,en\n1,a,b\n") << 2 << 3 << "more cells";
  QTest::newRow("unterminated quote")
      << QByteArray("entry,name\n1,ok\n2,\"never\nends\n") << 3 << 2 << "unterminated quote";
}

void TstRouteSideFile::faults() {
  QFETCH(QByteArray, file);
  QFETCH(int, line);
  QFETCH(int, column);
  QFETCH(QString, message);
  const Expected<RouteExtras, SideFileError> r = RouteSideFile::parse(file);
  QVERIFY(!r);
  QCOMPARE(r.error().line, line);
  QCOMPARE(r.error().column, column);
  QVERIFY2(r.error().message.contains(message), qPrintable(r.error().message));
  // text() puts the place before the message and leaves the column out when it is 0.
  QVERIFY(r.error().text().startsWith(
      column ? QStringLiteral("line %1, column %2: ").arg(line).arg(column)
             : QStringLiteral("line %1: ").arg(line)));
}

void TstRouteSideFile::writeReadsBack() {
  RouteExtras extras;
  StopExtras a;
  a.name = QStringLiteral("中央公園, 東");
  a.names = {QStringLiteral("ちゅうおうこうえん"),
             QStringLiteral("Central Park"),
             QStringLiteral("中央公园"),
             {},
             QStringLiteral("중앙공원")};
  // A fare of 0 is a value and must come back as one, while the other stop, which has no fare at
  // all, must come back without the key.
  a.faresAbove40 = {{41, 600}, {150, 0}};
  a.childFares = {{1, 70}};
  StopExtras b;
  b.names.english = QStringLiteral("\"Quoted\" Stop");
  // 1 and 301 are the lowest and highest entries that parse accepts.
  extras.stops = {{1, a}, {301, b}};
  const QByteArray bytes = RouteSideFile::write(extras);
  const Expected<RouteExtras, SideFileError> r = RouteSideFile::parse(bytes);
  QVERIFY2(r, qPrintable(r ? QString() : r.error().text()));
  QCOMPARE(*r, extras);
  // Writing what was read gives the same bytes, so loading and saving a file leaves it unchanged.
  QCOMPARE(RouteSideFile::write(*r), bytes);
}

void TstRouteSideFile::writesOnlyTheColumnsInUse() {
  RouteExtras extras;
  StopExtras s;
  s.names.english = QStringLiteral("Zoo");
  s.childFares = {{12, 110}};
  extras.stops = {{6, s}};
  const QByteArray bytes = RouteSideFile::write(extras);
  const QList<QByteArray> lines = bytes.split('\n');
  // The header is the second line written. Splitting at LF leaves the CR on, which shows that
  // lines end in CR LF; value() gives an empty array for a missing line, so the comparison fails
  // instead of reading past the list.
  QCOMPARE(lines.value(1), QByteArray("entry,en,child12\r"));
  QCOMPARE(lines.value(2), QByteArray("6,Zoo,110\r"));
}

void TstRouteSideFile::pathBesideTheFareFile_data() {
  QTest::addColumn<QString>("fareFile");
  QTest::addColumn<QString>("sideFile");
  QTest::newRow("folder") << "/data/fares/120.hy3"
                          << "/data/fares/120lcd.csv";
  // The ending is recognised in capitals too, and the new one replaces it.
  QTest::newRow("upper case") << "/d/7.HY3"
                              << "/d/7lcd.csv";
  QTest::newRow("bare name") << "3.hy3"
                             << "3lcd.csv";
}

void TstRouteSideFile::pathBesideTheFareFile() {
  QFETCH(QString, fareFile);
  QFETCH(QString, sideFile);
  QCOMPARE(RouteSideFile::pathBeside(fareFile), sideFile);
}

void TstRouteSideFile::missingFileIsNoExtras() {
  QTemporaryDir dir;
  const Expected<RouteExtras, SideFileError> r =
      RouteSideFile::load(dir.filePath(QStringLiteral("1lcd.csv")));
  // A missing file is a good result with no stops, not an error, so a fare file needs no side
  // file.
  QVERIFY(r);
  QVERIFY(r->stops.empty());
}

// A sheet saved with empty rows on top: they are no header, as they are no
// entry below it.
void TstRouteSideFile::blankLinesBeforeTheHeader() {
  // The line of two spaces counts as blank too, and the blank line between header and entry is
  // passed over as well.
  const Expected<RouteExtras, SideFileError> r =
      RouteSideFile::parse("\r\n  \n# c\n\nentry,en\n\n3,Park\n");
  QVERIFY2(r, qPrintable(r ? QString() : r.error().text()));
  QCOMPARE(r->stops.size(), size_t(1));
  QCOMPARE(r->stop(3)->names.english, QStringLiteral("Park"));
}

QTEST_GUILESS_MAIN(TstRouteSideFile)
#include "tst_RouteSideFile.moc"
