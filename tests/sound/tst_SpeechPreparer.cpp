/*
 * Drives the preparer through a fake synthesiser that merely records each job, so a test decides
 * when and in what order jobs end. Keys go in through prepare (made ahead, silent) or request (to
 * be played); the fake's callback appends to jobs_, and finish() hands a sound back through the
 * job's done function. What the preparer then plays or reports as failed lands in played_ and
 * failed_, which the tests compare along with its counts and kept sounds.
 */
#include "sound/SpeechPreparer.h"

#include <QMap>
#include <QPointer>
#include <QTest>

using namespace soratobi;
using Key = SpeechPreparer::Key;

// The preparer over a synthesiser whose jobs the test ends by hand.
class tst_SpeechPreparer : public QObject {
  Q_OBJECT
private slots:
  void init();
  void preparedSoundPlaysAtOnce();
  void pressWaitsOnlyForItsOwnEntry_data();
  void pressWaitsOnlyForItsOwnEntry();
  void movingOnAbandonsOtherJobsButNotTheAskedOne();
  void lateReportOfAnAbandonedJobIsIgnored();
  void failureIsReportedAndNotKept();
  void voiceSettingsArePartOfTheKey();
  void clearDropsEverything();
  void fewestRecentlyUsedAreKept();
  void cancelledRequestStillKeepsTheSound();
  void aheadRunsAFewAtATimeInOrder();
  void everyPreparedSoundIsKept();

private:
  // One started job. The preparer owns the handle; the QPointer turns null when it is deleted,
  // which shows that a job was abandoned. The done function stays callable after that, so late
  // reports can be tried.
  struct Job {
    Key key;
    SpeechPreparer::Done done;
    QPointer<QObject> handle;
  };
  // Ends the running job of text (the last one started for it).
  void finish(const QString &text, const QByteArray &wav);
  Job *job(const QString &text);
  // Built from settings_ as they are at the call, so a change of settings makes a new key for the
  // same text.
  Key key(const QString &text) const { return {text, settings_}; }
  void make(int kept = SpeechPreparer::DefaultKept);

  SpeechSettings settings_;
  QList<Job> jobs_;
  QStringList played_;
  QStringList failed_;
  QMap<QString, SpeechPreparer::Urgency> urgencies_;
  // Declared last and so destroyed first, while the lists its callbacks write to still exist.
  std::unique_ptr<SpeechPreparer> preparer_;
};

void tst_SpeechPreparer::make(int kept) {
  jobs_.clear();
  played_.clear();
  failed_.clear();
  preparer_ = std::make_unique<SpeechPreparer>(
      [this](const Key &k, SpeechPreparer::Urgency urgency, SpeechPreparer::Done done) {
        // Holds the urgency of the latest start; a text started again overwrites it.
        urgencies_[k.text] = urgency;
        auto handle = std::make_unique<QObject>();
        jobs_.append({k, std::move(done), handle.get()});
        return handle;
      },
      kept);
  preparer_->setPlayHandler([this](const Key &k, const QByteArray &wav) {
    played_ << k.text + QLatin1Char('=') + QString::fromLatin1(wav);
  });
  preparer_->setFailHandler([this](const Key &k) { failed_ << k.text; });
}

// Qt Test calls this before each test function and data row, so settings and preparer are fresh
// every time.
void tst_SpeechPreparer::init() {
  settings_ = {};
  make();
}

// Searches from the end because an abandoned text may have been started again; the newest job is
// the one wanted.
tst_SpeechPreparer::Job *tst_SpeechPreparer::job(const QString &text) {
  for (qsizetype i = jobs_.size() - 1; i >= 0; --i)
    if (jobs_[i].key.text == text)
      return &jobs_[i];
  return nullptr;
}

// A failed QVERIFY returns from this helper alone: the test is marked as failed but its caller
// runs on.
void tst_SpeechPreparer::finish(const QString &text, const QByteArray &wav) {
  Job *j = job(text);
  QVERIFY(j);
  j->done(wav);
}

