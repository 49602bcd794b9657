#pragma once

#include <QStringView>

namespace soratobi {

// What a Reset takes: a route number of up to five digits (leading zeros
// kept, none at all for the route already entered) and a section from 1 to
// 300, entered as up to three digits.
namespace RouteNumber {

constexpr int RouteDigits = 5;
constexpr int SectionDigits = 3;
constexpr int FirstSection = 1;
constexpr int LastSection = 300;

// Up to RouteDigits of the digits 0-9; the empty number is one.
bool isRoute(QStringView route);
// FirstSection to LastSection.
constexpr bool isSection(int section) { return section >= FirstSection && section <= LastSection; }

} // namespace RouteNumber

} // namespace soratobi
