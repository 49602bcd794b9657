#pragma once

#include "common/Expected.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>
#include <utility>

namespace soratobi {

// What stopped a readings dictionary from being read: the file, the 1-based
// line and column, and the reason in Japanese.
struct DictionaryError {
  QString file;
  int line = 0;
  int column = 0;
  QString message;

  // "readings.csv 3行目 2列: 読みがかなではありません (Tokyo)", or the bare
  // message when it is about the file as a whole.
  QString text() const;

  friend bool operator==(const DictionaryError &, const DictionaryError &) = default;
};

// One entry: a written form and how it is said, in katakana (hiragana in the
// file is taken as katakana), with the accent nucleus where the file gives
// one (0 for flat, n for a fall after the n-th mora).
struct ReadingEntry {
  QString written;
  QString reading;
  std::optional<int> accent;

  friend bool operator==(const ReadingEntry &, const ReadingEntry &) = default;
};

// A span of the text that the speech engine's analysis takes as one word:
// [begin, end) in UTF-16 units of the text.
struct WordSpan {
  int begin = 0;
  int end = 0;

  friend bool operator==(const WordSpan &, const WordSpan &) = default;
};

// How names are to be said: the route folder's and the user's dictionaries
// (UTF-8 CSV, "written,reading,accent"), applied to an announcement's text
// before it is spoken. A written form found in the text is replaced by its
// reading in katakana, the longest form first, and never where it would cut
// into a longer word of the engine's analysis that the dictionary does not
// name (東町 is not read inside 東町田 when the engine reads that as 東 +
// 町田).
class ReadingDictionary {
public:
  // The file name of the dictionary in a route's folder and in the user's
  // data folder.
  static QString fileName();
  // The user's dictionary: fileName() in the program's data folder
  // (~/.local/share/soratobi/).
  static QString userFile();

  // A dictionary from the bytes of its file (name only for the messages).
  static Expected<ReadingDictionary, DictionaryError> parse(const QByteArray &bytes,
                                                            const QString &name);
  // The file at path; a missing file is an empty dictionary.
  static Expected<ReadingDictionary, DictionaryError> load(const QString &path);

  // The entries of over take the place of ours with the same written form
  // (the route's dictionary over the user's); the rest are added.
  void overlay(const ReadingDictionary &over);

  // Adds or replaces the entry of entry.written.
  void set(const ReadingEntry &entry);
  // Removes the entry of written, if any.
  void remove(const QString &written);

  const QList<ReadingEntry> &entries() const { return entries_; }
  bool isEmpty() const { return entries_.isEmpty(); }
  // The entry of exactly this written form.
  std::optional<ReadingEntry> find(const QString &written) const;

  // The text with the written forms replaced by their readings. words are
  // the engine's word spans of text; with none, every match is taken.
  QString apply(const QString &text, const QList<WordSpan> &words = {}) const;

  // The file's bytes: UTF-8 with its header line, in the order of entries().
  QByteArray serialize() const;

  // The bytes of a dictionary file (empty for none) with these written forms
  // and readings set over its entries, the others kept as they were (as the
  // GTFS-JP import writes a route folder's). A reading that is not kana is
  // left out, and so is
  // a name already written in kana as it reads; the error is why the file does not read as a
  // dictionary.
  static Expected<QByteArray, QString>
  mergeForImport(const QByteArray &file, const QList<std::pair<QString, QString>> &readings);

  // Hiragana and katakana to katakana (ー and the small kana kept); nullopt
  // when the text holds anything else or is empty.
  static std::optional<QString> toKatakana(const QString &kana);
  // Katakana as a listener hears it: a long vowel written with ウ (or オ
  // after an o-row kana) becomes ー, so トウキョウ and トーキョー compare
  // equal.
  static QString asHeard(const QString &katakana);
  // The number of morae of a katakana reading (small ャュョァィゥェォ count
  // with the kana before them).
  static int morae(const QString &katakana);

private:
  QList<ReadingEntry> entries_;
};

} // namespace soratobi
