#include "tests/support/ManualClock.h"
#include "tests/support/SoundFixtures.h"

#include "common/UiWait.h"
#include "sound/MidiRenderer.h"
#include "sound/OfflineSoundPlayer.h"
#include "sound/OfflineSpeechEngine.h"
#include "sound/ReadingDictionary.h"

#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

using namespace soratobi;
using namespace SoundFixtures;

namespace {

// A virtual wait: the clock moves a millisecond at a time until the wait's
// time is up or until() holds; during runs after each step (what the trip
// would do meanwhile).
class SteppingWait : public UiWait {
public:
  explicit SteppingWait(ManualClock &clock) : clock_(clock) {}
  void wait(int ms, const std::function<bool()> &until = {}) override {
    // The condition is asked before each step, so a wait whose condition already holds moves the
    // clock not at all, and neither does one of zero or negative length. One that comes true
    // during step 40 ends the wait at 40 ms.
    for (int passed = 0; passed < ms; ++passed) {
      if (until && until())
        return;
      clock_.advance(1);
      // Called after the clock has moved, so a sound started from here is placed at nowMs.
      if (during)
        during(clock_.elapsedMs());
    }
  }
  // Empty unless a test sets it. It may call the player again while the player is still inside its
  // own wait.
  std::function<void(qint64 nowMs)> during;

private:
  // Not owned: the fixture's clock, which the player reads as well.
  ManualClock &clock_;
};

// ms of a constant level, in the device's own format so the samples are
// played as they stand: left at left, right at -left.
QByteArray levelWav(int ms, int16_t left) {
  WavData w;
  w.sampleRate = OfflineSoundPlayer::SampleRate;
  w.channels = 2;
  // 100 ms make 4800 frames, that is 9600 samples, left and right in turn. The opposite signs show
  // swapped channels and test rounding on both sides of zero.
  for (int f = 0; f < ms * OfflineSoundPlayer::FramesPerMs; ++f)
    w.samples << left << int16_t(-left);
  return w.toWav();
}

// A tone of ms at rate with channels, for the conversions.
QByteArray toneAt(int ms, int rate, int channels) {
  WavData w;
  w.sampleRate = rate;
  w.channels = channels;
  // Whole frames, rounded down: 333 ms at 11025 Hz give 3671. The second channel sounds at 660 Hz
  // against the first one's 440, so mixing them up would change the samples.
  for (int f = 0; f < rate * ms / 1000; ++f)
    for (int c = 0; c < channels; ++c)
      w.samples << int16_t(9000 * std::sin(2 * M_PI * (440 + 220 * c) * f / rate));
  return w.toWav();
}

} // namespace

class tst_OfflineSoundPlayer : public QObject {
  Q_OBJECT
private slots:
  void initTestCase();
  void init();
  void timeline_data();
  void timeline();
  void mixedLevels_data();
  void mixedLevels();
  void mixHasTheAskedLength();
  void synchronousWaits_data();
  void synchronousWaits();
  void waitEndsWhenTheChannelIsTaken();
  void speechPlayingAndLastEndByVirtualTime();
  void wavConvertedAsTheMixerLoadsIt_data();
  void wavConvertedAsTheMixerLoadsIt();
  void midiRendered();
  void windowsAreTheTrack_data();
  void windowsAreTheTrack();
  void releasedBeforeTheirEnd();
  void stopEndsAMidiRendering();
  void decodedOncePerFile();
  void engineSpeaksAtTheVirtualMoment();
  void engineFailureIsReported();
  void engineSaysNamesAsTheReadingsHaveThem_data();
  void engineSaysNamesAsTheReadingsHaveThem();

private:
  // The fixture file name, ".wav" when it has no ending.
  QString fixture(const QString &name) const {
    return dir_.filePath(name.contains(QLatin1Char('.')) ? name : name + QStringLiteral(".wav"));
  }
  // Runs a script of "ms what [file]" steps separated by ";": "S1".."S4"
  // (or any alias) play the file, "speech" plays it as speech (at the
  // volume after it, 100 % when none), "close" closes the sounds, "stop"
  // stops the speech.
  void run(OfflineSoundPlayer &player, const QString &script);
  // "channel name startFrame frames" for each placed sound, ";"-separated.
  static QString describe(const OfflineSoundPlayer &player);

