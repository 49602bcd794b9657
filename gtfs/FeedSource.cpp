/*
 * Opens a feed from a folder, a ZIP archive or memory and hands out its files as byte readers.
 * Each way of opening fills one of three maps keyed by lower-case name; has() and stream() choose
 * the map by zip_, then folder_, else memory. ZIP input from a path, standard input or memory ends
 * in fromArchive(), which checks the entries and finds the feed's folder. A source without
 * stops.txt still opens: whereNot_ keeps the explanation until stream() is asked for a missing
 * file. read() loops over stream(), so both share its limits and errors.
 */
#include "gtfs/FeedSource.h"

#include "common/Cp932.h"
#include "common/InputFile.h"
#include "gtfs/GtfsText.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

#include <zip.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace soratobi {

// Owns the libzip handle. The destructor body runs before data is destroyed, so an archive opened
// from memory is let go while its bytes still exist. zip_discard closes without writing anything
// back.
struct FeedSource::Zip {
  zip_t *archive = nullptr;
  QByteArray data; // the bytes of an archive opened from memory
  ~Zip() {
    if (archive)
      zip_discard(archive);
  }
};

// These are defaulted here, where Zip is a complete type; unique_ptr<Zip> could not delete it from
// the header, which only declares it.
FeedSource::FeedSource() = default;
FeedSource::~FeedSource() = default;
FeedSource::FeedSource(FeedSource &&) noexcept = default;
FeedSource &FeedSource::operator=(FeedSource &&) noexcept = default;

bool FeedSource::isOpen() const { return open_; }

