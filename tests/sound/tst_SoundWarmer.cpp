#include "sound/SoundWarmer.h"

#include <QTest>

using namespace soratobi;

namespace {

// Records what it is asked to prepare, and when its output is opened.
class PreparingPlayer : public SoundPlayer {
public:
  void openOutput() override { calls << QStringList{QStringLiteral("(open)")}; }
  void playSoundFile(const QString &, const QString &, SoundWait, int) override {}
  void closeSounds() override {}
  bool playSpeech(const QByteArray &, int) override { return false; }
  void stopSpeech() override {}
  bool speechPlaying() const override { return false; }
  void prepareSounds(const QStringList &paths) override { calls << paths; }

  QList<QStringList> calls;
};

} // namespace

class tst_SoundWarmer : public QObject {
  Q_OBJECT
private slots:
  void preparesOnceAfterTheDelay();
  void opensTheOutputFirst_data();
  void opensTheOutputFirst();
};

void tst_SoundWarmer::preparesOnceAfterTheDelay() {
  PreparingPlayer player;
  QStringList names{"a.mid", "", "b.wav", "a.mid"};
  SoundWarmer warmer(
      player, [&names] { return names; }, 20);
  warmer.schedule();
  QVERIFY(warmer.scheduled());
  QVERIFY(player.calls.isEmpty());
  // A second request while waiting (settings loaded, then OK at once).
  warmer.schedule();
  // The names as they are when the delay has passed.
  names << "c.wav";
  // The timer is over once it has prepared: nothing more can come.
  QTRY_VERIFY(!warmer.scheduled());
  QCOMPARE(player.calls, (QList<QStringList>{{"(open)"}, {"a.mid", "b.wav", "c.wav"}}));
}

// The output opens whatever is named: speech needs it too.
void tst_SoundWarmer::opensTheOutputFirst_data() {
  QTest::addColumn<QStringList>("names");
  QTest::addColumn<QList<QStringList>>("calls");
  QTest::newRow("sounds") << QStringList{"a.wav"} << QList<QStringList>{{"(open)"}, {"a.wav"}};
  QTest::newRow("none named") << QStringList{"", ""} << QList<QStringList>{{"(open)"}, {}};
}

void tst_SoundWarmer::opensTheOutputFirst() {
  QFETCH(QStringList, names);
  QFETCH(QList<QStringList>, calls);
  PreparingPlayer player;
  SoundWarmer warmer(player, [&names] { return names; });
  warmer.warm();
  QCOMPARE(player.calls, calls);
}

QTEST_GUILESS_MAIN(tst_SoundWarmer)
#include "tst_SoundWarmer.moc"