  QTemporaryDir dir_;
  ManualClock clock_;
  std::unique_ptr<SteppingWait> wait_;
  // Built on the wait and the clock above; as the last member it is destroyed before them.
  std::unique_ptr<OfflineSoundPlayer> player_;
};

void tst_OfflineSoundPlayer::initTestCase() {
  QVERIFY(dir_.isValid());
  const QDir d(dir_.path());
  // The levels are chosen to be told apart in a mix: 1000 and 2000 add up to 3000, two of 30000 go
  // over the 16-bit range, and the quiet file is the loud one with its sign turned.
  write(d, QStringLiteral("dc.wav"), levelWav(100, 1000));
  write(d, QStringLiteral("dc2.wav"), levelWav(200, 2000));
  write(d, QStringLiteral("loud.wav"), levelWav(100, 30000));
  write(d, QStringLiteral("quiet.wav"), levelWav(100, -30000));
  // The length is given because the text holds zero bytes, at which a plain string would end. The
  // file has the start of a wave and nothing to decode.
  write(d, QStringLiteral("broken.wav"), QByteArray("RIFF\x10\0\0\0WAVEjunk", 16));
  // Real wave data under another ending, so refusing it can't come from the content.
  write(d, QStringLiteral("sound.mp3"), levelWav(100, 1000));
  write(d, QStringLiteral("chime.mid"), oneNoteMidi());
}

void tst_OfflineSoundPlayer::init() {
  // Assigned in place, so the clock remains the same object that the wait and the player refer to.
  clock_ = ManualClock();
  wait_ = std::make_unique<SteppingWait>(clock_);
  player_ = std::make_unique<OfflineSoundPlayer>(*wait_, clock_);
}

void tst_OfflineSoundPlayer::run(OfflineSoundPlayer &player, const QString &script) {
  for (const QString &step : script.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
    const QStringList w = step.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    clock_.advance(w[0].toLongLong() - clock_.elapsedMs());
    const QString file = w.size() > 2 ? fixture(w[2]) : QString();
    if (w[1] == QLatin1String("close"))
      player.closeSounds();
    else if (w[1] == QLatin1String("stop"))
      player.stopSpeech();
    else if (w[1] == QLatin1String("speech")) {
      QFile f(file);
      QVERIFY(f.open(QIODevice::ReadOnly));
      QVERIFY(player.playSpeech(f.readAll(), w.size() > 3 ? w[3].toInt() : 100));
    } else
      player.playSoundFile(file, w[1], SoundWait::NoWait, 0);
  }
}

// Channels count from zero, so S1 to S4 show as 0 to 3 and speech as 4. The frames are those left
// after a cut, not the length of the file.
QString tst_OfflineSoundPlayer::describe(const OfflineSoundPlayer &player) {
  QStringList out;
  for (const OfflineSoundPlayer::Placed &p : player.placedSounds())
    out << QStringLiteral("%1 %2 %3 %4")
               .arg(p.channel)
               .arg(QFileInfo(p.source).completeBaseName())
               .arg(p.startFrame)
               .arg(p.frames);
  return out.join(QStringLiteral("; "));
}

