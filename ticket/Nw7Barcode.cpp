/*
 * Turns NW-7 symbols into rows of pixel columns and back, using one table of wide and narrow
 * elements for both directions. Writing looks up a character's pattern and spreads its seven
 * elements into columns. Reading first reduces the row to run lengths, sorts them into wide and
 * narrow, and looks the pattern up in reverse. Both directions apply isValidSymbol, so they agree
 * on what a symbol is.
 */
#include "ticket/Nw7Barcode.h"

#include <algorithm>
#include <array>

namespace soratobi {

namespace {

constexpr int ElementsPerChar = 7;

struct CharPattern {
  char ch;
  // Seven bits, first element in the highest bit; a set bit is a wide element.
  int wide;
};

constexpr std::array<CharPattern, 20> patterns{{
    {'0', 0x03}, {'1', 0x06}, {'2', 0x09}, {'3', 0x60}, {'4', 0x12}, {'5', 0x42}, {'6', 0x21},
    {'7', 0x24}, {'8', 0x30}, {'9', 0x48}, {'-', 0x0C}, {'$', 0x18}, {':', 0x45}, {'/', 0x51},
    {'.', 0x54}, {'+', 0x15}, {'A', 0x1A}, {'B', 0x29}, {'C', 0x0B}, {'D', 0x0E},
}};

int patternOf(char ch) {
  for (const CharPattern &p : patterns)
    if (p.ch == ch)
      return p.wide;
  return -1;
}

char charOf(int wide) {
  for (const CharPattern &p : patterns)
    if (p.wide == wide)
      return p.ch;
  // Zero can mean "no such pattern" because no table entry has that character.
  return 0;
}

bool isStartStop(char ch) { return ch >= 'A' && ch <= 'D'; }

bool isData(char ch) { return patternOf(ch) >= 0 && !isStartStop(ch); }

bool elementIsWide(int pattern, int element) {
  // Element 0 is shifted down by 6 bits and element 6 by none.
  return (pattern >> (ElementsPerChar - 1 - element)) & 1;
}

// Runs of equal columns as lengths; the first run is a bar.
QList<int> barRuns(const QList<bool> &row) {
  qsizetype first = row.indexOf(true);
  qsizetype last = row.lastIndexOf(true);
  QList<int> runs;
  if (first < 0)
    return runs;
  int length = 0;
  bool colour = true;
  for (qsizetype i = first; i <= last; ++i) {
    if (row[i] == colour) {
      ++length;
      continue;
    }
    runs << length;
    colour = row[i];
    length = 1;
  }
  runs << length;
  return runs;
}

} // namespace

bool Nw7Barcode::isValidSymbol(const QByteArray &symbol) {
  // Two letters with no data between them, such as "AB", are valid.
  if (symbol.size() < 2 || !isStartStop(symbol.front()) || !isStartStop(symbol.back()))
    return false;
  for (qsizetype i = 1; i + 1 < symbol.size(); ++i)
    if (!isData(symbol[i]))
      return false;
  return true;
}

QList<bool> Nw7Barcode::columns(const QByteArray &symbol, int narrow, int wide) {
  QList<bool> row;
  if (!isValidSymbol(symbol) || narrow < 1 || wide <= narrow)
    return row;
  for (qsizetype c = 0; c < symbol.size(); ++c) {
    // The gap goes before each character but the first, so the row ends on a bar.
    if (c > 0)
      row.append(QList<bool>(narrow, false));
    const int pattern = patternOf(symbol[c]);
    for (int e = 0; e < ElementsPerChar; ++e)
      row.append(QList<bool>(elementIsWide(pattern, e) ? wide : narrow, e % 2 == 0));
  }
  return row;
}

int Nw7Barcode::width(const QByteArray &symbol, int narrow, int wide) {
  if (!isValidSymbol(symbol) || narrow < 1 || wide <= narrow)
    return 0;
  // Must count what columns() appends: n - 1 narrow gaps plus the elements of each character.
  int total = int(symbol.size() - 1) * narrow;
  for (char ch : symbol) {
    const int pattern = patternOf(ch);
    for (int e = 0; e < ElementsPerChar; ++e)
      total += elementIsWide(pattern, e) ? wide : narrow;
  }
  return total;
}

QByteArray Nw7Barcode::decode(const QList<bool> &row) {
  const QList<int> runs = barRuns(row);
  // n characters have 7n elements and n - 1 gaps between them.
  if (runs.size() < 2 * ElementsPerChar + 1 || (runs.size() + 1) % (ElementsPerChar + 1) != 0)
    return {};
  const auto [shortest, longest] = std::minmax_element(runs.begin(), runs.end());
  // With runs of one length, wide and narrow cannot be told apart.
  if (*shortest == *longest)
    return {};
  // Widths of 1 and 3 give 2.0, so longer runs are wide.
  const double threshold = (*shortest + *longest) / 2.0;

  QByteArray symbol;
  for (qsizetype start = 0; start < runs.size(); start += ElementsPerChar + 1) {
    int pattern = 0;
    for (int e = 0; e < ElementsPerChar; ++e)
      pattern = (pattern << 1) | (runs[start + e] > threshold ? 1 : 0);
    const char ch = charOf(pattern);
    if (ch == 0)
      return {};
    const qsizetype gap = start + ElementsPerChar;
    if (gap < runs.size() && runs[gap] > threshold)
      return {};
    symbol.append(ch);
  }
  return isValidSymbol(symbol) ? symbol : QByteArray();
}

} // namespace soratobi
