/*
 * Opens a feed from a folder, a ZIP archive or memory and serves its files by lower-cased name.
 * Opening builds one index of names for the kind of source, and has() and read() pick the index by
 * testing zip_ first and then folder_. A source without stops.txt still opens; whereNot_ then
 * carries a hint that read() adds to its error for a missing file. Contents are read only on
 * request, except that an archive's packed bytes stay in memory as long as the source.
 */
#include "gtfs/FeedSource.h"

#include "common/Cp932.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

#include <zip.h>

namespace soratobi {

// Owns the libzip handle together with the buffer it reads from. The destructor's body runs before
// the members are destroyed, so the archive is discarded while data still exists.
struct FeedSource::Zip {
  zip_t *archive = nullptr;
  QByteArray data; // the bytes of an archive opened from memory
  ~Zip() {
    if (archive)
      zip_discard(archive);
  }
};

// These are defaulted here, not in the header, because unique_ptr needs the complete Zip type to
// destroy it.
FeedSource::FeedSource() = default;
FeedSource::~FeedSource() = default;
FeedSource::FeedSource(FeedSource &&) noexcept = default;
FeedSource &FeedSource::operator=(FeedSource &&) noexcept = default;

bool FeedSource::isOpen() const { return open_; }

namespace {

QString zipErrorText(zip_error_t *e) { return QString::fromLocal8Bit(zip_error_strerror(e)); }

// An entry's name: UTF-8 where it reads as such, else code page 932, which
// Windows' own archiver writes without marking it.
QString entryName(zip_t *archive, zip_uint64_t index) {
  // The raw flag returns the stored bytes, so libzip makes no encoding guess of its own before the
  // test below.
  const char *raw = zip_get_name(archive, index, ZIP_FL_ENC_RAW);
  if (!raw)
    return {};
  const QByteArray bytes(raw);
  // Stateless makes a sequence cut off at the end count as an error instead of being held back for
  // a next call.
  QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  const QString name = utf8(bytes);
  return utf8.hasError() ? Cp932::decode(bytes) : name;
}

// The folder a feed's files are in: the top level when it holds stops.txt,
// else the one subfolder that does.
template <typename Names> QString feedFolder(const Names &lowerNames) {
  // The result keeps its trailing slash so that it can serve as a prefix: "feed/stops.txt" gives
  // "feed/". Empty stands for the top level, but also for no feed or several.
  if (lowerNames.contains(QStringLiteral("stops.txt")))
    return {};
  QString found;
  for (const QString &n : lowerNames) {
    const qsizetype slash = n.indexOf(QLatin1Char('/'));
    // Only the first slash is considered, so "a/b/stops.txt" leaves "b/stops.txt" and does not
    // match: a feed is found at most one folder deep.
    if (slash > 0 && n.mid(slash + 1) == QLatin1String("stops.txt")) {
      if (!found.isEmpty() && found != n.left(slash + 1))
        return {};
      found = n.left(slash + 1);
    }
  }
  return found;
}

// What to say when a source holds no stops.txt where a feed's files lie:
// archives to unpack first, or several folders that each hold a feed.
QString whereTheFeedIsNot(const QStringList &feedFolders, const QStringList &archives) {
  // Several feed folders are reported ahead of archives, since choosing a folder is enough to go
  // on.
  if (feedFolders.size() > 1)
    return QStringLiteral("フィードが「%1」の %2 つのフォルダーにあります。"
                          "使うフォルダーを選んでください")
        .arg(feedFolders.join(QStringLiteral("」「")))
        .arg(feedFolders.size());
  if (!archives.isEmpty())
    return QStringLiteral("中の ZIP ファイル「%1」を取り出して、それを選んでください")
        .arg(archives.join(QStringLiteral("」「")));
  return {};
}

bool isArchiveName(const QString &name) {
  return name.endsWith(QLatin1String(".zip"), Qt::CaseInsensitive);
}

} // namespace

QString FeedSource::entryNameProblem(const QString &name) {
  QString n = name;
  n.replace(QLatin1Char('\\'), QLatin1Char('/'));
  // The second test catches drive letters, as in "C:/feed/stops.txt".
  if (n.startsWith(QLatin1Char('/')) || (n.size() >= 2 && n.at(1) == QLatin1Char(':')))
    return QStringLiteral("書庫の項目「%1」は絶対パスです").arg(name);
  // Whole parts are compared, so "a/../b.txt" is refused while "a..b.txt" passes.
  for (const QString &part : n.split(QLatin1Char('/'))) {
    if (part == QLatin1String(".."))
      return QStringLiteral("書庫の項目「%1」は書庫のフォルダーの外を指しています").arg(name);
  }
  return {};
}

FeedSource FeedSource::open(const QString &path, GtfsError &error) {
  FeedSource s;
  const QFileInfo info(path);
  if (info.isDir()) {
    // Named pipes count as files too, so a feed can be streamed in.
    constexpr QDir::Filters fileFilter = QDir::Files | QDir::System;
    QDir dir(path);
    // Names that differ only in case share one key, and the one listed last wins.
    QHash<QString, QString> all;
    for (const QFileInfo &f : dir.entryInfoList(fileFilter))
      all.insert(f.fileName().toLower(), f.filePath());
    if (!all.contains(QStringLiteral("stops.txt"))) {
      const QFileInfoList subs = dir.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot);
      QStringList withStops;
      QHash<QString, QString> inner;
      for (const QFileInfo &sub : subs) {
        QHash<QString, QString> files;
        for (const QFileInfo &f : QDir(sub.filePath()).entryInfoList(fileFilter))
          files.insert(f.fileName().toLower(), f.filePath());
        if (files.contains(QStringLiteral("stops.txt"))) {
          // inner holds the last folder that matched, and is used only when exactly one did.
          withStops << sub.fileName();
          inner = files;
        }
      }
      if (withStops.size() == 1) {
        all = inner;
      } else {
        QStringList archives;
        for (const QFileInfo &f : dir.entryInfoList(fileFilter)) {
          if (isArchiveName(f.fileName()))
            archives << f.fileName();
        }
        withStops.sort();
        archives.sort();
        s.whereNot_ = whereTheFeedIsNot(withStops, archives);
      }
    }
    // A non-empty folder_ is what tells has() and read() to use folderFiles_ rather than
    // memoryFiles_.
    s.folder_ = path;
    s.folderFiles_ = all;
    s.open_ = true;
    return s;
  }
  if (!info.exists()) {
    error = GtfsError::plain(QStringLiteral("「%1」が見つかりません").arg(path));
    return s;
  }
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) {
    error = GtfsError::plain(QStringLiteral("「%1」を開けません: %2").arg(path, f.errorString()));
    return s;
  }
  return openZipData(f.readAll(), error);
}