namespace {

// What libzip says went wrong, in the program's language (libzip's own
// texts are English); a failure of the system adds the system's reason.
QString zipErrorText(zip_error_t *e) {
  QString text;
  switch (zip_error_code_zip(e)) {
  case ZIP_ER_MULTIDISK:
    text = GtfsText::tr("archives split over several disks are not supported");
    break;
  case ZIP_ER_RENAME: text = GtfsText::tr("renaming the temporary file failed"); break;
  case ZIP_ER_CLOSE: text = GtfsText::tr("closing the archive failed"); break;
  case ZIP_ER_SEEK: text = GtfsText::tr("seek error"); break;
  case ZIP_ER_READ: text = GtfsText::tr("read error"); break;
  case ZIP_ER_WRITE: text = GtfsText::tr("write error"); break;
  case ZIP_ER_CRC: text = GtfsText::tr("the contents do not match their check value (CRC)"); break;
  case ZIP_ER_NOENT: text = GtfsText::tr("no such file"); break;
  case ZIP_ER_EXISTS: text = GtfsText::tr("the file already exists"); break;
  case ZIP_ER_OPEN: text = GtfsText::tr("cannot open the file"); break;
  case ZIP_ER_TMPOPEN: text = GtfsText::tr("cannot make a temporary file"); break;
  case ZIP_ER_ZLIB: text = GtfsText::tr("the compressed data cannot be unpacked"); break;
  case ZIP_ER_MEMORY: text = GtfsText::tr("out of memory"); break;
  case ZIP_ER_COMPNOTSUPP: text = GtfsText::tr("the compression method is not supported"); break;
  case ZIP_ER_EOF: text = GtfsText::tr("the file ends too early"); break;
  case ZIP_ER_NOZIP: text = GtfsText::tr("not a ZIP archive"); break;
  case ZIP_ER_INCONS: text = GtfsText::tr("the archive is inconsistent"); break;
  case ZIP_ER_ENCRNOTSUPP: text = GtfsText::tr("the encryption method is not supported"); break;
  case ZIP_ER_NOPASSWD:
  case ZIP_ER_WRONGPASSWD: text = GtfsText::tr("the entry is encrypted"); break;
  case ZIP_ER_COMPRESSED_DATA: text = GtfsText::tr("the compressed data is invalid"); break;
  case ZIP_ER_TELL: text = GtfsText::tr("tell error"); break;
  default: text = GtfsText::tr("libzip error %1").arg(zip_error_code_zip(e)); break;
  }
  // Some libzip codes carry an errno value as well; for those the system's reason follows after a
  // colon.
  if (zip_error_system_type(e) == ZIP_ET_SYS && zip_error_code_system(e) != 0)
    text += QStringLiteral(": ") + systemErrorText(zip_error_code_system(e));
  return text;
}

// An entry's name: UTF-8 where it reads as such, else code page 932, which
// Windows' own archiver writes without marking it.
QString entryName(zip_t *archive, zip_uint64_t index) {
  // The raw bytes are asked for so that libzip does not guess an encoding and convert the name
  // first.
  const char *raw = zip_get_name(archive, index, ZIP_FL_ENC_RAW);
  if (!raw)
    return {};
  const QByteArray bytes(raw);
  QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  const QString name = utf8(bytes);
  // hasError() means something only after the decoder has run, so the name is decoded before the
  // test.
  return utf8.hasError() ? Cp932::decode(bytes) : name;
}

// The folder a feed's files are in: the top level when it holds stops.txt,
// else the one subfolder that does.
template <typename Names> QString feedFolder(const Names &lowerNames) {
  // The names must already be lower-case with forward slashes, as fromArchive() prepares them.
  if (lowerNames.contains(QStringLiteral("stops.txt")))
    return {};
  QString found;
  for (const QString &n : lowerNames) {
    const qsizetype slash = n.indexOf(QLatin1Char('/'));
    // Only the first slash counts, so the file must lie exactly one folder down: "feed/stops.txt"
    // gives "feed/", while "a/feed/stops.txt" leaves "feed/stops.txt" after the slash and does not
    // match.
    if (slash > 0 && n.mid(slash + 1) == QLatin1String("stops.txt")) {
      // Two different folders with a stops.txt give an empty result, the same as the top level;
      // the caller tells the cases apart by looking for stops.txt afterwards.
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
  // Several feeds take precedence over archives in the message. With neither, the result is empty
  // and stream() reports just the missing file.
  if (feedFolders.size() > 1)
    return GtfsText::tr("there are feeds in %2 folders, \"%1\"; choose the folder to use")
        .arg(feedFolders.join(GtfsText::tr("\", \"")))
        .arg(feedFolders.size());
  if (!archives.isEmpty())
    return GtfsText::tr("take the ZIP file \"%1\" out of it and choose that")
        .arg(archives.join(GtfsText::tr("\", \"")));
  return {};
}

bool isArchiveName(const QString &name) {
  return name.endsWith(QLatin1String(".zip"), Qt::CaseInsensitive);
}

// Opens a regular file (a link to one is followed) for reading; a device, a
// FIFO or a socket is refused at once, without waiting for a writer. name is
// what the error names: the feed's file, else the path.
Expected<int, GtfsError> openRegular(const QString &path, const QString &name = {}) {
  // The message names the path where no feed's file is named.
  const auto refuse = [&](const QString &ofPath, const QString &ofName) {
    return Unexpected{name.isEmpty() ? GtfsError::input(ofPath) : GtfsError::input(ofName, name)};
  };
  // O_NONBLOCK makes opening a FIFO return at once instead of waiting for a writer. It is cleared
  // again below, once the file is known to be a regular one.
  const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    // The reason is taken from errno first, before later calls can change it.
    const QString why = systemErrorText(errno);
    return refuse(GtfsText::tr("cannot open \"%1\": %2").arg(path, why),
                  GtfsText::tr("cannot open it: %1").arg(why));
  }
  struct stat st {};
  // The check is made on the open descriptor, not on the path, so it concerns the very file that
  // will be read even if the path is replaced meanwhile.
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return refuse(GtfsText::tr("\"%1\" is not a regular file and is not read (a device or a "
                               "named pipe cannot be used)")
                      .arg(path),
                  GtfsText::tr("not a regular file, not read (a device or a named pipe cannot "
                               "be used)"));
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  // The descriptor now belongs to the caller, who must close it or hand it on.
  return fd;
}

// An archive on standard input, up to MaxArchiveBytes, copied into a file
// of its own that no folder lists (a pipe cannot be read at random): its
// descriptor, at the start.
Expected<int, GtfsError> standardInputCopy() {
  // Reads errno when called, so it has to run before any cleanup that could overwrite it.
  const auto failed = [](const QString &what) {
    return Unexpected{GtfsError::input(what.arg(systemErrorText(errno)))};
  };
  const QByteArray tmp = QFile::encodeName(QDir::tempPath());
  // O_TMPFILE makes a file without a name. Not every file system supports it, hence the fallback
  // to mkostemp with the name unlinked right away; either way the space is freed when the last
  // descriptor closes.
  int fd = ::open(tmp.constData(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
  if (fd < 0) {
    QByteArray name = tmp + "/soratobi-feed-XXXXXX";
    fd = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd >= 0)
      ::unlink(name.constData());
  }
  if (fd < 0)
    return failed(GtfsText::tr("cannot make the temporary file that takes standard input: %1"));
  std::vector<char> chunk(64 * 1024);
  qint64 total = 0;
  for (;;) {
    const ssize_t n = ::read(STDIN_FILENO, chunk.data(), chunk.size());
    if (n < 0 && errno == EINTR)
      continue;
    if (n < 0) {
      // The error is built before close(), which may change errno.
      const Unexpected<GtfsError> e = failed(GtfsText::tr("cannot read standard input: %1"));
      ::close(fd);
      return e;
    }
    if (n == 0)
      break;
    total += n;
    // Tested before the chunk is written, so the copy on disk does not grow past the limit.
    // Exactly 256 MiB is accepted, one byte more is refused.
    if (total > FeedSource::MaxArchiveBytes) {
      ::close(fd);
      return Unexpected{GtfsError::input(
          GtfsText::tr("the archive on standard input is larger than %1 MiB; too large to read")
              .arg(FeedSource::MaxArchiveBytes / (1024 * 1024)))};
    }
    // write() may take fewer bytes than offered, so the rest of the chunk is offered again from
    // where it stopped.
    for (ssize_t done = 0; done < n;) {
      const ssize_t w = ::write(fd, chunk.data() + done, size_t(n - done));
      if (w < 0 && errno == EINTR)
        continue;
      if (w < 0) {
        const Unexpected<GtfsError> e =
            failed(GtfsText::tr("cannot write standard input to the temporary file: %1"));
        ::close(fd);
        return e;
      }
      done += w;
    }
  }
  ::lseek(fd, 0, SEEK_SET);
  return fd;
}

} // namespace

QString FeedSource::entryNameProblem(const QString &name) {
  QString n = name;
  // Backslashes count as separators too, so "..\stops.txt" is caught like "../stops.txt". The
  // messages still quote the name as it was given.
  n.replace(QLatin1Char('\\'), QLatin1Char('/'));
  // A colon in second place marks a drive letter, so "C:stops.txt" is refused even without a
  // slash.
  if (n.startsWith(QLatin1Char('/')) || (n.size() >= 2 && n.at(1) == QLatin1Char(':')))
    return GtfsText::tr("the archive's entry \"%1\" is an absolute path").arg(name);
  for (const QString &part : n.split(QLatin1Char('/'))) {
    // Whole parts are compared: "a..b/stops.txt" passes, but "a/../stops.txt" is refused although
    // it would resolve to a place inside.
    if (part == QLatin1String(".."))
      return GtfsText::tr("the archive's entry \"%1\" points outside the archive's folder")
          .arg(name);
  }
  return {};
}

FeedSource FeedSource::open(const QString &path, GtfsError &error) {
  FeedSource s;
  const QFileInfo info(path);
  // "-" means standard input even where a folder has that name; "./-" reaches such a folder.
  if (path != QLatin1String("-") && info.isDir()) {
    // Devices and FIFOs are listed too, to be refused by name when read.
    constexpr QDir::Filters fileFilter = QDir::Files | QDir::System;
    QDir dir(path);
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
          withStops << sub.fileName();
          // inner holds the latest match, which is used below only when it was the sole one.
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
        // This is no failure yet: the source is returned open, with the top-level files listed,
        // and the text appears when a missing file is asked for.
        s.whereNot_ = whereTheFeedIsNot(withStops, archives);
      }
    }
    // The path given is kept even when the files came from a subfolder. Elsewhere folder_ serves
    // just as the sign that this is a folder source; the paths to read are in folderFiles_.
    s.folder_ = path;
    s.folderFiles_ = all;
    s.open_ = true;
    return s;
  }
  const bool standardInput = path == QLatin1String("-");
  if (!standardInput && !info.exists()) {
    error = GtfsError::input(GtfsText::tr("\"%1\" is not found").arg(path));
    return s;
  }
  const Expected<int, GtfsError> fd = standardInput ? standardInputCopy() : openRegular(path);
  if (!fd) {
    error = fd.error();
    return s;
  }
  zip_error_t ze;
  zip_error_init(&ze);
  auto z = std::make_unique<Zip>();
  int zerr = 0;
  // On success the archive takes over the descriptor and closes it itself; on failure it is still
  // ours and is closed below.
  z->archive = zip_fdopen(*fd, 0, &zerr);
  if (!z->archive) {
    ::close(*fd);
    // zip_fdopen reports a bare code, which is wrapped in a zip_error_t so that zipErrorText() can
    // read it.
    zip_error_init_with_code(&ze, zerr);
    error = GtfsError::input(
        GtfsText::tr("cannot read it as a ZIP archive: %1").arg(zipErrorText(&ze)));
    zip_error_fini(&ze);
    return s;
  }
  zip_error_fini(&ze);
  return fromArchive(std::move(z), error);
}

