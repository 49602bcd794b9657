/*
 * Converts between QString and CP932 bytes through ICU's windows-31j converter, and measures and
 * cuts text by its bytes in that encoding. lenB and midB build on encode and decode. Those two
 * return an empty result when ICU reports a failed conversion, whereas a missing converter throws
 * std::runtime_error.
 */
#include "companion/Cp932.h"

#include <unicode/ucnv.h>

#include <memory>
#include <stdexcept>

namespace {

struct ConverterCloser {
  void operator()(UConverter *c) const { ucnv_close(c); }
};
using Converter = std::unique_ptr<UConverter, ConverterCloser>;

// A fresh converter per call keeps the functions reentrant; opening one is
// cheap once ICU has cached the table.
Converter openConverter() {
  UErrorCode err = U_ZERO_ERROR;
  Converter c(ucnv_open("windows-31j", &err));
  if (U_FAILURE(err) || !c)
    throw std::runtime_error("ICU has no windows-31j converter");
  return c;
}

const UChar *utf16(const QString &text) {
  return reinterpret_cast<const UChar *>(text.utf16());
}

} // namespace

namespace Cp932 {

QString decode(const QByteArray &bytes) {
  if (bytes.isEmpty())
    return {};
  Converter c = openConverter();
  QString out(bytes.size() + 1, Qt::Uninitialized);
  UErrorCode err = U_ZERO_ERROR;
  int32_t n = ucnv_toUChars(c.get(), reinterpret_cast<UChar *>(out.data()), int32_t(out.size()),
                            bytes.constData(), int32_t(bytes.size()), &err);
  if (U_FAILURE(err))
    return {};
  out.truncate(n);
  return out;
}

QByteArray encode(const QString &text) {
  if (text.isEmpty())
    return {};
  Converter c = openConverter();
  UErrorCode err = U_ZERO_ERROR;
  // ICU's own substitute for this table is 0xFC 0xFC; the old tool wrote "?".
  ucnv_setSubstChars(c.get(), "?", 1, &err);
  // ICU calls do nothing when handed an error code that already holds a failure.
  err = U_ZERO_ERROR;
  QByteArray out(text.size() * 2 + 2, Qt::Uninitialized);
  int32_t n = ucnv_fromUChars(c.get(), out.data(), int32_t(out.size()), utf16(text),
                              int32_t(text.size()), &err);
  if (U_FAILURE(err))
    return {};
  out.truncate(n);
  return out;
}

bool canEncode(const QString &text) {
  if (text.isEmpty())
    return true;
  Converter c = openConverter();
  UErrorCode err = U_ZERO_ERROR;
  // Stops with an error at the first character the table lacks; by default ICU would put in a
  // substitute and report success.
  ucnv_setFromUCallBack(c.get(), UCNV_FROM_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &err);
  err = U_ZERO_ERROR;
  QByteArray out(text.size() * 2 + 2, Qt::Uninitialized);
  ucnv_fromUChars(c.get(), out.data(), int32_t(out.size()), utf16(text), int32_t(text.size()),
                  &err);
  return U_SUCCESS(err);
}

// A character the table lacks counts as one byte, its "?".
int lenB(const QString &text) { return int(encode(text).size()); }

// Start counts bytes from 1: in "あい", four bytes, start 3 and length 2 give "い". A length past the
// end is cut to what is there.
QString midB(const QString &text, int start, int length) {
  const QByteArray bytes = encode(text);
  if (start < 1 || length <= 0 || start > bytes.size())
    return {};
  return decode(bytes.mid(start - 1, length));
}

} // namespace Cp932
