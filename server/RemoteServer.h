#pragma once

#include "common/Expected.h"

#include <QImage>
#include <QString>
#include <QtGlobal>

#include <optional>

namespace soratobi {

// The server that shows the live board in a browser and lets a phone be
// the control panel (HttpRemoteServer; in the program, from the server
// module through RemoteServerLoader). Driving needs the pairing token of
// the panel's address; watching needs it only when asked so.
class RemoteServer {
public:
  static constexpr quint16 DefaultPort = 8472;

  struct Setup {
    // An address of this machine to listen on ("127.0.0.1", "0.0.0.0",
    // "::1" ...).
    QString address = QStringLiteral("127.0.0.1");
    quint16 port = DefaultPort;
    // Watching the board needs the token too.
    bool viewToken = false;
    // The token to keep (32 hexadecimal digits); none: a new one.
    std::optional<QString> token;
  };
  struct Counts {
    int viewers = 0;
    int panels = 0;
  };

  virtual ~RemoteServer() = default;

  // Listens as setup says; the reason in Japanese when it cannot.
  virtual Expected<void, QString> start(const Setup &setup) = 0;
  // Tells every browser why it ends ("stopped", "quit") and stops.
  virtual void stop(const QString &reason) = 0;
  virtual bool listening() const = 0;
  // The addresses of the live board and the panel (with the token), for the
  // address the server is reached at from elsewhere when it listens on the
  // local network; empty when it does not listen.
  virtual QString boardUrl() const = 0;
  virtual QString panelUrl() const = 0;
  virtual QString token() const = 0;
  virtual Counts counts() const = 0;

  // The board painted again; the program's state may have changed.
  virtual void boardChanged() = 0;
  virtual void stateChanged() = 0;

  // text as a QR code, each module dot pixels square with a quiet zone.
  virtual QImage qrCode(const QString &text, int dot) const = 0;
};

} // namespace soratobi
