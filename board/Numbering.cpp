/*
 * Turns a numbering scheme into the captions of the forty labels: plan takes label 1 from
 * firstCellText or the number sequence, and the others from caption.
 */
#include "board/Numbering.h"

namespace soratobi {

namespace Numbering {

QString caption(int number, bool padOneDigit) {
  QString digits = QString::number(number);
  if (padOneDigit && number >= 0 && number < 10)
    digits.prepend(QLatin1Char('0'));
  QString out;
  out.reserve(digits.size());
  for (QChar c : digits) {
    // The full-width digits follow 0xFF10 in order, so '3' becomes 0xFF13; a minus sign passes
    // through unchanged.
    if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
      out += QChar(0xFF10 + (c.unicode() - '0'));
    else
      out += c;
  }
  return out;
}

QString firstCellText(int scheme) {
  switch (scheme) {
  case 2:
  case 3: return QStringLiteral("な し");
  case 4:
  case 5: return QStringLiteral("無 券");
  case 6:
  case 7: return QStringLiteral("券なし");
  case 8:
  case 9: return QStringLiteral("券無し");
  default: return QString();
  }
}

Plan plan(int scheme, bool padOneDigit) {
  Plan p;
  if (scheme >= 2) {
    // For schemes 10 and 11 this sets an empty caption, which differs from no caption: the label
    // is blanked instead of keeping its own.
    p.firstFace = LabelFace::PGothic11;
    p.captions[0] = firstCellText(scheme);
  }
  if (scheme == 0 || scheme == 1) {
    const int first = scheme == 0 ? 1 : 0;
    for (int label = 1; label <= 40; ++label)
      p.captions[label - 1] = caption(first + label - 1, padOneDigit);
    return p;
  }
  if (scheme < 2 || scheme > 11)
    return p;
  // Even schemes number labels 2..40 from 1, odd ones from 2.
  const int offset = scheme % 2 == 0 ? 1 : 0;
  // Label 2 reads 1 under scheme 4 and 2 under scheme 5.
  for (int label = 2; label <= 40; ++label)
    p.captions[label - 1] = caption(label - offset, padOneDigit);
  return p;
}

} // namespace Numbering

} // namespace soratobi
