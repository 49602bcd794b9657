#include "render/SubtitleReadings.h"

#include <algorithm>

namespace soratobi {

namespace {

const QChar Open(0xFF08);  // （
const QChar Close(0xFF09); // ）

} // namespace

SubtitleReadings SubtitleReadings::of(const QStringList &stopNames, const RouteExtras &extras,
                                      const ReadingDictionary &dictionary) {
  SubtitleReadings readings;
  for (const ReadingEntry &e : dictionary.entries())
    readings.add(e.written, e.reading);
  for (const auto &[entry, stop] : extras.stops) {
    if (stop.names.reading.isEmpty())
      continue;
    if (entry >= 1 && entry <= stopNames.size())
      readings.add(stopNames.at(entry - 1).trimmed(), stop.names.reading);
    // The name as the side file writes it, where it differs.
    readings.add(stop.name.trimmed(), stop.names.reading);
  }
  return readings;
}

void SubtitleReadings::add(const QString &written, const QString &reading) {
  // Brackets of the reading's own would stand inside the subtitle's: a
  // space parts what they held ("ばすせんたー（ひがしぐち）" is given as
  // "ばすせんたー ひがしぐち").
  QString shown = hiragana(reading.trimmed());
  for (QChar &c : shown)
    if (c == Open || c == Close || c == QLatin1Char('(') || c == QLatin1Char(')'))
      c = QLatin1Char(' ');
  shown = shown.simplified();
  if (written.isEmpty() || shown.isEmpty() || ReadingDictionary::toKatakana(written))
    return;
  if (std::any_of(forms_.begin(), forms_.end(),
                  [&](const Form &f) { return f.written == written; }))
    return;
  // After every form as long or longer: the longest is tried first.
  const auto at = std::find_if(forms_.begin(), forms_.end(),
                               [&](const Form &f) { return f.written.size() < written.size(); });
  forms_.insert(at, Form{written, shown});
}

QString SubtitleReadings::annotated(const QString &text) const {
  if (forms_.isEmpty())
    return text;
  QString out;
  QList<bool> given(forms_.size(), false);
  qsizetype i = 0;
  while (i < text.size()) {
    qsizetype found = -1;
    for (qsizetype f = 0; f < forms_.size(); ++f) {
      if (QStringView(text).mid(i).startsWith(forms_[f].written)) {
        found = f;
        break;
      }
    }
    if (found < 0) {
      out += text.at(i++);
      continue;
    }
    const Form &form = forms_[found];
    out += form.written;
    i += form.written.size();
    const QString reading = Open + form.reading + Close;
    // Once a name, and not where the text gives the reading itself.
    if (!given[found] && !QStringView(text).mid(i).startsWith(reading))
      out += reading;
    given[found] = true;
  }
  return out;
}

QString SubtitleReadings::hiragana(const QString &text) {
  QString out = text;
  for (QChar &c : out) {
    const char16_t u = c.unicode();
    // ァ..ヶ and ヽヾ have their hiragana 0x60 below.
    if ((u >= 0x30A1 && u <= 0x30F6) || u == 0x30FD || u == 0x30FE)
      c = QChar(char16_t(u - 0x60));
  }
  return out;
}

} // namespace soratobi
