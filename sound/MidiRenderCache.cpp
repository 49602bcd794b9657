/*
 * Renders MIDI files one at a time on a thread of its own and keeps the results, up to a limit in
 * bytes. request() queues a key; run() renders it, either whole or as a stream that can be read
 * while it grows, then keeps the sound and announces the key on the owner's thread, where find()
 * or streaming() fetches it. mutex_ guards the queue, the kept sounds and the current stream, but
 * is not held while rendering, so the owner's calls stay short.
 */
#include "sound/MidiRenderCache.h"

#include "sound/SoundFile.h"

#include <QFileInfo>
#include <QObject>

#include <algorithm>
#include <cstring>

namespace soratobi {

MidiRenderCache::Key MidiRenderCache::Key::of(const QString &path) {
  const QFileInfo info(path);
  Key k;
  k.path = info.absoluteFilePath();
  k.size = info.size();
  k.modifiedMs = info.lastModified().toMSecsSinceEpoch();
  return k;
}

MidiRenderCache::MidiRenderCache(std::unique_ptr<MidiRenderer> renderer, Convert convert,
                                 qint64 maxBytes)
    : renderer_(std::move(renderer)), convert_(std::move(convert)), maxBytes_(maxBytes),
      context_(std::make_unique<QObject>()) {
  if (!renderer_)
    renderer_ = std::make_unique<MidiRenderer>();
  // Started last, when renderer_ is set and the other members exist.
  thread_ = std::thread([this] { run(); });
}

MidiRenderCache::~MidiRenderCache() {
  {
    // Set under the lock so that run() cannot miss the wake-up between its test and its wait;
    // cancel_ also ends a rendering between blocks.
    const std::lock_guard lock(mutex_);
    stopping_ = true;
    cancel_ = true;
  }
  wake_.notify_all();
  // The render thread posts to context_, so it must end before context_ goes.
  thread_.join();
  // Ready calls still queued for the owner's thread go with their receiver.
  context_.reset();
}

std::optional<MidiRenderCache::Sound> MidiRenderCache::find(const Key &key) {
  const std::lock_guard lock(mutex_);
  const auto it =
      std::find_if(kept_.begin(), kept_.end(), [&key](const Entry &e) { return e.key == key; });
  if (it == kept_.end())
    return std::nullopt;
  // A hit moves to the front, so keep() drops the least recently used sound from the back.
  kept_.splice(kept_.begin(), kept_, it);
  return kept_.front().sound;
}

void MidiRenderCache::request(const Key &key) {
  {
    const std::lock_guard lock(mutex_);
    if (std::any_of(kept_.cbegin(), kept_.cend(),
                    [&key](const Entry &e) { return e.key == key; }) ||
        std::find(queue_.cbegin(), queue_.cend(), key) != queue_.cend())
      return;
    queue_.push_back(key);
  }
  wake_.notify_all();
}

qint64 MidiRenderCache::keptBytes() const {
  const std::lock_guard lock(mutex_);
  return keptBytes_;
}

MidiRenderCache::Sound MidiRenderCache::renderFile(const QString &path) {
  const WavData pcm = renderer_->render(SoundFile::read(path, MaxFileBytes), &cancel_);
  // An empty result is kept like any other, so a file that plays nothing is not rendered again
  // while its entry lasts.
  if (pcm.samples.isEmpty())
    return std::make_shared<const QByteArray>();
  if (convert_)
    return std::make_shared<const QByteArray>(convert_(pcm));
  return std::make_shared<const QByteArray>(reinterpret_cast<const char *>(pcm.samples.constData()),
                                            pcm.samples.size() * qsizetype(sizeof(int16_t)));
}

MidiRenderCache::StreamSound MidiRenderCache::streaming(const Key &key) const {
  const std::lock_guard lock(mutex_);
  if (streamKey_ != key || !stream_ || stream_->ready.load() == 0)
    return {};
  return stream_;
}

void MidiRenderCache::announce(const Key &key) {
  QMetaObject::invokeMethod(
      context_.get(),
      [this, key] {
        if (ready_)
          ready_(key);
      },
      Qt::QueuedConnection);
}

// On the render thread: the samples go straight into the stream, which the
// owner may already play; the kept sound is a copy of just what was made.
MidiRenderCache::Sound MidiRenderCache::streamFile(const Key &key) {
  const int rate = renderer_->sampleRate();
  constexpr qsizetype frameBytes = 2 * qsizetype(sizeof(int16_t));
  auto stream = std::make_shared<Stream>(qsizetype(MidiRenderer::MaxSeconds) * rate * frameBytes);
  {
    const std::lock_guard lock(mutex_);
    streamKey_ = key;
    stream_ = stream;
  }
  qsizetype written = 0;
  char *to = stream->bytes.data();
  const bool sounded = renderer_->renderBlocks(
      SoundFile::read(key.path, MaxFileBytes),
      [&](const int16_t *samples, qsizetype frames) {
        const qsizetype bytes = frames * frameBytes;
        if (written + bytes > stream->bytes.size())
          return false;
        std::memcpy(to + written, samples, size_t(bytes));
        const bool first = written == 0;
        written += bytes;
        // Stored after the copy, with release order: a reader that loads ready with acquire sees
        // all the bytes it counts.
        stream->ready.store(written, std::memory_order_release);
        if (first)
          announce(key);
        return !cancel_.load(std::memory_order_relaxed);
      },
      &cancel_);
  stream->complete.store(true, std::memory_order_release);
  {
    // A player holding the stream keeps it alive. Until run() keeps the copy, neither streaming()
    // nor find() has this key; the announcement after keep() tells when find() does.
    const std::lock_guard lock(mutex_);
    streamKey_.reset();
    stream_.reset();
  }
  if (!sounded)
    return std::make_shared<const QByteArray>();
  return std::make_shared<const QByteArray>(stream->bytes.constData(), written);
}

void MidiRenderCache::keep(const Key &key, Sound sound) {
  // Under the lock. The newest sound stays even when it alone is too big.
  keptBytes_ += sound->size();
  kept_.push_front(Entry{key, std::move(sound)});
  // With maxBytes_ 100 and 60 bytes kept, a new sound of 70 makes 130: the old one goes and 70
  // remain.
  while (keptBytes_ > maxBytes_ && kept_.size() > 1) {
    keptBytes_ -= kept_.back().sound->size();
    kept_.pop_back();
  }
}

void MidiRenderCache::run() {
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
    if (stopping_)
      return;
    // The key stays in the queue while it renders, so request() sees it as on its way; it is
    // popped under the same lock that keeps its sound, leaving no gap for a second rendering.
    const Key key = queue_.front();
    lock.unlock();
    Sound sound = streaming_ ? streamFile(key) : renderFile(key.path);
    lock.lock();
    // A cancelled rendering comes back empty and must not be kept or announced.
    if (stopping_)
      return;
    queue_.pop_front();
    keep(key, std::move(sound));
    announce(key);
    // Counted once the ready call is on its way.
    ++renderCount_;
  }
}

} // namespace soratobi
