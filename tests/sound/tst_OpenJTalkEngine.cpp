/*
 * Feeds Japanese text to OpenJTalkEngine and follows it through the external program to the WAV
 * data and the SDL player, watching the synthesised and failed signals and the speech state.
 * makeEngine builds the engines; they share one settings file in dir_ but have separate cache
 * folders. Settings saved by one test are therefore what later engines start with, and the order
 * of the slots matters: dialogKeepsSettings expects default values after Cancel, so it has to run
 * before preparedSpeechUsedWithDamagedSettings, which writes out-of-range ones.
 */
#include "tests/support/SoundFixtures.h"

#include "common/Cp932.h"
#include "common/EventLoopWait.h"
#include "sound/Announcements.h"
#include "sound/OpenJTalkEngine.h"
#include "sound/SdlSoundPlayer.h"
#include "sound/SpeechAdjustDialog.h"

#include <QApplication>
#include <QDir>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace soratobi;

// Japanese speech with the real Open JTalk, played through SDL's dummy
// driver.
class tst_OpenJTalkEngine : public QObject {
  Q_OBJECT
private slots:
  // Qt Test runs initTestCase once before the tests, and init and cleanup around each test
  // function and each data row, in the order the slots are declared.
  void initTestCase();
  void init();
  void cleanup();
  void speaksJapanese();
  void stopEndsSynthesisAndSound();
  void failuresReportFailedState();
  void speakableText_data();
  void speakableText();
  void missingPartsMeanNoEngine();
  void workFolderOnlyForSyntheses();
  void dialogKeepsSettings();
  void settingsReachTheProgram();
  void preparedSpeechUsedWithDamagedSettings();
  void announcementsSayNamesAsTheReadingsHaveThem_data();
  void announcementsSayNamesAsTheReadingsHaveThem();

private:
  // Null when the engine can't be made. The engine is given *player_, which cleanup destroys, so
  // it must not outlive the test function that asked for it.
  std::unique_ptr<OpenJTalkEngine> makeEngine(OpenJTalkVoice voice = {});
  SpeechEngine::State state(SpeechEngine &e) { return e.speechState(); }

  QTemporaryDir dir_;
  // Raised before use, so the folders are cache1, cache2 and so on.
  int caches_ = 0;
  // Declared before player_, which is built on it: members are destroyed in reverse order, so the
  // player goes first.
  EventLoopWait wait_;
  std::unique_ptr<SdlSoundPlayer> player_;
};

void tst_OpenJTalkEngine::initTestCase() {
  QVERIFY(dir_.isValid());
  // A failure here makes Qt Test skip the test functions, so a machine without the voice reports
  // one clear error.
  QVERIFY2(OpenJTalkVoice().installed(), "open_jtalk, naist-jdic and the m001 voice are needed");
}

void tst_OpenJTalkEngine::init() { player_ = std::make_unique<SdlSoundPlayer>(wait_); }
void tst_OpenJTalkEngine::cleanup() { player_.reset(); }

std::unique_ptr<OpenJTalkEngine> tst_OpenJTalkEngine::makeEngine(OpenJTalkVoice voice) {
  // A cache of its own: what another test made is not read back.
  return OpenJTalkEngine::create(*player_, std::move(voice),
                                 dir_.filePath(QStringLiteral("speech.ini")),
                                 dir_.filePath(QStringLiteral("cache%1").arg(++caches_)));
}

void tst_OpenJTalkEngine::speaksJapanese() {
  auto engine = makeEngine();
  QVERIFY(engine);
  // The spy has to exist before speakText, or a signal could be missed.
  QSignalSpy done(engine.get(), &OpenJTalkEngine::synthesised);
  QVERIFY(engine->speakText(QStringLiteral("次は、市役所前です。")));
  // speakText returns before the sound is made; the result comes in through the event loop that
  // done.wait runs.
  QCOMPARE(state(*engine), SpeechEngine::State::Synthesising);
  QVERIFY(done.wait(15000));

  const std::optional<WavData> wav = WavData::fromWav(done.first().first().toByteArray());
  QVERIFY(wav);
  // Measures audible sound, so a valid WAV holding only silence fails as well.
  QVERIFY2(wav->audibleSeconds() > 1.0, qPrintable(QString::number(wav->audibleSeconds())));
  QVERIFY(player_->speechPlaying());
  QCOMPARE(state(*engine), SpeechEngine::State::Speaking);
}

