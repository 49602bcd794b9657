#pragma once

#include "common/MessageSink.h"

class QWidget;

namespace soratobi {

// Shows messages as real message boxes.
class QtMessageSink : public MessageSink {
public:
  explicit QtMessageSink(QWidget *parent = nullptr) : parent_(parent) {}
  Message::Answer show(const Message &message) override;

private:
  QWidget *parent_;
};

} // namespace soratobi