FeedSource FeedSource::openZipData(const QByteArray &bytes, GtfsError &error) {
  FeedSource s;
  auto z = std::make_unique<Zip>();
  // The libzip source made below points into these bytes without copying them (the 0 argument
  // leaves freeing to us), so they must live as long as the archive does.
  z->data = bytes;
  zip_error_t ze;
  zip_error_init(&ze);
  zip_source_t *src =
      zip_source_buffer_create(z->data.constData(), zip_uint64_t(z->data.size()), 0, &ze);
  if (!src) {
    error = GtfsError::input(GtfsText::tr("cannot read the archive: %1").arg(zipErrorText(&ze)));
    zip_error_fini(&ze);
    return s;
  }
  z->archive = zip_open_from_source(src, ZIP_RDONLY, &ze);
  if (!z->archive) {
    // Opening takes over the source only when it succeeds; after a failure it has to be freed
    // here.
    zip_source_free(src);
    error = GtfsError::input(
        GtfsText::tr("cannot read it as a ZIP archive: %1").arg(zipErrorText(&ze)));
    zip_error_fini(&ze);
    return s;
  }
  zip_error_fini(&ze);
  return fromArchive(std::move(z), error);
}

FeedSource FeedSource::fromArchive(std::unique_ptr<Zip> z, GtfsError &error) {
  FeedSource s;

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
      error = GtfsError::input(problem);
      return FeedSource{};
    }
    // Declared sizes are summed over the named entries, those outside the feed's folder included,
    // and the limit is tested after each one.
    if (st.valid & ZIP_STAT_SIZE)
      total += st.size;
    if (total > quint64(MaxUnpackedBytes)) {
      error = GtfsError::input(
          GtfsText::tr("the archive unpacks to more than 512 MiB; too large to read"));
      return FeedSource{};
    }
    // Some Windows archivers separate folders with backslashes.
    QString path = name.toLower();
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // Folder entries end in a slash and are left out. The entry's index is stored because the
    // lower-case name may no longer match the one in the archive; of two names equal but for case,
    // the later entry wins.
    if (!path.endsWith(QLatin1Char('/')))
      entries.insert(path, i);
  }
  const QString folder = feedFolder(entries.keys());
  QStringList archives;
  for (auto it = entries.cbegin(); it != entries.cend(); ++it) {
    // With the folder "feed/", "feed/routes.txt" is kept as "routes.txt", while "readme.txt" and
    // "feed/old/routes.txt" are both passed over.
    if (!folder.isEmpty() && !it.key().startsWith(folder))
      continue;
    const QString rest = it.key().mid(folder.size());
    if (rest.contains(QLatin1Char('/')))
      continue;
    s.zipFiles_.insert(rest, it.value());
    // The name is fetched again by index so that the message shows its original upper and lower
    // case.
    if (isArchiveName(rest))
      archives << entryName(z->archive, zip_uint64_t(it.value())).section(QLatin1Char('/'), -1);
  }
  if (!s.zipFiles_.contains(QStringLiteral("stops.txt"))) {
    QStringList feedFolders;
    for (auto it = entries.cbegin(); it != entries.cend(); ++it) {
      const qsizetype slash = it.key().indexOf(QLatin1Char('/'));
      if (slash > 0 && it.key().mid(slash + 1) == QLatin1String("stops.txt"))
        feedFolders << entryName(z->archive, zip_uint64_t(it.value()))
                           .replace(QLatin1Char('\\'), QLatin1Char('/'))
                           .section(QLatin1Char('/'), 0, 0);
    }
    // QHash iterates in no fixed order, so the names are sorted to keep the message the same from
    // run to run.
    feedFolders.sort();
    archives.sort();
    s.whereNot_ = whereTheFeedIsNot(feedFolders, archives);
  }
  // Handed over last, since the code above still uses z. On the early returns z goes out of scope
  // and the archive is discarded.
  s.zip_ = std::move(z);
  s.open_ = true;
  return s;
}