// Onsets at the sample of their moment (48 a millisecond), and the live
// player's channel rules: dc lasts 4800 frames, dc2 9600.
void tst_OfflineSoundPlayer::timeline_data() {
  QTest::addColumn<QString>("script");
  QTest::addColumn<QString>("placed");
  // 250 ms * 48 = frame 12000.
  QTest::newRow("onsets at their moments") << "0 S1 dc; 250 S2 dc2"
                                           << "0 dc 0 4800; 1 dc2 12000 9600";
  // The second play at 50 ms leaves 50 * 48 = 2400 of the first sound's 9600 frames, and starts at
  // that same frame.
  QTest::newRow("a play cuts the channel's sound") << "0 S1 dc2; 50 S1 dc"
                                                   << "0 dc2 0 2400; 0 dc 2400 4800";
  QTest::newRow("other channels play on") << "0 S1 dc2; 50 S2 dc; 60 S4 dc"
                                          << "0 dc2 0 9600; 1 dc 2400 4800; 3 dc 2880 4800";
  // This row and the next two differ in what happens to the sound already playing: a path without
  // a file leaves it alone, but an existing file takes the channel even when nothing can be played
  // from it.
  QTest::newRow("a missing file keeps the channel") << "0 S1 dc2; 50 S1 missing.wav"
                                                    << "0 dc2 0 9600";
  QTest::newRow("another kind cuts and plays nothing") << "0 S1 dc2; 50 S1 sound.mp3"
                                                       << "0 dc2 0 2400";
  QTest::newRow("an undecodable file cuts and plays nothing") << "0 S1 dc2; 50 S1 broken.wav"
                                                              << "0 dc2 0 2400";
  // "speech2" is not the script's own word "speech", so it reaches the player as an alias like S5.
  QTest::newRow("an unknown alias plays nothing") << "0 S5 dc; 0 speech2 dc"
                                                  << "";
  QTest::newRow("aliases in any case") << "0 s3 dc"
                                       << "2 dc 0 4800";
  // The first sound ended at frame 4800, long before the second starts at 24000, and keeps its
  // full length.
  QTest::newRow("a cut after the end changes nothing") << "0 S1 dc; 500 S1 dc"
                                                       << "0 dc 0 4800; 0 dc 24000 4800";
  QTest::newRow("closing cuts the four channels, not speech")
      << "0 S1 dc2; 0 S3 dc2; 0 speech dc2; 100 close"
      << "0 dc2 0 4800; 2 dc2 0 4800; 4 speech 0 9600";
  // The second speech starts at frame 2400 and is stopped at 60 ms, frame 2880, which leaves 480
  // frames.
  QTest::newRow("speech cuts speech, stop cuts it") << "0 speech dc2; 50 speech dc; 60 stop"
                                                    << "4 speech 0 2400; 4 speech 2400 480";
  QTest::newRow("speech and a chime together") << "10 S3 dc; 10 speech dc2"
                                               << "2 dc 480 4800; 4 speech 480 9600";
}

void tst_OfflineSoundPlayer::timeline() {
  QFETCH(QString, script);
  QFETCH(QString, placed);
  run(*player_, script);
  QCOMPARE(describe(*player_), placed);
}

// The left sample at frame of the track: channel volumes, SDL's truncation
// towards zero and clipping after each channel in the mixer's order.
void tst_OfflineSoundPlayer::mixedLevels_data() {
  QTest::addColumn<QString>("script");
  QTest::addColumn<int>("frame");
  QTest::addColumn<int>("left");
  QTest::addColumn<int>("right");
  // The onset at 10 ms is frame 480, so 479 is the last silent one.
  QTest::newRow("before the onset") << "10 S1 dc" << 479 << 0 << 0;
  QTest::newRow("from the onset on") << "10 S1 dc" << 480 << 1000 << -1000;
  // 480 + 4800 = 5280 is the first frame after the sound, so 5279 still carries it.
  QTest::newRow("last frame of the sound") << "10 S1 dc" << 5279 << 1000 << -1000;
  QTest::newRow("after its end") << "10 S1 dc" << 5280 << 0 << 0;
  QTest::newRow("where it was cut") << "0 S1 dc; 50 S1 sound.mp3" << 2400 << 0 << 0;
  QTest::newRow("two channels add") << "0 S1 dc; 0 S2 dc2" << 100 << 3000 << -3000;
  // 50 % is 64 of 128, which halves 1000 to 500.
  QTest::newRow("speech at half volume") << "0 speech dc 50" << 100 << 500 << -500;
  // 33 % is 42 of 128: 1000 * 42 / 128 = 328.1, -328.1 truncated to -328.
  QTest::newRow("volume truncates towards zero") << "0 speech dc 33" << 100 << 328 << -328;
  QTest::newRow("silent speech") << "0 speech dc 0" << 100 << 0 << 0;
  QTest::newRow("volume above 100 is full") << "0 speech dc 250" << 100 << 1000 << -1000;
  // 30000 + 30000 is over the range and stops at 32767. The right side stops at -32768, one
  // further, which is why the row with the quiet speech ends at 2767 on the left but -2768 on the
  // right.
  QTest::newRow("clipped") << "0 S1 loud; 0 S2 loud" << 100 << 32767 << -32768;
  // S1 + S2 clip at 32767 before speech takes 30000 off again.
  QTest::newRow("clipped after each channel")
      << "0 S1 loud; 0 S2 loud; 0 speech quiet" << 100 << 2767 << -2768;
}

