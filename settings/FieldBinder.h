#pragma once

#include "settings/SettingsError.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <variant>

namespace soratobi {

// Carries one settings field between its stored form in the records and its
// value in the options model, in one of three directions: Save (model into
// the records), Load (records into the model, with the stored format's
// rules), Locate (only finds the stored field, for the file's codec).
//
// Stored forms: a check box is 0 or 1 (any other value is refused and stops
// the load), an option button -1 when selected and 0 when not (any non-zero
// value selects it), a list choice its 0-based index (-1 for none; an index
// beyond the list is refused), a colour a Windows colour value.
//
// This is the file's half of an option; the options dialog's pages bind
// their controls to the same members in the same way, one row per control
// (OptionsPage).
class FieldBinder {
public:
  // LoadUnchecked loads every field as it is stored, refusing nothing.
  enum class Direction { Save, Load, LoadUnchecked, Locate };
  using Slot = std::variant<int16_t *, int32_t *, QString *>;

  explicit FieldBinder(Direction direction) : direction_(direction) {}

  void text(Slot stored, QString &value);
  // A text that an empty stored text leaves as it is (a date never saved).
  void textUnlessEmpty(Slot stored, QString &value);
  void number(Slot stored, int &value);
  void colour(Slot stored, uint32_t &value);
  // shownAs names the control in the message of a refused value.
  void check(Slot stored, bool &value, const char *shownAs);
  void list(Slot stored, int &value, int size, const char *shownAs);
  // One option button of a group: the group's value is button while the
  // button is selected. Loading the buttons of a group one after another
  // works as clicking them would: a selected button takes the group, a
  // cleared one leaves the group without a choice when it had it.
  template <class E> void choice(Slot stored, E &group, E button) {
    switch (direction_) {
    case Direction::Save: store(stored, group == button ? -1 : 0); break;
    case Direction::Load:
    case Direction::LoadUnchecked:
      if (failed())
        return;
      if (storedValue(stored) != 0)
        group = button;
      else if (group == button)
        group = E::Unset;
      break;
    case Direction::Locate: located_ = stored; break;
    }
  }

  // Load: the first value the model could not take; the fields after it
  // were left alone.
  const std::optional<SettingsError> &error() const { return error_; }
  bool failed() const { return error_.has_value(); }
  // Locate: the stored field of the last field passed.
  Slot located() const { return located_; }

private:
  static int32_t storedValue(Slot stored);
  static void store(Slot stored, int32_t value);
  bool loading();
  bool locating(Slot stored);

  Direction direction_;
  std::optional<SettingsError> error_;
  Slot located_;
};

} // namespace soratobi
