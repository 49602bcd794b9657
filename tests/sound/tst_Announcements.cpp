/*
 * Drives Announcements from loading a route's announcement file through forward and back presses,
 * and checks the position, the spoken text, the chimes and the state of the group. initTestCase()
 * writes the tone files and the three-line route once; init() then builds the player, options,
 * widgets and tape afresh for every test and data row. A test may call makeTape() again to swap
 * the engine or the reported system name. Results are read from three sides: the engine's last
 * text and state, the player's channels S2 and S3, and the widgets. The tape works on data_,
 * options_ and player_ of the fixture, so these must be in place before it and outlive it.
 */
#include "tests/support/SoundFixtures.h"

#include "common/Cp932.h"
#include "common/EventLoopWait.h"
#include "sound/AnnouncementGroupWidgets.h"
#include "sound/Announcements.h"
#include "sound/OpenJTalkEngine.h"
#include "sound/SdlSoundPlayer.h"
#include "sound/SoundTrim.h"
#include "tests/support/LogCapture.h"

#include <QElapsedTimer>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace soratobi;

// The announcement walk with the real player (SDL's dummy driver), the real
// Japanese engine and the panel's group as real widgets.
class tst_Announcements : public QObject {
  Q_OBJECT
private slots:
  void initTestCase();
  void init();
  void cleanup();
  void threeLineWalk();
  void backRightAfterLoad();
  void everyEntryIsPreparedNearestFirst();
  void walkSpeaksPreparedEntries();
  void routeIsReadFromDiskTheNextTime();
  void voiceChangeDropsPreparedSpeech();
  void withoutAudioOutputTheGroupSaysSo_data();
  void withoutAudioOutputTheGroupSaysSo();
  void chimesForward();
  void chimesBackUseTheStepChannel();
  void flagChimes_data();
  void flagChimes();
  void synchronousChimeBeforeSpeaking();
  void shorterFileAfterLongerOne();
  void failedLoads();
  void withoutEngine();
  void onVista();
  void announcementPath_data();
  void announcementPath();

private:
  QString writeTape(const QString &key, const char *utf8);
  void makeTape(Announcements::EngineFactory factory = {}, Announcements::OsNameSource os = {});
  QString spoken() const;
  std::optional<SpeechEngine::State> state() const;
  QStringList buttonStates() const;

  // Shared by the whole run, so a file written by one test is still there for the next. Tests that
  // need other contents use a route key of their own and leave route 3 as it is.
  QTemporaryDir dir_;
  QString cache_;
  // Counts up for each test, so that no two tests get the same cache folder.
  int caches_ = 0;
  // Declared before player_, which is built on it, so that it is destroyed after it.
  EventLoopWait wait_;
  std::unique_ptr<SdlSoundPlayer> player_;
  AnnouncementData data_;
  AnnouncementOptions options_;
  std::unique_ptr<Announcements> tape_;
  std::unique_ptr<QWidget> panel_;
  // Owned by panel_ through Qt's parent link, as the buttons are by the group. These pointers are
  // valid only between init() and the reset of panel_ in cleanup().
  QGroupBox *group_ = nullptr;
  QList<QAbstractButton *> buttons_;
};

using namespace SoundFixtures;

// A failed check here keeps Qt Test from running any of the test functions, so a machine without
// the engine or voice reports that one reason instead of many failures.
void tst_Announcements::initTestCase() {
  QVERIFY(dir_.isValid());
  QVERIFY2(OpenJTalkVoice().installed(), "open_jtalk, naist-jdic and the m001 voice are needed");
  // Chimes told apart by their lengths.
  for (int ms : {200, 300, 400, 500, 600})
    write(dir_.path(), QStringLiteral("c%1.wav").arg(ms), toneWav(ms));
  // Each line is the text, the link flag and the sound flag. The sound flags 1, 2 and 3 differ so
  // that a chime tells which entry caused it.
  writeTape(QStringLiteral("3"), "一番目です。,0,1\r\n二番目です。,1,2\r\n三番目です。,0,3\r\n");
}

// Takes UTF-8 and stores code page 932. The name has to match what announcementPath() builds, so
// key 3 becomes 3tp.csv, or loadForRoute() won't find the file.
QString tst_Announcements::writeTape(const QString &key, const char *utf8) {
  return write(dir_.path(), key + QStringLiteral("tp.csv"), Cp932::encode(QString::fromUtf8(utf8)));
}

