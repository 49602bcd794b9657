#pragma once

#include <QHash>
#include <QString>

#include <algorithm>
#include <optional>
#include <vector>

namespace soratobi {

struct GtfsFareRule;

// The fares of one route, looked up from zone to zone: a rule of the route
// from the origin zone to the destination zone; else such a rule for every
// route (empty route_id); else the route's flat fare (empty origin and
// destination). Rules with a contains_id take no part. Where several rules
// match, the lowest price wins and the lookup counts as ambiguous.
class FareTable {
public:
  struct Fare {
    std::optional<int> price;
    bool ambiguous = false;
    // The child fare of the rule that gave price, where the feed has one.
    std::optional<int> child = {};
    bool operator==(const Fare &) const = default;
  };

  FareTable(const std::vector<GtfsFareRule> &rules, const QString &routeId);

  Fare fare(const QString &originZone, const QString &destinationZone) const;

private:
  struct Match {
    int price = 0;
    std::optional<int> child;
    int rows = 0;
    void add(int p, std::optional<int> c) {
      if (rows == 0 || p < price) {
        price = p;
        child = c;
      }
      ++rows;
    }
    Fare fare() const { return rows == 0 ? Fare{} : Fare{price, rows > 1, child}; }
  };
  static QString key(const QString &origin, const QString &destination) {
    return origin + QLatin1Char('\x1f') + destination;
  }
  QHash<QString, Match> route_;
  QHash<QString, Match> anyRoute_;
  Match flat_;
};

} // namespace soratobi
