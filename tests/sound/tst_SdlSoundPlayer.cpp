/*
 * Runs SdlSoundPlayer, MidiRenderer and MidiRenderCache for real and judges them by channel state,
 * the mixed samples, the render count and the log. Fixture sounds are written once into a
 * temporary folder. Before a test row runs, a new player opens the device with a short sound and
 * empties the channels again; after the row it is destroyed. Tests that bring their own wait
 * object drop that player first and build another. MixCapture and TimingCapture hook process-wide
 * state, the mixer's post-mix callback and Qt's message handler, so one of a kind may live at a
 * time.
 */
#include "tests/support/SoundFixtures.h"

#include "common/EventLoopWait.h"
#include "sound/MidiRenderCache.h"
#include "sound/MidiRenderer.h"
#include "sound/SdlSoundPlayer.h"
#include "tests/support/InstantWait.h"
#include "tests/support/LogCapture.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <SDL_mixer.h>

#include <chrono>
#include <cmath>
#include <mutex>
#include <optional>

using namespace soratobi;

namespace {

// Keeps what the mixer sends to the device (16-bit, interleaved).
class MixCapture {
public:
  // The mixer has one post-mix hook for the whole process, and it gets this object's address: a
  // second capture would take the hook from the first. That is also why copying is deleted.
  MixCapture() { Mix_SetPostMix(&MixCapture::mixed, this); }
  // Taking the hook away here, before the members are destroyed, keeps the audio thread from
  // appending to a dead vector.
  ~MixCapture() { Mix_SetPostMix(nullptr, nullptr); }
  MixCapture(const MixCapture &) = delete;
  MixCapture &operator=(const MixCapture &) = delete;

  // Hands out a copy, so callers can scan it at leisure without holding the lock the audio thread
  // needs for its next buffer.
  std::vector<int16_t> samples() const {
    const std::lock_guard lock(mutex_);
    return samples_;
  }
  // Counts samples, not frames: one stereo frame adds two. Positions taken from here index into
  // samples().
  qsizetype size() const {
    const std::lock_guard lock(mutex_);
    return qsizetype(samples_.size());
  }
  // The first sample at or after from that starts a run of at least count
  // silent samples, or -1.
  qsizetype silenceFrom(qsizetype from, qsizetype count) const {
    const std::vector<int16_t> s = samples();
    qsizetype run = 0;
    for (qsizetype i = from; i < qsizetype(s.size()); ++i) {
      // A non-zero sample resets the run, so the count must be unbroken. For 5, 0, 0, 0 with from
      // 0 and count 3, the run reaches 3 at i = 3 and the answer is 3 - 3 + 1 = 1. The run starts
      // at zero at from, so silence before it does not count.
      run = s[size_t(i)] == 0 ? run + 1 : 0;
      if (run >= count)
        return i - count + 1;
    }
    return -1;
  }
  bool loud() const {
    const std::vector<int16_t> s = samples();
    // Widened to int, where -32768 has a positive counterpart. The line of 1000 is about 3 percent
    // of full scale.
    return std::any_of(s.cbegin(), s.cend(), [](int16_t v) { return std::abs(int(v)) > 1000; });
  }
  // The largest difference between neighbouring samples of one channel,
  // over [from, to).
  static int largestStep(const std::vector<int16_t> &s, size_t from, size_t to, int channels) {
    int step = 0;
    // Compares a sample with the one a whole frame earlier, so left is set against left and right
    // against right. For the stereo samples 0, 100, 10, 90 the steps are 10 and 10, not the 100
    // between the two sides. The end is clamped to the data, and a range of one frame or less
    // gives 0.
    for (size_t i = from + size_t(channels); i < std::min(to, s.size()); ++i)
      step = std::max(step, std::abs(int(s[i]) - int(s[i - size_t(channels)])));
    return step;
  }

private:
  // Called by SDL on the audio thread, which is why it takes the lock. It is static because SDL
  // wants a plain function; the object comes back through the user pointer. len is in bytes, so
  // half of it is the number of 16-bit samples.
  static void mixed(void *self, Uint8 *stream, int len) {
    auto *c = static_cast<MixCapture *>(self);
    const auto *s = reinterpret_cast<const int16_t *>(stream);
    const std::lock_guard lock(c->mutex_);
    c->samples_.insert(c->samples_.end(), s, s + len / 2);
  }

  // Guards samples_ between the audio thread and the test. Mutable so that the const readers can
  // lock it.
  mutable std::mutex mutex_;
  // Grows as long as the capture lives and is not trimmed, so a position noted earlier still
  // points at the same sample later.
  std::vector<int16_t> samples_;
};

// A clock that does not go back, in nanoseconds, to be set directly against the times in the
// player's timing log.
qint64 steadyNs() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// Keeps the debug messages of soratobi.sound.timing, turned on while it
// lives.
class TimingCapture {
public:
  TimingCapture() {
    // Set before the handler is installed, because take() finds its object through this pointer.
    active_ = this;
    previous_ = qInstallMessageHandler(take);
    // A call to setFilterRules replaces the rules of the call before it. The untimed test row
    // relies on that to turn the category off again while the capture stays in place.
    QLoggingCategory::setFilterRules(QStringLiteral("soratobi.sound.timing.debug=true"));
  }
  ~TimingCapture() {
    QLoggingCategory::setFilterRules(QString());
    // The old handler goes back in before active_ is cleared, so messages logged after this reach
    // it directly.
    qInstallMessageHandler(previous_);
    active_ = nullptr;
  }
  TimingCapture(const TimingCapture &) = delete;
  TimingCapture &operator=(const TimingCapture &) = delete;
  const QStringList &lines() const { return lines_; }

private:
  // Keeps a message only if it is a debug message of exactly this category; a warning of the same
  // category, like the messages of others, is passed on to the handler that was there before.
  static void take(QtMsgType type, const QMessageLogContext &context, const QString &text) {
    if (active_ && type == QtDebugMsg && context.category &&
        qstrcmp(context.category, "soratobi.sound.timing") == 0) {
      active_->lines_ << text;
      return;
    }
    if (active_ && active_->previous_)
      active_->previous_(type, context, text);
  }
  // Qt's handler is a plain function without a user pointer, so the live object has to be found
  // through a static.
  static inline TimingCapture *active_ = nullptr;
  QtMessageHandler previous_ = nullptr;
  QStringList lines_;
};

} // namespace

