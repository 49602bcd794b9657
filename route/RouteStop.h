#pragma once

#include <QString>

#include <array>
#include <cstdint>

namespace soratobi {

// One stop of a route: its name, its numbered-ticket number and 150 values,
// of which values 1..40 are the fares for ticket numbers 1..40.
struct RouteStop {
  static constexpr int FareCount = 150;

  QString stopName;
  int16_t ticketNumber = 0;
  std::array<int16_t, FareCount> fares{}; // fares[k - 1] is value k

  int16_t fare(int k) const { return fares[size_t(k - 1)]; }
  void setFare(int k, int16_t v) { fares[size_t(k - 1)] = v; }
  bool operator==(const RouteStop &) const = default;
};

} // namespace soratobi
