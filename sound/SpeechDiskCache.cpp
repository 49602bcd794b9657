/*
 * Keeps sounds as files in one folder, with names derived from a hash of the identity string.
 * There is no index: the folder's listing gives the size in use, and modification times record the
 * last use. find and store renew that time, and store trims the folder after writing a new file,
 * starting with the oldest times.
 */
#include "sound/SpeechDiskCache.h"

#include "common/SafeFile.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <algorithm>

namespace soratobi {

namespace {

const QString Suffix = QStringLiteral(".wav");

QFileInfoList soundFiles(const QString &folder) {
  return QDir(folder).entryInfoList({QLatin1Char('*') + Suffix}, QDir::Files | QDir::NoSymLinks);
}

// Marks a file as used now: the oldest modification time goes first.
void touch(const QString &path) {
  QFile f(path);
  if (f.open(QIODevice::ReadWrite))
    f.setFileTime(QDateTime::currentDateTimeUtc(), QFileDevice::FileModificationTime);
}

} // namespace

// A negative limit becomes 0, and store then refuses every sound.
SpeechDiskCache::SpeechDiskCache(QString folder, qint64 maxBytes)
    : folder_(std::move(folder)), maxBytes_(std::max<qint64>(maxBytes, 0)) {}

QString SpeechDiskCache::defaultFolder() {
  return QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) +
         QStringLiteral("/soratobi/speech");
}

QString SpeechDiskCache::fileOf(const QString &identity) const {
  // Hashing gives a name of fixed length with only hex digits, whatever characters the identity
  // holds.
  const QByteArray hash =
      QCryptographicHash::hash(identity.toUtf8(), QCryptographicHash::Sha256).toHex();
  return QDir(folder_).filePath(QString::fromLatin1(hash) + Suffix);
}

// Unlike find, this leaves the file's time alone, so asking does not count as a use.
bool SpeechDiskCache::contains(const QString &identity) const {
  return QFileInfo(fileOf(identity)).isFile();
}

std::optional<QByteArray> SpeechDiskCache::find(const QString &identity) const {
  const QString path = fileOf(identity);
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly))
    return std::nullopt;
  QByteArray wav = f.readAll();
  f.close();
  // An empty file is a miss, so the caller never gets a sound without bytes.
  if (wav.isEmpty())
    return std::nullopt;
  touch(path);
  return wav;
}

Expected<void> SpeechDiskCache::store(const QString &identity, const QByteArray &wav) {
  if (wav.isEmpty() || qint64(wav.size()) > maxBytes_)
    return Unexpected{Error{1, QStringLiteral("no sound to keep within the cache's size")}};
  if (!QDir().mkpath(folder_))
    return Unexpected{Error{2, QStringLiteral("cannot make %1").arg(folder_)}};
  const QString path = fileOf(identity);
  // A file of the same length is taken as already stored; the contents are not compared. A missing
  // file has size 0, which cannot match, as empty sounds were refused above.
  if (QFileInfo(path).size() == wav.size()) {
    touch(path);
    return {};
  }
  const SafeFile::Result r = SafeFile::write(path, wav);
  if (!r.ok())
    return Unexpected{Error{3, r.reason}};
  trim();
  return {};
}

qint64 SpeechDiskCache::usedBytes() const {
  qint64 total = 0;
  for (const QFileInfo &f : soundFiles(folder_))
    total += f.size();
  return total;
}

void SpeechDiskCache::trim() const {
  QFileInfoList files = soundFiles(folder_);
  qint64 total = 0;
  for (const QFileInfo &f : files)
    total += f.size();
  if (total <= maxBytes_)
    return;
  std::sort(files.begin(), files.end(), [](const QFileInfo &a, const QFileInfo &b) {
    return a.lastModified() < b.lastModified();
  });
  for (const QFileInfo &f : files) {
    if (total <= maxBytes_)
      break;
    // A file that cannot be removed stays in the total, so the next oldest goes instead. With a
    // limit of 100 and files of 60 and 50, removing the older 60 leaves 50 and ends the loop.
    if (QFile::remove(f.absoluteFilePath()))
      total -= f.size();
  }
}

} // namespace soratobi
