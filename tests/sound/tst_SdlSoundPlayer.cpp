#include "SoundFixtures.h"

#include "companion/EventLoopWait.h"
#include "sound/MidiRenderer.h"
#include "sound/SdlSoundPlayer.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

// Real playback through SDL's dummy driver, which consumes audio in real
// time without a device.
class tst_SdlSoundPlayer : public QObject {
  Q_OBJECT
private slots:
  void initTestCase();
  void init();
  void cleanup();
  void synchronousWaitsForTheEnd();
  void asynchronousReturnsAtOnce();
  void newSoundCutsTheChannel();
  void channelsOverlap();
  void names_data();
  void names();
  void badFilesPlayNothing_data();
  void badFilesPlayNothing();
  void midiRendersSound();
  void midiPlaysOnAChannel();
  void closeSoundsLeavesSpeech();
  void withoutDeviceNothingPlays();
  void bundledSoundsPlay_data();
  void bundledSoundsPlay();

private:
  QTemporaryDir dir_;
  QString short_, long_;
  EventLoopWait wait_;
  std::unique_ptr<SdlSoundPlayer> player_;
};

using namespace SoundFixtures;

void tst_SdlSoundPlayer::initTestCase() {
  QVERIFY(dir_.isValid());
  short_ = write(dir_.path(), QStringLiteral("short.wav"), toneWav(300));
  long_ = write(dir_.path(), QStringLiteral("long.wav"), toneWav(8000, 440));
  write(dir_.path(), QStringLiteral("chime.wav"), toneWav(400));
  write(dir_.path(), QStringLiteral("CHIME2.WAV"), toneWav(400));
  write(dir_.path(), QStringLiteral("song.mid"), oneNoteMidi());
  for (const char *name : {"song.midi", "sound.mp3", "chime.wav "})
    write(dir_.path(), QString::fromLatin1(name), toneWav(400));
  QDir(dir_.path()).mkdir(QStringLiteral("folder.wav"));
}

void tst_SdlSoundPlayer::init() {
  player_ = std::make_unique<SdlSoundPlayer>(wait_);
  // Open the device up front so timings below do not include it.
  player_->PlaySoundFile(short_, QStringLiteral("S4"), 0, 0);
  QVERIFY(player_->deviceOpen());
  player_->CloseSounds();
}

void tst_SdlSoundPlayer::cleanup() { player_.reset(); }

void tst_SdlSoundPlayer::synchronousWaitsForTheEnd() {
  QElapsedTimer t;
  t.start();
  player_->PlaySoundFile(short_, QStringLiteral("S2"), -1, 0);
  QVERIFY2(t.elapsed() >= 290, qPrintable(QString::number(t.elapsed())));
  QVERIFY(!player_->isPlaying(QStringLiteral("S2")));
  // A finished sound keeps its channel until the next sound or the end.
  QVERIFY(player_->isLoaded(QStringLiteral("S2")));

  t.restart();
  player_->PlaySoundFile(short_, QStringLiteral("S2"), 1, 200);
  QVERIFY2(t.elapsed() >= 490, qPrintable(QString::number(t.elapsed())));
}

void tst_SdlSoundPlayer::asynchronousReturnsAtOnce() {
  QElapsedTimer t;
  t.start();
  player_->PlaySoundFile(long_, QStringLiteral("S2"), 0, 0);
  QVERIFY2(t.elapsed() < 250, qPrintable(QString::number(t.elapsed())));
  QVERIFY(player_->isPlaying(QStringLiteral("S2")));
  QCOMPARE(player_->lengthMs(QStringLiteral("S2")), 8000);
}

void tst_SdlSoundPlayer::newSoundCutsTheChannel() {
  player_->PlaySoundFile(long_, QStringLiteral("S2"), 0, 0);
  player_->PlaySoundFile(short_, QStringLiteral("S2"), 0, 0);
  QCOMPARE(player_->lengthMs(QStringLiteral("S2")), 300);
  // The long sound would still be playing had it not been cut.
  QTest::qWait(600);
  QVERIFY(!player_->isPlaying(QStringLiteral("S2")));
}

