#pragma once

#include <QByteArray>
#include <QString>

namespace soratobi {

// Code page 932 (Windows Shift_JIS with the NEC and IBM extensions), the
// encoding of every text that crosses a file of the old Windows tool.
// Backed by ICU's "windows-31j" converter.
namespace Cp932 {

// Bytes to text. Invalid sequences become U+FFFD.
QString decode(const QByteArray &bytes);

// Text to bytes. A character without a code page 932 form becomes "?".
QByteArray encode(const QString &text);

// True when every character of text has a code page 932 form.
bool canEncode(const QString &text);

// Byte length of text in code page 932.
int lenB(const QString &text);

// The bytes start..start+length-1 (1-based) of text's code page 932 form,
// decoded back to text. Out-of-range parts are cut off.
QString midB(const QString &text, int start, int length);

} // namespace Cp932

// The names the rest of the program knows these by.
inline int lengthInBytes(const QString &text) { return Cp932::lenB(text); }
inline QString midBytes(const QString &text, int start, int length) {
  return Cp932::midB(text, start, length);
}

} // namespace soratobi
