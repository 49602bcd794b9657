/*
 * Converts between QString and code page 932 bytes through ICU converters cached per thread. Each
 * conversion takes the converter for its use, already reset, and gives ICU a buffer sized for the
 * longest result. Encoding and checking differ at a character without a form: one substitutes, the
 * other stops with an error. The byte length and slice build on encode and decode.
 */
#include "common/Cp932.h"

#include <unicode/ucnv.h>

#include <memory>
#include <stdexcept>

namespace soratobi {

namespace {

struct ConverterCloser {
  void operator()(UConverter *c) const { ucnv_close(c); }
};
using Converter = std::unique_ptr<UConverter, ConverterCloser>;

Converter openConverter() {
  UErrorCode err = U_ZERO_ERROR;
  Converter c(ucnv_open("windows-31j", &err));
  if (U_FAILURE(err) || !c)
    throw std::runtime_error("ICU has no windows-31j converter");
  return c;
}

// One converter per thread and use, opened at its first use and reset
// before each: opening one per call cost more than most conversions. The
// functions stay reentrant across threads.
enum class Use { Decode, Encode, Check };

UConverter *converter(Use use) {
  // Substitute and callback settings stay on a converter, so each use needs its own.
  thread_local Converter decoder, encoder, checker;
  Converter &c = use == Use::Decode ? decoder : use == Use::Encode ? encoder : checker;
  if (!c) {
    // Set up in a local first: if opening throws, the slot stays empty and the next call tries
    // again.
    Converter fresh = openConverter();
    UErrorCode err = U_ZERO_ERROR;
    if (use == Use::Encode) {
      // ICU's own substitute for this table is 0xFC 0xFC; the old tool
      // wrote "?".
      ucnv_setSubstChars(fresh.get(), "?", 1, &err);
    } else if (use == Use::Check) {
      ucnv_setFromUCallBack(fresh.get(), UCNV_FROM_U_CALLBACK_STOP, nullptr, nullptr, nullptr,
                            &err);
    }
    c = std::move(fresh);
  }
  ucnv_reset(c.get());
  return c.get();
}

const UChar *utf16(const QString &text) { return reinterpret_cast<const UChar *>(text.utf16()); }

} // namespace

namespace Cp932 {

QString decode(const QByteArray &bytes) {
  if (bytes.isEmpty())
    return {};
  UConverter *c = converter(Use::Decode);
  // A byte yields at most one UTF-16 unit; the extra unit leaves room for ICU's terminator.
  QString out(bytes.size() + 1, Qt::Uninitialized);
  UErrorCode err = U_ZERO_ERROR;
  int32_t n = ucnv_toUChars(c, reinterpret_cast<UChar *>(out.data()), int32_t(out.size()),
                            bytes.constData(), int32_t(bytes.size()), &err);
  if (U_FAILURE(err))
    return {};
  out.truncate(n);
  return out;
}

QByteArray encode(const QString &text) {
  if (text.isEmpty())
    return {};
  UConverter *c = converter(Use::Encode);
  UErrorCode err = U_ZERO_ERROR;
  // Two bytes per UTF-16 unit are enough, plus room for the terminator.
  QByteArray out(text.size() * 2 + 2, Qt::Uninitialized);
  int32_t n =
      ucnv_fromUChars(c, out.data(), int32_t(out.size()), utf16(text), int32_t(text.size()), &err);
  if (U_FAILURE(err))
    return {};
  out.truncate(n);
  return out;
}

bool canEncode(const QString &text) {
  if (text.isEmpty())
    return true;
  UConverter *c = converter(Use::Check);
  UErrorCode err = U_ZERO_ERROR;
  QByteArray out(text.size() * 2 + 2, Qt::Uninitialized);
  ucnv_fromUChars(c, out.data(), int32_t(out.size()), utf16(text), int32_t(text.size()), &err);
  return U_SUCCESS(err);
}

int lenB(const QString &text) { return int(encode(text).size()); }

QString midB(const QString &text, int start, int length) {
  const QByteArray bytes = encode(text);
  // "あいう" takes 6 bytes, so start 3 and length 2 give "い", and start 7 gives empty text. A length
  // past the end is clipped by mid().
  if (start < 1 || length <= 0 || start > bytes.size())
    return {};
  return decode(bytes.mid(start - 1, length));
}

} // namespace Cp932

} // namespace soratobi
