// The server module: HttpRemoteServer behind the factory of
// RemoteServerModule.h.
#include "server/RemoteServerModule.h"

#include "server/HttpRemoteServer.h"

namespace soratobi {

extern "C" Q_DECL_EXPORT RemoteServer *soratobi_remote_server_create(std::uint32_t abi,
                                                                     RemoteHost *host) {
  if (abi != RemoteServerModuleAbi || !host)
    return nullptr;
  return new HttpRemoteServer(*host);
}

} // namespace soratobi
