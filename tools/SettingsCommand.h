#pragma once

namespace soratobi {

struct CliCommandSet;

// soratobi-cli settings dump|write ...
const CliCommandSet &settingsCommands();

} // namespace soratobi