void tst_OfflineSoundPlayer::mixedLevels() {
  QFETCH(QString, script);
  QFETCH(int, frame);
  QFETCH(int, left);
  QFETCH(int, right);
  run(*player_, script);
  // 500 ms are 24000 frames, enough for the highest frame asked for above.
  const WavData track = player_->mix(500);
  QCOMPARE(track.sampleRate, 48000);
  QCOMPARE(track.channels, 2);
  // Samples are interleaved: frame 100 has its left one at index 200 and its right one at 201.
  QCOMPARE(int(track.samples[frame * 2]), left);
  QCOMPARE(int(track.samples[frame * 2 + 1]), right);
}

// Exactly totalMs * 48 frames: a sound running over the end is cut there,
// one starting after it leaves nothing.
void tst_OfflineSoundPlayer::mixHasTheAskedLength() {
  run(*player_, QStringLiteral("0 S1 dc2; 150 S2 dc; 400 S3 dc"));
  const WavData track = player_->mix(160);
  QCOMPARE(track.frames(), qint64(160 * 48));
  // The last sample is a right one just before 160 ms, where dc2 (0 to 200 ms) and dc (150 to 250
  // ms) both sound: -2000 - 1000 = -3000. The sound at 400 ms adds nothing.
  QCOMPARE(int(track.samples.last()), -3000);
  QCOMPARE(player_->mix(0).frames(), qint64(0));
}

void tst_OfflineSoundPlayer::synchronousWaits_data() {
  QTest::addColumn<QString>("file");
  QTest::addColumn<int>("synchronous");
  QTest::addColumn<int>("pauseMs");
  QTest::addColumn<qint64>("waitedMs");
  // -1 counts as synchronous just as 1 does.
  QTest::newRow("the sound's length") << "dc2.wav" << -1 << 0 << qint64(200);
  // The pause follows the sound: 100 + 250 = 350 ms.
  QTest::newRow("length and pause") << "dc.wav" << 1 << 250 << qint64(350);
  QTest::newRow("a negative pause is none") << "dc.wav" << 1 << -5 << qint64(100);
  QTest::newRow("asynchronous returns at once, pause or not") << "dc.wav" << 0 << 250 << qint64(0);
  QTest::newRow("converted sound") << "tone.wav" << 1 << 0 << qint64(300);
  // A file of the right kind that can't be decoded counts as a sound of no length, so its pause
  // remains. The next two rows never get as far as a pause.
  QTest::newRow("undecodable: the pause only") << "broken.wav" << 1 << 40 << qint64(40);
  QTest::newRow("another kind: no wait") << "sound.mp3" << 1 << 40 << qint64(0);
  QTest::newRow("missing: no wait") << "missing.wav" << 1 << 40 << qint64(0);
}

