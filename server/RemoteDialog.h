#pragma once

#include <QDialog>

#include <functional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;

namespace soratobi {

class RemoteServer;

// "ブラウザで表示": starts and stops the server, shows where the board and
// the panel are reached and the panel's address as a QR code for a phone.
class RemoteDialog : public QDialog {
  Q_OBJECT
public:
  static inline const QString Title = QStringLiteral("ブラウザで表示");
  static inline const QString AllowOthersCaption = QStringLiteral("他の機器から接続を許可");

  // server(make) is the server, or none before the first start unless make
  // (none too when it cannot be had); failed(why) tells why a start failed.
  struct Source {
    std::function<RemoteServer *(bool make)> server;
    std::function<void(const QString &why)> failed;
  };
  RemoteDialog(Source source, QWidget *parent = nullptr);

  QPushButton *startButton() const { return start_; }
  QPushButton *stopButton() const { return stop_; }
  QCheckBox *allowOthersBox() const { return allowOthers_; }
  QSpinBox *portBox() const { return port_; }
  QLineEdit *boardUrlBox() const { return boardUrl_; }
  QLineEdit *panelUrlBox() const { return panelUrl_; }
  QLabel *qrLabel() const { return qr_; }
  QLabel *statusLabel() const { return status_; }

  // Shows the server as it stands now.
  void refresh();

private:
  void startServer();
  void stopServer();

  Source source_;
  QLabel *status_;
  QSpinBox *port_;
  QCheckBox *allowOthers_;
  QCheckBox *viewToken_;
  QCheckBox *keepToken_;
  QPushButton *start_;
  QPushButton *stop_;
  QLineEdit *boardUrl_;
  QLineEdit *panelUrl_;
  QLabel *qr_;
};

} // namespace soratobi
