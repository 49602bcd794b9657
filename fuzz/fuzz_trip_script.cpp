// Trip scripts come from the user. Any bytes are read or refused with a
// reason; a script that is read writes itself out as a text that reads back
// to the same script.
#include "trip/TripScript.h"

#include <cstddef>
#include <cstdint>

using namespace soratobi;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
  const auto read = TripScript::parse(bytes);
  if (const auto *error = std::get_if<TripScriptError>(&read)) {
    if (error->reason.isEmpty())
      __builtin_trap();
    return 0;
  }
  const TripScript &script = std::get<TripScript>(read);
  const auto again = TripScript::parse(script.toJson());
  if (!std::holds_alternative<TripScript>(again) || !(std::get<TripScript>(again) == script))
    __builtin_trap();
  for (size_t i = 1; i < script.actions.size(); ++i)
    if (script.actions[i].atMs < script.actions[i - 1].atMs)
      __builtin_trap();
  return 0;
}
