#pragma once

#include "common/ModuleLibrary.h"

#include <QCoreApplication>
#include <QString>
#include <QStringList>

#include <memory>

namespace soratobi {

class RemoteHost;
class RemoteServer;

// Makes the server from the server module (RemoteServerModule.h), loading
// the module at the first server asked for: Qt's HTTP server and
// WebSockets stay out of the program's start.
class RemoteServerLoader {
public:
  // The module beside the program (the build tree), then in the installed
  // library folder seen from the program's folder.
  static QStringList
  defaultModules(const QString &programDir = QCoreApplication::applicationDirPath());

  explicit RemoteServerLoader(QStringList modules = defaultModules());
  RemoteServerLoader(const RemoteServerLoader &) = delete;
  RemoteServerLoader &operator=(const RemoteServerLoader &) = delete;

  // A new server over host; none when the module is not to be had
  // (reason() says why).
  std::unique_ptr<RemoteServer> create(RemoteHost &host);
  const QString &reason() const { return module_.reason(); }

private:
  // The module stays loaded to the end of the process.
  ModuleLibrary module_;
};

} // namespace soratobi
