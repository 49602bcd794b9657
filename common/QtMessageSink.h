#pragma once

#include "common/MessageSink.h"

class QWidget;

namespace soratobi {

// Shows messages as real message boxes, each over the window that raised
// it: parent when one is given, else the dialog or window that is active
// when the message comes.
class QtMessageSink : public MessageSink {
public:
  explicit QtMessageSink(QWidget *parent = nullptr) : parent_(parent) {}
  Message::Answer show(const Message &message) override;

  // The window a message box is shown over; none when no window of the
  // program is active.
  QWidget *owner() const;

private:
  QWidget *parent_;
};

} // namespace soratobi
