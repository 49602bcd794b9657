#pragma once

#include "sound/SpeechSettings.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <list>
#include <memory>
#include <optional>

namespace soratobi {

// Synthesises announcements before they are asked for and keeps what it
// made, so that a press of 送り or 戻し plays a sound that is ready.
//
// The sounds to make ahead are given in order, the most wanted first, and
// made a few at a time (Ahead jobs at once) in that order, so they never
// crowd out the machine. A sound that is asked for gets a job of its own at
// once (a child process for Open JTalk), whatever runs ahead: it plays as
// soon as that job ends. Sounds are known by their text and the voice
// settings they were made with; every sound of the last preparation is
// kept, and any other while it is among the kept most recently used.
//
// Made, asked and destroyed on one thread; the jobs report there.
class SpeechPreparer {
public:
  struct Key {
    QString text;
    SpeechSettings settings;
    bool operator==(const Key &) const = default;
  };
  // Reports the end of a synthesis: the WAVE file's bytes, empty when it
  // failed.
  using Done = std::function<void(const QByteArray &wav)>;
  // Why a sound is made: ahead of need, or for a request waiting on it.
  enum class Urgency { Ahead, Asked };
  // Starts synthesising key and returns the job; done is called once, later,
  // from the event loop. Destroying the job abandons it without a call.
  using Synthesise =
      std::function<std::unique_ptr<QObject>(const Key &key, Urgency urgency, Done done)>;
  // The sound that was asked for is ready.
  using Play = std::function<void(const Key &key, const QByteArray &wav)>;
  // The sound that was asked for could not be made.
  using Fail = std::function<void(const Key &key)>;
  // A sound was made and is kept (before it plays, when it was asked for).
  using Made = std::function<void(const Key &key, const QByteArray &wav)>;

  static constexpr int DefaultKept = 8;
  // Jobs run ahead at once: two keep a route's sounds coming faster than a
  // driver presses while leaving the other cores to the program.
  static constexpr int DefaultAhead = 2;

  explicit SpeechPreparer(Synthesise synthesise, int kept = DefaultKept, int ahead = DefaultAhead);
  ~SpeechPreparer();
  SpeechPreparer(const SpeechPreparer &) = delete;
  SpeechPreparer &operator=(const SpeechPreparer &) = delete;

  void setPlayHandler(Play play) { play_ = std::move(play); }
  void setFailHandler(Fail fail) { fail_ = std::move(fail); }
  void setMadeHandler(Made made) { made_ = std::move(made); }

  // Makes the sounds of keys, in that order, unless they are kept or being
  // made. Jobs for other sounds are abandoned unless their sound is the one
  // asked for; what waited from an earlier call waits no more.
  void prepare(const QList<Key> &keys);
  // Asks for key's sound: played at once when it is kept, otherwise as soon
  // as its job ends (one is started if none runs). Replaces an earlier
  // request.
  void request(const Key &key);
  // Forgets the request; the jobs go on and keep what they make.
  void cancelRequest() { requested_.reset(); }
  // Abandons every job and drops every kept sound (the voice changed).
  void clear();

  // A request waits for its sound.
  bool waiting() const { return requested_.has_value(); }
  bool isKept(const Key &key) const;
  bool isRunning(const Key &key) const;
  // Jobs running now.
  int running() const { return int(jobs_.size()); }
  // Sounds waiting for a job ahead.
  int queued() const { return int(queue_.size()); }
  // Jobs started so far.
  int started() const { return started_; }

private:
  struct Job {
    Key key;
    // Tells the report of an abandoned job from that of a new one.
    int serial = 0;
    std::unique_ptr<QObject> job;
  };
  struct Kept {
    Key key;
    QByteArray wav;
  };

  void start(const Key &key, Urgency urgency);
  // Starts queued sounds while fewer than ahead jobs run for them.
  void startAhead();
  void finished(int serial, const QByteArray &wav);
  void keep(const Key &key, const QByteArray &wav);

  Synthesise synthesise_;
  int keptMax_;
  int ahead_;
  // The sounds of the last preparation, kept whatever else is used.
  QList<Key> prepared_;
  std::list<Key> queue_;
  Play play_;
  Fail fail_;
  Made made_;
  std::list<Job> jobs_;
  std::list<Kept> kept_; // most recently used first
  std::optional<Key> requested_;
  int started_ = 0;
  // Lets a job that reports after clear() or the preparer's end be ignored.
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

} // namespace soratobi
