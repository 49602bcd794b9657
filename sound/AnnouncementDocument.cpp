/*
 * Holds an announcement file as a list of entries that can be edited, undone and turned back into
 * bytes. Every edit copies the list, changes the copy and hands it to commit, which records it as
 * a new state in the history. Undo and redo just step through those states. toBytes returns the
 * original bytes while the entries equal those read, and otherwise writes and verifies new ones.
 */
#include "sound/AnnouncementDocument.h"

#include "common/Cp932.h"
#include "sound/AnnouncementFile.h"

#include <utility>

namespace soratobi {

QString AnnouncementWriteError::text() const {
  return QStringLiteral("アナウンス %1: %2").arg(entry).arg(reason);
}

Expected<AnnouncementDocument> AnnouncementDocument::fromBytes(const QByteArray &bytes) {
  const AnnouncementReadResult result = AnnouncementFile::read(bytes);
  if (!result.ok)
    return Unexpected{
        Error{62, QStringLiteral("%1 行目: %2").arg(result.errorLine).arg(result.error)}};
  AnnouncementDocument doc;
  doc.original_ = bytes;
  // read_ stays fixed for the life of the document, while saved_ moves on with each save; they
  // answer different questions, whether the original bytes still fit and whether there is unsaved
  // work.
  doc.read_ = doc.saved_ = doc.entries_ = result.entries;
  doc.history_ = {result.entries};
  // One CRLF anywhere is enough to keep CRLF, so a file with mixed line ends is rewritten with
  // CRLF throughout once edited.
  if (!bytes.contains("\r\n") && bytes.contains('\n'))
    doc.lineEnd_ = "\n";
  doc.endsWithLineEnd_ = bytes.endsWith('\n') || bytes.endsWith('\r');
  return doc;
}

// history_[position_] always equals entries_. With five states and position_ 2, a new edit drops
// the two states ahead, appends its own as the fourth and moves position_ to 3. An edit that
// changes nothing adds no undo step.
void AnnouncementDocument::commit(QList<AnnouncementEntry> next) {
  if (next == entries_)
    return;
  history_.resize(position_ + 1);
  history_ << next;
  // The list also holds the state before the first edit, so 200 edits need 201 states.
  if (history_.size() > UndoLimit + 1)
    history_.removeFirst();
  position_ = int(history_.size()) - 1;
  entries_ = std::move(next);
}

bool AnnouncementDocument::replace(int index, const AnnouncementEntry &entry) {
  if (index < 0 || index >= count())
    return false;
  QList<AnnouncementEntry> next = entries_;
  next[index] = entry;
  commit(std::move(next));
  return true;
}

bool AnnouncementDocument::insert(int index, const AnnouncementEntry &entry) {
  // Unlike in the other edits, index may equal count(), which appends.
  if (index < 0 || index > count())
    return false;
  QList<AnnouncementEntry> next = entries_;
  next.insert(index, entry);
  commit(std::move(next));
  return true;
}

bool AnnouncementDocument::remove(int index) {
  if (index < 0 || index >= count())
    return false;
  QList<AnnouncementEntry> next = entries_;
  next.removeAt(index);
  commit(std::move(next));
  return true;
}

bool AnnouncementDocument::move(int from, int to) {
  if (from < 0 || from >= count() || to < 0 || to >= count())
    return false;
  QList<AnnouncementEntry> next = entries_;
  next.move(from, to);
  commit(std::move(next));
  return true;
}

void AnnouncementDocument::undo() {
  if (canUndo())
    entries_ = history_.at(--position_);
}

void AnnouncementDocument::redo() {
  if (canRedo())
    entries_ = history_.at(++position_);
}

std::optional<QString> AnnouncementDocument::unwritable(const AnnouncementEntry &entry) {
  const QString &text = entry.text;
  if (text.contains(u'\r') || text.contains(u'\n'))
    return QStringLiteral("文に改行は入れられません");
  if (text.startsWith(u'"') || (text.contains(u'"') && text.contains(u',')))
    return QStringLiteral("読点 (,) を含む文や \" で始まる文に \" は入れられません");
  // The text is tested as a whole first; the loop only looks for a character to name. Halves of
  // surrogate pairs are skipped since they cannot be shown alone, and then the general message is
  // used.
  if (!Cp932::canEncode(text)) {
    for (const QChar c : text) {
      if (!c.isSurrogate() && !Cp932::canEncode(QString(c)))
        return QStringLiteral("シフト JIS (コードページ 932) にない文字「%1」があります").arg(c);
    }
    return QStringLiteral("シフト JIS (コードページ 932) にない文字があります");
  }
  return std::nullopt;
}

Expected<QByteArray, AnnouncementWriteError> AnnouncementDocument::toBytes() const {
  if (entries_ == read_)
    return original_;
  QByteArray out;
  for (int i = 0; i < count(); ++i) {
    const AnnouncementEntry &e = entries_.at(i);
    if (const std::optional<QString> why = unwritable(e))
      return Unexpected{AnnouncementWriteError{i + 1, *why}};
    // Quotes keep a comma from being read as a field separator: "A,B" with flags 1 and 2 becomes
    // "A,B",1,2 with the quotes in the file.
    const bool quote = e.text.contains(u',') || (!e.text.isEmpty() && e.text.front().isSpace());
    const QByteArray text = Cp932::encode(e.text);
    out += quote ? '"' + text + '"' : text;
    out += ',' + QByteArray::number(e.linkFlag) + ',' + QByteArray::number(e.soundFlag);
    if (i + 1 < count() || endsWithLineEnd_)
      out += lineEnd_;
  }
  // Whatever the format cannot hold shows when the bytes are read back.
  const AnnouncementReadResult back = AnnouncementFile::read(out);
  // Entries hold no line breaks at this point, so each takes one line and the reader's line number
  // is also the entry number.
  if (!back.ok)
    return Unexpected{AnnouncementWriteError{
        back.errorLine, QStringLiteral("書き出した内容を読み戻せません (%1)").arg(back.error)}};
  for (int i = 0; i < count(); ++i) {
    if (i >= back.entries.size() || back.entries.at(i) != entries_.at(i))
      return Unexpected{AnnouncementWriteError{
          i + 1, QStringLiteral("この内容はアナウンスファイルの形式で書くと変わってしまいます")}};
  }
  return out;
}

} // namespace soratobi
