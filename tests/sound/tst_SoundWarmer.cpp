#include "sound/SoundWarmer.h"

#include <QTest>

using namespace soratobi;

namespace {

// Records what it is asked to prepare.
class PreparingPlayer : public SoundPlayer {
public:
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
  QCOMPARE(player.calls, (QList<QStringList>{{"a.mid", "b.wav", "c.wav"}}));
}

QTEST_GUILESS_MAIN(tst_SoundWarmer)
#include "tst_SoundWarmer.moc"