FeedSource FeedSource::fromFiles(const QHash<QString, QByteArray> &files) {
  FeedSource s;
  for (auto it = files.cbegin(); it != files.cend(); ++it)
    s.memoryFiles_.insert(it.key().toLower(), it.value());
  s.open_ = true;
  return s;
}

bool FeedSource::has(const QString &name) const {
  const QString key = name.toLower();
  // stream() tests the kinds of source in this same order; the two must agree, or a name found in
  // one map would be looked up in another.
  if (zip_)
    return zipFiles_.contains(key);
  return folder_.isEmpty() ? memoryFiles_.contains(key) : folderFiles_.contains(key);
}

QByteArray FeedSource::read(const QString &name, GtfsError &error) const {
  const Expected<ByteSource, GtfsError> source = stream(name);
  if (!source) {
    error = source.error();
    return {};
  }
  QByteArray out;
  for (;;) {
    constexpr qint64 chunk = 64 * 1024;
    const qsizetype at = out.size();
    // Grows by a full chunk, then shrinks to what arrived. A 70000-byte file read in full chunks
    // goes to 65536, then 70000, and the next read of 0 ends the loop; a short read alone does
    // not.
    out.resize(at + chunk);
    const Expected<qint64, GtfsError> got = (*source)(out.data() + at, chunk);
    if (!got) {
      error = got.error();
      return {};
    }
    out.resize(at + qsizetype(*got));
    if (*got == 0)
      return out;
  }
}