// Real playback through SDL's dummy driver, which consumes audio in real
// time without a device.
class tst_SdlSoundPlayer : public QObject {
  Q_OBJECT
private slots:
  // Qt Test finds these slots by name. initTestCase runs once, init and cleanup run around every
  // data row, and a slot ending in _data fills the table for the test whose name it extends.
  void initTestCase();
  void init();
  void cleanup();
  void synchronousWaitsForTheEnd();
  void asynchronousReturnsAtOnce_data();
  void asynchronousReturnsAtOnce();
  void newSoundCutsTheChannel();
  void stopFadesOut_data();
  void stopFadesOut();
  void channelsOverlap();
  void names_data();
  void names();
  void badFilesPlayNothing_data();
  void badFilesPlayNothing();
  void midiRendersSound();
  void midiTailEndsWhenInaudible_data();
  void midiTailEndsWhenInaudible();
  void midiRendersOncePerFile_data();
  void midiRendersOncePerFile();
  void preparedSoundsStartAtOnce();
  void preparedWavFollowsItsFile();
  void midiRenderingGivesWayToTheNextSound_data();
  void midiRenderingGivesWayToTheNextSound();
  void synchronousMidiWaitsThroughItsRendering();
  void renderedSoundsLeaveTheCacheOldestFirst();
  void midiPlaysOnAChannel();
  void longMidiPlaysWhileItRenders();
  void closeSoundsLeavesSpeech();
  void preparedSpeechPlaysFromItsBytes();
  void withoutDeviceNothingPlays();
  void bundledSoundsPlay_data();
  void bundledSoundsPlay();
  void timedSoundsAreLogged_data();
  void timedSoundsAreLogged();

private:
  QTemporaryDir dir_;
  // Paths of a 300 ms tone, for tests that sit through a sound, and of an 8 s tone, for tests that
  // need one still sounding when they look.
  QString short_, long_;
  // Declared before player_ and therefore destroyed after it, since the player calls into it for
  // synchronous sounds.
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
  // Shared by several tests, so it must not be rewritten; tests that change or count renders write
  // files of their own.
  write(dir_.path(), QStringLiteral("song.mid"), oneNoteMidi());
  // These hold a good WAV tone under names the player refuses, so when nothing plays it is the
  // name that decided, not the content.
  for (const char *name : {"song.midi", "sound.mp3", "chime.wav "})
    write(dir_.path(), QString::fromLatin1(name), toneWav(400));
  // A folder with a sound's ending, to show that existing under the right name is not enough.
  QDir(dir_.path()).mkdir(QStringLiteral("folder.wav"));
}

void tst_SdlSoundPlayer::init() {
  // A new player starts with its render count at 0 and nothing prepared, which the counting tests
  // build on.
  player_ = std::make_unique<SdlSoundPlayer>(wait_);
  // Open the device up front so timings below do not include it.
  player_->playSoundFile(short_, QStringLiteral("S4"), SoundWait::NoWait, 0);
  QVERIFY(player_->deviceOpen());
  // Empties the channel again so that no test meets the rest of this first sound.
  player_->closeSounds();
}

// Also runs after tests that have reset the player themselves; resetting an empty pointer does
// nothing.
void tst_SdlSoundPlayer::cleanup() { player_.reset(); }

void tst_SdlSoundPlayer::synchronousWaitsForTheEnd() {
  QElapsedTimer t;
  t.start();
  player_->playSoundFile(short_, QStringLiteral("S2"), SoundWait::UntilEnd, 0);
  // The tone lasts 300 ms; 10 ms are allowed for the difference between the timer and the audio
  // clock. There is no upper bound, since a loaded machine may take longer.
  QVERIFY2(t.elapsed() >= 290, qPrintable(QString::number(t.elapsed())));
  QVERIFY(!player_->isPlaying(QStringLiteral("S2")));
  // A finished sound keeps its channel until the next sound or the end.
  QVERIFY(player_->isLoaded(QStringLiteral("S2")));

  t.restart();
  player_->playSoundFile(short_, QStringLiteral("S2"), SoundWait::UntilEnd, 200);
  // The last argument adds its milliseconds to the call: 300 + 200 = 500, less the same 10 ms of
  // allowance.
  QVERIFY2(t.elapsed() >= 490, qPrintable(QString::number(t.elapsed())));
}

void tst_SdlSoundPlayer::asynchronousReturnsAtOnce_data() {
  QTest::addColumn<bool>("midi");
  QTest::newRow("wav") << false;
  QTest::newRow("midi not rendered before") << true;
}

// Returning at once means never waiting: the sound is still ahead when the
// call is back, however loaded the machine.
void tst_SdlSoundPlayer::asynchronousReturnsAtOnce() {
  QFETCH(bool, midi);
  // The fixture's player goes first, so that the one built here on the counting wait is alone with
  // the mixer.
  player_.reset();
  InstantWait wait;
  SdlSoundPlayer player(wait);
  const QString path =
      midi ? write(dir_.path(), QStringLiteral("async.mid"), oneNoteMidi()) : long_;
  player.playSoundFile(path, QStringLiteral("S2"), SoundWait::NoWait, 0);
  QCOMPARE(wait.calls, 0);
  if (midi) {
    // It renders while the program goes on, and starts when it is ready.
    QVERIFY(player.isRendering(QStringLiteral("S2")));
    // Rendering and loaded follow one another: the channel holds nothing until the rendered sound
    // is put on it.
    QVERIFY(!player.isLoaded(QStringLiteral("S2")));
    // The retrying check runs the event loop between tries, which lets the finished rendering
    // reach the player. The 60 s are a ceiling, not a delay.
    QTRY_VERIFY_WITH_TIMEOUT(player.isLoaded(QStringLiteral("S2")), 60000);
    QVERIFY(!player.isRendering(QStringLiteral("S2")));
    QCOMPARE(wait.calls, 0);
  } else {
    QVERIFY(player.isPlaying(QStringLiteral("S2")));
    QCOMPARE(player.lengthMs(QStringLiteral("S2")), 8000);
  }
}

