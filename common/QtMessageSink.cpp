#include "common/QtMessageSink.h"

#include <QApplication>
#include <QMessageBox>

namespace soratobi {

QWidget *QtMessageSink::owner() const {
  if (parent_)
    return parent_;
  QWidget *active = QApplication::activeModalWidget();
  if (!active)
    active = QApplication::activeWindow();
  // A window kept off the screen (the board while enlarged) is nothing to
  // stand over.
  if (active && active->testAttribute(Qt::WA_DontShowOnScreen))
    return nullptr;
  return active;
}

Message::Answer QtMessageSink::show(const Message &message) {
  // Over the window that raised the message, not in the middle of the
  // screen.
  QMessageBox box(owner());
  box.setWindowTitle(message.title);
  // Messages carry paths and names from files: shown as they stand, never
  // read as markup.
  box.setTextFormat(Qt::PlainText);
  box.setText(message.text);
  switch (message.icon) {
  case Message::Icon::Information: box.setIcon(QMessageBox::Information); break;
  case Message::Icon::Warning: box.setIcon(QMessageBox::Warning); break;
  case Message::Icon::Critical: box.setIcon(QMessageBox::Critical); break;
  case Message::Icon::Question: box.setIcon(QMessageBox::Question); break;
  case Message::Icon::None: box.setIcon(QMessageBox::NoIcon); break;
  }
  if (message.buttons == Message::Buttons::Ok) {
    box.setStandardButtons(QMessageBox::Ok);
    box.exec();
    return Message::Answer::Ok;
  }
  box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
  box.setDefaultButton(message.defaultAnswer == Message::Answer::No ? QMessageBox::No
                                                                    : QMessageBox::Yes);
  return box.exec() == QMessageBox::Yes ? Message::Answer::Yes : Message::Answer::No;
}

} // namespace soratobi