FeedSource FeedSource::openZipData(const QByteArray &bytes, GtfsError &error) {
  FeedSource s;
  auto z = std::make_unique<Zip>();
  z->data = bytes;
  zip_error_t ze;
  zip_error_init(&ze);
  // The 0 tells libzip not to free the buffer. It reads from z->data in place, so those bytes must
  // outlive the archive.
  zip_source_t *src =
      zip_source_buffer_create(z->data.constData(), zip_uint64_t(z->data.size()), 0, &ze);
  if (!src) {
    error = GtfsError::plain(QStringLiteral("書庫を読めません: %1").arg(zipErrorText(&ze)));
    zip_error_fini(&ze);
    return s;
  }
  z->archive = zip_open_from_source(src, ZIP_RDONLY, &ze);
  if (!z->archive) {
    // A failed open leaves the source with the caller; after a successful one the archive owns it.
    zip_source_free(src);
    error = GtfsError::plain(QStringLiteral("ZIP 書庫として読めません: %1").arg(zipErrorText(&ze)));
    zip_error_fini(&ze);
    return s;
  }
  zip_error_fini(&ze);

  const zip_int64_t count = zip_get_num_entries(z->archive, 0);
  QHash<QString, qint64> entries;
  quint64 total = 0;
  for (zip_int64_t i = 0; i < count; ++i) {
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat_index(z->archive, zip_uint64_t(i), 0, &st) != 0 || !(st.valid & ZIP_STAT_NAME))
      continue;
    const QString name = entryName(z->archive, zip_uint64_t(i));
    const QString problem = entryNameProblem(name);
    if (!problem.isEmpty()) {
      error = GtfsError::plain(problem);
      return FeedSource{};
    }
    // Sizes are summed over the whole archive, including entries outside the feed's folder. Two
    // entries of 300 MiB are refused at the second, while a total of exactly 512 MiB passes. An
    // entry with no known size adds nothing here, and read() refuses it.
    if (st.valid & ZIP_STAT_SIZE)
      total += st.size;
    if (total > quint64(MaxUnpackedBytes)) {
      error = GtfsError::plain(
          QStringLiteral("書庫を展開すると 512 MiB を超えます。大きすぎるため読み込みません"));
      return FeedSource{};
    }
    // Some Windows archivers separate folders with backslashes.
    QString path = name.toLower();
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // Names ending in a slash are folders and hold no file. The value kept is the entry's index,
    // which read() needs to open it.
    if (!path.endsWith(QLatin1Char('/')))
      entries.insert(path, i);
  }
  const QString folder = feedFolder(entries.keys());
  QStringList archives;
  for (auto it = entries.cbegin(); it != entries.cend(); ++it) {
    if (!folder.isEmpty() && !it.key().startsWith(folder))
      continue;
    // With the folder "feed/", the key "feed/stops.txt" becomes "stops.txt", and
    // "feed/old/stops.txt" is skipped for its remaining slash.
    const QString rest = it.key().mid(folder.size());
    if (rest.contains(QLatin1Char('/')))
      continue;
    s.zipFiles_.insert(rest, it.value());
    if (isArchiveName(rest))
      archives << entryName(z->archive, zip_uint64_t(it.value())).section(QLatin1Char('/'), -1);
  }
  if (!s.zipFiles_.contains(QStringLiteral("stops.txt"))) {
    QStringList feedFolders;
    // The keys are lower-cased, so names for the message are fetched again from the archive in
    // their own spelling.
    for (auto it = entries.cbegin(); it != entries.cend(); ++it) {
      const qsizetype slash = it.key().indexOf(QLatin1Char('/'));
      if (slash > 0 && it.key().mid(slash + 1) == QLatin1String("stops.txt"))
        feedFolders << entryName(z->archive, zip_uint64_t(it.value()))
                           .replace(QLatin1Char('\\'), QLatin1Char('/'))
                           .section(QLatin1Char('/'), 0, 0);
    }
    // Hash order is arbitrary; sorting keeps the message the same from run to run.
    feedFolders.sort();
    archives.sort();
    s.whereNot_ = whereTheFeedIsNot(feedFolders, archives);
  }
  // Moving the pointer leaves the Zip object where it is, so the buffer libzip reads from stays
  // valid.
  s.zip_ = std::move(z);
  s.open_ = true;
  return s;
}

