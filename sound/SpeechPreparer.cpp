#include "sound/SpeechPreparer.h"

#include <algorithm>

namespace soratobi {

namespace {

// A job reports from its own signal: it is deleted once that has returned.
void dispose(std::unique_ptr<QObject> job) {
  if (job)
    job.release()->deleteLater();
}

} // namespace

SpeechPreparer::SpeechPreparer(Synthesise synthesise, int kept, int ahead)
    : synthesise_(std::move(synthesise)), keptMax_(std::max(kept, 1)), ahead_(std::max(ahead, 1)) {}

// The jobs end here and now: what they write to may go right after.
SpeechPreparer::~SpeechPreparer() { jobs_.clear(); }

bool SpeechPreparer::isKept(const Key &key) const {
  return std::any_of(kept_.cbegin(), kept_.cend(), [&key](const Kept &k) { return k.key == key; });
}

bool SpeechPreparer::isRunning(const Key &key) const {
  return std::any_of(jobs_.cbegin(), jobs_.cend(), [&key](const Job &j) { return j.key == key; });
}

void SpeechPreparer::start(const Key &key, Urgency urgency) {
  if (isKept(key) || isRunning(key) || !synthesise_)
    return;
  queue_.remove(key);
  const int serial = ++started_;
  const std::weak_ptr<int> alive = alive_;
  jobs_.push_back(Job{key, serial, nullptr});
  auto at = std::prev(jobs_.end());
  std::unique_ptr<QObject> job =
      synthesise_(key, urgency, [this, alive, serial](const QByteArray &wav) {
        if (!alive.expired())
          finished(serial, wav);
      });
  if (!job) {
    jobs_.erase(at);
    return;
  }
  at->job = std::move(job);
}

void SpeechPreparer::prepare(const QList<Key> &keys) {
  for (auto it = jobs_.begin(); it != jobs_.end();) {
    if (keys.contains(it->key) || (requested_ && *requested_ == it->key)) {
      ++it;
      continue;
    }
    dispose(std::move(it->job));
    it = jobs_.erase(it);
  }
  prepared_ = keys;
  queue_.clear();
  for (const Key &key : keys)
    if (!isKept(key) && !isRunning(key) &&
        std::find(queue_.cbegin(), queue_.cend(), key) == queue_.cend())
      queue_.push_back(key);
  startAhead();
}

void SpeechPreparer::startAhead() {
  const auto ahead = [this] {
    return std::count_if(jobs_.cbegin(), jobs_.cend(),
                         [this](const Job &j) { return !requested_ || j.key != *requested_; });
  };
  while (!queue_.empty() && ahead() < ahead_) {
    const Key key = queue_.front();
    queue_.pop_front();
    start(key, Urgency::Ahead);
  }
}

void SpeechPreparer::request(const Key &key) {
  const auto it =
      std::find_if(kept_.begin(), kept_.end(), [&key](const Kept &k) { return k.key == key; });
  if (it != kept_.end()) {
    requested_.reset();
    kept_.splice(kept_.begin(), kept_, it);
    // A copy: the handler may prepare other sounds and so drop this one.
    const QByteArray wav = kept_.front().wav;
    if (play_)
      play_(key, wav);
    return;
  }
  requested_ = key;
  start(key, Urgency::Asked);
  // A job that could not even start fails the request at once.
  if (requested_ && !isRunning(key)) {
    requested_.reset();
    if (fail_)
      fail_(key);
  }
}

void SpeechPreparer::finished(int serial, const QByteArray &wav) {
  const auto job = std::find_if(jobs_.begin(), jobs_.end(),
                                [serial](const Job &j) { return j.serial == serial; });
  if (job == jobs_.end())
    return;
  const Key key = job->key;
  dispose(std::move(job->job));
  jobs_.erase(job);
  const bool wanted = requested_ && *requested_ == key;
  if (wanted)
    requested_.reset();
  // A failure is not kept: the next request tries again.
  if (wav.isEmpty()) {
    if (wanted && fail_)
      fail_(key);
    startAhead();
    return;
  }
  keep(key, wav);
  if (made_)
    made_(key, wav);
  if (wanted && play_)
    play_(key, wav);
  startAhead();
}

void SpeechPreparer::keep(const Key &key, const QByteArray &wav) {
  kept_.push_front(Kept{key, wav});
  // The last preparation's sounds stay; another one stays while it is
  // among the kept most recently used.
  int place = 0;
  for (auto it = kept_.begin(); it != kept_.end();) {
    if (++place <= keptMax_ || prepared_.contains(it->key))
      ++it;
    else
      it = kept_.erase(it);
  }
}

void SpeechPreparer::clear() {
  requested_.reset();
  for (Job &j : jobs_)
    dispose(std::move(j.job));
  jobs_.clear();
  kept_.clear();
  queue_.clear();
  prepared_.clear();
  alive_ = std::make_shared<int>(0);
}

} // namespace soratobi
