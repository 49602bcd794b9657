/*
 * Moves single fields between stored records and the options model, the direction being fixed when
 * the binder is made. The same sequence of field calls can therefore save, load or locate. Each
 * method first lets locating() take the slot, then handles saving, then asks loading(), which
 * turns false once an error is recorded. Fields loaded before the error keep their new values.
 */
#include "settings/FieldBinder.h"

namespace soratobi {

// A text slot reads as 0 here, and store() ignores one.
int32_t FieldBinder::storedValue(Slot stored) {
  if (auto *v = std::get_if<int16_t *>(&stored))
    return **v;
  if (auto *v = std::get_if<int32_t *>(&stored))
    return **v;
  return 0;
}

void FieldBinder::store(Slot stored, int32_t value) {
  if (auto *v = std::get_if<int16_t *>(&stored))
    **v = int16_t(value);
  else if (auto *w = std::get_if<int32_t *>(&stored))
    **w = value;
}

bool FieldBinder::locating(Slot stored) {
  if (direction_ != Direction::Locate)
    return false;
  located_ = stored;
  return true;
}

bool FieldBinder::loading() {
  return (direction_ == Direction::Load || direction_ == Direction::LoadUnchecked) && !failed();
}

void FieldBinder::text(Slot stored, QString &value) {
  if (locating(stored))
    return;
  QString *s = std::get<QString *>(stored);
  if (direction_ == Direction::Save)
    *s = value;
  else if (loading())
    value = *s;
}

void FieldBinder::textUnlessEmpty(Slot stored, QString &value) {
  // Only loading looks at the stored text. Saving has to write even where the stored text is
  // empty, and locating has to record the slot.
  if (direction_ != Direction::Save && direction_ != Direction::Locate &&
      std::get<QString *>(stored)->isEmpty())
    return;
  text(stored, value);
}

void FieldBinder::number(Slot stored, int &value) {
  if (locating(stored))
    return;
  if (direction_ == Direction::Save)
    store(stored, value);
  else if (loading())
    value = storedValue(stored);
}

void FieldBinder::colour(Slot stored, uint32_t &value) {
  if (locating(stored))
    return;
  // The casts keep the bit pattern, so in a 32-bit slot a colour with its top bit set is stored as
  // a negative number and comes back unchanged.
  if (direction_ == Direction::Save)
    store(stored, int32_t(value));
  else if (loading())
    value = uint32_t(storedValue(stored));
}

void FieldBinder::check(Slot stored, bool &value, const char *shownAs) {
  if (locating(stored))
    return;
  if (direction_ == Direction::Save) {
    store(stored, value ? 1 : 0);
    return;
  }
  if (!loading())
    return;
  const int32_t v = storedValue(stored);
  // A stored -1 becomes true here, while a checked load refuses it.
  if (direction_ == Direction::LoadUnchecked) {
    value = v != 0;
    return;
  }
  if (v != 0 && v != 1) {
    error_ = SettingsError::invalidValue(QString::fromLatin1(shownAs));
    return;
  }
  value = v == 1;
}

void FieldBinder::list(Slot stored, int &value, int size, const char *shownAs) {
  if (locating(stored))
    return;
  if (direction_ == Direction::Save) {
    store(stored, value);
    return;
  }
  if (!loading())
    return;
  const int32_t v = storedValue(stored);
  // With size 3, the values -1 to 2 pass and 3 does not. An unchecked load then keeps the model's
  // present value and records no error.
  if (v < -1 || v >= size) {
    if (direction_ == Direction::LoadUnchecked)
      return;
    error_ = SettingsError::invalidValue(QString::fromLatin1(shownAs));
    return;
  }
  value = v;
}

} // namespace soratobi