void tst_OpenJTalkEngine::stopEndsSynthesisAndSound() {
  auto engine = makeEngine();
  QSignalSpy done(engine.get(), &OpenJTalkEngine::synthesised);
  QVERIFY(engine->speakText(QStringLiteral("次は、バスセンター東口です。")));
  // No event loop turn lies between the two calls, so the stop reaches the engine while it is
  // still synthesising.
  QVERIFY(engine->stopSpeech());
  QCOMPARE(state(*engine), SpeechEngine::State::Idle);
  // The synthesis runs to its end and is kept, but nothing is played.
  QTRY_VERIFY_WITH_TIMEOUT(engine->preparer().running() == 0, 15000);
  // Kept speech is looked up by the text together with the settings it was made with.
  QVERIFY(engine->preparer().isKept(
      {QStringLiteral("次は、バスセンター東口です。"), engine->settings()}));
  // Means something only after running() has dropped to 0; earlier, the signal might merely not
  // have come yet.
  QCOMPARE(done.count(), 0);
  QVERIFY(!player_->speechPlaying());

  // A new text, because one already kept would need no synthesis. It also shows that a stopped
  // engine can speak again.
  QVERIFY(engine->speakText(QStringLiteral("次は、県庁前です。")));
  QVERIFY(done.wait(15000));
  QVERIFY(player_->speechPlaying());
  QVERIFY(engine->stopSpeech());
  QVERIFY(!player_->speechPlaying());
  QCOMPARE(state(*engine), SpeechEngine::State::Idle);
}

void tst_OpenJTalkEngine::failuresReportFailedState() {
  // A program that fails, and one that never ends.
  OpenJTalkVoice failing;
  // The standard command false does nothing but exit with a non-zero status.
  failing.program = QStringLiteral("false");
  auto engine = makeEngine(failing);
  QVERIFY(engine);
  QSignalSpy failed(engine.get(), &OpenJTalkEngine::failed);
  QVERIFY(engine->speakText(QStringLiteral("駅前")));
  QVERIFY(failed.wait(5000));
  QCOMPARE(state(*engine), SpeechEngine::State::Failed);
  // Stopping also clears a failure: the state goes from Failed back to Idle.
  QVERIFY(engine->stopSpeech());
  QCOMPARE(state(*engine), SpeechEngine::State::Idle);

  OpenJTalkVoice hanging;
  // The command yes prints until it is killed, so only the engine's own time limit can end it.
  // That limit is cut to 300 ms, well inside the 5 s the spy waits.
  hanging.program = QStringLiteral("yes");
  engine = makeEngine(hanging);
  engine->setTimeoutMs(300);
  QSignalSpy timedOut(engine.get(), &OpenJTalkEngine::failed);
  QVERIFY(engine->speakText(QStringLiteral("駅前")));
  QVERIFY(timedOut.wait(5000));
  QCOMPARE(state(*engine), SpeechEngine::State::Failed);
}

