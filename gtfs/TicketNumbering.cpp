/*
 * Numbers the stops in one pass: each stop's fares to the later stops are compared with those of
 * the stop before it, and any difference raises the number.
 */
#include "gtfs/TicketNumbering.h"

namespace soratobi {

namespace TicketNumbering {

std::vector<int> number(const FareMatrix &fares) {
  const int n = fares.size();
  std::vector<int> numbers(size_t(std::max(n, 0)));
  if (n == 0)
    return numbers;
  numbers[0] = 1;
  for (int a = 2; a <= n; ++a) {
    bool same = true;
    // At a = n no later stop is left to compare, so same stays true and the number repeats.
    if (a < n) {
      for (int d = a + 1; d <= n && same; ++d)
        same = fares.at(a - 1, d) == fares.at(a, d);
    }
    numbers[size_t(a - 1)] = numbers[size_t(a - 2)] + (same ? 0 : 1);
  }
  return numbers;
}

} // namespace TicketNumbering

} // namespace soratobi