void tst_SdlSoundPlayer::newSoundCutsTheChannel() {
  player_->playSoundFile(long_, QStringLiteral("S2"), SoundWait::NoWait, 0);
  player_->playSoundFile(short_, QStringLiteral("S2"), SoundWait::NoWait, 0);
  // The length tells which sound holds the channel: 300 for the short one, 8000 for the long one.
  QCOMPARE(player_->lengthMs(QStringLiteral("S2")), 300);
  MixCapture capture;
  // Once the short sound is over, the mix falls silent: the long one, which
  // would still be playing, was cut.
  QTRY_VERIFY_WITH_TIMEOUT(!player_->isPlaying(QStringLiteral("S2")), 10000);
  // Noted after the end of the short sound, so silence mixed earlier cannot satisfy the search.
  // The stretch looked for, 2 * BufferFrames samples, is one buffer of stereo frames.
  const qsizetype over = capture.size();
  QTRY_VERIFY_WITH_TIMEOUT(capture.silenceFrom(over, 2 * SdlSoundPlayer::BufferFrames) >= 0, 10000);
}

void tst_SdlSoundPlayer::stopFadesOut_data() {
  QTest::addColumn<QString>("how");
  QTest::newRow("stopSpeech") << "stopSpeech";
  QTest::newRow("closeSounds") << "closeSounds";
  QTest::newRow("the channel's next sound") << "next";
}

// A stopped sound falls to silence within a fade and a buffer or two of
// mixed frames, and never by a step larger than its own largest one.
void tst_SdlSoundPlayer::stopFadesOut() {
  QFETCH(QString, how);
  // The sound that takes over is itself silent, so whatever is heard after the stop belongs to the
  // old sound's fade.
  const QString silent = write(dir_.path(), QStringLiteral("silent.wav"), silentWav(300));
  MixCapture capture;
  if (how == QLatin1String("stopSpeech"))
    QVERIFY(player_->playSpeech(toneWav(8000, 440), 100));
  else
    player_->playSoundFile(long_, QStringLiteral("S2"), SoundWait::NoWait, 0);
  // 8 * BufferFrames samples are four stereo buffers. That gives enough of the steady tone to
  // measure its steps, and frames to look back on at the stop.
  QTRY_VERIFY_WITH_TIMEOUT(capture.loud() && capture.size() > 8 * SdlSoundPlayer::BufferFrames,
                           10000);
  // Its length serves as the position of the stop. The mixer may run on between this copy and the
  // stop itself, which the bound further down allows for.
  const std::vector<int16_t> before = capture.samples();
  if (how == QLatin1String("stopSpeech"))
    player_->stopSpeech();
  else if (how == QLatin1String("closeSounds"))
    player_->closeSounds();
  else
    player_->playSoundFile(silent, QStringLiteral("S2"), SoundWait::NoWait, 0);
  // Speech counts as over from the stop on, even while its fade can still be heard.
  QVERIFY(!player_->speechPlaying());
  const qsizetype stopped = qsizetype(before.size());
  // 4 * BufferFrames samples are two stereo buffers of unbroken zeros. A shorter stretch could be
  // mistaken for the end where the tone itself passes through zero.
  QTRY_VERIFY_WITH_TIMEOUT(capture.silenceFrom(stopped, 4 * SdlSoundPlayer::BufferFrames) >= 0,
                           10000);
  const qsizetype silentAt = capture.silenceFrom(stopped, 4 * SdlSoundPlayer::BufferFrames);
  // Multiplied before dividing, because FadeOutMs / 1000 alone would be cut to 0 for a fade under
  // a second. At 44100 Hz, a fade of 20 ms would be 882 frames.
  const int fadeFrames = SdlSoundPlayer::DeviceFrequency * SdlSoundPlayer::FadeOutMs / 1000;
  const qsizetype channels = 2;
  // Positions are in samples and the bound is in frames, hence the factor of two channels. The two
  // buffers on top of the fade cover mixing that was already under way when the stop came.
  QVERIFY2(silentAt - stopped <= (2 * SdlSoundPlayer::BufferFrames + fadeFrames) * channels,
           qPrintable(QString::number((silentAt - stopped) / channels)));
  // The tone's own steps, from what was mixed before the stop.
  const std::vector<int16_t> all = capture.samples();
  int own = 0;
  for (int c = 0; c < channels; ++c)
    own = std::max(own, MixCapture::largestStep(before, size_t(c), before.size(), 2));
  // Without sound before the stop there would be nothing to compare the fade with.
  QVERIFY(own > 0);
  int around = 0;
  // Starts two frames before the stop, so the first pairs compared lie just before the seam and
  // the seam itself is included. Ends one frame past the first silent one, so the last drop to
  // zero counts too. A hard cut would show up here as a step larger than the tone makes by itself.
  for (int c = 0; c < channels; ++c)
    around = std::max(around, MixCapture::largestStep(all, size_t(stopped - 2 * channels + c),
                                                      size_t(silentAt + channels), 2));
  QVERIFY2(around <= own, qPrintable(QStringLiteral("%1 > %2").arg(around).arg(own)));
}

void tst_SdlSoundPlayer::channelsOverlap() {
  player_->playSoundFile(long_, QStringLiteral("S2"), SoundWait::NoWait, 0);
  player_->playSoundFile(long_, QStringLiteral("S3"), SoundWait::NoWait, 0);
  QTest::qWait(100);
  QVERIFY(player_->isPlaying(QStringLiteral("S2")));
  QVERIFY(player_->isPlaying(QStringLiteral("S3")));
  player_->playSoundFile(short_, QStringLiteral("S1"), SoundWait::NoWait, 0);
  // Starting a sound on a third channel leaves the others sounding.
  QVERIFY(player_->isPlaying(QStringLiteral("S2")));
}