void tst_OpenJTalkEngine::speakableText_data() {
  QTest::addColumn<QString>("text");
  QTest::addColumn<QString>("spoken");
  QTest::newRow("plain") << QStringLiteral("次は、市役所前です。")
                         << QStringLiteral("次は、市役所前です。");
  // Four UTF-8 bytes become a surrogate pair in a QString, and both halves have to go.
  QTest::newRow("emoji dropped") << QString::fromUtf8("次は\xF0\x9F\x9A\x8C駅前")
                                 << QStringLiteral("次は駅前");
  QTest::newRow("hangul dropped") << QString::fromUtf8("駅\xEC\x97\xAD前")
                                  << QStringLiteral("駅前");
  QTest::newRow("replacement character dropped")
      << QString::fromUtf8("駅\xEF\xBF\xBD前") << QStringLiteral("駅前");
  // The break between the names turns into one space, while the one at the end leaves nothing
  // behind.
  QTest::newRow("line breaks become one utterance")
      << QStringLiteral("駅前\n市役所前\r") << QStringLiteral("駅前 市役所前");
  QTest::newRow("nothing left") << QString::fromUtf8("\xF0\x9F\x9A\x8C") << QString();
}

void tst_OpenJTalkEngine::speakableText() {
  QFETCH(QString, text);
  QFETCH(QString, spoken);
  QCOMPARE(OpenJTalkVoice::speakableText(text), spoken);
}

void tst_OpenJTalkEngine::missingPartsMeanNoEngine() {
  OpenJTalkVoice v;
  v.program = dir_.filePath(QStringLiteral("nothing"));
  QVERIFY(!makeEngine(v));
  // Back to the installed defaults, so that just one part is missing in each case.
  v = {};
  v.dictionary = dir_.filePath(QStringLiteral("nodic"));
  QVERIFY(!makeEngine(v));
  v = {};
  v.voice = dir_.filePath(QStringLiteral("none.htsvoice"));
  QVERIFY(!makeEngine(v));

  // SORATOBI_VOICE and SORATOBI_DICTIONARY point the engine elsewhere.
  QProcessEnvironment environment;
  environment.insert(QStringLiteral("SORATOBI_VOICE"), v.voice);
  // Looks only at the variables put into environment, not at those of the test process. The
  // dictionary isn't set there and keeps its default.
  const OpenJTalkVoice otherVoice{SystemPaths(environment)};
  QCOMPARE(otherVoice.voice, v.voice);
  QCOMPARE(otherVoice.dictionary, OpenJTalkVoice().dictionary);
  QVERIFY(!otherVoice.installed());
  QVERIFY(!makeEngine(otherVoice));
  // Replaces the missing voice by the installed one, leaving the dictionary as the only reason to
  // refuse.
  environment.insert(QStringLiteral("SORATOBI_VOICE"), OpenJTalkVoice().voice);
  environment.insert(QStringLiteral("SORATOBI_DICTIONARY"), dir_.filePath(QStringLiteral("nodic")));
  const OpenJTalkVoice otherDictionary{SystemPaths(environment)};
  QCOMPARE(otherDictionary.dictionary, dir_.filePath(QStringLiteral("nodic")));
  QVERIFY(!makeEngine(otherDictionary));
}

// The syntheses' folder is made in the temporary folder at the first
// synthesis and removed with the engine; an engine that never speaks leaves
// no trace. Without a temporary folder to write into there is no engine.
void tst_OpenJTalkEngine::workFolderOnlyForSyntheses() {
  const QByteArray saved = qgetenv("TMPDIR");
  // Puts TMPDIR back even when a QVERIFY leaves the function early; later tests would otherwise
  // run with the missing folder set at the end.
  auto restore = qScopeGuard([&] { qputenv("TMPDIR", saved); });
  const QString temp = dir_.filePath(QStringLiteral("temp"));
  QVERIFY(QDir().mkpath(temp));
  qputenv("TMPDIR", QFile::encodeName(temp));
  // Counts afresh at each call. The caches lie beside temp, not in it, so only the work folder can
  // show up here.
  const auto entries = [&] {
    return QDir(temp).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).size();
  };
  {
    auto silent = makeEngine();
    QVERIFY(silent);
    QCOMPARE(entries(), 0);
  }
  QCOMPARE(entries(), 0);
  {
    auto engine = makeEngine();
    QVERIFY(engine);
    QSignalSpy done(engine.get(), &OpenJTalkEngine::synthesised);
    QVERIFY(engine->speakText(QStringLiteral("次は、市役所前です。")));
    // The folder is there as soon as speakText returns, while the synthesis is still under way.
    QCOMPARE(entries(), 1);
    QVERIFY(done.wait(15000));
    engine->stopSpeech();
  }
  QCOMPARE(entries(), 0);
  qputenv("TMPDIR", QFile::encodeName(dir_.filePath(QStringLiteral("no such folder"))));
  QVERIFY(!makeEngine());
}