// Replaces the tape but keeps player, data and widgets. The new tape is constructed before the old
// one is destroyed by the assignment.
void tst_Announcements::makeTape(Announcements::EngineFactory factory,
                                 Announcements::OsNameSource os) {
  // An empty std::function selects the real engine. It reads cache_ when called, so a second
  // initSpeech() in the same test opens the same cache folder.
  if (!factory)
    factory = [this]() -> std::unique_ptr<SpeechEngine> {
      return OpenJTalkEngine::create(*player_, {}, dir_.filePath(QStringLiteral("speech.ini")),
                                     cache_);
    };
  // Options are passed as a function, so a test can change options_ after this point and the next
  // press follows the change.
  tape_ = std::make_unique<Announcements>(
      data_, *player_, [this] { return options_; }, factory, std::move(os));
  // The view is attached before speech starts, so that the caption and enabled state resulting
  // from initSpeech() reach the widgets.
  tape_->setGroupView(tapeGroupViewFor(group_, buttons_, panel_.get()));
  tape_->initSpeech();
}

void tst_Announcements::init() {
  // Each test starts with nothing kept on disk.
  cache_ = dir_.filePath(QStringLiteral("cache%1").arg(++caches_));
  // The player comes first because makeTape() at the end hands it to both the tape and the engine.
  player_ = std::make_unique<SdlSoundPlayer>(wait_);
  data_ = AnnouncementData{};
  // The defaults leave the always mode on. chimesForward() relies on that, and flagChimes()
  // switches it off.
  options_ = AnnouncementOptions{};
  // Without this each press could wait for its chime to end; only synchronousChimeBeforeSpeaking()
  // wants that.
  options_.chimeSynchronous = false;
  options_.alwaysChime = dir_.filePath(QStringLiteral("c200.wav"));
  // Flags count from 1 and the array from 0: flag 1 uses index 0 and c400's neighbour c300, flag 2
  // uses c400, flag 3 uses c500.
  for (int i = 0; i < 3; ++i)
    options_.flagChimes[size_t(i)] = dir_.filePath(QStringLiteral("c%1.wav").arg(300 + 100 * i));
  // The panel's starting state: the group and its buttons disabled.
  panel_ = std::make_unique<QWidget>();
  group_ = new QGroupBox(Announcements::CaptionUnavailable, panel_.get());
  group_->setEnabled(false);
  buttons_.clear();
  for (const char *caption : {"送り", "戻し", "■", "調整"}) {
    auto *b = new QPushButton(QString::fromUtf8(caption), group_);
    b->setEnabled(false);
    buttons_ << b;
  }
  makeTape();
}

// Order matters: the tape goes first because it uses both the widgets and the player, and its
// engine was created on the player as well.
void tst_Announcements::cleanup() {
  tape_.reset();
  panel_.reset();
  player_.reset();
}

// Gives an empty text when there is no engine or another kind of engine, since the cast then
// yields null. The text is set as soon as speech is asked for, even while it is still being
// synthesised.
QString tst_Announcements::spoken() const {
  auto *engine = dynamic_cast<OpenJTalkEngine *>(tape_->engine());
  return engine ? engine->lastText() : QString();
}

// The empty optional keeps "no engine" apart from an engine that is idle.
std::optional<SpeechEngine::State> tst_Announcements::state() const {
  if (!tape_->engine())
    return std::nullopt;
  return tape_->engine()->speechState();
}

// Asks for each button's state relative to the group, because a disabled group makes isEnabled()
// false for all its children and would hide the buttons' own state.
QStringList tst_Announcements::buttonStates() const {
  QStringList out;
  for (QAbstractButton *b : buttons_)
    out << QStringLiteral("%1:%2").arg(b->text()).arg(b->isEnabledTo(group_));
  return out;
}

