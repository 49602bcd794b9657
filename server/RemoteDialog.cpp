/*
 * Builds the window that starts and stops the browser server and shows where it can be reached.
 * The buttons lead to startServer() and stopServer(), which ask Source for the server, act on it
 * and finish in refresh(). The dialog keeps no running flag: refresh() asks the server each time
 * and sets the controls, addresses and QR code from the answer.
 */
#include "server/RemoteDialog.h"

#include "server/RemoteServer.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace soratobi {

RemoteDialog::RemoteDialog(Source source, QWidget *parent)
    : QDialog(parent), source_(std::move(source)) {
  setWindowTitle(Title);
  auto *layout = new QVBoxLayout(this);
  auto *form = new QFormLayout;
  status_ = new QLabel(this);
  form->addRow(QStringLiteral("状態:"), status_);
  port_ = new QSpinBox(this);
  // Port 0 is kept out, since listening on it would let the system pick a port; the upper end fits
  // the quint16 cast in startServer().
  port_->setRange(1, 65535);
  port_->setValue(RemoteServer::DefaultPort);
  port_->setAccessibleName(QStringLiteral("ポート"));
  form->addRow(QStringLiteral("ポート:"), port_);
  allowOthers_ = new QCheckBox(AllowOthersCaption, this);
  viewToken_ = new QCheckBox(QStringLiteral("ボードの表示にも合言葉を求める"), this);
  keepToken_ = new QCheckBox(QStringLiteral("合言葉を変えない"), this);
  form->addRow(allowOthers_);
  form->addRow(viewToken_);
  form->addRow(keepToken_);
  boardUrl_ = new QLineEdit(this);
  boardUrl_->setReadOnly(true);
  boardUrl_->setAccessibleName(QStringLiteral("ボードのアドレス"));
  panelUrl_ = new QLineEdit(this);
  panelUrl_->setReadOnly(true);
  panelUrl_->setAccessibleName(QStringLiteral("パネルのアドレス"));
  form->addRow(QStringLiteral("ボード:"), boardUrl_);
  form->addRow(QStringLiteral("パネル:"), panelUrl_);
  layout->addLayout(form);
  qr_ = new QLabel(this);
  qr_->setAlignment(Qt::AlignCenter);
  qr_->setAccessibleName(QStringLiteral("パネルのアドレスのQRコード"));
  layout->addWidget(qr_);
  auto *buttons = new QHBoxLayout;
  start_ = new QPushButton(QStringLiteral("開始"), this);
  stop_ = new QPushButton(QStringLiteral("停止"), this);
  buttons->addWidget(start_);
  buttons->addWidget(stop_);
  layout->addLayout(buttons);
  auto *close = new QDialogButtonBox(QDialogButtonBox::Close, this);
  close->button(QDialogButtonBox::Close)->setText(QStringLiteral("閉じる"));
  layout->addWidget(close);
  // A Close button has the reject role, so it arrives as rejected. Nothing on this path stops the
  // server.
  connect(close, &QDialogButtonBox::rejected, this, &QDialog::reject);
  connect(start_, &QPushButton::clicked, this, &RemoteDialog::startServer);
  connect(stop_, &QPushButton::clicked, this, &RemoteDialog::stopServer);
  refresh();
}

void RemoteDialog::refresh() {
  // The server is made only by a start: a dialog merely opened loads
  // nothing.
  RemoteServer *server = source_.server(false);
  // False for a null server too, so the uses of server below are guarded by running.
  const bool running = server && server->listening();
  status_->setText(running ? QStringLiteral("動作中") : QStringLiteral("停止中"));
  start_->setEnabled(!running);
  stop_->setEnabled(running);
  // The settings are read only in startServer(), so they are locked while a change would have no
  // effect.
  port_->setEnabled(!running);
  allowOthers_->setEnabled(!running);
  viewToken_->setEnabled(!running);
  keepToken_->setEnabled(!running);
  boardUrl_->setText(running ? server->boardUrl() : QString());
  panelUrl_->setText(running ? server->panelUrl() : QString());
  if (running)
    qr_->setPixmap(QPixmap::fromImage(server->qrCode(server->panelUrl(), 4)));
  else
    qr_->clear();
}

void RemoteDialog::startServer() {
  RemoteServer *server = source_.server(true);
  if (!server)
    return;
  RemoteServer::Setup setup;
  setup.address =
      allowOthers_->isChecked() ? QStringLiteral("0.0.0.0") : QStringLiteral("127.0.0.1");
  setup.port = quint16(port_->value());
  setup.viewToken = viewToken_->isChecked();
  // A server made just now may have no token to keep; setup.token then stays as Setup has it.
  if (keepToken_->isChecked() && !server->token().isEmpty())
    setup.token = server->token();
  const Expected<void, QString> started = server->start(setup);
  if (!started && source_.failed)
    source_.failed(started.error());
  // Runs after a failed start as well, so the controls follow what the server reports and not what
  // was asked for.
  refresh();
}

// Asks for the server without making one, so a stop before the first start only refreshes the
// dialog.
void RemoteDialog::stopServer() {
  if (RemoteServer *server = source_.server(false))
    server->stop(QStringLiteral("stopped"));
  refresh();
}

} // namespace soratobi
