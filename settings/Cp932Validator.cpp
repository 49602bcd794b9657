/*
 * Tests encodability before byte length; either failure gives Invalid, never Intermediate, so the
 * edit is refused at once.
 */
#include "settings/Cp932Validator.h"

#include "common/Cp932.h"
#include "settings/SettingsFile.h"

namespace soratobi {

QValidator::State Cp932Validator::validate(QString &input, int &) const {
  if (!Cp932::canEncode(input))
    return Invalid;
  return Cp932::lenB(input) <= SettingsFile::MaxStringBytes ? Acceptable : Invalid;
}

} // namespace soratobi