void tst_Announcements::threeLineWalk() {
  QCOMPARE(group_->title(), Announcements::CaptionAvailable);
  QVERIFY(group_->isEnabled());
  // Starting speech enables the group only; the buttons wait for a route to be loaded.
  QVERIFY(!buttons_[0]->isEnabledTo(group_));

  // The folder ends in a slash here and has none in the other tests; both must load.
  QVERIFY(tape_->loadForRoute(dir_.path() + QLatin1Char('/'), QStringLiteral("3")).ok);
  QCOMPARE(tape_->count(), 3);
  // Position 0 means before the first entry; entries are counted from 1.
  QCOMPARE(tape_->position(), 0);
  for (QAbstractButton *b : buttons_)
    QVERIFY(b->isEnabled());

  const QStringList texts{"一番目です。", "二番目です。", "三番目です。"};
  for (int i = 1; i <= 3; ++i) {
    tape_->announceNext();
    QCOMPARE(tape_->position(), i);
    QCOMPARE(spoken(), texts[i - 1]);
    // Nothing here has waited for prepared speech, so each press finds the engine still
    // synthesising the new text.
    QCOMPARE(state(), std::optional(SpeechEngine::State::Synthesising));
  }
  // The flag getters count entries from 1 too: this is the middle column of the second line.
  QCOMPARE(tape_->linkFlag(2), int16_t(1));

  // A fourth press speaks nothing and stays on the last entry.
  tape_->stopSpeaking();
  tape_->announceNext();
  QCOMPARE(tape_->position(), 3);
  QCOMPARE(state(), std::optional(SpeechEngine::State::Idle));

  tape_->announceBack();
  QCOMPARE(tape_->position(), 2);
  QCOMPARE(spoken(), texts[1]);
}

// At position 0 a back press moves on to entry 1 silently. The next forward press therefore goes
// to 2, and the first entry is never spoken.
void tst_Announcements::backRightAfterLoad() {
  QVERIFY(tape_->loadForRoute(dir_.path(), QStringLiteral("3")).ok);
  tape_->announceBack();
  QCOMPARE(tape_->position(), 1);
  QCOMPARE(state(), std::optional(SpeechEngine::State::Idle));
  QVERIFY(spoken().isEmpty());
  tape_->announceNext();
  QCOMPARE(tape_->position(), 2);
  QCOMPARE(spoken(), QStringLiteral("二番目です。"));
}

namespace {

// Speaks nothing; keeps the texts it is asked to prepare.
class PreparingEngine : public SpeechEngine {
public:
  // Keeps a reference to the test's own list, so nothing may ask for preparation once that list
  // has gone out of scope.
  explicit PreparingEngine(QList<QStringList> &asked) : asked_(asked) {}
  bool speakText(const QString &) override { return true; }
  bool stopSpeech() override { return true; }
  State speechState() override { return State::Idle; }
  void prepareTexts(const QStringList &texts) override { asked_ << texts; }
  bool showSettingsDialog(QWidget *, const QString &) override { return true; }

private:
  QList<QStringList> &asked_;
};

} // namespace

// The load and every move ask for every entry: the one after the position,
// the one before it, then further out, the entry at the position last. A
// press that does not move asks for nothing.
void tst_Announcements::everyEntryIsPreparedNearestFirst() {
  QList<QStringList> asked;
  makeTape([&asked] { return std::make_unique<PreparingEngine>(asked); });
  const QString one = QStringLiteral("一番目です。"), two = QStringLiteral("二番目です。"),
                three = QStringLiteral("三番目です。");
  QVERIFY(tape_->loadForRoute(dir_.path(), QStringLiteral("3")).ok);
  QCOMPARE(asked, (QList<QStringList>{{one, two, three}}));
  tape_->announceBack(); // onto the first entry without speaking it
  tape_->announceBack(); // no move
  tape_->announceNext();
  tape_->announceNext();
  tape_->announceNext(); // no move
  tape_->announceBack();
  // One load and six presses, two of which do not move, give five requests. At position 1 the
  // order is 2, 3, then 1 itself; at 2 it is 3, 1, 2; at 3 it is 2, 1, 3.
  const QList<QStringList> want{{one, two, three},
                                {two, three, one},
                                {three, one, two},
                                {two, one, three},
                                {three, one, two}};
  QCOMPARE(tape_->position(), 2);
  QCOMPARE(asked, want);
}

