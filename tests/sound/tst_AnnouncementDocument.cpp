/*
 * Checks the editable list of announcements behind a route's announcement file: bytes are read
 * into entries, edited with undo and redo, and written back in code page 932. Untouched or fully
 * undone documents must give back the bytes they were read from, while edited ones must read back
 * through AnnouncementFile as the same entries. Edits accept text the file cannot hold; the
 * refusal comes from toBytes(), which names the entry.
 */
#include "common/Cp932.h"
#include "sound/AnnouncementDocument.h"
#include "sound/AnnouncementFile.h"

#include <QFile>
#include <QTest>

using namespace soratobi;

namespace {

// Needs SORATOBI_SOURCE_DIR in the environment. It ends the program with qFatal because QVERIFY
// expands to a plain return, which a function returning a value cannot use.
QByteArray sample(const QString &name) {
  QFile f(qEnvironmentVariable("SORATOBI_SOURCE_DIR") + QStringLiteral("/data/sample/") + name);
  if (!f.open(QIODevice::ReadOnly))
    qFatal("no sample %s", qPrintable(name));
  return f.readAll();
}

AnnouncementDocument documentOf(const QByteArray &bytes) {
  auto doc = AnnouncementDocument::fromBytes(bytes);
  if (!doc)
    qFatal("%s", qPrintable(doc.error().description));
  return *doc;
}

AnnouncementEntry entry(const char *text, int16_t link = 1, int16_t sound = 1) {
  return {QString::fromUtf8(text), link, sound};
}

} // namespace

class tst_AnnouncementDocument : public QObject {
  Q_OBJECT
private slots:
  void untouchedWritesTheSameBytes_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("120tp.csv") << sample(QStringLiteral("120tp.csv"));
    QTest::newRow("3tp.csv") << sample(QStringLiteral("3tp.csv"));
    // Odd but readable: quotes with trailing rubbish, blanks before a field.
    QTest::newRow("odd") << Cp932::encode(QStringLiteral("\"次は、本町\"です,1,1\r\n  駅前,0, 2"));
  }
  // The odd row has no final line break and has blanks before fields, so it passes only if the
  // document gives back what it read and not a tidied form.
  void untouchedWritesTheSameBytes() {
    QFETCH(QByteArray, bytes);
    AnnouncementDocument doc = documentOf(bytes);
    QVERIFY(!doc.isModified());
    QCOMPARE(doc.toBytes().value(), bytes);
    // An edit taken back is no edit.
    QVERIFY(doc.replace(0, entry("x")));
    QVERIFY(doc.isModified());
    doc.undo();
    QVERIFY(!doc.isModified());
    QCOMPARE(doc.toBytes().value(), bytes);
  }

  // With entries e0 to e5 and the new ones A, B and C, the inserts give e0 A B C e1 to e5, the
  // move puts A before e0, and the removal drops e5: 6 + 3 - 1 = 8, two more than before.
  void editsReadBackThroughTheOldFormat() {
    AnnouncementDocument doc = documentOf(sample(QStringLiteral("3tp.csv")));
    const int before = doc.count();
    QVERIFY(doc.insert(1, entry("次は、東町,一丁目です。")));
    QVERIFY(doc.insert(2, entry(" 先頭に空白", 0, 3)));
    QVERIFY(doc.insert(3, entry("", 0, 0)));
    QVERIFY(doc.move(1, 0));
    QVERIFY(doc.remove(doc.count() - 1));
    QCOMPARE(doc.count(), before + 2);
    const auto bytes = doc.toBytes();
    QVERIFY(bytes);
    // The comma inside the text would otherwise end the field, so the text must be written in
    // quotes.
    QVERIFY(bytes->contains(Cp932::encode(QStringLiteral("\"次は、東町,一丁目です。\",1,1\r\n"))));
    const AnnouncementReadResult back = AnnouncementFile::read(*bytes);
    QVERIFY(back.ok);
    QCOMPARE(back.entries, doc.entries());
  }

  void undoAndRedo() {
    AnnouncementDocument doc = documentOf(sample(QStringLiteral("3tp.csv")));
    const QList<AnnouncementEntry> start = doc.entries();
    QVERIFY(!doc.canUndo());
    QVERIFY(doc.remove(0));
    QVERIFY(doc.move(0, 2));
    const QList<AnnouncementEntry> edited = doc.entries();
    doc.undo();
    doc.undo();
    QCOMPARE(doc.entries(), start);
    QVERIFY(doc.canRedo());
    doc.redo();
    doc.redo();
    QCOMPARE(doc.entries(), edited);
    // A new edit after an undo drops what could have been redone.
    doc.undo();
    // The undo above left the move open to redo; this replacement has to discard it, as the move
    // belonged to a list that no longer exists.
    QVERIFY(doc.replace(0, entry("新しい")));
    QVERIFY(!doc.canRedo());
    // Positions run from 0 to count() - 1, so both calls are out of range and return false.
    QVERIFY(!doc.move(0, doc.count()));
    QVERIFY(!doc.remove(-1));
  }

  void refusesWhatTheFileCannotHold_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("says");
    QTest::newRow("not in code page 932") << QStringLiteral("次は𠮷野町です") << "コードページ 932";
    QTest::newRow("Korean") << QStringLiteral("다음은") << "「다」";
    QTest::newRow("line break") << QStringLiteral("次は\n本町") << "改行";
    QTest::newRow("quote and comma") << QStringLiteral("次は\"本町\"、です,") << "\"";
  }
  void refusesWhatTheFileCannotHold() {
    QFETCH(QString, text);
    QFETCH(QString, says);
    AnnouncementDocument doc = documentOf(sample(QStringLiteral("3tp.csv")));
    // The edit itself succeeds, so a user can type freely and correct the text later.
    QVERIFY(doc.replace(2, AnnouncementEntry{text, 1, 1}));
    const auto bytes = doc.toBytes();
    QVERIFY(!bytes);
    // Errors count entries from 1 for the user, so index 2 is reported as 3.
    QCOMPARE(bytes.error().entry, 3);
    QVERIFY2(bytes.error().text().startsWith(QStringLiteral("アナウンス 3: ")),
             qPrintable(bytes.error().text()));
    QVERIFY2(bytes.error().text().contains(says), qPrintable(bytes.error().text()));
    // Nothing is lost: the entry stays as typed.
    QCOMPARE(doc.entry(2).text, text);
  }
};

QTEST_GUILESS_MAIN(tst_AnnouncementDocument)
#include "tst_AnnouncementDocument.moc"
