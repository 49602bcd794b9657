/*
 * Checks a folder of stored speech sounds: a sound comes back for the identity it was stored under
 * and not for another speed or text, and the least recently used one makes room when the byte
 * limit is passed. Age is judged by the file's modification time, which age() sets by hand between
 * stores. Each case works in its own temporary folder, so nothing stored carries over.
 */
#include "sound/SpeechDiskCache.h"

#include <QDateTime>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace soratobi;

class tst_SpeechDiskCache : public QObject {
  Q_OBJECT
private slots:
  void keptByIdentity_data();
  void keptByIdentity();
  void oldestGoFirst_data();
  void oldestGoFirst();
};

// Marks the file of identity as used at minutes past a fixed time.
static void age(const SpeechDiskCache &cache, const QString &identity, int minutes) {
  // ReadWrite does not truncate, so the stored bytes stay and just the time changes. setFileTime
  // needs the file open.
  QFile f(cache.fileOf(identity));
  QVERIFY(f.open(QIODevice::ReadWrite));
  QVERIFY(f.setFileTime(QDateTime(QDate(2026, 1, 1), QTime(0, minutes)),
                        QFileDevice::FileModificationTime));
}

void tst_SpeechDiskCache::keptByIdentity_data() {
  QTest::addColumn<QString>("stored");
  QTest::addColumn<QString>("asked");
  QTest::addColumn<bool>("found");
  QTest::newRow("the same text and voice") << "text\nspeed 1.00"
                                           << "text\nspeed 1.00" << true;
  QTest::newRow("another speed") << "text\nspeed 1.00"
                                 << "text\nspeed 1.50" << false;
  QTest::newRow("another text") << "次は、市役所前です。"
                                << "次は、終点です。" << false;
}

void tst_SpeechDiskCache::keptByIdentity() {
  QFETCH(QString, stored);
  QFETCH(QString, asked);
  QFETCH(bool, found);
  QTemporaryDir dir;
  // The folder is made at the first store.
  SpeechDiskCache cache(dir.filePath(QStringLiteral("a/b")));
  // Nothing has made a/b yet, so a lookup in a folder that does not exist has to be a plain miss.
  QVERIFY(!cache.find(asked));
  QVERIFY(cache.store(stored, QByteArray("RIFF sound")));
  QCOMPARE(cache.find(asked).has_value(), found);
  QCOMPARE(cache.contains(asked), found);
  if (found)
    QCOMPARE(*cache.find(asked), QByteArray("RIFF sound"));
  // A second engine over the same folder, as at the next start.
  QCOMPARE(SpeechDiskCache(cache.folder()).find(asked).has_value(), found);
}

void tst_SpeechDiskCache::oldestGoFirst_data() {
  QTest::addColumn<QString>("used");
  QTest::addColumn<QStringList>("left");
  // Three sounds of 10 bytes in a cache of 25: a third goes.
  QTest::newRow("nothing used since") << "" << QStringList{"b", "c"};
  QTest::newRow("the oldest read again") << "a" << QStringList{"a", "c"};
}

void tst_SpeechDiskCache::oldestGoFirst() {
  QFETCH(QString, used);
  QFETCH(QStringList, left);
  QTemporaryDir dir;
  SpeechDiskCache cache(dir.path(), 25);
  QVERIFY(cache.store(QStringLiteral("a"), QByteArray(10, 'a')));
  QVERIFY(cache.store(QStringLiteral("b"), QByteArray(10, 'b')));
  // Two stores in a row could get the same file time, which would leave the order open.
  age(cache, QStringLiteral("a"), 1);
  age(cache, QStringLiteral("b"), 2);
  // A hit has to renew the time of a; then b, at minute 2, is the oldest and goes when c brings
  // the total to 30.
  if (!used.isEmpty())
    QVERIFY(cache.find(used));
  QVERIFY(cache.store(QStringLiteral("c"), QByteArray(10, 'c')));
  QStringList kept;
  for (const char *id : {"a", "b", "c"})
    if (cache.contains(QString::fromLatin1(id)))
      kept << QString::fromLatin1(id);
  QCOMPARE(kept, left);
  QCOMPARE(cache.usedBytes(), qint64(20));
  // A sound bigger than the whole cache is not kept.
  QVERIFY(!cache.store(QStringLiteral("d"), QByteArray(30, 'd')));
}

QTEST_GUILESS_MAIN(tst_SpeechDiskCache)
#include "tst_SpeechDiskCache.moc"
