#pragma once

#include "common/Expected.h"
#include "sound/AnnouncementEntry.h"

#include <QByteArray>
#include <QList>
#include <QString>

namespace soratobi {

// Why a document cannot be written as an announcement file: the entry
// (1-based) and the reason in Japanese.
struct AnnouncementWriteError {
  int entry = 0;
  QString reason;

  // "アナウンス 3: …"
  QString text() const;

  friend bool operator==(const AnnouncementWriteError &, const AnnouncementWriteError &) = default;
};

// An announcement file open for editing: its entries, the edits made to
// them with undo and redo, and the bytes to write back. Untouched, it
// writes back the very bytes it was read from; edited, every entry is
// written as the old tool writes one ("text,link,sound" in code page 932,
// the text in double quotes where it holds a comma or leading blanks, the
// file's own line ends), and the bytes are read back to check that they
// give the same entries before they are handed out.
class AnnouncementDocument {
public:
  // At most this many edits are kept for undo.
  static constexpr int UndoLimit = 200;

  AnnouncementDocument() = default;
  // The document of a file's bytes; the reader's error when they do not
  // read as an announcement file.
  static Expected<AnnouncementDocument> fromBytes(const QByteArray &bytes);

  int count() const { return int(entries_.size()); }
  const QList<AnnouncementEntry> &entries() const { return entries_; }
  const AnnouncementEntry &entry(int index) const { return entries_.at(index); }

  // Edits; each can be undone. index is 0-based; an index out of range
  // changes nothing and returns false.
  bool replace(int index, const AnnouncementEntry &entry);
  bool insert(int index, const AnnouncementEntry &entry);
  bool remove(int index);
  bool move(int from, int to);

  bool canUndo() const { return position_ > 0; }
  bool canRedo() const { return position_ < int(history_.size()) - 1; }
  void undo();
  void redo();
  // Edited since it was read or last marked saved.
  bool isModified() const { return entries_ != saved_; }
  void markSaved() { saved_ = entries_; }

  // The bytes of the file, or the first entry that code page 932 or the
  // file's format cannot hold.
  Expected<QByteArray, AnnouncementWriteError> toBytes() const;
  // Why entry cannot be written, if it cannot.
  static std::optional<QString> unwritable(const AnnouncementEntry &entry);

private:
  void commit(QList<AnnouncementEntry> next);

  QByteArray original_;
  QList<AnnouncementEntry> read_;
  QList<AnnouncementEntry> saved_;
  QList<AnnouncementEntry> entries_;
  QList<QList<AnnouncementEntry>> history_{QList<AnnouncementEntry>{}};
  int position_ = 0;
  QByteArray lineEnd_ = "\r\n";
  bool endsWithLineEnd_ = true;
};

} // namespace soratobi
