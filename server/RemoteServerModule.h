#pragma once

#include <QtGlobal>

#include <cstdint>

namespace soratobi {

class RemoteHost;
class RemoteServer;

// The interface of the server module (soratobi_remote_server), the shared
// object that holds the server, so that the program itself links neither
// Qt's HTTP server, its WebSockets and network modules, nor libqrencode:
// nothing of them is loaded until the user starts the server. The module
// exports one function, the factory below; RemoteServerLoader loads it
// with QLibrary.

// The check value the factory is called with. It changes whenever
// RemoteHost, RemoteServer, RemoteState or the factory change, and with
// Qt's major version.
inline constexpr std::uint32_t RemoteServerModuleAbi = (1U << 8) | QT_VERSION_MAJOR;

inline constexpr char RemoteServerModuleFactoryName[] = "soratobi_remote_server_create";

// A new server, stopped, over host (which must outlive it); the caller
// owns it. nullptr when abi is not the module's own or host is missing.
extern "C" Q_DECL_EXPORT RemoteServer *soratobi_remote_server_create(std::uint32_t abi,
                                                                     RemoteHost *host);

using RemoteServerModuleFactory = decltype(&soratobi_remote_server_create);

} // namespace soratobi
