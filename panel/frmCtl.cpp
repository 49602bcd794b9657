/*
 * Sets up the fixed-size black window and puts a yes/no question between a close request and the
 * shutdown handler.
 */
#include "panel/frmCtl.h"

#include "companion/MessageSink.h"

#include <QCloseEvent>

frmCtl::frmCtl(MessageSink &messages, QWidget *parent)
    : QWidget(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      messages_(messages) {
  setWindowTitle(QStringLiteral("集中操作盤"));
  setFixedSize(ClientWidth, ClientHeight);
  setAutoFillBackground(true);
  QPalette pal = palette();
  pal.setColor(QPalette::Window, Qt::black);
  setPalette(pal);
}

void frmCtl::closeEvent(QCloseEvent *event) {
  Message m;
  m.title = QStringLiteral("ソラトビの終了確認");
  m.text = QStringLiteral("ソラトビを終了しますか？");
  m.buttons = Message::Buttons::YesNo;
  m.icon = Message::Icon::Question;
  m.defaultAnswer = Message::Answer::Yes;
  // An answer other than Yes leaves the window open and the handler uncalled.
  if (messages_.show(m) != Message::Answer::Yes) {
    event->ignore();
    return;
  }
  event->accept();
  // The handler is optional; without one the window just closes.
  if (shutdown_)
    shutdown_();
}
