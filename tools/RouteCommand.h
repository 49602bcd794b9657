#pragma once

namespace soratobi {

struct CliCommandSet;

// soratobi-cli route dump|load|csv|build ...
const CliCommandSet &routeCommands();

} // namespace soratobi
