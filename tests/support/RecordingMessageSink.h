/*
 * Lets code that shows messages run without a user: every message is stored in the order shown,
 * and the reply is the preset one for a yes/no question and Ok for other button sets.
 */
#pragma once

#include "common/MessageSink.h"

#include <QList>
#include <QStringList>

namespace soratobi {

// Keeps every message and answers with a preset answer.
class RecordingMessageSink : public MessageSink {
public:
  Message::Answer show(const Message &message) override {
    messages.append(message);
    if (message.buttons == Message::Buttons::YesNo)
      return answerYesNo;
    return Message::Answer::Ok;
  }
  QStringList texts() const {
    QStringList out;
    for (const Message &m : messages)
      out << m.text;
    return out;
  }

  QList<Message> messages;
  Message::Answer answerYesNo = Message::Answer::Yes;
};

} // namespace soratobi