void tst_SpeechPreparer::preparedSoundPlaysAtOnce() {
  preparer_->prepare({key("a"), key("b")});
  QCOMPARE(preparer_->running(), 2);
  finish("a", "A");
  QVERIFY(preparer_->isKept(key("a")));
  QVERIFY(played_.isEmpty());
  preparer_->request(key("a"));
  QCOMPARE(played_, QStringList{"a=A"});
  QVERIFY(!preparer_->waiting());
  // Preparing it again starts nothing.
  preparer_->prepare({key("a"), key("b")});
  // a is kept and b still running, so the count stays at the first two starts.
  QCOMPARE(preparer_->started(), 2);
}

void tst_SpeechPreparer::pressWaitsOnlyForItsOwnEntry_data() {
  QTest::addColumn<bool>("otherFirst");
  QTest::newRow("the other entry ends first") << true;
  QTest::newRow("the asked entry ends first") << false;
}

void tst_SpeechPreparer::pressWaitsOnlyForItsOwnEntry() {
  QFETCH(bool, otherFirst);
  preparer_->prepare({key("next"), key("previous")});
  preparer_->request(key("next"));
  QVERIFY(preparer_->waiting());
  if (otherFirst) {
    finish("previous", "P");
    QVERIFY(played_.isEmpty());
    QVERIFY(preparer_->waiting());
  }
  finish("next", "N");
  QCOMPARE(played_, QStringList{"next=N"});
  QVERIFY(!preparer_->waiting());
  if (!otherFirst) {
    // The other one, still running, plays nothing when it ends.
    QVERIFY(preparer_->isRunning(key("previous")));
    finish("previous", "P");
    QCOMPARE(played_, QStringList{"next=N"});
  }
  QVERIFY(preparer_->isKept(key("previous")));
}

void tst_SpeechPreparer::movingOnAbandonsOtherJobsButNotTheAskedOne() {
  preparer_->prepare({key("1"), key("3")});
  preparer_->request(key("3"));
  preparer_->prepare({key("4"), key("2")});
  QVERIFY(preparer_->isRunning(key("3")));
  QVERIFY(!preparer_->isRunning(key("1")));
  // The asked 3 takes none of the two places for work ahead: 4 and 2 fill those, which makes
  // three.
  QCOMPARE(preparer_->running(), 3);
  // The abandoned job is deleted from the event loop.
  QTRY_VERIFY(job("1")->handle.isNull());
  QVERIFY(!job("3")->handle.isNull());
  finish("3", "C");
  QCOMPARE(played_, QStringList{"3=C"});
}

void tst_SpeechPreparer::lateReportOfAnAbandonedJobIsIgnored() {
  preparer_->prepare({key("a")});
  // Copied now, since job("a") finds the newer job once a is started again.
  const SpeechPreparer::Done first = job("a")->done;
  // An empty list abandons a, so the next prepare starts a second job under an equal key. The key
  // alone cannot tell the old report from the new one.
  preparer_->prepare({});
  preparer_->prepare({key("a")});
  QCOMPARE(preparer_->started(), 2);
  first("OLD");
  QVERIFY(!preparer_->isKept(key("a")));
  finish("a", "NEW");
  preparer_->request(key("a"));
  QCOMPARE(played_, QStringList{"a=NEW"});
}

void tst_SpeechPreparer::failureIsReportedAndNotKept() {
  preparer_->request(key("a"));
  // An empty sound is how a job reports failure.
  finish("a", {});
  QCOMPARE(failed_, QStringList{"a"});
  QVERIFY(!preparer_->isKept(key("a")));
  // A failed preparation says nothing; asking again tries again.
  preparer_->prepare({key("b")});
  finish("b", {});
  QCOMPARE(failed_, QStringList{"a"});
  preparer_->request(key("b"));
  // One start for a and two for b: the failed attempt is not remembered as done.
  QCOMPARE(preparer_->started(), 3);
  finish("b", "B");
  QCOMPARE(played_, QStringList{"b=B"});
}

void tst_SpeechPreparer::voiceSettingsArePartOfTheKey() {
  preparer_->prepare({key("a")});
  finish("a", "A");
  settings_.speed = 1.5;
  QVERIFY(!preparer_->isKept(key("a")));
  preparer_->request(key("a"));
  QVERIFY(played_.isEmpty());
  QCOMPARE(job("a")->key.settings.speed, 1.5);
  finish("a", "FAST");
  QCOMPARE(played_, QStringList{"a=FAST"});
}