void tst_OpenJTalkEngine::dialogKeepsSettings() {
  auto engine = makeEngine();
  // Call before showSettingsDialog, which blocks until the dialog closes. The zero timer fires
  // inside the dialog's own event loop, where the dialog is the active modal widget.
  auto drive = [](bool ok) {
    QTimer::singleShot(0, [ok] {
      auto *d = qobject_cast<SpeechAdjustDialog *>(QApplication::activeModalWidget());
      QVERIFY(d);
      QCOMPARE(d->windowTitle(), QStringLiteral("音声の調節"));
      // The sliders hold whole numbers: 150 stands for speed 1.5 and -30 for pitch -3.0, while the
      // volume of 70 is taken as it is.
      d->speedSlider()->setValue(150);
      d->pitchSlider()->setValue(-30);
      d->volumeSlider()->setValue(70);
      QTest::mouseClick(d->testButton(), Qt::LeftButton);
      QTest::mouseClick(ok ? d->okButton() : d->cancelButton(), Qt::LeftButton);
    });
  };
  QWidget owner;
  drive(false);
  // True although the dialog was cancelled: the result doesn't tell OK from Cancel, so the
  // settings have to be compared.
  QVERIFY(engine->showSettingsDialog(&owner, QStringLiteral("音声の調節")));
  QCOMPARE(engine->settings(), SpeechSettings{});
  // The test button spoke the sample.
  QCOMPARE(engine->lastText(), OpenJTalkEngine::SampleText);

  drive(true);
  QVERIFY(engine->showSettingsDialog(&owner, QStringLiteral("音声の調節")));
  const SpeechSettings want{1.5, -3.0, 70};
  QCOMPARE(engine->settings(), want);
  // Kept for the next run.
  QCOMPARE(SpeechSettings::load(engine->settingsFile()), want);
  QCOMPARE(makeEngine()->settings(), want);
  // Closing the dialog stopped the sample.
  QCOMPARE(state(*engine), SpeechEngine::State::Idle);
}

void tst_OpenJTalkEngine::settingsReachTheProgram() {
  const SpeechSettings s{1.5, -3.0, 70};
  const QStringList args = OpenJTalkVoice().arguments(s, QStringLiteral("/tmp/x.wav"));
  // Each check takes an option and the value after it. Speed is written with two decimals and
  // pitch with one.
  QCOMPARE(args.mid(args.indexOf("-r"), 2), (QStringList{"-r", "1.50"}));
  QCOMPARE(args.mid(args.indexOf("-fm"), 2), (QStringList{"-fm", "-3.0"}));
  QCOMPARE(args.mid(args.indexOf("-ow"), 2), (QStringList{"-ow", "/tmp/x.wav"}));
  // Out-of-range values from a damaged file are brought inside.
  const SpeechSettings wild = SpeechSettings{9.0, -99.0, 400}.clamped();
  // Each value goes to its nearest limit: 9.0 to 2.0, -99.0 to -12.0 and 400 to 100.
  QCOMPARE(wild, (SpeechSettings{2.0, -12.0, 100}));
}

