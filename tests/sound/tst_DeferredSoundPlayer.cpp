#include "tests/support/SoundFixtures.h"

#include "common/EventLoopWait.h"
#include "sound/DeferredSoundPlayer.h"
#include "sound/SoundModule.h"
#include "sound/WavData.h"
#include "tests/support/InstantWait.h"
#include "tests/support/LogCapture.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLibrary>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QTest>

using namespace soratobi;

// The program's player: the sound module (built beside the program) is
// loaded at the first sound that really plays, and plays through SDL's dummy
// driver; without a module nothing plays. This test does not link the audio
// libraries, so whether they are in the process tells whether the module
// was loaded.
class tst_DeferredSoundPlayer : public QObject {
  Q_OBJECT
private slots:
  void initTestCase();
  void nothingLoadsBeforeASound();
  void bundledWavsPlay_data();
  void bundledWavsPlay();
  void speechPlays();
  void preparingASoundLoadsTheModule();
  void defaultModules();
  void moduleChecksTheAbi();
  void missingModulePlaysNothing();
  void noDeviceIsToldOnce();
  void brokenModulePlaysNothing();

private:
  QTemporaryDir dir_;
  QString module_, tone_;
  EventLoopWait wait_;
};

using namespace SoundFixtures;

namespace {

bool audioLibrariesLoaded() {
  QFile maps(QStringLiteral("/proc/self/maps"));
  if (!maps.open(QIODevice::ReadOnly))
    return false;
  const QByteArray text = maps.readAll();
  return text.contains("libSDL2") || text.contains("libfluidsynth");
}

QString bundledSound(const QString &name) {
  return qEnvironmentVariable("SORATOBI_SOURCE_DIR") + QStringLiteral("/data/sample/sounds/") +
         name;
}

} // namespace

void tst_DeferredSoundPlayer::initTestCase() {
  QVERIFY(dir_.isValid());
  module_ = QStringLiteral(SORATOBI_SOUND_MODULE_FILE);
  QVERIFY2(QFileInfo(module_).isFile(), qPrintable(module_));
  tone_ = write(dir_.path(), QStringLiteral("tone.wav"), toneWav(2000));
  QDir(dir_.path()).mkdir(QStringLiteral("folder.wav"));
  QVERIFY(!audioLibrariesLoaded());
}

void tst_DeferredSoundPlayer::nothingLoadsBeforeASound() {
  InstantWait wait;
  DeferredSoundPlayer player(wait, {module_});
  QVERIFY(!player.speechPlaying());
  player.closeSounds();
  player.stopSpeech();
  // No plain file: returns at once without the module, even synchronously.
  for (const QString &path : {QString(), dir_.filePath(QStringLiteral("missing.wav")),
                              dir_.filePath(QStringLiteral("folder.wav"))})
    player.playSoundFile(path, QStringLiteral("S1"), SoundWait::UntilEnd, 300);
  // Nor does preparing what is no sound file.
  player.prepareSounds({QString(), dir_.filePath(QStringLiteral("missing.wav")),
                        dir_.filePath(QStringLiteral("folder.wav")), module_});
  QCOMPARE(wait.calls, 0);
  QCOMPARE(player.state(), DeferredSoundPlayer::State::NotLoaded);
  QVERIFY(player.moduleFile().isEmpty());
  QVERIFY(!audioLibrariesLoaded());
}

void tst_DeferredSoundPlayer::bundledWavsPlay_data() {
  QTest::addColumn<QString>("path");
  const QDir sounds(bundledSound(QString()));
  const QStringList wavs = sounds.entryList({QStringLiteral("*.wav")}, QDir::Files, QDir::Name);
  QVERIFY(wavs.size() >= 3);
  for (const QString &name : wavs)
    QTest::newRow(qPrintable(name)) << sounds.filePath(name);
}

void tst_DeferredSoundPlayer::bundledWavsPlay() {
  QFETCH(QString, path);
  QFile f(path);
  QVERIFY(f.open(QIODevice::ReadOnly));
  const std::optional<WavData> wav = WavData::fromWav(f.readAll());
  QVERIFY(wav);
  const qint64 lengthMs = qint64(wav->seconds() * 1000);

  DeferredSoundPlayer player(wait_, {dir_.filePath(QStringLiteral("none.so")), module_});
  QElapsedTimer t;
  t.start();
  player.playSoundFile(path, QStringLiteral("S1"), SoundWait::UntilEnd, 0);
  // A synchronous sound that really plays lasts its length on the dummy
  // driver; a silent one returns at once.
  QVERIFY2(t.elapsed() >= lengthMs - 5, qPrintable(QString::number(t.elapsed())));
  QCOMPARE(player.state(), DeferredSoundPlayer::State::Loaded);
  QCOMPARE(player.moduleFile(), module_);
  QVERIFY(audioLibrariesLoaded());
}

void tst_DeferredSoundPlayer::speechPlays() {
  DeferredSoundPlayer player(wait_, {module_});
  QVERIFY(player.playSpeech(toneWav(2000), 80));
  QCOMPARE(player.state(), DeferredSoundPlayer::State::Loaded);
  player.playSoundFile(tone_, QStringLiteral("S2"), SoundWait::NoWait, 0);
  player.closeSounds();
  QVERIFY(player.speechPlaying());
  player.stopSpeech();
  QVERIFY(!player.speechPlaying());
  QVERIFY(!player.playSpeech(QByteArray("junk"), 100));
}

