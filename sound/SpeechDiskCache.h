#pragma once

#include "common/Error.h"
#include "common/Expected.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace soratobi {

// Synthesised speech kept on disk between runs, so that a route spoken once
// is ready from its start the next time. Each sound is a WAVE file named by
// a hash of what made it (the text, the voice and its settings: the caller's
// identity string). The folder is held to a size: when a new file takes it
// over, the files used longest ago go first.
class SpeechDiskCache {
public:
  static constexpr qint64 DefaultMaxBytes = qint64(128) << 20;

  // folder is made at the first store.
  explicit SpeechDiskCache(QString folder = defaultFolder(), qint64 maxBytes = DefaultMaxBytes);

  // "soratobi/speech" in the user's cache folder (~/.cache).
  static QString defaultFolder();

  // The sound kept for identity; a hit counts as a use.
  std::optional<QByteArray> find(const QString &identity) const;
  bool contains(const QString &identity) const;
  // Keeps wav for identity, then removes the oldest files while the folder
  // is over its size.
  Expected<void> store(const QString &identity, const QByteArray &wav);

  const QString &folder() const { return folder_; }
  qint64 maxBytes() const { return maxBytes_; }
  // The bytes of sound files in the folder now.
  qint64 usedBytes() const;
  // The file identity is kept in.
  QString fileOf(const QString &identity) const;

private:
  void trim() const;

  QString folder_;
  qint64 maxBytes_;
};

} // namespace soratobi
