#include "settings/Cp932Validator.h"

#include "companion/Cp932.h"

QValidator::State Cp932Validator::validate(QString &input, int &) const {
  return Cp932::canEncode(input) ? Acceptable : Invalid;
}