// After the load every entry is synthesised in the background; any press,
// also one right after another, speaks at once.
void tst_Announcements::walkSpeaksPreparedEntries() {
  auto *engine = dynamic_cast<OpenJTalkEngine *>(tape_->engine());
  QVERIFY(engine);
  // Counts what is played, not what is prepared: background work must not emit this signal, or the
  // count after the first press would be above 1.
  QSignalSpy spoken(engine, &OpenJTalkEngine::synthesised);
  // Speech is kept per text and voice settings together, so the lookup needs both.
  const auto kept = [engine](const char *text) {
    return engine->preparer().isKept({QString::fromUtf8(text), engine->settings()});
  };
  QVERIFY(tape_->loadForRoute(dir_.path(), QStringLiteral("3")).ok);
  // Runs the event loop while waiting, which lets the background syntheses finish.
  QTRY_VERIFY_WITH_TIMEOUT(kept("一番目です。") && kept("二番目です。") && kept("三番目です。"),
                           30000);
  QCOMPARE(engine->preparer().started(), 3);

  tape_->announceNext();
  // Played from the call, not after a synthesis.
  QCOMPARE(spoken.count(), 1);
  QCOMPARE(state(), std::optional(SpeechEngine::State::Speaking));
  // The voice starts within the kept margin of its quiet head.
  const std::optional<WavData> wav = WavData::fromWav(spoken.first().first().toByteArray());
  QVERIFY(wav);
  // Compares in frames. The product is formed in 64 bits and divided last: at 48000 frames a
  // second, a margin of 10 ms would be 480 frames.
  QVERIFY(SoundTrim::firstSoundFrame(*wav) <=
          qint64(wav->sampleRate) * SoundTrim::DefaultHeadMs / 1000);

  // A burst: each press is heard, the later cutting the earlier.
  tape_->announceNext();
  tape_->announceNext();
  tape_->announceBack();
  tape_->announceBack();
  QCOMPARE(spoken.count(), 5);
  QCOMPARE(tape_->position(), 1);
  QCOMPARE(state(), std::optional(SpeechEngine::State::Speaking));
  // Each entry was synthesised once.
  QCOMPARE(engine->preparer().started(), 3);
}

// What was made once is read back from the user's cache by a new engine:
// no synthesis runs.
void tst_Announcements::routeIsReadFromDiskTheNextTime() {
  auto *first = dynamic_cast<OpenJTalkEngine *>(tape_->engine());
  QVERIFY(first && first->diskCache());
  QVERIFY(tape_->loadForRoute(dir_.path(), QStringLiteral("3")).ok);
  // Waits for an empty queue as well as a filled cache, because the first stored entry alone would
  // leave the other two to be synthesised again.
  QTRY_COMPARE_WITH_TIMEOUT(first->diskCache()->usedBytes() > 0 &&
                                first->preparer().running() == 0 && first->preparer().queued() == 0,
                            true, 30000);
  // The cache folder is new for this test, so the first engine cannot have found anything in it.
  QCOMPARE(first->diskHits(), 0);
  // The next start.
  tape_->initSpeech();
  // The factory has run again with the same cache folder. From here on the first engine's pointer
  // serves only for comparing addresses.
  auto *next = dynamic_cast<OpenJTalkEngine *>(tape_->engine());
  QVERIFY(next && next != first);
  QVERIFY(tape_->loadForRoute(dir_.path(), QStringLiteral("3")).ok);
  QTRY_COMPARE_WITH_TIMEOUT(next->diskHits(), 3, 5000);
  // Jobs answered from disk count as started too, so this is 3 although the disk supplied all
  // three.
  QCOMPARE(next->preparer().started(), 3);
  QTRY_VERIFY(next->preparer().running() == 0);
  QSignalSpy spoken(next, &OpenJTalkEngine::synthesised);
  tape_->announceNext();
  QCOMPARE(spoken.count(), 1);
}

void tst_Announcements::voiceChangeDropsPreparedSpeech() {
  auto *engine = dynamic_cast<OpenJTalkEngine *>(tape_->engine());
  QVERIFY(engine);
  QVERIFY(tape_->loadForRoute(dir_.path(), QStringLiteral("3")).ok);
  const QString first = QStringLiteral("一番目です。");
  QTRY_VERIFY_WITH_TIMEOUT(engine->preparer().isKept({first, engine->settings()}), 15000);
  // A copy, needed both to look up speech of the old voice and to restore it at the end.
  const SpeechSettings old = engine->settings();
  QVERIFY(engine->setSettings(SpeechSettings{1.5, 0.0, 100}));
  QVERIFY(!engine->preparer().isKept({first, old}));
  // The route is made again with the new voice.
  QVERIFY(!engine->preparer().isRunning({first, old}));
  // The preparer fills its parallel places within setSettings(); no event loop has run since.
  QCOMPARE(engine->preparer().running(), SpeechPreparer::DefaultAhead);
  // The next step synthesises with the new voice.
  tape_->announceNext();
  QCOMPARE(state(), std::optional(SpeechEngine::State::Synthesising));
  // The settings file has the same path for every test of the run, so the old voice is put back.
  QVERIFY(engine->setSettings(old));
}

