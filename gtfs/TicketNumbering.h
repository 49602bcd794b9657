#pragma once

#include <optional>
#include <vector>

namespace soratobi {

// The fares between the stops of one pattern, stops numbered 1..n:
// at(a, b) is the fare from stop a to the later stop b, or none.
class FareMatrix {
public:
  explicit FareMatrix(int n) : n_(n), cells_(size_t(n) * size_t(n)) {}
  int size() const { return n_; }
  const std::optional<int> &at(int a, int b) const { return cells_[index(a, b)]; }
  void set(int a, int b, std::optional<int> fare) { cells_[index(a, b)] = fare; }

private:
  size_t index(int a, int b) const { return size_t(a - 1) * size_t(n_) + size_t(b - 1); }
  int n_;
  std::vector<std::optional<int>> cells_;
};

namespace TicketNumbering {

// The numbered-ticket number of every stop (element a - 1 for stop a).
// Stop 1 has number 1. A stop a between the first and the last keeps the
// number of stop a - 1 when both pay the same to every stop after a (a
// missing fare equals only a missing fare), otherwise it takes the next
// number. The last stop keeps the number of the stop before it.
std::vector<int> number(const FareMatrix &fares);

} // namespace TicketNumbering

} // namespace soratobi