void tst_SdlSoundPlayer::names_data() {
  QTest::addColumn<QString>("name");
  QTest::addColumn<bool>("oldGoesOn");
  // -1 means no new sound on the channel, 0 a MIDI sound whose length is known only roughly, and a
  // positive value the exact length. Where the old sound goes on, this column is not looked at.
  QTest::addColumn<qint64>("newLengthMs");
  // The rows show two kinds of refusal. A path that is no existing file leaves the old sound
  // playing; an existing file with an ending the player does not take cuts the old sound and puts
  // nothing in its place.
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
  // An empty name is passed on as it is; joined to the folder it would become the folder's own
  // path and test something else.
  const QString path = name.isEmpty() ? name : dir_.filePath(name);
  player_->playSoundFile(long_, QStringLiteral("S2"), SoundWait::NoWait, 0);
  player_->playSoundFile(path, QStringLiteral("S2"), SoundWait::NoWait, 0);
  // A MIDI sound plays once it is rendered.
  QTRY_VERIFY_WITH_TIMEOUT(!player_->isRendering(QStringLiteral("S2")), 60000);
  const qint64 length = player_->lengthMs(QStringLiteral("S2"));
  if (oldGoesOn) {
    QCOMPARE(length, 8000);
    QVERIFY(player_->isPlaying(QStringLiteral("S2")));
  } else if (newLengthMs < 0) {
    QVERIFY(!player_->isLoaded(QStringLiteral("S2")));
  } else {
    QVERIFY(player_->isPlaying(QStringLiteral("S2")));
    // A rendered piece ends with the release of its note, so its length is held to a range: longer
    // than 100 ms, and shorter than the 8000 ms of the sound it replaced.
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
  // A RIFF file begins with 12 bytes of file header and 8 of chunk header, so 20 bytes cannot hold
  // a whole format chunk.
  QTest::newRow("header only") << "header.wav" << wav.left(20);
  // The header is whole but promises twice the samples that follow; such a file is refused, not
  // played as far as it goes.
  QTest::newRow("truncated wav") << "cut.wav" << wav.left(wav.size() / 2);
  // A sound WAV under a MIDI name: it plays nothing, so the content does not overrule the ending.
  QTest::newRow("wav header of a midi") << "fake.mid" << wav;
  QTest::newRow("truncated midi") << "cut.mid" << midi.left(20);
  // 14 bytes are exactly the MIDI header chunk, 4 of tag, 4 of length and 6 of data, with no track
  // after it.
  QTest::newRow("midi header only") << "header.mid" << midi.left(14);
  QTest::newRow("garbage midi") << "garbage.mid" << QByteArray("MThd\xff\xff\xff\xff garbage", 17);
}

void tst_SdlSoundPlayer::badFilesPlayNothing() {
  QFETCH(QString, name);
  QFETCH(QByteArray, bytes);
  const QString path = write(dir_.path(), name, bytes);
  // UntilEnd holds the call until a MIDI rendering has come to its end, failed or not, so the
  // checks can follow without retrying.
  player_->playSoundFile(path, QStringLiteral("S3"), SoundWait::UntilEnd, 0);
  // Back with nothing on the channel: there was no sound to wait for.
  QVERIFY(!player_->isRendering(QStringLiteral("S3")));
  QVERIFY(!player_->isLoaded(QStringLiteral("S3")));
}

void tst_SdlSoundPlayer::midiRendersSound() {
  // Used directly, without a player or a device: render() takes the file's bytes and gives back
  // the samples.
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
  // Half of full scale is about 16384, so the loudest sample must come close to that or above it.
  QVERIFY2(peak > 16000, qPrintable(QString::number(peak)));

  // The bundled chime rings on tubular bells, whose voices last for many
  // seconds far below hearing: rendering ends when the tail is inaudible.
  QFile chime(qEnvironmentVariable("SORATOBI_SOURCE_DIR") +
              QStringLiteral("/data/sample/sounds/chime.mid"));
  QVERIFY(chime.open(QIODevice::ReadOnly));
  const WavData bells = midi.render(chime.readAll());
  QVERIFY(bells.audibleSeconds() > 1.0);
  QVERIFY2(bells.seconds() < 6.0, qPrintable(QString::number(bells.seconds())));

  // Bytes that are no MIDI piece give an empty result, which is how callers learn of the failure.
  QVERIFY(midi.render(QByteArray("MThd")).samples.isEmpty());
  // Started after the broken piece above, so the counts below concern the soundfonts alone.
  const LogCapture log("soratobi.sound");
  MidiRenderer noFont({dir_.filePath(QStringLiteral("none.sf2"))});
  QVERIFY(noFont.render(oneNoteMidi()).samples.isEmpty());
  // The second try fails like the first but must not log again: the count stays at 1.
  QVERIFY(noFont.render(oneNoteMidi()).samples.isEmpty());
  QCOMPARE(log.warnings().size(), 1);
  QVERIFY2(log.warnings().first().contains(u"none.sf2"), qPrintable(log.warnings().first()));
  // A file that is no soundfont is said once too.
  const QString junk =
      write(dir_.path(), QStringLiteral("junk.sf2"), QByteArray("not a soundfont"));
  // A new renderer has not complained yet, so its one warning brings the total to 2.
  MidiRenderer junkFont({junk});
  QVERIFY(junkFont.render(oneNoteMidi()).samples.isEmpty());
  QCOMPARE(log.warnings().size(), 2);
  QVERIFY2(log.warnings().last().contains(u"junk.sf2"), qPrintable(log.warnings().last()));
}

namespace {

// How long a rendered sound goes on after its last moment above the
// quiet line of its own peak.
double quietTailSeconds(const WavData &pcm) {
  // Walks back from the end to the last sample that reaches the line, over both channels together.
  // In a piece of pure zeros the line is 0 as well, the walk stops at once and the tail is 0. The
  // caller must pass a piece with samples, since the result is divided by channels and rate.
  int peak = 0;
  for (int16_t v : pcm.samples)
    peak = std::max(peak, std::abs(int(v)));
  // Decibels to amplitude: 10 to the power dB / 20. A setting of -60 would give a factor of 0.001,
  // so a peak of 20000 would put the line at 20.
  const double line = peak * std::pow(10.0, MidiRenderer::TailQuietDb / 20.0);
  qsizetype last = pcm.samples.size() - 1;
  while (last >= 0 && std::abs(int(pcm.samples[last])) < line)
    --last;
  // Samples after the last loud one, turned into frames and then seconds: 48000 of them in stereo
  // at 48000 Hz are half a second.
  return double(pcm.samples.size() - 1 - last) / pcm.channels / pcm.sampleRate;
}

// Gives empty bytes if the file cannot be read. The row is still added, and the test's first check
// reports it.
QByteArray sampleFile(const char *name) {
  QFile f(qEnvironmentVariable("SORATOBI_SOURCE_DIR") + QStringLiteral("/data/sample/sounds/") +
          QLatin1String(name));
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

void tst_SdlSoundPlayer::midiTailEndsWhenInaudible_data() {
  QTest::addColumn<QByteArray>("midi");
  QTest::addColumn<double>("lastNoteAt"); // seconds: what sounds until then stays
  QTest::newRow("piano note") << midiNotes(0, {{72, 0, 96}}) << 0.2;
  QTest::newRow("tubular bell, rings for seconds") << midiNotes(14, {{76, 0, 192}}) << 0.4;
  // 192 ticks are half a second here, and a note's second number is the rest before it. The first
  // note takes 0.25 s and the rest of 576 ticks 1.5 s, so the second note starts at 1.75 s and
  // must still sound 0.2 s later. Rendering that stopped at the first quiet stretch would lose it.
  QTest::newRow("a rest is not the end")
      << midiNotes(0, {{72, 0, 96}, {76, 576, 96}}) << 1.75 + 0.2;
  QTest::newRow("bundled chime") << sampleFile("chime.mid") << 2.5;
}

void tst_SdlSoundPlayer::midiTailEndsWhenInaudible() {
  QFETCH(QByteArray, midi);
  QFETCH(double, lastNoteAt);
  QVERIFY(!midi.isEmpty());
  MidiRenderer renderer;
  const WavData pcm = renderer.render(midi);
  QVERIFY(!pcm.samples.isEmpty());
  const double tail = quietTailSeconds(pcm);
  // The moment of the last sample above the line. The test bounds it from below, so notes are not
  // cut, and bounds the tail from above, so silence is not kept.
  const double end = pcm.seconds() - tail;
  QVERIFY2(end >= lastNoteAt, qPrintable(QString::number(end)));
  // The quiet stretch that ends the sound, and one block of rendering.
  const double allowed = MidiRenderer::TailQuietMs / 1000.0 + 0.02;
  QVERIFY2(tail <= allowed, qPrintable(QStringLiteral("%1 s of quiet tail").arg(tail)));
}

void tst_SdlSoundPlayer::midiRendersOncePerFile_data() {
  QTest::addColumn<QString>("change");
  QTest::addColumn<int>("renders");
  // The second number is the total of renders after both plays. Touching the file and copying it
  // leave the bytes equal and still cost a render, so a kept sound belongs to a path and a state
  // of the file, not to its content.
  QTest::newRow("the same file again") << "none" << 1;
  QTest::newRow("file touched") << "touch" << 2;
  QTest::newRow("file rewritten with another piece") << "rewrite" << 2;
  QTest::newRow("a copy under another name") << "copy" << 2;
}

void tst_SdlSoundPlayer::midiRendersOncePerFile() {
  QFETCH(QString, change);
  QFETCH(int, renders);
  const QString path = write(dir_.path(), QStringLiteral("once.mid"), oneNoteMidi());
  // Played to the end so that the first render is finished and counted before the file is changed.
  player_->playSoundFile(path, QStringLiteral("S1"), SoundWait::UntilEnd, 0);
  QCOMPARE(player_->midiRenders(), 1);
  QVERIFY(player_->isLoaded(QStringLiteral("S1")));

  QString again = path;
  if (change == QLatin1String("touch")) {
    QFile f(path);
    // The file has to be open to set its time, and ReadWrite opens it without emptying it. Ten
    // seconds are a step that coarse file times still show.
    QVERIFY(f.open(QIODevice::ReadWrite));
    QVERIFY(f.setFileTime(QFileInfo(path).lastModified().addSecs(10),
                          QFileDevice::FileModificationTime));
  } else if (change == QLatin1String("rewrite")) {
    write(dir_.path(), QStringLiteral("once.mid"), midiNotes(0, {{60, 0, 192}}));
  } else if (change == QLatin1String("copy")) {
    again = dir_.filePath(QStringLiteral("once-copy.mid"));
    // QFile::copy does not overwrite, so a copy left by a run that stopped early would make it
    // fail.
    QFile::remove(again);
    QVERIFY(QFile::copy(path, again));
  }
  player_->playSoundFile(again, QStringLiteral("S1"), SoundWait::NoWait, 0);
  if (renders == 1) {
    // Kept from the first play: it sounds at once.
    QVERIFY(!player_->isRendering(QStringLiteral("S1")));
    QVERIFY(player_->isPlaying(QStringLiteral("S1")));
  } else {
    QVERIFY(player_->isRendering(QStringLiteral("S1")));
    QTRY_VERIFY_WITH_TIMEOUT(player_->isLoaded(QStringLiteral("S1")), 60000);
    // A streamed piece is playing before its render is done and counted.
    QTRY_COMPARE_WITH_TIMEOUT(player_->midiRenders(), renders, 60000);
  }
  // Looked at once more for both branches: the play of a kept sound must not have started a render
  // either.
  QCOMPARE(player_->midiRenders(), renders);
  QFile::remove(dir_.filePath(QStringLiteral("once-copy.mid")));
}

// Sounds prepared ahead: the MIDI file is rendered without playing, and
// both kinds start from the call at their first play.
void tst_SdlSoundPlayer::preparedSoundsStartAtOnce() {
  const QString midi = write(dir_.path(), QStringLiteral("ready.mid"), oneNoteMidi());
  player_->prepareSounds({midi, short_, dir_.filePath(QStringLiteral("missing.wav")), QString(),
                          dir_.filePath(QStringLiteral("ready.txt"))});
  // WAV files are ready when the call returns. The missing file, the empty path and the .txt name
  // are passed over without a sound being counted for them.
  QCOMPARE(player_->preparedWavs(), 1);
  QVERIFY(!player_->isLoaded(QStringLiteral("S1")));
  // The MIDI file renders in the background, so its count has to be waited for. The channel is
  // checked before and after, since preparing must not put anything on it.
  QTRY_COMPARE_WITH_TIMEOUT(player_->midiRenders(), 1, 60000);
  QVERIFY(!player_->isLoaded(QStringLiteral("S1")));

  player_->playSoundFile(midi, QStringLiteral("S1"), SoundWait::NoWait, 0);
  QVERIFY(!player_->isRendering(QStringLiteral("S1")));
  QVERIFY(player_->isPlaying(QStringLiteral("S1")));
  player_->playSoundFile(short_, QStringLiteral("S2"), SoundWait::NoWait, 0);
  QVERIFY(player_->isPlaying(QStringLiteral("S2")));
  QCOMPARE(player_->lengthMs(QStringLiteral("S2")), qint64(300));
  QCOMPARE(player_->midiRenders(), 1);
  // A later call lets go of what it does not name.
  player_->prepareSounds({midi});
  // The new list names the MIDI file alone, so the prepared WAV is dropped and the count falls
  // from 1 to 0.
  QCOMPARE(player_->preparedWavs(), 0);
}

// A WAV file changed after it was prepared plays as it is now.
void tst_SdlSoundPlayer::preparedWavFollowsItsFile() {
  const QString path = write(dir_.path(), QStringLiteral("changing.wav"), toneWav(300));
  player_->prepareSounds({path});
  QCOMPARE(player_->preparedWavs(), 1);
  write(dir_.path(), QStringLiteral("changing.wav"), toneWav(600));
  player_->playSoundFile(path, QStringLiteral("S3"), SoundWait::NoWait, 0);
  // The length shows which version was decoded: 300 would be the prepared one, 600 is what the
  // file holds now.
  QCOMPARE(player_->lengthMs(QStringLiteral("S3")), qint64(600));
}

void tst_SdlSoundPlayer::midiRenderingGivesWayToTheNextSound_data() {
  QTest::addColumn<QString>("next");
  QTest::addColumn<qint64>("lengthAfter"); // -1: the channel is empty, 0: the MIDI sound
  QTest::newRow("another sound takes the channel") << "long.wav" << qint64(8000);
  QTest::newRow("the sounds are closed") << "close" << qint64(-1);
  QTest::newRow("a missing file leaves it alone") << "missing.wav" << qint64(0);
  QTest::newRow("another channel leaves it alone") << "S3" << qint64(0);
}

void tst_SdlSoundPlayer::midiRenderingGivesWayToTheNextSound() {
  QFETCH(QString, next);
  QFETCH(qint64, lengthAfter);
  const QString mid = write(dir_.path(), QStringLiteral("later.mid"), oneNoteMidi());
  player_->playSoundFile(mid, QStringLiteral("S2"), SoundWait::NoWait, 0);
  QVERIFY(player_->isRendering(QStringLiteral("S2")));
  if (next == QLatin1String("close"))
    player_->closeSounds();
  else if (next == QLatin1String("S3"))
    player_->playSoundFile(long_, QStringLiteral("S3"), SoundWait::NoWait, 0);
  else
    player_->playSoundFile(dir_.filePath(next), QStringLiteral("S2"), SoundWait::NoWait, 0);
  // Asked before the event loop runs again. The rendering still belongs to the channel only in the
  // rows that leave it alone.
  QCOMPARE(player_->isRendering(QStringLiteral("S2")), lengthAfter == 0);

  // The rendering finishes and its news arrives all the same.
  QTRY_COMPARE_WITH_TIMEOUT(player_->midiRenders(), 1, 60000);
  // Delivers what is still queued, so that a result nobody waits for any more would show itself if
  // it took the channel.
  QCoreApplication::processEvents();
  QVERIFY(!player_->isRendering(QStringLiteral("S2")));
  if (lengthAfter < 0) {
    QVERIFY(!player_->isLoaded(QStringLiteral("S2")));
  } else if (lengthAfter > 0) {
    QCOMPARE(player_->lengthMs(QStringLiteral("S2")), lengthAfter);
  } else {
    QVERIFY(player_->isLoaded(QStringLiteral("S2")));
    // Shorter than the 8 s tone, so it is the rendered piece that sits on the channel.
    QVERIFY(player_->lengthMs(QStringLiteral("S2")) < 8000);
  }
  // Kept all the same: the next play sounds at once.
  player_->playSoundFile(mid, QStringLiteral("S2"), SoundWait::NoWait, 0);
  QVERIFY(player_->isPlaying(QStringLiteral("S2")));
  QCOMPARE(player_->midiRenders(), 1);
}

// A synchronous MIDI sound holds the program in the wait, where the windows
// paint, from the start of its rendering to the end of the sound.
void tst_SdlSoundPlayer::synchronousMidiWaitsThroughItsRendering() {
  class WatchingWait : public UiWait {
  public:
    // Notes the state on entry and then really waits. The inner wait is an event loop, which a
    // rendering needs to report that it is done.
    void wait(int ms, const std::function<bool()> &until) override {
      if (watch)
        watch();
      inner.wait(ms, until);
    }
    std::function<void()> watch;
    EventLoopWait inner;
  };
  player_.reset();
  // Built before the player, so it outlives the player that calls it.
  WatchingWait wait;
  SdlSoundPlayer player(wait);
  QList<bool> renderingAtEachWait;
  wait.watch = [&] { renderingAtEachWait << player.isRendering(QStringLiteral("S3")); };
  const QString mid = write(dir_.path(), QStringLiteral("sync.mid"), oneNoteMidi());
  player.playSoundFile(mid, QStringLiteral("S3"), SoundWait::UntilEnd, 0);
  // First through the rendering, then through the sound.
  QCOMPARE(renderingAtEachWait, QList<bool>({true, false}));
  QVERIFY(player.isLoaded(QStringLiteral("S3")));
  QVERIFY(!player.isPlaying(QStringLiteral("S3")));
}

void tst_SdlSoundPlayer::renderedSoundsLeaveTheCacheOldestFirst() {
  const QString a = write(dir_.path(), QStringLiteral("a.mid"), oneNoteMidi());
  const QString b = write(dir_.path(), QStringLiteral("b.mid"), midiNotes(0, {{60, 0, 96}}));
  const QString c = write(dir_.path(), QStringLiteral("c.mid"), midiNotes(0, {{64, 0, 96}}));
  using Key = MidiRenderCache::Key;
  // What each sound takes, from a cache with room for all.
  qint64 sizeA = 0, sizeB = 0, sizeC = 0;
  {
    MidiRenderCache all(std::make_unique<MidiRenderer>());
    for (const QString &f : {a, b, c})
      all.request(Key::of(f));
    QTRY_COMPARE_WITH_TIMEOUT(all.renderCount(), 3, 60000);
    sizeA = all.find(Key::of(a)).value_or(nullptr)->size();
    sizeB = all.find(Key::of(b)).value_or(nullptr)->size();
    sizeC = all.find(Key::of(c)).value_or(nullptr)->size();
    // Nothing has been dropped, so the bytes kept must be the exact sum; the room worked out below
    // depends on these sizes.
    QCOMPARE(all.keptBytes(), sizeA + sizeB + sizeC);
  }
  QVERIFY(sizeA > 0 && sizeB > 0 && sizeC > 0);
  // Declared outside the block that holds the cache, so that it is still held when the cache is
  // gone.
  MidiRenderCache::Sound first;
  {
    // Room for all but one.
    const qint64 room = sizeA + sizeB + sizeC - 1;
    // One byte short of all three, so two fit together but three do not. With sizes 100, 80 and 90
    // the room is 269: a and b take 180, c would bring them to 270, and one has to go.
    MidiRenderCache cache(std::make_unique<MidiRenderer>(), {}, room);
    cache.request(Key::of(a));
    cache.request(Key::of(b));
    QTRY_COMPARE_WITH_TIMEOUT(cache.renderCount(), 2, 60000);
    // Looking a sound up counts as using it, so a, though requested first, is now newer than b. An
    // entry that is not kept comes out as null here.
    first = cache.find(Key::of(a)).value_or(nullptr);
    QVERIFY(first && !first->isEmpty());
    // a was asked for last: b goes when c comes.
    cache.request(Key::of(c));
    QTRY_COMPARE_WITH_TIMEOUT(cache.renderCount(), 3, 60000);
    QVERIFY(cache.find(Key::of(a)));
    QVERIFY(!cache.find(Key::of(b)));
    QVERIFY(cache.find(Key::of(c)));
    QCOMPARE(cache.keptBytes(), sizeA + sizeC);
    // Asking again for what is kept renders nothing.
    cache.request(Key::of(a));
    QCOMPARE(cache.renderCount(), 3);
  }
  // A sound handed out outlives the cache.
  QVERIFY(!first->isEmpty());
}

// A piece of three minutes is heard from its start while the rest renders;
// once rendered, later plays take the kept sound, no bigger than the piece.
void tst_SdlSoundPlayer::longMidiPlaysWhileItRenders() {
  QList<MidiNote> notes;
  // 96 ticks of rest and 96 of note make half a second, so 340 notes last 170 s, just under the
  // renderer's limit of 180 s.
  for (int i = 0; i < 340; ++i)
    notes << MidiNote{60 + i % 12, 96, 96}; // half a second each
  const QString path = write(dir_.path(), QStringLiteral("long.mid"), midiNotes(0, notes));
  MixCapture capture;
  player_->playSoundFile(path, QStringLiteral("S3"), SoundWait::NoWait, 0);
  QTRY_VERIFY_WITH_TIMEOUT(player_->isPlaying(QStringLiteral("S3")), 10000);
  // Playing with a count of 0: the sound has started before its render is complete.
  QCOMPARE(player_->midiRenders(), 0);
  QTRY_VERIFY_WITH_TIMEOUT(capture.loud(), 10000);
  QVERIFY(player_->isPlaying(QStringLiteral("S3")));
  player_->closeSounds();
  // Closing the channel halfway does not give up the render; it goes on to the end and its result
  // is kept.
  QTRY_COMPARE_WITH_TIMEOUT(player_->midiRenders(), 1, 120000);
  player_->playSoundFile(path, QStringLiteral("S3"), SoundWait::NoWait, 0);
  QVERIFY(player_->isPlaying(QStringLiteral("S3")));
  const qint64 ms = player_->lengthMs(QStringLiteral("S3"));
  // Now the full length is known: the 170 s of notes less a second of allowance, and no more than
  // the limit. A part kept from the interrupted play would be far shorter.
  QVERIFY2(ms > 169000 && ms <= 180000, qPrintable(QString::number(ms)));
}

void tst_SdlSoundPlayer::midiPlaysOnAChannel() {
  const QString mid = dir_.filePath(QStringLiteral("song.mid"));
  player_->playSoundFile(long_, QStringLiteral("S2"), SoundWait::NoWait, 0);
  QElapsedTimer t;
  t.start();
  player_->playSoundFile(mid, QStringLiteral("S3"), SoundWait::UntilEnd, 0);
  // A finished sound stays loaded, so its length can still be asked for. The call also includes
  // the rendering, so the time has a lower bound alone.
  QVERIFY(t.elapsed() >= player_->lengthMs(QStringLiteral("S3")) - 10);
  QVERIFY(player_->isPlaying(QStringLiteral("S2")));
}

// Speech decoded ahead plays when the same bytes come; other bytes, even
// equal ones, are decoded as before, and the oldest prepared go first.
void tst_SdlSoundPlayer::preparedSpeechPlaysFromItsBytes() {
  const QByteArray voice = toneWav(400);
  player_->prepareSpeech(voice);
  // The same byte array again: it is recognised and not decoded a second time, so the count stays
  // at 1.
  player_->prepareSpeech(voice);
  QCOMPARE(player_->preparedSpeech(), 1);
  QVERIFY(player_->playSpeech(voice, 80));
  QVERIFY(player_->speechPlaying());
  // Copies the bytes into a buffer of its own: equal content at another address. It must play too,
  // though nothing was prepared for it.
  const QByteArray copy(voice.constData(), voice.size());
  QVERIFY(player_->playSpeech(copy, 80));
  QVERIFY(player_->speechPlaying());
  for (int ms = 100; ms <= 500; ms += 100)
    player_->prepareSpeech(toneWav(ms));
  // Five more tones have been prepared, yet four remain: the store is bounded and makes room by
  // dropping the oldest.
  QCOMPARE(player_->preparedSpeech(), 4);
  player_->stopSpeech();
  QVERIFY(!player_->speechPlaying());
  QVERIFY(!player_->playSpeech(QByteArray("not a sound"), 80));
}

void tst_SdlSoundPlayer::closeSoundsLeavesSpeech() {
  for (const char *c : {"S1", "S2", "S3", "S4"})
    player_->playSoundFile(long_, QString::fromLatin1(c), SoundWait::NoWait, 0);
  QVERIFY(player_->playSpeech(toneWav(2000), 100));
  player_->closeSounds();
  for (const char *c : {"S1", "S2", "S3", "S4"})
    QVERIFY(!player_->isLoaded(QString::fromLatin1(c)));
  // Speech is apart from the four named channels, so closing those leaves it sounding until
  // stopSpeech.
  QVERIFY(player_->speechPlaying());
  player_->stopSpeech();
  QVERIFY(!player_->speechPlaying());
  QVERIFY(!player_->playSpeech(QByteArray("junk"), 100));
}

void tst_SdlSoundPlayer::withoutDeviceNothingPlays() {
  // The device has to be closed first, so that the next player must open it anew and meets the
  // driver name set below.
  player_.reset();
  const QByteArray driver = qgetenv("SDL_AUDIODRIVER");
  qputenv("SDL_AUDIODRIVER", "no-such-driver");
  {
    InstantWait wait;
    SdlSoundPlayer player(wait);
    player.playSoundFile(long_, QStringLiteral("S2"), SoundWait::UntilEnd, 0);
    player.playSoundFile(dir_.filePath(QStringLiteral("song.mid")), QStringLiteral("S3"),
                         SoundWait::UntilEnd, 0);
    // Nothing to wait for.
    QCOMPARE(wait.calls, 0);
    QVERIFY(!player.deviceOpen());
    QVERIFY(!player.isRendering(QStringLiteral("S3")));
    QVERIFY(!player.isPlaying(QStringLiteral("S2")));
    QVERIFY(!player.playSpeech(toneWav(300), 100));
    player.closeSounds();
  }
  // Put back after the inner player is gone, so that later tests open the usual driver again.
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
  // Tells a missing file or a wrong source folder apart from a sound that fails to play.
  QVERIFY(QFileInfo(path).isFile());
  player_->playSoundFile(path, QStringLiteral("S1"), SoundWait::NoWait, 0);
  // Decoded onto the channel (the click may be over already).
  QTRY_VERIFY_WITH_TIMEOUT(player_->isLoaded(QStringLiteral("S1")), 60000);
  // Short enough for a synchronous step or chime.
  QVERIFY(player_->lengthMs(QStringLiteral("S1")) >= 30);
  // These bounds work even for a sound that is already over, since it stays loaded with its
  // length.
  QVERIFY(player_->lengthMs(QStringLiteral("S1")) < 6000);
}

void tst_SdlSoundPlayer::timedSoundsAreLogged_data() {
  QTest::addColumn<bool>("timed");
  QTest::addColumn<bool>("speech");
  QTest::newRow("sound file") << true << false;
  QTest::newRow("speech") << true << true;
  QTest::newRow("not timed") << false << false;
}

// Each sound started while soratobi.sound.timing's debug messages are on
// is logged once, with when it was asked for and when the mixer took it,
// at the latest at the next stop.
void tst_SdlSoundPlayer::timedSoundsAreLogged() {
  QFETCH(bool, timed);
  QFETCH(bool, speech);
  std::optional<TimingCapture> capture;
  // Held in an optional so that it can be ended in the middle of the test; built in place because
  // it cannot be copied.
  capture.emplace();
  if (!timed)
    QLoggingCategory::setFilterRules(QStringLiteral("soratobi.sound.timing.debug=false"));
  // Taken around the whole play, so both logged times have to fall between before and after.
  const qint64 before = steadyNs();
  if (speech) {
    QVERIFY(player_->playSpeech(toneWav(100), 80));
    QTRY_VERIFY(!player_->speechPlaying());
  } else {
    player_->playSoundFile(short_, QStringLiteral("S1"), SoundWait::UntilEnd, 0);
  }
  const qint64 after = steadyNs();
  // Logged at a stop, and once only.
  player_->stopSpeech();
  QCOMPARE(capture->lines().size(), timed ? 1 : 0);
  // Destroyed while the capture still listens: a sound logged a second time on the way out would
  // raise the count.
  player_.reset();
  const QStringList lines = capture->lines();
  // Ends the capture before the remaining checks; the lines were copied because they go with it.
  capture.reset();
  QCOMPARE(lines.size(), timed ? 1 : 0);
  if (!timed)
    return;
  const QRegularExpressionMatch m =
      QRegularExpression(QStringLiteral("^asked (\\d+) mixed (\\d+)$")).match(lines.first());
  QVERIFY2(m.hasMatch(), qPrintable(lines.first()));
  const qint64 asked = m.captured(1).toLongLong();
  const qint64 mixed = m.captured(2).toLongLong();
  // All four times are nanoseconds on the steady clock, so they can be compared directly: asked
  // for after the test began, taken by the mixer no earlier than asked, and no later than the end
  // of the sound.
  QVERIFY(before <= asked);
  QVERIFY(asked <= mixed);
  QVERIFY(mixed <= after);
}

// Gives the tests a QCoreApplication, hence an event loop but no need of a display.
QTEST_GUILESS_MAIN(tst_SdlSoundPlayer)
#include "tst_SdlSoundPlayer.moc"