void tst_OfflineSoundPlayer::synchronousWaits() {
  QFETCH(QString, file);
  QFETCH(int, synchronous);
  QFETCH(int, pauseMs);
  QFETCH(qint64, waitedMs);
  write(QDir(dir_.path()), QStringLiteral("tone.wav"), toneWav(300));
  clock_.advance(1000);
  player_->playSoundFile(dir_.filePath(file), QStringLiteral("S2"),
                         synchronous != 0 ? SoundWait::UntilEnd : SoundWait::NoWait, pauseMs);
  QCOMPARE(clock_.elapsedMs() - 1000, waitedMs);
}

// Another sound on the channel ends the wait (and the pause is still
// waited); one on another channel does not.
void tst_OfflineSoundPlayer::waitEndsWhenTheChannelIsTaken() {
  const QString dc = dir_.filePath(QStringLiteral("dc.wav"));
  wait_->during = [&](qint64 now) {
    if (now == 30)
      player_->playSoundFile(dc, QStringLiteral("S3"), SoundWait::NoWait, 0);
    if (now == 40)
      player_->playSoundFile(dc, QStringLiteral("S1"), SoundWait::NoWait, 0);
  };
  player_->playSoundFile(dir_.filePath(QStringLiteral("dc2.wav")), QStringLiteral("S1"),
                         SoundWait::UntilEnd, 20);
  QCOMPARE(clock_.elapsedMs(), qint64(60));
  QCOMPARE(describe(*player_), QStringLiteral("0 dc2 0 1920; 2 dc 1440 4800; 0 dc 1920 4800"));
}

void tst_OfflineSoundPlayer::speechPlayingAndLastEndByVirtualTime() {
  QFile f(dir_.filePath(QStringLiteral("dc.wav")));
  QVERIFY(f.open(QIODevice::ReadOnly));
  const QByteArray wav = f.readAll();
  QCOMPARE(player_->lastSoundEndMs(), qint64(0));
  QVERIFY(!player_->speechPlaying());
  run(*player_, QStringLiteral("0 S1 dc2"));
  clock_.advance(150);
  QVERIFY(player_->playSpeech(wav, 80));
  QVERIFY(player_->speechPlaying());
  // Speech from 150 to 250 ms outlasts the sound on S1, which ends at 200.
  QCOMPARE(player_->lastSoundEndMs(), qint64(250));
  clock_.advance(99);
  QVERIFY(player_->speechPlaying());
  // The end is exclusive: at 249 ms the speech still plays, at 250 it does not.
  clock_.advance(1);
  QVERIFY(!player_->speechPlaying());

  // A cut sound ends where it was cut; the latest end counts.
  clock_.advance(100);
  QVERIFY(player_->playSpeech(wav, 80));
  clock_.advance(10);
  player_->stopSpeech();
  QVERIFY(!player_->speechPlaying());
  // Started at 350 and stopped at 360; uncut, it would have ended at 450.
  QCOMPARE(player_->lastSoundEndMs(), qint64(360));
  QVERIFY(!player_->playSpeech(QByteArray("not a wave"), 80));
  QVERIFY(!player_->speechPlaying());
}

// The samples of the live path: SDL_mixer's own loading on a device of the
// same format (SDL's dummy driver).
void tst_OfflineSoundPlayer::wavConvertedAsTheMixerLoadsIt_data() {
  QTest::addColumn<QByteArray>("wav");
  QTest::newRow("22.05 kHz mono") << toneWav(300);
  QTest::newRow("44.1 kHz stereo") << toneAt(250, 44100, 2);
  QTest::newRow("48 kHz mono") << toneAt(120, 48000, 1);
  QTest::newRow("8 kHz mono") << toneAt(500, 8000, 1);
  // 3671 source frames, a count that doesn't divide evenly on the way to 48 kHz.
  QTest::newRow("11.025 kHz stereo, odd length") << toneAt(333, 11025, 2);
  QTest::newRow("48 kHz stereo as it stands") << levelWav(50, 1234);
}

