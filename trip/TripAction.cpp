/*
 * Translates action kinds and backlight modes to the words a script uses, and back. Both
 * directions search the same table, so a name given out here reads back as the same value. What a
 * table does not hold gives an empty string or no value.
 */
#include "trip/TripAction.h"

#include <array>
#include <utility>

namespace soratobi {

namespace {

using Kind = TripAction::Kind;

// A Kind without a row here has an empty name and cannot be read from a script.
constexpr std::array<std::pair<Kind, const char *>, 10> KindNames{{
    {Kind::Reset, "reset"},
    {Kind::StepForward, "step-forward"},
    {Kind::StepBack, "step-back"},
    {Kind::AnnounceNext, "announce-next"},
    {Kind::AnnounceBack, "announce-back"},
    {Kind::AnnounceStop, "announce-stop"},
    {Kind::ClearDisplay, "clear-display"},
    {Kind::Backlight, "backlight"},
    {Kind::LateNight, "late-night"},
    {Kind::End, "end"},
}};

// The index is the mode number, so the order must follow BacklightOff, BacklightOn1 and
// BacklightOn2.
constexpr std::array<const char *, 3> BacklightNames{"off", "on1", "on2"};

} // namespace

QString TripAction::nameOf(Kind kind) {
  for (const auto &[k, name] : KindNames)
    if (k == kind)
      return QString::fromLatin1(name);
  return {};
}

std::optional<TripAction::Kind> TripAction::kindNamed(QStringView name) {
  for (const auto &[k, n] : KindNames)
    if (name == QLatin1String(n))
      return k;
  return std::nullopt;
}

QString TripAction::backlightName(int mode) {
  if (mode < 0 || mode >= int(BacklightNames.size()))
    return {};
  return QString::fromLatin1(BacklightNames[size_t(mode)]);
}

std::optional<int> TripAction::backlightNamed(QStringView name) {
  for (size_t i = 0; i < BacklightNames.size(); ++i)
    if (name == QLatin1String(BacklightNames[i]))
      return int(i);
  return std::nullopt;
}

} // namespace soratobi
