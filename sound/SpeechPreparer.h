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
// Each text is synthesised by a job of its own (a child process for Open
// JTalk), several at once: a sound that is asked for while it is still
// being made plays as soon as its own job ends, whatever the others do.
// Sounds are known by their text and the voice settings they were made
// with; the most recently used few are kept.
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
  // Starts synthesising key and returns the job; done is called once, later,
  // from the event loop. Destroying the job abandons it without a call.
  using Synthesise = std::function<std::unique_ptr<QObject>(const Key &key, Done done)>;
  // The sound that was asked for is ready.
  using Play = std::function<void(const Key &key, const QByteArray &wav)>;
  // The sound that was asked for could not be made.
  using Fail = std::function<void(const Key &key)>;
  // A sound was made and is kept (before it plays, when it was asked for).
  using Made = std::function<void(const Key &key, const QByteArray &wav)>;

  static constexpr int DefaultKept = 8;

  explicit SpeechPreparer(Synthesise synthesise, int kept = DefaultKept);
  ~SpeechPreparer();
  SpeechPreparer(const SpeechPreparer &) = delete;
  SpeechPreparer &operator=(const SpeechPreparer &) = delete;

  void setPlayHandler(Play play) { play_ = std::move(play); }
  void setFailHandler(Fail fail) { fail_ = std::move(fail); }
  void setMadeHandler(Made made) { made_ = std::move(made); }

  // Makes the sounds of keys unless they are kept or being made. Jobs for
  // other sounds are abandoned unless their sound is the one asked for.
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

  void start(const Key &key);
  void finished(int serial, const QByteArray &wav);

  Synthesise synthesise_;
  int keptMax_;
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