void tst_OfflineSoundPlayer::wavConvertedAsTheMixerLoadsIt() {
  QFETCH(QByteArray, wav);
  const QString path = write(QDir(dir_.path()), QStringLiteral("convert.wav"), wav);
  player_->playSoundFile(path, QStringLiteral("S1"), SoundWait::NoWait, 0);
  const std::vector<OfflineSoundPlayer::Placed> placed = player_->placedSounds();
  QCOMPARE(placed.size(), size_t(1));
  const WavData track = player_->mix(placed[0].frames / 48 + 1);

  QVERIFY(SDL_InitSubSystem(SDL_INIT_AUDIO) == 0);
  QVERIFY(Mix_OpenAudioDevice(48000, AUDIO_S16SYS, 2, 512, nullptr, 0) == 0);
  Mix_Chunk *chunk = Mix_LoadWAV_RW(SDL_RWFromConstMem(wav.constData(), int(wav.size())), 1);
  QVERIFY(chunk);
  const QByteArray live(reinterpret_cast<const char *>(chunk->abuf), qsizetype(chunk->alen));
  Mix_FreeChunk(chunk);
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);

  QCOMPARE(placed[0].frames, qint64(live.size() / 4));
  const QByteArray offline(reinterpret_cast<const char *>(track.samples.constData()),
                           qsizetype(placed[0].frames * 4));
  QVERIFY(offline == live);
}

void tst_OfflineSoundPlayer::midiRendered() {
  const QStringList fonts = MidiRenderer::defaultSoundFonts();
  if (std::none_of(fonts.cbegin(), fonts.cend(),
                   [](const QString &f) { return QFileInfo(f).isFile(); }))
    QSKIP("no General MIDI soundfont installed");
  clock_.advance(500);
  player_->playSoundFile(dir_.filePath(QStringLiteral("chime.mid")), QStringLiteral("S2"),
                         SoundWait::UntilEnd, 0);
  const std::vector<OfflineSoundPlayer::Placed> placed = player_->placedSounds();
  QCOMPARE(placed.size(), size_t(1));
  QCOMPARE(placed[0].startFrame, qint64(500 * 48));
  // The renderer's 44.1 kHz, converted: a quarter-second note and its ring.
  MidiRenderer midi;
  const WavData pcm = midi.render(oneNoteMidi());
  QVERIFY(std::abs(placed[0].frames - pcm.frames() * 48000 / 44100) <= 48);
  // Waited for as it sounds.
  QCOMPARE(clock_.elapsedMs(), 500 + placed[0].frames / 48);
  const WavData track = player_->mix(clock_.elapsedMs());
  WavData sounding{48000, 2, track.samples.mid(500 * 48 * 2)};
  QVERIFY2(sounding.audibleSeconds() > 0.2, qPrintable(QString::number(sounding.audibleSeconds())));
}

// The track mixed a window at a time is the track mixed whole, wherever
// the windows fall (inside a sound, at a cut, past every sound).
void tst_OfflineSoundPlayer::windowsAreTheTrack_data() {
  QTest::addColumn<QString>("script");
  QTest::addColumn<int>("window");
  QTest::newRow("a frame at a time") << "0 S1 dc; 3 S2 dc2" << 1;
  QTest::newRow("odd windows over a cut and clipping")
      << "0 S1 loud; 0 S2 loud; 20 S2 dc; 30 speech quiet" << 777;
  QTest::newRow("windows longer than the sounds") << "5 S1 dc; 120 S4 dc2" << 48000;
}

void tst_OfflineSoundPlayer::windowsAreTheTrack() {
  QFETCH(QString, script);
  QFETCH(int, window);
  run(*player_, script);
  const WavData whole = player_->mix(400);
  QList<int16_t> pieces(whole.samples.size());
  for (qint64 from = 0; from < whole.frames(); from += window)
    player_->mixWindow(from, std::min<qint64>(window, whole.frames() - from),
                       pieces.data() + from * 2);
  QCOMPARE(pieces, whole.samples);
}

