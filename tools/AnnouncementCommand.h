#pragma once

namespace soratobi {

struct CliCommandSet;

// soratobi-cli tape dump FILE
const CliCommandSet &tapeCommands();

} // namespace soratobi
