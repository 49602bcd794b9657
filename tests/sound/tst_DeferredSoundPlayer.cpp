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
#include <QThread>
#include <QTimer>

#include <sys/stat.h>

#include <atomic>
#include <chrono>
#include <thread>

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
  void outputOpensInTheBackground();
  void soundsWaitForTheBackgroundLoad();
  void backgroundFailureIsToldOnce_data();
  void backgroundFailureIsToldOnce();
  void goesWhileItLoads();

private:
  // Holds the generated sounds and the fake module; the real module stays in the build tree.
  QTemporaryDir dir_;
  QString module_, tone_;
  // Waits in real time, for the tests whose sounds last; tests that count waits use an InstantWait
  // instead.
  EventLoopWait wait_;
};

using namespace SoundFixtures;

namespace {

// Linux lists the files mapped into the process here, so a library brought in by the module shows
// by its name. Where the list can't be opened the answer is false, which makes bundledWavsPlay
// fail rather than pass unnoticed.
bool audioLibrariesLoaded() {
  QFile maps(QStringLiteral("/proc/self/maps"));
  if (!maps.open(QIODevice::ReadOnly))
    return false;
  const QByteArray text = maps.readAll();
  return text.contains("libSDL2") || text.contains("libfluidsynth");
}

// Sets an environment variable while it lives.
class ScopedEnv {
public:
  ScopedEnv(const char *name, const QByteArray &value)
      : name_(name), had_(qEnvironmentVariableIsSet(name)), old_(qgetenv(name)) {
    qputenv(name, value);
  }
  ~ScopedEnv() {
    if (had_)
      qputenv(name_, old_);
    else
      qunsetenv(name_);
  }
  ScopedEnv(const ScopedEnv &) = delete;
  ScopedEnv &operator=(const ScopedEnv &) = delete;

private:
  const char *name_;
  bool had_;
  QByteArray old_;
};

// An empty name gives the folder itself, which is how the data function lists it.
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
  // A folder with a sound's ending, to show that the name alone does not make a path playable.
  QDir(dir_.path()).mkdir(QStringLiteral("folder.wav"));
  // The baseline for the later checks: had the test program itself mapped these libraries, finding
  // them afterwards would prove nothing.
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
  // An unset source folder or an empty listing would otherwise leave the test without rows.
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
  // A real sound file is enough to load the module, though nothing starts to play.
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
  // Two candidates: the one beside the program comes first, so a build tree prefers its own module
  // to an installed one.
  QCOMPARE(beside.size(), 2);
  QCOMPARE(beside.first(), module_);
  // Installed, it looks in the modules folder of soratobi's library folder.
  const QStringList installed = DeferredSoundPlayer::defaultModules(QStringLiteral("/opt/x/bin"));
  // The start and the end of the path are checked, leaving open which library folder lies between
  // them.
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
  // The factory refuses another ABI number, and a null wait, by returning null instead of a
  // player.
  QVERIFY(!create(SoundModuleAbi + 1, &wait_));
  QVERIFY(!create(SoundModuleAbi, nullptr));
  // The caller owns the player. Declared after the library, it is destroyed before it.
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

// SDL's disk driver writes into a FIFO, whose opening waits for a reader:
// a device that takes its time to open. The program's thread goes on
// meanwhile (a timer fires) and the device opens once it can.
void tst_DeferredSoundPlayer::outputOpensInTheBackground() {
  const QString fifo = dir_.filePath(QStringLiteral("output.fifo"));
  QVERIFY(::mkfifo(QFile::encodeName(fifo).constData(), 0600) == 0);
  const ScopedEnv driver("SDL_AUDIODRIVER", "disk");
  const ScopedEnv file("SDL_DISKAUDIOFILE", QFile::encodeName(fifo));
  std::atomic<bool> returned{false};
  std::atomic<qint64> mixed{0};
  // Reads what the device writes, once openOutput has returned (or, should
  // it not return, after a while, so that the test fails instead of
  // hanging).
  std::thread reader([&] {
    for (int i = 0; i < 1000 && !returned.load(); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    QFile in(fifo);
    if (!in.open(QIODevice::ReadOnly))
      return;
    char buffer[4096];
    for (qint64 n; (n = in.read(buffer, sizeof buffer)) > 0;)
      mixed += n;
  });
  {
    DeferredSoundPlayer player(wait_, {module_});
    int told = 0;
    player.setUnavailableHandler([&told] { ++told; });
    player.openOutput();
    returned = true;
    QCOMPARE(player.state(), DeferredSoundPlayer::State::Loading);
    QVERIFY(player.moduleFile().isEmpty());
    QVERIFY(!player.unavailable());
    // Asked again while it loads: nothing more.
    player.openOutput();
    // The event loop runs while the device cannot open yet.
    bool fired = false;
    QTimer::singleShot(0, [&fired] { fired = true; });
    QTRY_VERIFY(fired);
    QTRY_COMPARE(player.state(), DeferredSoundPlayer::State::Loaded);
    QCOMPARE(player.moduleFile(), module_);
    QVERIFY(!player.unavailable());
    QCOMPARE(told, 0);
    // The device mixes into the FIFO.
    QTRY_VERIFY(mixed.load() > 0);
    QVERIFY(player.playSpeech(toneWav(300), 80));
    QVERIFY(player.speechPlaying());
  }
  // The device closed with the player: the reader reaches the end.
  reader.join();
}

// A sound played, speech given or sounds prepared while the module loads:
// each is done with the player the load made.
void tst_DeferredSoundPlayer::soundsWaitForTheBackgroundLoad() {
  {
    DeferredSoundPlayer player(wait_, {module_});
    player.openOutput();
    QVERIFY(player.playSpeech(toneWav(2000), 80));
    QCOMPARE(player.state(), DeferredSoundPlayer::State::Loaded);
    QVERIFY(player.speechPlaying());
    player.stopSpeech();
  }
  {
    DeferredSoundPlayer player(wait_, {module_});
    player.openOutput();
    player.prepareSounds({tone_});
    player.playSoundFile(tone_, QStringLiteral("S1"), SoundWait::NoWait, 0);
    QCOMPARE(player.state(), DeferredSoundPlayer::State::Loaded);
    QVERIFY(!player.unavailable());
  }
  {
    // Prepared once the load is taken from the event loop.
    DeferredSoundPlayer player(wait_, {module_});
    player.openOutput();
    player.prepareSounds({tone_});
    QCOMPARE(player.state(), DeferredSoundPlayer::State::Loading);
    QTRY_COMPARE(player.state(), DeferredSoundPlayer::State::Loaded);
    // Loaded: openOutput goes to the module's player, at once.
    player.openOutput();
    const QByteArray speech = toneWav(1000);
    player.prepareSpeech(speech);
    QVERIFY(player.playSpeech(speech, 80));
  }
}

void tst_DeferredSoundPlayer::backgroundFailureIsToldOnce_data() {
  QTest::addColumn<bool>("module");
  QTest::addColumn<bool>("byPlay");
  QTest::addColumn<DeferredSoundPlayer::State>("state");
  QTest::addColumn<int>("warnings");
  // Taken from the event loop, or by the next sound before it got there.
  QTest::newRow("no module, event loop")
      << false << false << DeferredSoundPlayer::State::Failed << 1;
  QTest::newRow("no module, next sound")
      << false << true << DeferredSoundPlayer::State::Failed << 1;
  QTest::newRow("no device, event loop")
      << true << false << DeferredSoundPlayer::State::Loaded << 0;
  QTest::newRow("no device, next sound") << true << true << DeferredSoundPlayer::State::Loaded << 0;
}

// Told on the program's thread, once, whoever takes the load.
void tst_DeferredSoundPlayer::backgroundFailureIsToldOnce() {
  QFETCH(bool, module);
  QFETCH(bool, byPlay);
  QFETCH(DeferredSoundPlayer::State, state);
  QFETCH(int, warnings);
  const ScopedEnv driver("SDL_AUDIODRIVER", "no-such-driver");
  const LogCapture log("soratobi.sound");
  {
    DeferredSoundPlayer player(wait_,
                               {module ? module_ : dir_.filePath(QStringLiteral("none.so"))});
    int told = 0;
    bool onProgramThread = true;
    player.setUnavailableHandler([&] {
      ++told;
      onProgramThread = onProgramThread && QThread::currentThread() == thread();
    });
    player.openOutput();
    if (byPlay)
      player.playSoundFile(tone_, QStringLiteral("S1"), SoundWait::NoWait, 0);
    QTRY_COMPARE(player.state(), state);
    QCOMPARE(told, 1);
    QVERIFY(onProgramThread);
    QVERIFY(player.unavailable());
    QVERIFY(!player.playSpeech(toneWav(300), 100));
    player.playSoundFile(tone_, QStringLiteral("S2"), SoundWait::NoWait, 0);
    player.openOutput();
    QCOMPARE(told, 1);
  }
  QCOMPARE(log.warnings().size(), warnings);
}

// The player goes before its load is over: it waits for it, and nothing
// reaches it afterwards.
void tst_DeferredSoundPlayer::goesWhileItLoads() {
  int told = 0;
  {
    const ScopedEnv driver("SDL_AUDIODRIVER", "no-such-driver");
    DeferredSoundPlayer player(wait_, {module_});
    player.setUnavailableHandler([&told] { ++told; });
    player.openOutput();
  }
  bool fired = false;
  QTimer::singleShot(0, [&fired] { fired = true; });
  QTRY_VERIFY(fired);
  QCOMPARE(told, 0);
}

QTEST_GUILESS_MAIN(tst_DeferredSoundPlayer)
#include "tst_DeferredSoundPlayer.moc"