void tst_Announcements::chimesForward() {
  QVERIFY(tape_->loadForRoute(dir_.path(), QStringLiteral("3")).ok);
  // Always mode: every forward announcement chimes box 3, on S3.
  for (int i = 0; i < 3; ++i) {
    // Empties the channels, so that the length read below can only come from this press.
    player_->closeSounds();
    tape_->announceNext();
    // 200 ms is the always chime. Choosing by flag would give 300, 400 and 500 ms for the three
    // entries.
    QCOMPARE(player_->lengthMs(QStringLiteral("S3")), 200);
    QVERIFY(!player_->isLoaded(QStringLiteral("S2")));
  }
}

void tst_Announcements::chimesBackUseTheStepChannel() {
  QVERIFY(tape_->loadForRoute(dir_.path(), QStringLiteral("3")).ok);
  tape_->announceNext();
  tape_->announceNext();
  tape_->announceNext();
  // The forward presses used S3; closing it lets the last check show that going back leaves it
  // alone.
  player_->closeSounds();
  // Back to entry 2 (flag 2): its own chime, on S2, even in always mode.
  tape_->announceBack();
  QCOMPARE(player_->lengthMs(QStringLiteral("S2")), 400);
  QVERIFY(!player_->isLoaded(QStringLiteral("S3")));
}

// A length of 0 stands for an empty channel. Only flags 1 to 3 have a chime; values on either side
// are silent, not an error.
void tst_Announcements::flagChimes_data() {
  QTest::addColumn<int>("flag");
  QTest::addColumn<qint64>("chimeMs");
  QTest::newRow("flag 0: none") << 0 << qint64(0);
  QTest::newRow("flag 1") << 1 << qint64(300);
  QTest::newRow("flag 2") << 2 << qint64(400);
  QTest::newRow("flag 3") << 3 << qint64(500);
  QTest::newRow("flag 4: none") << 4 << qint64(0);
  QTest::newRow("flag -1: none") << -1 << qint64(0);
}

void tst_Announcements::flagChimes() {
  QFETCH(int, flag);
  QFETCH(qint64, chimeMs);
  const QByteArray line = QStringLiteral("次は、県庁前です。,0,%1\r\n").arg(flag).toUtf8();
  writeTape(QStringLiteral("77"), line.constData());
  // Otherwise the always chime of 200 ms would play whatever the flag says.
  options_.chimeAlways = false;
  QVERIFY(tape_->loadForRoute(dir_.path(), QStringLiteral("77")).ok);
  tape_->announceNext();
  QCOMPARE(player_->lengthMs(QStringLiteral("S3")), chimeMs);
  // Spoken with or without a chime.
  QCOMPARE(spoken(), QStringLiteral("次は、県庁前です。"));
}

void tst_Announcements::synchronousChimeBeforeSpeaking() {
  QVERIFY(tape_->loadForRoute(dir_.path(), QStringLiteral("3")).ok);
  options_.chimeSynchronous = true;
  options_.alwaysChime = dir_.filePath(QStringLiteral("c600.wav"));
  QElapsedTimer t;
  t.start();
  tape_->announceNext();
  // The press must last as long as the 600 ms chime; 10 ms are allowed for timer tolerance.
  QVERIFY2(t.elapsed() >= 590, qPrintable(QString::number(t.elapsed())));
  QVERIFY(!player_->isPlaying(QStringLiteral("S3")));
  QCOMPARE(spoken(), QStringLiteral("一番目です。"));
}