void tst_SpeechPreparer::clearDropsEverything() {
  preparer_->prepare({key("a"), key("b")});
  finish("a", "A");
  preparer_->request(key("b"));
  preparer_->clear();
  QVERIFY(!preparer_->isKept(key("a")));
  QCOMPARE(preparer_->running(), 0);
  QVERIFY(!preparer_->waiting());
  // The job was dropped by clear(), so its report must neither play nor be kept, though b had been
  // asked for.
  finish("b", "B");
  QVERIFY(played_.isEmpty());
  QVERIFY(!preparer_->isKept(key("b")));
}

void tst_SpeechPreparer::fewestRecentlyUsedAreKept() {
  make(2);
  for (const char *t : {"a", "b"}) {
    // Each list names one text, so the earlier sounds are no longer protected by the list and the
    // limit of 2 applies to them.
    preparer_->prepare({key(t)});
    finish(t, t);
  }
  // Playing a makes b the oldest.
  preparer_->request(key("a"));
  preparer_->prepare({key("c")});
  finish("c", "c");
  QVERIFY(preparer_->isKept(key("a")));
  QVERIFY(!preparer_->isKept(key("b")));
  QVERIFY(preparer_->isKept(key("c")));
}

void tst_SpeechPreparer::cancelledRequestStillKeepsTheSound() {
  preparer_->request(key("a"));
  preparer_->cancelRequest();
  QVERIFY(!preparer_->waiting());
  finish("a", "A");
  QVERIFY(played_.isEmpty());
  QVERIFY(preparer_->isKept(key("a")));
}

// What is made ahead runs two jobs at a time, in the order given; a request
// does not wait its turn.
void tst_SpeechPreparer::aheadRunsAFewAtATimeInOrder() {
  preparer_->prepare({key("a"), key("b"), key("c"), key("d"), key("e")});
  QCOMPARE(preparer_->running(), SpeechPreparer::DefaultAhead);
  QCOMPARE(preparer_->queued(), 3);
  preparer_->request(key("e"));
  QCOMPARE(preparer_->running(), 3);
  // e was still queued when asked for, so its first and only start is already the urgent one.
  QCOMPARE(urgencies_.value("e"), SpeechPreparer::Urgency::Asked);
  finish("a", "A");
  finish("e", "E");
  QCOMPARE(played_, QStringList{"e=E"});
  finish("b", "B");
  QStringList order;
  for (const Job &j : jobs_)
    order << j.key.text;
  // e overtakes c and d, which follow in their given order as places come free.
  QCOMPARE(order, (QStringList{"a", "b", "e", "c", "d"}));
  for (const char *t : {"a", "b", "c", "d"})
    QCOMPARE(urgencies_.value(QString::fromLatin1(t)), SpeechPreparer::Urgency::Ahead);
  QCOMPARE(preparer_->queued(), 0);
}

// A route longer than the kept few is kept whole; what it no longer names
// goes once other sounds are made.
void tst_SpeechPreparer::everyPreparedSoundIsKept() {
  make(2);
  const QStringList route{"1", "2", "3", "4", "5"};
  QList<Key> keys;
  for (const QString &t : route)
    keys << key(t);
  preparer_->prepare(keys);
  // Two jobs run at first, so each finish has to start the next one before it returns; otherwise
  // job("3") would find nothing.
  for (const QString &t : route)
    finish(t, t.toLatin1());
  for (const QString &t : route)
    QVERIFY2(preparer_->isKept(key(t)), qPrintable(t));
  // The new list names x alone, so the five route sounds lose their protection.
  preparer_->prepare({key("x")});
  finish("x", "X");
  QVERIFY(preparer_->isKept(key("x")));
  int left = 0;
  for (const QString &t : route)
    left += preparer_->isKept(key(t));
  // Six sounds are cut to the limit of 2 when x is done: x itself and one of the route.
  QCOMPARE(left, 1);
}

// The application object this creates, without a GUI, gives QTRY_VERIFY the event loop in which
// abandoned handles are deleted.
QTEST_GUILESS_MAIN(tst_SpeechPreparer)
#include "tst_SpeechPreparer.moc"