Expected<ByteSource, GtfsError> FeedSource::stream(const QString &name) const {
  const QString key = name.toLower();
  if (!has(key))
    return Unexpected{GtfsError::at(
        name, 0, {},
        whereNot_.isEmpty() ? GtfsText::tr("a required file is missing")
                            : GtfsText::tr("a required file is missing (%1)").arg(whereNot_))};
  if (!zip_ && folder_.isEmpty()) {
    // The position is shared through a pointer, so copies of the reader continue from one another.
    // The lambda holds its own QByteArray, which keeps the bytes alive.
    auto at = std::make_shared<qsizetype>(0);
    const QByteArray bytes = memoryFiles_.value(key);
    return ByteSource([bytes, at](char *buffer, qint64 size) -> Expected<qint64, GtfsError> {
      const qint64 n = std::min<qint64>(size, bytes.size() - *at);
      std::memcpy(buffer, bytes.constData() + *at, size_t(n));
      *at += qsizetype(n);
      return n;
    });
  }
  if (!zip_) {
    const Expected<int, GtfsError> fd = openRegular(folderFiles_.value(key), name);
    if (!fd)
      return Unexpected{fd.error()};
    // Closes the descriptor when the last copy of the reader goes. Copying is deleted because two
    // objects closing the same descriptor could close one opened later under that number.
    struct Open {
      explicit Open(int f) : fd(f) {}
      Open(const Open &) = delete;
      Open &operator=(const Open &) = delete;
      ~Open() { ::close(fd); }
      int fd;
      qint64 total = 0;
    };
    auto file = std::make_shared<Open>(*fd);
    return ByteSource([file, name](char *buffer, qint64 size) -> Expected<qint64, GtfsError> {
      ssize_t n;
      do
        n = ::read(file->fd, buffer, size_t(size));
      while (n < 0 && errno == EINTR);
      if (n < 0)
        return Unexpected{
            GtfsError::input(GtfsText::tr("cannot read it: %1").arg(systemErrorText(errno)), name)};
      file->total += n;
      // Counts the bytes actually read, so a file that grows during reading is stopped too.
      if (file->total > MaxUnpackedBytes)
        return Unexpected{GtfsError::input(GtfsText::tr("larger than 512 MiB, not read"), name)};
      return qint64(n);
    });
  }
  const zip_uint64_t index = zip_uint64_t(zipFiles_.value(key));
  zip_stat_t st;
  zip_stat_init(&st);
  // The declared size is required, because the reader below measures the entry against it.
  if (zip_stat_index(zip_->archive, index, 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE))
    return Unexpected{GtfsError::input(GtfsText::tr("cannot read it inside the archive"), name)};
  zip_file_t *zf = zip_fopen_index(zip_->archive, index, 0);
  if (!zf)
    return Unexpected{GtfsError::input(GtfsText::tr("cannot read it inside the archive: %1")
                                           .arg(zipErrorText(zip_get_error(zip_->archive))),
                                       name)};
  struct Entry {
    Entry(zip_file_t *f, qint64 size) : file(f), declared(size) {}
    Entry(const Entry &) = delete;
    Entry &operator=(const Entry &) = delete;
    ~Entry() { zip_fclose(file); }
    zip_file_t *file;
    qint64 declared;
    qint64 got = 0;
  };
  auto entry = std::make_shared<Entry>(zf, qint64(st.size));
  return ByteSource([entry, name](char *buffer, qint64 size) -> Expected<qint64, GtfsError> {
    // Never more than the declared size, which the archive check bounded;
    // one byte more is asked for to find an entry that goes on past it.
    const qint64 ask = std::min(size, entry->declared - entry->got + 1);
    const zip_int64_t n = ask > 0 ? zip_fread(entry->file, buffer, zip_uint64_t(ask)) : 0;
    if (n < 0) {
      zip_error_t *e = zip_file_get_error(entry->file);
      // A CRC covers the whole entry, so a mismatch can show up after earlier chunks were already
      // handed out; a caller must drop what it has on an error.
      const QString why =
          zip_error_code_zip(e) == ZIP_ER_CRC
              ? GtfsText::tr(
                    "the contents do not match their check value (CRC); the archive is broken")
              : zipErrorText(e);
      return Unexpected{
          GtfsError::input(GtfsText::tr("cannot read it inside the archive: %1").arg(why), name)};
    }
    entry->got += n;
    if (entry->got > entry->declared)
      return Unexpected{GtfsError::input(
          GtfsText::tr(
              "the archive's header says %1 bytes but it goes on longer; the archive is broken")
              .arg(entry->declared),
          name)};
    if (n == 0 && entry->got < entry->declared)
      return Unexpected{GtfsError::input(
          GtfsText::tr(
              "the archive's header says %1 bytes but it ends after %2; the archive is broken")
              .arg(entry->declared)
              .arg(entry->got),
          name)};
    // A 0 returned here for a non-empty buffer means the entry ended at exactly its declared size.
    return qint64(n);
  });
}

} // namespace soratobi