void tst_Announcements::shorterFileAfterLongerOne() {
  writeTape(QStringLiteral("8"),
            "1,0,0\r\n2,0,0\r\n3,0,0\r\n4,0,0\r\n5,0,0\r\n6,0,0\r\n7,0,0\r\n8,0,0\r\n");
  writeTape(QStringLiteral("5"), "い,0,0\r\nろ,0,0\r\nは,0,0\r\nに,0,0\r\nほ,0,0\r\n");
  QVERIFY(tape_->loadForRoute(dir_.path(), QStringLiteral("8")).ok);
  // Moves to position 7, beyond the end of the five-line file loaded next. Neither that position
  // nor entries 6 to 8 may survive the second load.
  for (int i = 0; i < 7; ++i)
    tape_->announceNext();
  QVERIFY(tape_->loadForRoute(dir_.path(), QStringLiteral("5")).ok);
  QCOMPARE(tape_->count(), 5);
  QCOMPARE(tape_->position(), 0);
  // One press more than there are entries: the sixth must stay on entry 5.
  for (int i = 0; i < 6; ++i)
    tape_->announceNext();
  QCOMPARE(tape_->position(), 5);
  QCOMPARE(spoken(), QStringLiteral("ほ"));
}

void tst_Announcements::failedLoads() {
  QVERIFY(tape_->loadForRoute(dir_.path(), QStringLiteral("3")).ok);
  const QStringList enabled = buttonStates();

  // No file: the group is disabled, the loaded announcements stay.
  QVERIFY(!tape_->loadForRoute(dir_.path(), QStringLiteral("404")).ok);
  QVERIFY(!group_->isEnabled());
  // The group alone is switched off; the buttons keep their own enabled state.
  QCOMPARE(buttonStates(), enabled);
  QCOMPARE(tape_->count(), 3);
  QCOMPARE(data_.entries[0].text, QStringLiteral("一番目です。"));

  // A trailing empty line: the count and the position stay where the read
  // stopped.
  QVERIFY(tape_->loadForRoute(dir_.path(), QStringLiteral("3")).ok);
  writeTape(QStringLiteral("9"), "あ,0,1\r\nい,1,0\r\n\r\n");
  QVERIFY(!tape_->loadForRoute(dir_.path(), QStringLiteral("9")).ok);
  QVERIFY(!group_->isEnabled());
  QCOMPARE(group_->title(), Announcements::CaptionAvailable);
  // The two entries and the empty line that stopped the read make 3. The position is 3 as well,
  // whereas a load that succeeds leaves it at 0.
  QCOMPARE(tape_->count(), 3);
  QCOMPARE(tape_->position(), 3);
  QCOMPARE(tape_->linkFlag(2), int16_t(1));
  // Numbers outside the entries, here 4 above the count and 0 below the first, read as 0.
  QCOMPARE(tape_->linkFlag(4), int16_t(0));
  QCOMPARE(tape_->soundFlag(0), int16_t(0));

  // An empty file: no entries at all.
  writeTape(QStringLiteral("0"), "");
  QVERIFY(!tape_->loadForRoute(dir_.path(), QStringLiteral("0")).ok);
  QCOMPARE(tape_->count(), 0);
  tape_->announceNext();
  QCOMPARE(tape_->position(), 0);
  // The step from 0 to 1 does not depend on the count, so it happens even with no entries.
  tape_->announceBack();
  QCOMPARE(tape_->position(), 1);
}

void tst_Announcements::withoutEngine() {
  // init() had already enabled the group with a working engine, so the new tape has to switch it
  // off again.
  makeTape([] { return std::unique_ptr<SpeechEngine>(); });
  QVERIFY(!tape_->speechAvailable());
  QCOMPARE(group_->title(), Announcements::CaptionUnavailable);
  QVERIFY(!group_->isEnabled());
  // The file still loads, but nothing is enabled and nothing spoken.
  QVERIFY(tape_->loadForRoute(dir_.path(), QStringLiteral("3")).ok);
  QVERIFY(!group_->isEnabled());
  QVERIFY(!buttons_[0]->isEnabledTo(group_));
  tape_->announceNext();
  // The position moves even when nothing can be spoken.
  QCOMPARE(tape_->position(), 1);
  QVERIFY(!tape_->speakEntry(1));
  // Both calls must simply return when there is no engine.
  tape_->stopSpeaking();
  tape_->showSpeechAdjust();

  // A missing engine program is no engine either.
  OpenJTalkVoice missing;
  missing.program = dir_.filePath(QStringLiteral("no_open_jtalk"));
  makeTape([&]() -> std::unique_ptr<SpeechEngine> {
    return OpenJTalkEngine::create(*player_, missing);
  });
  QVERIFY(!tape_->speechAvailable());
}