void tst_SdlSoundPlayer::channelsOverlap() {
  player_->PlaySoundFile(long_, QStringLiteral("S2"), 0, 0);
  player_->PlaySoundFile(long_, QStringLiteral("S3"), 0, 0);
  QTest::qWait(100);
  QVERIFY(player_->isPlaying(QStringLiteral("S2")));
  QVERIFY(player_->isPlaying(QStringLiteral("S3")));
  player_->PlaySoundFile(short_, QStringLiteral("S1"), 0, 0);
  QVERIFY(player_->isPlaying(QStringLiteral("S2")));
}

void tst_SdlSoundPlayer::names_data() {
  QTest::addColumn<QString>("name");
  QTest::addColumn<bool>("oldGoesOn");
  QTest::addColumn<qint64>("newLengthMs");
  QTest::newRow("empty path") << QString() << true << qint64(-1);
  QTest::newRow("missing file") << QStringLiteral("missing.wav") << true << qint64(-1);
  QTest::newRow("a folder") << QStringLiteral("folder.wav") << true << qint64(-1);
  QTest::newRow("lower-case wav") << QStringLiteral("chime.wav") << false << qint64(400);
  QTest::newRow("upper-case WAV") << QStringLiteral("CHIME2.WAV") << false << qint64(400);
  QTest::newRow("midi") << QStringLiteral("song.mid") << false << qint64(0);
  QTest::newRow(".midi stops and plays nothing")
      << QStringLiteral("song.midi") << false << qint64(-1);
  QTest::newRow(".mp3 stops and plays nothing")
      << QStringLiteral("sound.mp3") << false << qint64(-1);
  QTest::newRow("trailing blank stops and plays nothing")
      << QStringLiteral("chime.wav ") << false << qint64(-1);
}

void tst_SdlSoundPlayer::names() {
  QFETCH(QString, name);
  QFETCH(bool, oldGoesOn);
  QFETCH(qint64, newLengthMs);
  const QString path = name.isEmpty() ? name : dir_.filePath(name);
  player_->PlaySoundFile(long_, QStringLiteral("S2"), 0, 0);
  player_->PlaySoundFile(path, QStringLiteral("S2"), 0, 0);
  const qint64 length = player_->lengthMs(QStringLiteral("S2"));
  if (oldGoesOn) {
    QCOMPARE(length, 8000);
    QVERIFY(player_->isPlaying(QStringLiteral("S2")));
  } else if (newLengthMs < 0) {
    QVERIFY(!player_->isLoaded(QStringLiteral("S2")));
  } else {
    QVERIFY(player_->isPlaying(QStringLiteral("S2")));
    if (newLengthMs > 0)
      QCOMPARE(length, newLengthMs);
    else
      QVERIFY(length > 100 && length < 8000);
  }
}

void tst_SdlSoundPlayer::badFilesPlayNothing_data() {
  QTest::addColumn<QString>("name");
  QTest::addColumn<QByteArray>("bytes");
  const QByteArray wav = toneWav(500);
  const QByteArray midi = oneNoteMidi();
  QTest::newRow("empty wav") << "empty.wav" << QByteArray();
  QTest::newRow("text as wav") << "text.wav" << QByteArray("not a sound at all");
  QTest::newRow("header only") << "header.wav" << wav.left(20);
  QTest::newRow("truncated wav") << "cut.wav" << wav.left(wav.size() / 2);
  QTest::newRow("wav header of a midi") << "fake.mid" << wav;
  QTest::newRow("truncated midi") << "cut.mid" << midi.left(20);
  QTest::newRow("midi header only") << "header.mid" << midi.left(14);
  QTest::newRow("garbage midi") << "garbage.mid" << QByteArray("MThd\xff\xff\xff\xff garbage", 17);
}

void tst_SdlSoundPlayer::badFilesPlayNothing() {
  QFETCH(QString, name);
  QFETCH(QByteArray, bytes);
  const QString path = write(dir_.path(), name, bytes);
  QElapsedTimer t;
  t.start();
  player_->PlaySoundFile(path, QStringLiteral("S3"), -1, 0);
  QVERIFY(t.elapsed() < 1000);
  QVERIFY(!player_->isPlaying(QStringLiteral("S3")));
}

