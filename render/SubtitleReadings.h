#pragma once

#include "route/RouteSideFile.h"
#include "sound/ReadingDictionary.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace soratobi {

// The readings a subtitle gives for the names it holds, as furigana are
// written on one line: the reading in hiragana in full-width parentheses
// right after the name, at the first place the name occurs in the text
// ("次は、市役所前（しやくしょまえ）です。").
//
// The readings come from the dictionaries the speech applies (they say how
// the name is heard) and, for a name they do not have, from the route's side
// file. A name written in kana alone gets none: its reading adds nothing.
class SubtitleReadings {
public:
  // The route's stop names (the fare file's, entry 1 first) with the
  // readings of its side file, under the dictionary's.
  static SubtitleReadings of(const QStringList &stopNames, const RouteExtras &extras,
                             const ReadingDictionary &dictionary);

  // A written form and its reading; the first reading given for a form is
  // kept. A form in kana alone or an empty reading is not taken.
  void add(const QString &written, const QString &reading);

  // The text with the readings after the names: at each place the longest
  // form that begins there; each form once.
  QString annotated(const QString &text) const;

  // Katakana as hiragana (ー and what is not katakana kept).
  static QString hiragana(const QString &text);

  bool isEmpty() const { return forms_.isEmpty(); }

private:
  struct Form {
    QString written;
    QString reading; // as shown
  };
  // Longest written form first.
  QList<Form> forms_;
};

} // namespace soratobi