// The default factory could supply an engine, but the reported system name alone keeps speech off.
void tst_Announcements::onVista() {
  makeTape({}, [] { return QStringLiteral("Windows Vista"); });
  QVERIFY(!tape_->speechAvailable());
  QVERIFY(!tape_->engine());
  QCOMPARE(group_->title(), Announcements::CaptionUnavailable);
  // Enabled by hand so that the last check can show that a refused load does not touch the group.
  group_->setEnabled(true);
  QVERIFY(!tape_->loadForRoute(dir_.path(), QStringLiteral("3")).ok);
  QCOMPARE(tape_->count(), 0);
  QVERIFY(group_->isEnabled());
}

void tst_Announcements::announcementPath_data() {
  QTest::addColumn<QString>("folder");
  QTest::addColumn<QString>("path");
  // With no folder the result is a bare file name, without a leading separator. A trailing
  // backslash is turned into a slash, not followed by one.
  QTest::newRow("no folder") << QString() << QStringLiteral("120tp.csv");
  QTest::newRow("slash") << QStringLiteral("/data/") << QStringLiteral("/data/120tp.csv");
  QTest::newRow("backslash") << QStringLiteral("/data\\") << QStringLiteral("/data/120tp.csv");
  QTest::newRow("no separator") << QStringLiteral("/data") << QStringLiteral("/data/120tp.csv");
}

void tst_Announcements::announcementPath() {
  QFETCH(QString, folder);
  QFETCH(QString, path);
  QCOMPARE(Announcements::announcementPath(folder, QStringLiteral("120")), path);
}

// The missing device is noticed either at the first chime, after the group was already marked
// available, or by prepareSounds() before the engine exists. Both must end in the same state.
void tst_Announcements::withoutAudioOutputTheGroupSaysSo_data() {
  QTest::addColumn<bool>("beforeTheEngine");
  QTest::newRow("found at the first sound") << false;
  QTest::newRow("known when speech starts") << true;
}

// No audio device: the group reads "音合使用不可", is disabled and carries
// the note, which standard error gets once.
void tst_Announcements::withoutAudioOutputTheGroupSaysSo() {
  QFETCH(bool, beforeTheEngine);
  // The tape must go before the player it uses. The new player then meets the unusable driver name
  // when SDL opens its audio.
  tape_.reset();
  player_.reset();
  const QByteArray driver = qgetenv("SDL_AUDIODRIVER");
  qputenv("SDL_AUDIODRIVER", "no-such-driver");
  player_ = std::make_unique<SdlSoundPlayer>(wait_);
  LogCapture log("soratobi.sound");
  if (beforeTheEngine)
    player_->prepareSounds({options_.alwaysChime});
  makeTape();
  QVERIFY(tape_->loadForRoute(dir_.path(), QStringLiteral("3")).ok);
  // Two presses and a second start of speech give the note three chances to repeat; the log must
  // still hold it once.
  tape_->announceNext();
  tape_->announceNext();
  tape_->initSpeech();
  // Restored ahead of the checks below, because a failing QVERIFY leaves the function at once and
  // later tests need the working driver.
  qputenv("SDL_AUDIODRIVER", driver);
  QVERIFY(tape_->soundUnavailable());
  QCOMPARE(group_->title(), Announcements::CaptionUnavailable);
  QVERIFY(!group_->isEnabled());
  const auto *note = group_->findChild<QLabel *>(QStringLiteral("announcementNote"));
  QVERIFY(note);
  QCOMPARE(note->text(), Announcements::NoSoundNote);
  // The panel is never shown, so isVisible() would be false in any case; isHidden() tells whether
  // the label itself was hidden.
  QVERIFY(!note->isHidden());
  QCOMPARE(group_->toolTip(), Announcements::NoSoundNote);
  QCOMPARE(log.warnings(), QStringList{Announcements::NoSoundNote});
}

// Widgets need a full QApplication, which this macro creates.
QTEST_MAIN(tst_Announcements)
#include "tst_Announcements.moc"
