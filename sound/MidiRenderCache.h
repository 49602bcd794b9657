#pragma once

#include "sound/MidiRenderer.h"
#include "sound/WavData.h"

#include <QByteArray>
#include <QString>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

class QObject;

namespace soratobi {

// Renders MIDI files on a thread of its own and keeps what it rendered, so
// a chime is rendered once however often it plays and the thread that asks
// never waits for FluidSynth. A file is known by its path, size and
// modification time: a changed file is rendered anew.
//
// The cache is made, asked and destroyed on one thread, the owner's; the
// ready handler runs there too, from its event loop.
class MidiRenderCache {
public:
  // A rendered sound in the player's own sample format. Empty bytes: the
  // file plays nothing (not a MIDI file, no sound in it, no soundfont).
  using Sound = std::shared_ptr<const QByteArray>;
  // Turns the renderer's PCM into the player's format; runs on the render
  // thread.
  using Convert = std::function<QByteArray(const WavData &)>;

  // A sound still being rendered, growing from its start: the first ready
  // bytes are written and stay as they are. Room is made for the longest
  // rendering; the system gives memory only to what is written.
  struct Stream {
    explicit Stream(qsizetype capacity) : bytes(capacity, Qt::Uninitialized) {}
    QByteArray bytes;
    std::atomic<qsizetype> ready{0};
    // The rendering is over: ready is the whole sound.
    std::atomic<bool> complete{false};
  };
  using StreamSound = std::shared_ptr<const Stream>;

  struct Key {
    QString path;
    qint64 size = -1;
    qint64 modifiedMs = 0;
    bool operator==(const Key &) const = default;
    // The key of the file at path as it is now.
    static Key of(const QString &path);
  };

  // The most bytes of sound kept: three minutes of 44.1 kHz stereo (the
  // longest rendering) four times over. Sounds that are playing stay alive
  // after they leave the cache.
  static constexpr qint64 DefaultMaxBytes = qint64(4) * 180 * 44100 * 4;
  // Bigger files are not read; they play nothing.
  static constexpr qint64 MaxFileBytes = qint64(16) << 20;

  explicit MidiRenderCache(std::unique_ptr<MidiRenderer> renderer, Convert convert = {},
                           qint64 maxBytes = DefaultMaxBytes);
  // Ends a rendering in progress without waiting for the piece's end.
  ~MidiRenderCache();
  MidiRenderCache(const MidiRenderCache &) = delete;
  MidiRenderCache &operator=(const MidiRenderCache &) = delete;

  // The sound of key when it has been rendered.
  std::optional<Sound> find(const Key &key);
  // Renders key on the render thread unless it is rendered or on its way.
  void request(const Key &key);
  // Called on the owner's thread each time a requested key is ready, and
  // before that when its start is ready to stream.
  void setReadyHandler(std::function<void(const Key &)> ready) { ready_ = std::move(ready); }
  // Sounds are rendered as streams that can play while they are made. Only
  // for a player whose format is the renderer's own: stereo 16-bit at its
  // rate (the converter is then not used). Set before the first request.
  void setStreaming(bool on) { streaming_ = on; }
  // The sound of key while it is being rendered, once its start is ready.
  StreamSound streaming(const Key &key) const;

  // Renderings finished so far, whatever their result.
  int renderCount() const { return renderCount_.load(); }
  // Bytes of sound kept now.
  qint64 keptBytes() const;

private:
  struct Entry {
    Key key;
    Sound sound;
  };

  void run();
  Sound renderFile(const QString &path);
  Sound streamFile(const Key &key);
  void announce(const Key &key);
  void keep(const Key &key, Sound sound);

  std::unique_ptr<MidiRenderer> renderer_;
  Convert convert_;
  qint64 maxBytes_;
  std::function<void(const Key &)> ready_;
  // Receives the ready calls on the owner's thread; gone before the cache.
  std::unique_ptr<QObject> context_;

  mutable std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<Key> queue_; // waiting, then the one in progress at the front
  std::list<Entry> kept_; // most recently used first
  qint64 keptBytes_ = 0;
  bool stopping_ = false;
  bool streaming_ = false;
  // The stream being rendered now, under the lock.
  std::optional<Key> streamKey_;
  std::shared_ptr<Stream> stream_;
  std::atomic<bool> cancel_{false};
  std::atomic<int> renderCount_{0};
  std::thread thread_;
};

} // namespace soratobi
