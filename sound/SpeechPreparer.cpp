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

SpeechPreparer::SpeechPreparer(Synthesise synthesise, int kept)
    : synthesise_(std::move(synthesise)), keptMax_(std::max(kept, 1)) {}

// The jobs end here and now: what they write to may go right after.
SpeechPreparer::~SpeechPreparer() { jobs_.clear(); }

bool SpeechPreparer::isKept(const Key &key) const {
  return std::any_of(kept_.cbegin(), kept_.cend(), [&key](const Kept &k) { return k.key == key; });
}

bool SpeechPreparer::isRunning(const Key &key) const {
  return std::any_of(jobs_.cbegin(), jobs_.cend(), [&key](const Job &j) { return j.key == key; });
}

void SpeechPreparer::start(const Key &key) {
  if (isKept(key) || isRunning(key) || !synthesise_)
    return;
  const int serial = ++started_;
  const std::weak_ptr<int> alive = alive_;
  jobs_.push_back(Job{key, serial, nullptr});
  auto at = std::prev(jobs_.end());
  std::unique_ptr<QObject> job = synthesise_(key, [this, alive, serial](const QByteArray &wav) {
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
  for (const Key &key : keys)
    start(key);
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
  start(key);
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
    return;
  }
  kept_.push_front(Kept{key, wav});
  while (int(kept_.size()) > keptMax_)
    kept_.pop_back();
  if (made_)
    made_(key, wav);
  if (wanted && play_)
    play_(key, wav);
}

void SpeechPreparer::clear() {
  requested_.reset();
  for (Job &j : jobs_)
    dispose(std::move(j.job));
  jobs_.clear();
  kept_.clear();
  alive_ = std::make_shared<int>(0);
}

} // namespace soratobi
