/*
 * Builds servers from a module loaded on demand: create() looks up the factory by name, calls it
 * with the interface check value and the host, and passes ownership of the result to the caller,
 * or null when a step fails.
 */
#include "server/RemoteServerLoader.h"

#include "server/RemoteServer.h"
#include "server/RemoteServerModule.h"

#include <utility>

namespace soratobi {

RemoteServerLoader::RemoteServerLoader(QStringList modules)
    : module_(QStringLiteral("server"), std::move(modules)) {}

QStringList RemoteServerLoader::defaultModules(const QString &programDir) {
  return ModuleLibrary::candidatesFor(programDir, QStringLiteral(SORATOBI_REMOTE_SERVER_MODULE));
}

std::unique_ptr<RemoteServer> RemoteServerLoader::create(RemoteHost &host) {
  if (module_.state() == ModuleLibrary::State::Failed)
    return nullptr;
  const auto factory =
      reinterpret_cast<RemoteServerModuleFactory>(module_.resolve(RemoteServerModuleFactoryName));
  if (!factory)
    return nullptr;
  // host is a reference, so a null from this factory points to a check value that differs from the
  // module's own.
  std::unique_ptr<RemoteServer> server(factory(RemoteServerModuleAbi, &host));
  if (!server)
    module_.fail(QStringLiteral("%1 is not a server module of this program").arg(module_.file()));
  return server;
}

} // namespace soratobi