FeedSource FeedSource::fromFiles(const QHash<QString, QByteArray> &files) {
  FeedSource s;
  // Keys are lower-cased to match the lookups in has() and read().
  for (auto it = files.cbegin(); it != files.cend(); ++it)
    s.memoryFiles_.insert(it.key().toLower(), it.value());
  s.open_ = true;
  return s;
}

// A source that was never opened falls through to the empty memoryFiles_ and has no files.
bool FeedSource::has(const QString &name) const {
  const QString key = name.toLower();
  if (zip_)
    return zipFiles_.contains(key);
  return folder_.isEmpty() ? memoryFiles_.contains(key) : folderFiles_.contains(key);
}

QByteArray FeedSource::read(const QString &name, GtfsError &error) const {
  const QString key = name.toLower();
  if (!has(key)) {
    error = GtfsError::at(name, 0, {},
                          whereNot_.isEmpty()
                              ? QStringLiteral("必要なファイルがありません")
                              : QStringLiteral("必要なファイルがありません（%1）").arg(whereNot_));
    return {};
  }
  if (!zip_ && folder_.isEmpty())
    return memoryFiles_.value(key);
  if (!zip_) {
    QFile f(folderFiles_.value(key));
    // The limit applies to each file of a folder separately, unlike an archive's, which covers the
    // sum of its entries.
    if (f.size() > MaxUnpackedBytes) {
      error = GtfsError::at(name, 0, {}, QStringLiteral("512 MiB を超えるため読み込みません"));
      return {};
    }
    if (!f.open(QIODevice::ReadOnly)) {
      error = GtfsError::at(name, 0, {}, QStringLiteral("開けません: %1").arg(f.errorString()));
      return {};
    }
    return f.readAll();
  }
  const zip_uint64_t index = zip_uint64_t(zipFiles_.value(key));
  zip_stat_t st;
  zip_stat_init(&st);
  if (zip_stat_index(zip_->archive, index, 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE)) {
    error = GtfsError::at(name, 0, {}, QStringLiteral("書庫の中で読めません"));
    return {};
  }
  zip_file_t *zf = zip_fopen_index(zip_->archive, index, 0);
  if (!zf) {
    error = GtfsError::at(
        name, 0, {},
        QStringLiteral("書庫の中で読めません: %1").arg(zipErrorText(zip_get_error(zip_->archive))));
    return {};
  }
  // Never more than the declared size, which the archive check bounded.
  QByteArray out(qsizetype(st.size), Qt::Uninitialized);
  qsizetype got = 0;
  // zip_fread may return fewer bytes than asked for, so reading goes on until the buffer is full.
  // The end of the entry or an error breaks out early and leaves got short.
  while (got < out.size()) {
    const zip_int64_t n = zip_fread(zf, out.data() + got, zip_uint64_t(out.size() - got));
    if (n <= 0)
      break;
    got += qsizetype(n);
  }
  // One more read reaches the end of the entry, where its checksum is tested.
  char extra = 0;
  // Only 0 is a good end: 1 means the entry holds more than its declared size, and -1 a read or
  // checksum error.
  const bool failed = got != out.size() || zip_fread(zf, &extra, 1) != 0;
  // The text is copied before zip_fclose, which frees the error it comes from.
  QString why = zipErrorText(zip_file_get_error(zf));
  zip_fclose(zf);
  if (failed) {
    error = GtfsError::at(name, 0, {}, QStringLiteral("書庫の中で読めません: %1").arg(why));
    return {};
  }
  return out;
}

} // namespace soratobi