// A sound that ended before the frame lets its samples go; what is mixed
// from there on is unchanged, and every sound is still told.
void tst_OfflineSoundPlayer::releasedBeforeTheirEnd() {
  run(*player_, QStringLiteral("0 S1 dc; 50 S2 dc2; 300 speech dc"));
  const WavData whole = player_->mix(500);
  const QString told = describe(*player_);
  // dc (0..4800) has ended at 100 ms; dc2 (2400..12000) has not.
  player_->releaseBefore(100 * 48);
  QCOMPARE(describe(*player_), told);
  QList<int16_t> rest((500 - 100) * 48 * 2);
  player_->mixWindow(100 * 48, (500 - 100) * 48, rest.data());
  QCOMPARE(rest, whole.samples.mid(100 * 48 * 2));
  // Before the frame, the sound that ended is gone from the mix.
  QList<int16_t> start(48 * 2);
  player_->mixWindow(0, 48, start.data());
  QCOMPARE(int(start[0]), 0);
  QCOMPARE(int(whole.samples[0]), 1000);
}

// A stop asked for ends a MIDI file's rendering: nothing is played, the
// trip goes on at once.
void tst_OfflineSoundPlayer::stopEndsAMidiRendering() {
  const QStringList fonts = MidiRenderer::defaultSoundFonts();
  if (std::none_of(fonts.cbegin(), fonts.cend(),
                   [](const QString &f) { return QFileInfo(f).isFile(); }))
    QSKIP("no General MIDI soundfont installed");
  std::atomic<int> stop{15};
  player_->setStop(&stop);
  player_->playSoundFile(dir_.filePath(QStringLiteral("chime.mid")), QStringLiteral("S2"),
                         SoundWait::UntilEnd, 0);
  QVERIFY(player_->placedSounds().empty());
  QCOMPARE(clock_.elapsedMs(), qint64(0));
}

// A file is decoded once however often it plays, anew when it changes.
void tst_OfflineSoundPlayer::decodedOncePerFile() {
  const QString path = write(QDir(dir_.path()), QStringLiteral("again.wav"), levelWav(100, 10));
  player_->prepareSounds({path, dir_.filePath(QStringLiteral("missing.wav")),
                          dir_.filePath(QStringLiteral("sound.mp3"))});
  // The missing file and the one of another kind are not decoded and don't count.
  QCOMPARE(player_->decodedFiles(), 1);
  run(*player_, QStringLiteral("0 S1 again.wav; 10 S2 again.wav"));
  QCOMPARE(player_->decodedFiles(), 1);
  // The same path with three times the length, so the new decoding shows in the frames as well as
  // in the count.
  write(QDir(dir_.path()), QStringLiteral("again.wav"), levelWav(300, 10));
  run(*player_, QStringLiteral("20 S1 again.wav"));
  QCOMPARE(player_->decodedFiles(), 2);
  QCOMPARE(player_->placedSounds().back().frames, qint64(300 * 48));
}

// The real Open JTalk: the speech starts at the virtual moment of
// speakText, at the saved volume; a text made ahead is not made again.
void tst_OfflineSoundPlayer::engineSpeaksAtTheVirtualMoment() {
  if (!OpenJTalkVoice().installed())
    QSKIP("open_jtalk, naist-jdic and the m001 voice are not installed");
  const QString settings = dir_.filePath(QStringLiteral("speech.ini"));
  SpeechSettings half;
  half.volume = 50;
  QVERIFY(half.save(settings));
  auto engine = OfflineSpeechEngine::create(*player_, {}, settings);
  QVERIFY(engine);
  clock_.advance(1234);
  QVERIFY(engine->speakText(QStringLiteral("次は、市役所前です。")));
  QCOMPARE(clock_.elapsedMs(), qint64(1234));
  std::vector<OfflineSoundPlayer::Placed> placed = player_->placedSounds();
  QCOMPARE(placed.size(), size_t(1));
  QCOMPARE(placed[0].channel, OfflineSoundPlayer::SpeechChannel);
  QCOMPARE(placed[0].startFrame, qint64(1234 * 48));
  QCOMPARE(placed[0].volume, 64);
  QVERIFY2(placed[0].frames > 48000, qPrintable(QString::number(placed[0].frames)));
  QCOMPARE(engine->speechState(), SpeechEngine::State::Speaking);

  engine->prepareTexts({QStringLiteral("終点です。"), QStringLiteral("  ")});
  QCOMPARE(engine->started(), 2);
  clock_.advance(500);
  QVERIFY(engine->speakText(QStringLiteral("終点です。")));
  QCOMPARE(engine->started(), 2);
  placed = player_->placedSounds();
  QCOMPARE(placed.size(), size_t(2));
  QCOMPARE(placed[0].frames, qint64(500 * 48));
  QCOMPARE(placed[1].startFrame, qint64(1734 * 48));
  clock_.advance(placed[1].frames / 48 + 1);
  QCOMPARE(engine->speechState(), SpeechEngine::State::Idle);
  QVERIFY(!engine->showSettingsDialog(nullptr, QString()));
}

