#include "settings/Cp932Validator.h"

#include "companion/Cp932.h"
#include "settings/SettingsFile.h"

QValidator::State Cp932Validator::validate(QString &input, int &) const {
  if (!Cp932::canEncode(input))
    return Invalid;
  return Cp932::lenB(input) <= SettingsFile::MaxStringBytes ? Acceptable : Invalid;
}
