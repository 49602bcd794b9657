/*
 * Turns a cell's value into the characters its digit positions show. The value passes through the
 * zero rule, then zero fill, then text conversion, and is finally shifted and cut to the cell's
 * width. The steps share no state; each takes a QVariant and hands on a new or unchanged one.
 * isNumeric decides for the zero rule and the fill alike what counts as a number, so a text such
 * as "0" is treated like the number 0.
 */
#include "board/DigitFormat.h"

#include <algorithm>
#include <cmath>

namespace soratobi {

namespace DigitFormat {

namespace {

bool isNumberType(const QVariant &value) {
  switch (value.typeId()) {
  case QMetaType::Int:
  case QMetaType::UInt:
  case QMetaType::Short:
  case QMetaType::UShort:
  case QMetaType::Long:
  case QMetaType::ULong:
  case QMetaType::LongLong:
  case QMetaType::ULongLong:
  case QMetaType::Double:
  case QMetaType::Float:
  case QMetaType::Bool: return true;
  default: return false;
  }
}

QString numberText(double n) {
  // The bound keeps the cast within qint64, and going through an integer turns a negative zero
  // into "0". Other values get 15 significant digits, so 0.1 + 0.2 reads 0.3.
  if (std::isfinite(n) && n == std::trunc(n) && std::fabs(n) < 1e15)
    return QString::number(static_cast<qint64>(n));
  return QString::number(n, 'g', 15);
}

bool isNumberEqual(const QVariant &value, double target) {
  double n = 0;
  return isNumeric(value, &n) && n == target;
}

} // namespace

bool isNumeric(const QVariant &value, double *number) {
  if (isNumberType(value)) {
    // A stored boolean reads as -1 (true) or 0, as the settings store it.
    const double n =
        value.typeId() == QMetaType::Bool ? (value.toBool() ? -1.0 : 0.0) : value.toDouble();
    if (number)
      *number = n;
    return true;
  }
  if (value.typeId() != QMetaType::QString)
    return false;
  const QString text = value.toString().trimmed();
  if (text.isEmpty())
    return false;
  bool ok = false;
  const double n = text.toDouble(&ok);
  if (!ok || !std::isfinite(n))
    return false;
  if (number)
    *number = n;
  return true;
}

bool isEmptyText(const QVariant &value) {
  if (!value.isValid() || value.isNull())
    return true;
  return value.typeId() == QMetaType::QString && value.toString().isEmpty();
}

QString toText(const QVariant &value) {
  if (isNumberType(value)) {
    double n = 0;
    isNumeric(value, &n);
    return numberText(n);
  }
  if (!value.isValid())
    return QString();
  return value.toString();
}

QVariant applyZeroMode(const QVariant &value, int zeroMode) {
  // All three tests look at the incoming value, so in mode 2 a -1 that becomes 0 is not blanked in
  // turn.
  const bool empty = isEmptyText(value);
  const bool zero = !empty && isNumberEqual(value, 0);
  const bool minusOne = !empty && isNumberEqual(value, -1);
  switch (zeroMode) {
  case 0: return zero ? QVariant(QString()) : value;
  case 1: return (empty || zero) ? QVariant(0) : value;
  case 2:
    if (zero)
      return QVariant(QString());
    return minusOne ? QVariant(0) : value;
  case 3: return (empty || zero || minusOne) ? QVariant(0) : value;
  default: return value;
  }
}

QVariant applyFillZero(const QVariant &value, int fillZero) {
  double n = 0;
  // The size limit must come before llround, whose result has to fit the integer. A blank left by
  // the zero rule is not numeric, so it stays blank instead of becoming zeros.
  if (fillZero <= 0 || !isNumeric(value, &n) || std::fabs(n) >= 1e15)
    return value;
  // Padding works on whole numbers; a fraction is rounded as the digit
  // format does.
  const qint64 whole = static_cast<qint64>(std::llround(n));
  // The sign is kept out of the padded length. Rounding applies even when no zeros are added: 12.5
  // gives "13" with a fill of 1 and "0013" with 4.
  QString digits = QString::number(whole < 0 ? -whole : whole);
  if (digits.size() < fillZero)
    digits = QString(fillZero - digits.size(), QLatin1Char('0')) + digits;
  return QVariant(whole < 0 ? QStringLiteral("-") + digits : digits);
}

QString visibleText(const QVariant &value, int zeroMode, int fillZero, int shift, int digitCount) {
  QVariant v = applyZeroMode(value, zeroMode);
  v = applyFillZero(v, fillZero);
  QString text = toText(v);
  if (shift >= 1)
    text += QString(shift, QLatin1Char(' '));
  // QString::right returns the whole text for a negative count, so a negative width becomes 0 and
  // shows nothing. The cut drops leading characters: 120 shifted by 1 in 3 positions is "120 " and
  // shows "20 ".
  if (digitCount < 0)
    digitCount = 0;
  return text.size() > digitCount ? text.right(digitCount) : text;
}

int Format::zeroModeWithin(int zeroMode) { return zeroMode >= 4 ? 0 : zeroMode; }

int Format::fillZeroWithin(int fillZero, int digitCount) {
  return fillZero > digitCount ? digitCount : fillZero;
}

int Format::shiftWithin(int shift, int digitCount) {
  // The outer max has to come last: with digitCount 0 the upper limit is -1, and the result must
  // still be 0.
  return std::max(0, std::min(shift, digitCount - 1));
}

Format Format::within(int digitCount) const {
  return {zeroModeWithin(zeroMode), fillZeroWithin(fillZero, digitCount),
          shiftWithin(shift, digitCount)};
}

QString visibleText(const QVariant &value, const Format &format, int digitCount) {
  return visibleText(value, format.zeroMode, format.fillZero, format.shift, digitCount);
}

SizeClass sizeClass(int digitSize) {
  switch (digitSize) {
  case 1: return {255, 390, 24};
  case 2: return {285, 435, 27};
  case 3: return {165, 225, 14};
  default: return {195, 300, 18};
  }
}

} // namespace DigitFormat

} // namespace soratobi