// A synthesis that fails speaks nothing and says so until the next stop.
void tst_OfflineSoundPlayer::engineFailureIsReported() {
  OpenJTalkVoice voice;
  voice.program = QStringLiteral("false");
  OfflineSpeechEngine engine(*player_, voice, dir_.filePath(QStringLiteral("none.ini")));
  QVERIFY(!engine.speakText(QStringLiteral("次は、終点です。")));
  QCOMPARE(engine.speechState(), SpeechEngine::State::Failed);
  QVERIFY(player_->placedSounds().empty());
  // Not kept: the next try synthesises again.
  QVERIFY(!engine.speakText(QStringLiteral("次は、終点です。")));
  QCOMPARE(engine.started(), 2);
  QVERIFY(engine.stopSpeech());
  QCOMPARE(engine.speechState(), SpeechEngine::State::Idle);
  // Nothing to speak is no failure.
  QVERIFY(engine.speakText(QStringLiteral("\n")));
}

// The text synthesised is the announcement with the readings applied, made
// ahead or not, where they do not cut into a longer word.
void tst_OfflineSoundPlayer::engineSaysNamesAsTheReadingsHaveThem_data() {
  QTest::addColumn<QByteArray>("dictionary");
  QTest::addColumn<bool>("ahead");
  QTest::addColumn<QString>("text");
  QTest::addColumn<QString>("synthesised");
  const QByteArray names("written,reading\n東町,ひがしちょう\n町,ちょう\n");
  QTest::newRow("said") << names << false << "次は東町です。"
                        << "次はヒガシチョウです。";
  QTest::newRow("made ahead") << names << true << "次は東町です。"
                              << "次はヒガシチョウです。";
  QTest::newRow("inside a longer word") << names << false << "次は町田です。"
                                        << "次は町田です。";
  QTest::newRow("no dictionary") << QByteArray() << false << "次は東町です。"
                                 << "次は東町です。";
}

void tst_OfflineSoundPlayer::engineSaysNamesAsTheReadingsHaveThem() {
  if (!OpenJTalkVoice().installed())
    QSKIP("open_jtalk, naist-jdic and the m001 voice are not installed");
  QFETCH(QByteArray, dictionary);
  QFETCH(bool, ahead);
  QFETCH(QString, text);
  QFETCH(QString, synthesised);
  auto engine = OfflineSpeechEngine::create(*player_, {}, dir_.filePath(QStringLiteral("n.ini")));
  QVERIFY(engine);
  if (!dictionary.isEmpty()) {
    const auto readings = ReadingDictionary::parse(dictionary, QStringLiteral("readings.csv"));
    QVERIFY(readings);
    engine->setReadings(*readings);
  }
  if (ahead)
    engine->prepareTexts({text});
  QVERIFY(engine->speakText(text));
  QCOMPARE(engine->lastText(), synthesised);
  QCOMPARE(engine->started(), 1);
}

QTEST_GUILESS_MAIN(tst_OfflineSoundPlayer)
#include "tst_OfflineSoundPlayer.moc"
