// A phone's panel sends its presses as WebSocket text: any bytes are read
// as one press the panel has, or refused with a reason.
#include "server/RemoteProtocol.h"

#include <cstddef>
#include <cstdint>

using namespace soratobi;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
  const Expected<TripAction, QString> read = RemoteProtocol::parseCommand(bytes);
  if (!read) {
    if (read.error().isEmpty())
      __builtin_trap();
    return 0;
  }
  const TripAction &action = *read;
  if (bytes.size() > RemoteProtocol::MaxCommandBytes || action.kind == TripAction::Kind::End)
    __builtin_trap();
  if (action.route && (action.route->isEmpty() || action.route->size() > 5))
    __builtin_trap();
  if (action.section && (*action.section < 0 || *action.section > 999))
    __builtin_trap();
  if (action.backlight < TripAction::BacklightOff || action.backlight > TripAction::BacklightOn2)
    __builtin_trap();
  if ((action.route || action.section) && action.kind != TripAction::Kind::Reset)
    __builtin_trap();
  return 0;
}
