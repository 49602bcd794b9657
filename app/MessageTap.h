#pragma once

#include "common/MessageSink.h"

#include <functional>
#include <utility>

namespace soratobi {

// The program's messages on their way to the user, heard before they are
// shown: what a press from a phone showed on the desktop is told to that
// phone too.
class MessageTap : public MessageSink {
public:
  explicit MessageTap(MessageSink &shown) : shown_(shown) {}

  using Listener = std::function<void(const Message &message)>;
  // The one listener (none: nobody hears); returns the one it replaces.
  Listener listen(Listener listener) { return std::exchange(listener_, std::move(listener)); }

  Message::Answer show(const Message &message) override {
    if (listener_)
      listener_(message);
    return shown_.show(message);
  }

private:
  MessageSink &shown_;
  Listener listener_;
};

} // namespace soratobi