void tst_OpenJTalkEngine::preparedSpeechUsedWithDamagedSettings() {
  // A settings file with values out of range: what is made ahead is made
  // with the voice that is spoken, so speaking it needs no synthesis.
  QVERIFY((SpeechSettings{9.0, -99.0, 400}).save(dir_.filePath(QStringLiteral("speech.ini"))));
  auto engine = makeEngine();
  const QString text = QStringLiteral("駅前");
  engine->prepareTexts({text});
  // The key holds the clamped values 2.0, -12.0 and 100. Speech made ahead under the raw ones
  // would not be found, and the wait below would run out.
  const SpeechPreparer::Key key{text, engine->settings().clamped()};
  QTRY_VERIFY_WITH_TIMEOUT(engine->preparer().isKept(key), 15000);
  const int started = engine->preparer().started();
  QVERIFY(engine->speakText(text));
  // An unchanged count shows that the kept sound was used. The state is then Speaking at once,
  // without the Synthesising step a new text goes through.
  QCOMPARE(engine->preparer().started(), started);
  QCOMPARE(state(*engine), SpeechEngine::State::Speaking);
}

// A route's announcements are synthesised with the readings of its folder's
// dictionary applied, made ahead from the Reset on; a dictionary changed
// while the route runs (the editor's 読み) is said from the next press.
void tst_OpenJTalkEngine::announcementsSayNamesAsTheReadingsHaveThem_data() {
  QTest::addColumn<QByteArray>("dictionary");
  QTest::addColumn<QString>("synthesised");
  QTest::addColumn<QByteArray>("changed");
  QTest::addColumn<QString>("then");
  QTest::newRow("said by the dictionary")
      << QByteArray("written,reading\n東町,ひがしちょう\n") << "次はヒガシチョウです。"
      << QByteArray("written,reading\n東町,あずまちょう\n") << "次はアズマチョウです。";
  // Empty bytes mean that readings.csv isn't written at first; it appears only between the two
  // announcements.
  QTest::newRow("no dictionary") << QByteArray() << "次は東町です。"
                                 << QByteArray("written,reading\n東町,ひがしまち\n")
                                 << "次はヒガシマチです。";
}

void tst_OpenJTalkEngine::announcementsSayNamesAsTheReadingsHaveThem() {
  QFETCH(QByteArray, dictionary);
  QFETCH(QString, synthesised);
  QFETCH(QByteArray, changed);
  QFETCH(QString, then);
  QTemporaryDir folder;
  // Truncates, so a second call replaces the file. It is closed when f goes out of scope, before
  // the next announcement is asked for.
  const auto put = [&folder](const QString &name, const QByteArray &bytes) {
    QFile f(folder.filePath(name));
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
  };
  // Both announcements have the same text, so only the dictionary can make the second one sound
  // different.
  put(QStringLiteral("5tp.csv"),
      Cp932::encode(QStringLiteral("次は東町です。,0,0\r\n次は東町です。,0,0")));
  if (!dictionary.isEmpty())
    put(QStringLiteral("readings.csv"), dictionary);
  AnnouncementData data;
  // Watches the engine without owning it: the factory below gives the ownership to tape, and the
  // pointer is set only once initSpeech has called it.
  OpenJTalkEngine *engine = nullptr;
  Announcements tape(data, *player_, {}, [this, &engine]() -> std::unique_ptr<SpeechEngine> {
    auto made = makeEngine();
    engine = made.get();
    return made;
  });
  tape.initSpeech();
  QVERIFY(engine);
  QVERIFY(tape.loadForRoute(folder.path() + QLatin1Char('/'), QStringLiteral("5")).ok);
  QSignalSpy done(engine, &OpenJTalkEngine::synthesised);
  tape.announceNext();
  QVERIFY(done.wait(15000));
  QCOMPARE(engine->lastText(), synthesised);

  put(QStringLiteral("readings.csv"), changed);
  // The route isn't loaded again, so the changed file must be noticed by the press itself.
  tape.announceNext();
  QVERIFY(done.wait(15000));
  QCOMPARE(engine->lastText(), then);
}

// The settings dialog needs widgets, hence the main function that makes a QApplication.
QTEST_MAIN(tst_OpenJTalkEngine)
#include "tst_OpenJTalkEngine.moc"
