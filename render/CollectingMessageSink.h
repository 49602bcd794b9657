#pragma once

#include "common/MessageSink.h"

#include <QList>

namespace soratobi {

// The message boxes of a render, which nobody is there to answer: each is
// kept (to be printed when the render is over, or to refuse the script) and
// answered with its default answer at once.
class CollectingMessageSink : public MessageSink {
public:
  Message::Answer show(const Message &message) override {
    messages_.append(message);
    return message.defaultAnswer;
  }
  const QList<Message> &messages() const { return messages_; }
  qsizetype count() const { return messages_.size(); }

private:
  QList<Message> messages_;
};

} // namespace soratobi
