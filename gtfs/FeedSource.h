#pragma once

#include "common/Expected.h"
#include "gtfs/CsvReader.h"
#include "gtfs/GtfsError.h"

#include <QByteArray>
#include <QHash>
#include <QString>

#include <memory>

namespace soratobi {

// The files of a feed, from a .zip archive or an unpacked folder. The feed's
// files lie at the top level or inside one folder; names are matched without
// regard to case. Archives are read with libzip; their entry names are UTF-8,
// else code page 932 (as Windows' own archiver writes them), with a slash
// or a backslash between folders. An archive is refused when the declared
// uncompressed size of its entries passes MaxUnpackedBytes or an entry's
// name leaves the archive's folder (an absolute path or "..").
//
// Only regular files and folders are read: a device, a FIFO or a socket, as
// the feed or as one of a folder's files, is refused at once, without
// waiting for a writer. No file gives more than MaxUnpackedBytes, counted as
// it is read (a device's or a lying archive's own size is not trusted).
class FeedSource {
public:
  static constexpr qint64 MaxUnpackedBytes = qint64(512) * 1024 * 1024;
  // The most an archive read from standard input may be.
  static constexpr qint64 MaxArchiveBytes = qint64(256) * 1024 * 1024;

  FeedSource();
  ~FeedSource();
  FeedSource(FeedSource &&) noexcept;
  FeedSource &operator=(FeedSource &&) noexcept;

  // A .zip file, a folder, or "-" for a .zip archive on standard input;
  // error (of Kind::Input) says why it cannot be used.
  static FeedSource open(const QString &path, GtfsError &error);
  // An archive held in memory.
  static FeedSource openZipData(const QByteArray &zip, GtfsError &error);
  // Files held in memory, by name.
  static FeedSource fromFiles(const QHash<QString, QByteArray> &files);

  bool isOpen() const;
  // True when the feed has this file (a name such as "stops.txt").
  bool has(const QString &name) const;
  // The file's bytes; a missing file or a read failure sets error.
  QByteArray read(const QString &name, GtfsError &error) const;
  // The file's bytes as they are read, for CsvReader; the source must
  // outlive it. A missing file is an error of Kind::Content, a file that
  // cannot be read one of Kind::Input.
  Expected<ByteSource, GtfsError> stream(const QString &name) const;

  // Checks an archive entry's name; empty when it stays inside the archive.
  static QString entryNameProblem(const QString &name);

private:
  struct Zip;
  static FeedSource fromArchive(std::unique_ptr<Zip> zip, GtfsError &error);
  QString folder_;                         // an unpacked feed: its folder
  std::unique_ptr<Zip> zip_;               // an archive
  QHash<QString, QString> folderFiles_;    // lower-case name -> path
  QHash<QString, qint64> zipFiles_;        // lower-case name -> entry index
  QHash<QString, QByteArray> memoryFiles_; // lower-case name -> bytes
  QString whereNot_; // no feed where one should lie: what the source holds instead
  bool open_ = false;
};

} // namespace soratobi
