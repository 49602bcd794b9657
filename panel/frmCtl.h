#pragma once

#include <QWidget>

#include <functional>

class MessageSink;

// The driver's control panel "集中操作盤": a fixed tool window that is not
// listed in the task bar. Closing it asks first and then ends the program.
class frmCtl : public QWidget {
  Q_OBJECT
public:
  static constexpr int ClientWidth = 353;
  static constexpr int ClientWidthOpen = 594; // with the ticket preview open
  static constexpr int ClientHeight = 173;

  explicit frmCtl(MessageSink &messages, QWidget *parent = nullptr);

  // Runs once the user has confirmed the end of the program.
  void setShutdownHandler(std::function<void()> handler) { shutdown_ = std::move(handler); }

protected:
  void closeEvent(QCloseEvent *event) override;

private:
  MessageSink &messages_;
  std::function<void()> shutdown_;
};
