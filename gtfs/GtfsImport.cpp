/*
 * Loads a feed with its patterns and turns one pattern into route files that replace an earlier
 * import's as a set. importPattern makes the route in memory, locks the target folders, finishes
 * or clears what an interrupted import left, asks before replacing, and then writes. The write
 * puts each file beside its target under a .new name and then writes a journal of the renames.
 * From that moment the set is committed, and recover carries out the renames, either at once or at
 * the start of a later import to the same targets.
 */
#include "gtfs/GtfsImport.h"
#include "common/InputFile.h"
#include "gtfs/GtfsText.h"

#include "route/RouteSideFile.h"

#include "gtfs/FeedSource.h"
#include "gtfs/GtfsTimetable.h"

#include "common/SafeFile.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QThread>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace soratobi {

namespace GtfsImport {

// The pointer leads into patterns, so it is good only while this LoadedFeed lives and its patterns
// are unchanged. An unknown id gives null.
const GtfsPattern *LoadedFeed::pattern(const QString &id) const {
  for (const GtfsPattern &p : patterns) {
    if (p.id == id)
      return &p;
  }
  return nullptr;
}

Expected<LoadedFeed, GtfsError> loadFeed(const QString &path, GtfsFeed::Parts parts,
                                         const GtfsProgress &progress) {
  GtfsError error;
  // Opening reports its failure through error, so that is checked before source is used.
  const FeedSource source = FeedSource::open(path, error);
  if (error.isSet())
    return Unexpected{error};
  Expected<GtfsFeed, GtfsError> feed = GtfsFeed::load(source, parts, progress);
  if (!feed)
    return Unexpected{feed.error()};
  LoadedFeed loaded;
  loaded.feed = std::move(*feed);
  // Built from loaded.feed, since the line before has moved the contents out of feed.
  loaded.patterns = GtfsPattern::build(loaded.feed);
  return loaded;
}

// The pattern must have been built from this same feed, for its trip and stops are positions in
// the feed's vectors and are used unchecked.
PatternSummary summarize(const GtfsFeed &feed, const GtfsPattern &pattern) {
  PatternSummary s;
  s.id = pattern.id;
  s.routeId = pattern.routeId;
  // A trip can name a route that routes.txt lacks; the route name and parent id then stay empty.
  int r = feed.routeIndex.value(pattern.routeId, -1);
  if (r >= 0) {
    s.routeName = feed.routes[size_t(r)].name();
    s.parentRouteId = feed.routes[size_t(r)].parentId;
  }
  // Headsign and direction are taken from the pattern's first trip alone and stand for all of its
  // trips.
  const GtfsTrip &trip = feed.trips[size_t(pattern.firstTrip)];
  s.headsign = trip.headsign;
  s.directionId = trip.directionId;
  s.trips = pattern.tripCount;
  s.stops = int(pattern.stops.size());
  if (!pattern.stops.empty()) {
    s.first = feed.stops[size_t(pattern.stops.front())].name;
    s.last = feed.stops[size_t(pattern.stops.back())].name;
  }
  for (int i : pattern.stops)
    s.stopIds << feed.stops[size_t(i)].id;
  return s;
}

// Brings a route number to one spelling for file names: "007" becomes "7" and "000" becomes "0".
// An empty text, "12A" or six digits give an empty key. Five digits at most fit an int with room
// to spare.
QString routeKey(const QString &routeNumber) {
  static const QRegularExpression digits(QStringLiteral("^[0-9]{1,5}$"));
  if (!digits.match(routeNumber).hasMatch())
    return {};
  return QString::number(routeNumber.toInt());
}

Targets targets(const QString &routeKey, const QString &fareDir, const QString &tapeDir) {
  const QDir fare(fareDir);
  // Without a folder of their own, the tape file and the readings go beside the fare files. For
  // key "7" the route file is 7.hy3 and the tape file 7tp.csv.
  const QDir tape(tapeDir.isEmpty() ? fareDir : tapeDir);
  return Targets{fare.filePath(routeKey + QStringLiteral(".hy3")),
                 tape.filePath(routeKey + QStringLiteral("tp.csv")),
                 fare.filePath(RouteSideFile::fileName(routeKey)),
                 tape.filePath(QStringLiteral("readings.csv"))};
}

QStringList existing(const Targets &t) {
  QStringList out;
  // The side file and the readings are not listed, so the question about replacing does not
  // mention them.
  for (const QString &f : {t.routeFile, t.tapeFile}) {
    if (QFileInfo::exists(f))
      out << f;
  }
  return out;
}

namespace {

QString shown(const QString &path) { return QDir::toNativeSeparators(path); }
// The new file lies in its target's folder, so the rename stays within one file system, where it
// can replace the target in one step.
QString newFile(const QString &target) { return target + QStringLiteral(".new"); }
// The name depends on the route file alone, so a later import to the same target finds the journal
// of an interrupted one.
QString journalFile(const Targets &t) { return t.routeFile + QStringLiteral(".pair"); }

Expected<void, GtfsError> writeOne(const QString &path, const QByteArray &bytes) {
  SafeFile::Result r = SafeFile::write(path, bytes);
  switch (r.failure) {
  case SafeFile::Failure::None: return {};
  case SafeFile::Failure::DiskFull:
    return Unexpected{GtfsError::plain(
        GtfsText::tr("cannot write \"%1\": the disk is full (the old file is unchanged)")
            .arg(shown(path)))};
  case SafeFile::Failure::NotRegularFile:
    return Unexpected{GtfsError::plain(
        GtfsText::tr("\"%1\" is not a regular file and is not written").arg(shown(path)))};
  case SafeFile::Failure::WriteFailed: break;
  }
  return Unexpected{
      GtfsError::plain(GtfsText::tr("cannot write \"%1\": %2 (the old file is unchanged)")
                           .arg(shown(path), r.reason))};
}

// Renames from over to, replacing it in one step.
Expected<void, GtfsError> replace(const QString &from, const QString &to) {
  // QFile::rename refuses a target that exists, so the system's rename is called directly.
  if (std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0)
    return {};
  return Unexpected{GtfsError::plain(GtfsText::tr("cannot rename \"%1\" to \"%2\": %3")
                                         .arg(shown(from), shown(to), systemErrorText(errno)))};
}

// The pairs (new file, target) a journal names.
std::vector<std::pair<QString, QString>> journalEntries(const QByteArray &journal) {
  std::vector<std::pair<QString, QString>> out;
  for (const QByteArray &line : journal.split('\n')) {
    // Anything but two fields parted by one tab is skipped, which also drops the empty piece after
    // the last newline.
    const QList<QByteArray> parts = line.split('\t');
    if (parts.size() == 2)
      out.emplace_back(QString::fromUtf8(parts[0]), QString::fromUtf8(parts[1]));
  }
  return out;
}

} // namespace

Expected<void, GtfsError> recover(const Targets &t) {
  const QString journal = journalFile(t);
  QFile j(journal);
  if (j.open(QIODevice::ReadOnly)) {
    // The journal is written only once both new files are whole: finish the
    // renames it names.
    const QByteArray text = j.readAll();
    j.close();
    for (const auto &[from, to] : journalEntries(text)) {
      // A new file that is gone was already renamed before the interruption. If one of four
      // renames was done, this skips it and does the other three, so running it again does no
      // harm.
      if (QFileInfo::exists(from)) {
        Expected<void, GtfsError> r = replace(from, to);
        if (!r)
          return r;
      }
    }
    // The journal goes last. If a rename fails, the function returns before this and the journal
    // stays for another try.
    if (!j.remove())
      return Unexpected{GtfsError::plain(
          GtfsText::tr("cannot remove \"%1\": %2").arg(shown(journal), fileErrorText(j)))};
    return {};
  }
  // No journal: new files left behind were never committed.
  for (const QString &f : {t.routeFile, t.tapeFile, t.sideFile, t.readingsFile}) {
    // An unset target would otherwise give the bare name ".new" in the working directory.
    if (f.isEmpty())
      continue;
    if (QFileInfo(newFile(f)).isFile())
      QFile::remove(newFile(f));
  }
  return {};
}

// Either all new files and the journal get written, or the .new files are removed and the targets
// stay as they were. The caller must hold the folder locks.
Expected<void, GtfsError> write(const GtfsMadeRoute &route, const Targets &t,
                                const std::optional<QByteArray> &readings) {
  std::vector<std::pair<QString, QByteArray>> files{{t.routeFile, route.routeFile()},
                                                    {t.tapeFile, route.announcementFile()}};
  if (!t.sideFile.isEmpty())
    files.emplace_back(t.sideFile, route.sideFile());
  if (readings && !t.readingsFile.isEmpty())
    files.emplace_back(t.readingsFile, *readings);
  // All targets are checked before the first write, so a refusal here leaves nothing to clean up.
  for (const auto &[f, bytes] : files) {
    const QFileInfo dir(QFileInfo(f).absolutePath());
    if (!dir.isDir())
      return Unexpected{
          GtfsError::plain(GtfsText::tr("there is no folder \"%1\"").arg(shown(dir.filePath())))};
    // Checked for both before either is written.
    const QFileInfo target(f);
    if (target.exists() && !target.isFile())
      return Unexpected{GtfsError::plain(
          GtfsText::tr("\"%1\" is not a regular file and is not written").arg(shown(f)))};
  }
  for (const auto &[target, bytes] : files) {
    Expected<void, GtfsError> w = writeOne(newFile(target), bytes);
    if (!w) {
      // Goes over all the files, not just those written so far; removing one that does not exist
      // merely fails.
      for (const auto &[written, unused] : files)
        QFile::remove(newFile(written));
      return w;
    }
  }
  QByteArray journal;
  // The paths are absolute so that a later process with another working directory can still follow
  // them.
  for (const auto &[target, bytes] : files)
    journal += QFile::encodeName(QFileInfo(newFile(target)).absoluteFilePath()) + '\t' +
               QFile::encodeName(QFileInfo(target).absoluteFilePath()) + '\n';
  // The point of commitment: before it a failure drops the new files, after it recover finishes
  // the renames.
  Expected<void, GtfsError> committed = writeOne(journalFile(t), journal);
  if (!committed) {
    for (const auto &[target, bytes] : files)
      QFile::remove(newFile(target));
    return committed;
  }
  return recover(t);
}

namespace {

// An exclusive lock on a folder's lock file, held by the system for this
// process: it goes with the process however it ends (a kill included), so a
// lock is never left behind for the next import to wait on.
class FolderLock {
public:
  FolderLock() = default;
  // A copy would close the same descriptor and unlink the same file a second time.
  FolderLock(const FolderLock &) = delete;
  FolderLock &operator=(const FolderLock &) = delete;
  ~FolderLock() {
    if (fd_ < 0)
      return;
    // Removed while still held: an import that opened it meanwhile finds,
    // once it holds the lock, that the file is no longer the folder's.
    ::unlink(path_.constData());
    ::close(fd_);
  }

