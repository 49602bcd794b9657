#pragma once

#include <QString>
#include <QStringList>

namespace soratobi {

// Every message box of the program goes through a MessageSink, so tests can
// record what the user would have been told instead of showing a window.
struct Message {
  enum class Buttons { Ok, YesNo };
  enum class Icon { None, Information, Warning, Critical, Question };
  enum class Answer { Ok, Yes, No };

  QString title;
  QString text;
  Buttons buttons = Buttons::Ok;
  Icon icon = Icon::None;
  Answer defaultAnswer = Answer::Ok;
};

class MessageSink {
public:
  virtual ~MessageSink() = default;
  virtual Message::Answer show(const Message &message) = 0;
};

} // namespace soratobi