void tst_SdlSoundPlayer::midiRendersSound() {
  MidiRenderer midi;
  const WavData pcm = midi.render(oneNoteMidi());
  QCOMPARE(pcm.channels, 2);
  // A quarter second note and its release, not the 180 s limit.
  QVERIFY2(pcm.seconds() > 0.25 && pcm.seconds() < 5.0, qPrintable(QString::number(pcm.seconds())));
  QVERIFY(pcm.audibleSeconds() > 0.2);
  // Brought to the level of a WAV chime.
  int peak = 0;
  for (int16_t s : pcm.samples)
    peak = std::max(peak, std::abs(int(s)));
  QVERIFY2(peak > 16000, qPrintable(QString::number(peak)));

  // The bundled chime rings on tubular bells, whose voices last for many
  // seconds far below hearing: rendering ends when the tail is inaudible.
  QFile chime(qEnvironmentVariable("SORATOBI_SOURCE_DIR") +
              QStringLiteral("/data/sample/sounds/chime.mid"));
  QVERIFY(chime.open(QIODevice::ReadOnly));
  const WavData bells = midi.render(chime.readAll());
  QVERIFY(bells.audibleSeconds() > 1.0);
  QVERIFY2(bells.seconds() < 6.0, qPrintable(QString::number(bells.seconds())));

  QVERIFY(midi.render(QByteArray("MThd")).samples.isEmpty());
  MidiRenderer noFont({dir_.filePath(QStringLiteral("none.sf2"))});
  QVERIFY(noFont.render(oneNoteMidi()).samples.isEmpty());
}

void tst_SdlSoundPlayer::midiPlaysOnAChannel() {
  const QString mid = dir_.filePath(QStringLiteral("song.mid"));
  player_->PlaySoundFile(long_, QStringLiteral("S2"), 0, 0);
  QElapsedTimer t;
  t.start();
  player_->PlaySoundFile(mid, QStringLiteral("S3"), -1, 0);
  QVERIFY(t.elapsed() >= player_->lengthMs(QStringLiteral("S3")) - 10);
  QVERIFY(player_->isPlaying(QStringLiteral("S2")));
}

void tst_SdlSoundPlayer::closeSoundsLeavesSpeech() {
  for (const char *c : {"S1", "S2", "S3", "S4"})
    player_->PlaySoundFile(long_, QString::fromLatin1(c), 0, 0);
  QVERIFY(player_->playSpeech(toneWav(2000), 100));
  player_->CloseSounds();
  for (const char *c : {"S1", "S2", "S3", "S4"})
    QVERIFY(!player_->isLoaded(QString::fromLatin1(c)));
  QVERIFY(player_->speechPlaying());
  player_->stopSpeech();
  QVERIFY(!player_->speechPlaying());
  QVERIFY(!player_->playSpeech(QByteArray("junk"), 100));
}

void tst_SdlSoundPlayer::withoutDeviceNothingPlays() {
  player_.reset();
  const QByteArray driver = qgetenv("SDL_AUDIODRIVER");
  qputenv("SDL_AUDIODRIVER", "no-such-driver");
  {
    SdlSoundPlayer player(wait_);
    QElapsedTimer t;
    t.start();
    player.PlaySoundFile(long_, QStringLiteral("S2"), -1, 0);
    QVERIFY(t.elapsed() < 1000);
    QVERIFY(!player.deviceOpen());
    QVERIFY(!player.isPlaying(QStringLiteral("S2")));
    QVERIFY(!player.playSpeech(toneWav(300), 100));
    player.CloseSounds();
  }
  qputenv("SDL_AUDIODRIVER", driver);
}

void tst_SdlSoundPlayer::bundledSoundsPlay_data() {
  QTest::addColumn<QString>("name");
  for (const char *name :
       {"chime1.wav", "chime2.wav", "chime3.wav", "step.wav", "click.wav", "chime.mid"})
    QTest::newRow(name) << QString::fromLatin1(name);
}

void tst_SdlSoundPlayer::bundledSoundsPlay() {
  QFETCH(QString, name);
  const QString path =
      qEnvironmentVariable("SORATOBI_SOURCE_DIR") + QStringLiteral("/data/sample/sounds/") + name;
  QVERIFY(QFileInfo(path).isFile());
  player_->PlaySoundFile(path, QStringLiteral("S1"), 0, 0);
  // Decoded onto the channel (the click may be over already).
  QVERIFY(player_->isLoaded(QStringLiteral("S1")));
  // Short enough for a synchronous step or chime.
  QVERIFY(player_->lengthMs(QStringLiteral("S1")) >= 30);
  QVERIFY(player_->lengthMs(QStringLiteral("S1")) < 6000);
}

QTEST_GUILESS_MAIN(tst_SdlSoundPlayer)
#include "tst_SdlSoundPlayer.moc"