void tst_DeferredSoundPlayer::preparingASoundLoadsTheModule() {
  DeferredSoundPlayer player(wait_, {module_});
  player.prepareSounds({tone_});
  QCOMPARE(player.state(), DeferredSoundPlayer::State::Loaded);
  QVERIFY(!player.speechPlaying());
  const QByteArray speech = toneWav(1000);
  player.prepareSpeech(speech);
  QVERIFY(player.playSpeech(speech, 80));
  QVERIFY(player.speechPlaying());
  player.stopSpeech();
}

void tst_DeferredSoundPlayer::defaultModules() {
  // The program in the build tree finds the module beside it.
  const QStringList beside = DeferredSoundPlayer::defaultModules(QFileInfo(module_).path());
  QCOMPARE(beside.size(), 2);
  QCOMPARE(beside.first(), module_);
  // Installed, it looks in the modules folder of soratobi's library folder.
  const QStringList installed = DeferredSoundPlayer::defaultModules(QStringLiteral("/opt/x/bin"));
  QVERIFY2(installed.last().startsWith(QStringLiteral("/opt/x/")), qPrintable(installed.last()));
  QVERIFY2(installed.last().endsWith(QStringLiteral("/soratobi/modules/") +
                                     QFileInfo(module_).fileName()),
           qPrintable(installed.last()));
}

void tst_DeferredSoundPlayer::moduleChecksTheAbi() {
  QLibrary library(module_);
  QVERIFY2(library.load(), qPrintable(library.errorString()));
  const auto create = reinterpret_cast<SoundModuleFactory>(library.resolve(SoundModuleFactoryName));
  QVERIFY(create);
  QVERIFY(!create(SoundModuleAbi + 1, &wait_));
  QVERIFY(!create(SoundModuleAbi, nullptr));
  const std::unique_ptr<SoundPlayer> player(create(SoundModuleAbi, &wait_));
  QVERIFY(player);
  QVERIFY(!player->speechPlaying());
}

void tst_DeferredSoundPlayer::missingModulePlaysNothing() {
  const LogCapture log("soratobi.sound");
  {
    InstantWait wait;
    DeferredSoundPlayer player(wait, {dir_.filePath(QStringLiteral("none.so"))});
    int told = 0;
    player.setUnavailableHandler([&told] { ++told; });
    QVERIFY(!player.unavailable());
    player.playSoundFile(tone_, QStringLiteral("S1"), SoundWait::UntilEnd, 0);
    QCOMPARE(told, 1);
    QVERIFY(player.unavailable());
    QCOMPARE(wait.calls, 0);
    QCOMPARE(player.state(), DeferredSoundPlayer::State::Failed);
    QVERIFY(player.moduleFile().isEmpty());
    // As without an audio device: a synchronous sound still keeps its
    // pause; an unknown channel or kind returns at once.
    player.playSoundFile(tone_, QStringLiteral("S2"), SoundWait::UntilEnd, 300);
    QCOMPARE(wait.calls, 1);
    QCOMPARE(wait.totalMs, 300);
    player.playSoundFile(tone_, QStringLiteral("S9"), SoundWait::UntilEnd, 300);
    write(dir_.path(), QStringLiteral("tone.mp3"), toneWav(100));
    player.playSoundFile(dir_.filePath(QStringLiteral("tone.mp3")), QStringLiteral("S1"),
                         SoundWait::UntilEnd, 300);
    QCOMPARE(wait.calls, 1);
    QVERIFY(!player.playSpeech(toneWav(300), 100));
    QVERIFY(!player.speechPlaying());
    player.closeSounds();
    player.stopSpeech();
  }
  // One warning, once.
  QCOMPARE(log.warnings().size(), 1);
  const QString text = log.warnings().first();
  QVERIFY2(text.contains(u"sounds are silent") && text.contains(u"none.so"), qPrintable(text));
}

// The module's player finds no device: the program's player says so once.
void tst_DeferredSoundPlayer::noDeviceIsToldOnce() {
  const QByteArray driver = qgetenv("SDL_AUDIODRIVER");
  qputenv("SDL_AUDIODRIVER", "no-such-driver");
  {
    DeferredSoundPlayer player(wait_, {QStringLiteral(SORATOBI_SOUND_MODULE_FILE)});
    int told = 0;
    player.setUnavailableHandler([&told] { ++told; });
    player.playSoundFile(tone_, QStringLiteral("S1"), SoundWait::NoWait, 0);
    QCOMPARE(player.state(), DeferredSoundPlayer::State::Loaded);
    QVERIFY(!player.playSpeech(toneWav(300), 100));
    player.playSoundFile(tone_, QStringLiteral("S2"), SoundWait::NoWait, 0);
    QCOMPARE(told, 1);
    QVERIFY(player.unavailable());
  }
  qputenv("SDL_AUDIODRIVER", driver);
}

void tst_DeferredSoundPlayer::brokenModulePlaysNothing() {
  const QString junk = write(dir_.path(), QStringLiteral("junk.so"), QByteArray("not a library"));
  const LogCapture log("soratobi.sound");
  {
    DeferredSoundPlayer player(wait_, {junk});
    QVERIFY(!player.playSpeech(toneWav(300), 100));
    player.playSoundFile(tone_, QStringLiteral("S1"), SoundWait::NoWait, 0);
    QCOMPARE(player.state(), DeferredSoundPlayer::State::Failed);
    QVERIFY(!player.speechPlaying());
  }
  QCOMPARE(log.warnings().size(), 1);
}

QTEST_GUILESS_MAIN(tst_DeferredSoundPlayer)
#include "tst_DeferredSoundPlayer.moc"
