// The CSV tokenizer under every set of its rules: any bytes cut into records
// or refused at a place; held whole or read a few bytes at a time they cut
// the same; lines only go forward, and under the UTF-8 check every field is
// UTF-8.
#include "route/CsvTokenizer.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

using namespace soratobi;

namespace {

// The outcome of one whole run. An unset fault means the input ended normally; otherwise records
// holds what was read before the fault.
struct Cut {
  std::vector<CsvRecord> records;
  std::optional<CsvFault> fault;
};

// Drains the tokenizer until next() gives false or a fault. After a fault it calls next() once
// more, which must report the same fault again.
Cut cut(CsvTokenizer &tokenizer) {
  Cut out;
  for (;;) {
    const Expected<bool, CsvFault> got = tokenizer.next();
    if (!got) {
      out.fault = got.error();
      // The fault stays.
      const Expected<bool, CsvFault> after = tokenizer.next();
      if (after || after.error() != got.error())
        __builtin_trap();
      return out;
    }
    if (!*got)
      return out;
    CsvRecord record = tokenizer.record();
    // Only the first size() elements of fields belong to the record, so the copy drops the rest.
    record.fields.resize(size_t(record.size()));
    out.records.push_back(std::move(record));
  }
}

// Compares positions and quoting as well as text, so a shifted line or column counts as a
// difference even where the values match.
bool same(const Cut &a, const Cut &b) {
  if (a.fault != b.fault || a.records.size() != b.records.size())
    return false;
  for (size_t r = 0; r < a.records.size(); ++r) {
    const CsvRecord &x = a.records[r], &y = b.records[r];
    if (x.size() != y.size() || x.line != y.line || x.endColumn != y.endColumn)
      return false;
    for (qsizetype i = 0; i < x.size(); ++i) {
      if (x[i].text != y[i].text || x[i].line != y[i].line || x[i].column != y[i].column ||
          x[i].quoted != y[i].quoted)
        return false;
    }
  }
  return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size < 2)
    return 0;
  const uint8_t bits = data[0];
  // Between 1 and 16 bytes a read; a second byte of 20 gives 1 + 20 % 16 = 5.
  const qint64 piece = 1 + data[1] % 16;
  const QByteArray bytes(reinterpret_cast<const char *>(data + 2), qsizetype(size - 2));
  CsvRules rules;
  rules.comments = bits & 1;
  rules.quoteAfterBlanks = bits & 2;
  rules.quotedLineBreaks = !(bits & 4);
  // This shares its bits with the two rules below: bits of 40 give 40 >> 3 = 5 and 5 % 3 = 2, and
  // also turn the UTF-8 check off.
  rules.loneCr = CsvRules::LoneCr((bits >> 3) % 3);
  rules.checkUtf8 = !(bits & 32);
  rules.maxRecordBytes = (bits & 64) ? 64 : 0;

  CsvTokenizer whole(bytes, rules);
  const Cut a = cut(whole);
  qsizetype at = 0;
  CsvTokenizer pieces(
      [&](char *buffer, qint64 room) -> std::optional<qint64> {
        // Once at reaches the end n is 0, which tells the tokenizer that the input is over.
        const qint64 n = std::min({room, piece, qint64(bytes.size() - at)});
        std::copy_n(bytes.constData() + at, n, buffer);
        at += qsizetype(n);
        return n;
      },
      rules);
  if (!same(a, cut(pieces)))
    __builtin_trap();

  // Carries the line of the last field seen across records, so a record may not begin before the
  // last field of the one ahead of it.
  int line = 1;
  for (const CsvRecord &record : a.records) {
    if (record.line < line || record.size() < 1)
      __builtin_trap();
    line = record.line;
    for (qsizetype i = 0; i < record.size(); ++i) {
      const CsvField &f = record[i];
      if (f.line < line || f.column < 1)
        __builtin_trap();
      line = f.line;
      if (rules.checkUtf8 && CsvUtf8::firstInvalid(f.text) >= 0)
        __builtin_trap();
      if (rules.maxRecordBytes > 0 && f.text.size() > rules.maxRecordBytes)
        __builtin_trap();
    }
  }
  // A fault may share the last field's line but not precede it.
  if (a.fault && (a.fault->line < line || a.fault->field < 0))
    __builtin_trap();
  return 0;
}