  Expected<void, GtfsError> take(const QString &dir, QDeadlineTimer deadline) {
    path_ = QFile::encodeName(QDir(dir).filePath(QStringLiteral(".soratobi-import.lock")));
    for (;;) {
      // With O_CLOEXEC a program started meanwhile does not inherit the descriptor, which would
      // keep the lock alive after this process lets go.
      const int fd = ::open(path_.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
      if (fd < 0)
        return Unexpected{GtfsError::plain(
            GtfsText::tr("cannot write in the folder \"%1\" (cannot make the lock file: %2)")
                .arg(shown(dir), systemErrorText(errno)))};
      // The non-blocking form returns at once when another holds the lock, so the deadline below
      // can be checked.
      if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
        struct stat held {
        }, named{};
        // The lock counts only if the path still names the file that was locked. Inode numbers are
        // unique within one device, so the device is compared too.
        if (::fstat(fd, &held) == 0 && ::stat(path_.constData(), &named) == 0 &&
            held.st_ino == named.st_ino && held.st_dev == named.st_dev) {
          // Stored only once the lock is truly held, so the destructor does not unlink a file that
          // another import holds.
          fd_ = fd;
          return {};
        }
        ::close(fd); // removed by the import that held it: take the new one
        continue;
      }
      ::close(fd);
      // Checked after an attempt, so even a deadline already past allows one try.
      if (deadline.hasExpired())
        return Unexpected{GtfsError::plain(
            GtfsText::tr(
                "another import is writing in the folder \"%1\"; import again when it has finished")
                .arg(shown(dir)))};
      QThread::msleep(20);
    }
  }

private:
  QByteArray path_;
  int fd_ = -1;
};

// The locks of the target folders, one a folder, taken in a fixed order so
// that two imports never wait for each other.
class FolderLocks {
public:
  Expected<void, GtfsError> take(const Targets &t) {
    QStringList dirs;
    for (const QString &f : {t.routeFile, t.tapeFile}) {
      // The canonical path gives two spellings of one folder, or a link to it, a single entry.
      // Locking it twice would make this import wait for itself, as flock treats each open
      // separately.
      const QString dir = QFileInfo(QFileInfo(f).absolutePath()).canonicalFilePath();
      if (!dir.isEmpty() && !dirs.contains(dir))
        dirs << dir;
    }
    dirs.sort();
    // One deadline covers all the folders together, so the wait does not grow with their number.
    const QDeadlineTimer deadline(LockWaitMs);
    for (const QString &dir : dirs) {
      // A FolderLock can be neither copied nor moved, so the vector holds pointers. If a later
      // folder fails, those already taken are released with this object.
      auto lock = std::make_unique<FolderLock>();
      Expected<void, GtfsError> taken = lock->take(dir, deadline);
      if (!taken)
        return taken;
      locks_.push_back(std::move(lock));
    }
    return {};
  }

private:
  std::vector<std::unique_ptr<FolderLock>> locks_;
};

} // namespace

Expected<GtfsMadeRoute, GtfsError> importPattern(const GtfsFeed &feed, const GtfsPattern &pattern,
                                                 const Targets &t, const MayReplace &mayReplace,
                                                 const MergeReadings &mergeReadings) {
  if (!feed.hasFares)
    return Unexpected{
        GtfsError::plain(GtfsText::tr("this feed has no fares (fare_attributes.txt and "
                                      "fare_rules.txt), so it cannot make a route"))};
  // Made before any lock is taken, so a pattern that gives no route touches no folder and holds up
  // no other import.
  GtfsMadeRoute made = GtfsRouteMaker::make(feed, pattern);
  if (!made.ok())
    return Unexpected{made.error};
  for (const QString &f : {t.routeFile, t.tapeFile}) {
    const QFileInfo dir(QFileInfo(f).absolutePath());
    if (!dir.isDir())
      return Unexpected{
          GtfsError::plain(GtfsText::tr("there is no folder \"%1\"").arg(shown(dir.filePath())))};
  }
  // Held until the function returns, so the timetable at the end is written under the locks too.
  FolderLocks locks;
  Expected<void, GtfsError> step = locks.take(t);
  if (!step)
    return Unexpected{step.error()};
  // Comes before looking for existing files, so that files an interrupted import had committed are
  // in place and are asked about.
  step = recover(t);
  if (!step)
    return Unexpected{step.error()};
  const QStringList inTheWay = existing(t);
  // Without a callback, existing files count as refused and nothing is replaced.
  if (!inTheWay.isEmpty() && !(mayReplace && mayReplace(inTheWay))) {
    QStringList names;
    for (const QString &f : inTheWay)
      names << shown(f);
    GtfsError declined =
        GtfsError::plain(GtfsText::tr("nothing was written, for these are there already: \"%1\"")
                             .arg(names.join(GtfsText::tr("\", \""))));
    // The kind lets the caller tell a declined replacement from a real failure.
    declined.kind = GtfsError::Kind::Cancelled;
    return Unexpected{declined};
  }
  std::optional<QByteArray> readings;
  // The dictionary is read and merged under the locks, so no other import can change it between
  // this reading and the writing. If there is no file yet, the merge starts from empty bytes.
  if (mergeReadings && !t.readingsFile.isEmpty()) {
    QByteArray file;
    const QFileInfo info(t.readingsFile);
    if (info.exists()) {
      QFile f(t.readingsFile);
      // A dictionary that exists but cannot be read ends the import; merging into empty bytes
      // would replace its entries with this route's alone.
      if (!info.isFile() || !f.open(QIODevice::ReadOnly))
        return Unexpected{
            GtfsError::plain(QStringLiteral("読みの辞書「%1」を読めないため取り込みませんでした")
                                 .arg(shown(t.readingsFile)))};
      file = f.readAll();
    }
    Expected<QByteArray, QString> merged = mergeReadings(file, made.readings);
    if (!merged)
      return Unexpected{GtfsError::plain(
          QStringLiteral("読みの辞書に停留所の読みを入れられないため取り込みませんでした: %1")
              .arg(merged.error()))};
    readings = std::move(*merged);
  }
  step = write(made, t, readings);
  if (!step)
    return Unexpected{step.error()};
  // The pattern's trips and stop places beside the route.
  const QFileInfo route(t.routeFile);
  // The timetable takes the route file's folder and base name, "7" for 7.hy3.
  step = GtfsTimetable::write(GtfsTimetable::make(feed, pattern), route.absolutePath(),
                              route.completeBaseName());
  if (!step)
    return Unexpected{step.error()};
  return made;
}

} // namespace GtfsImport

} // namespace soratobi
